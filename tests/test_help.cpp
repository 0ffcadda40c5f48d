// SPDX-License-Identifier: GPL-3.0-or-later
// The help command, the F1 key and the compiled help file, against the real
// help engine and, under the test X server, the real help viewer.
#include "platform/help/commondialog.h"
#include "platform/help/helpkey.h"
#include "platform/help/helpviewer.h"
#include "platform/system/application.h"
#include "support/accessibility.h"
#include "support/modal.h"
#include "support/ownedprogram.h"
#include "support/programwindow.h"
#include "support/run.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpEngineCore>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchResult>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <csignal>
#include <memory>

using platform::CommonDialog;
using platform::HelpOutcome;
// Presses Help through CommonDialog and checks the outcome, the start request, the message box and
// the collection written to the cache. A typical test makes a ProgramFolder, which steers
// platform::appPath() by an environment variable, puts a WatchedStarter in place of the real
// process start, presses, and then opens the collection with Qt's help engine. Other tests read
// the compiled file directly, send F1 to a widget, or drive real windows and skip unless the
// platform is xcb. The environment, the viewer starter and the F1 callback belong to the whole
// process, so a test must put back what it changes.
Q_DECLARE_METATYPE(platform::HelpOutcome)

namespace
{

const QString helpNamespace = QStringLiteral("scribalon.help");

// With SCRIBALON_BIN_DIR unset this gives "/ScribaHelp.HLP", which initTestCase() then looks for
// before any test runs.
QString builtHelpFile()
{
    return qEnvironmentVariable("SCRIBALON_BIN_DIR") + QStringLiteral("/ScribaHelp.HLP");
}

// What the editor's Help button does, for the program folder that
// platform::appPath() gives.
HelpOutcome pressHelpButton(qint16 command = CommonDialog::HELP_FINDER)
{
    CommonDialog CommonDialog1;
    // The name is joined with a backslash, while the tests expect the path with a slash, as
    // ProgramFolder::file() gives it, both in the collection and in the message text.
    CommonDialog1.setHelpFile(platform::appPath() + QStringLiteral("\\ScribaHelp.HLP"));
    CommonDialog1.setHelpCommand(command);
    return CommonDialog1.ShowHelp();
}

// One recorded start request: the program path and its arguments in the order they were handed
// over.
struct StartSeen {
    QString program;
    QStringList arguments;
};

// Records each start of the viewer instead of starting it, for as long as it
// lives; a pid of 0 plays a viewer that could not be started.
class WatchedStarter
{
public:
    explicit WatchedStarter(qint64 pid = 4242)
    {
        // The lambda keeps this, so the object must stay where it was built for as long as Help
        // can be pressed. The starter that was in force is kept and put back by the destructor, so
        // nested replacements have to end in reverse order.
        m_previous = platform::setHelpViewerStarter(
            [this, pid](const QString &program, const QStringList &arguments) {
                starts.append({program, arguments});
                return pid;
            });
    }
    ~WatchedStarter() { platform::setHelpViewerStarter(m_previous); }
    QList<StartSeen> starts;

private:
    platform::ProcessStarter m_previous;
};

// The program in a folder of its own, as SCRIBALON_APP_PATH makes it.
class ProgramFolder
{
public:
    explicit ProgramFolder(const QString &name = QStringLiteral("Scribalon"))
    {
        // mkpath makes the levels in between as well, so a name such as "Program Files/Scribalon
        // 2" yields two nested folders.
        QDir(m_root.path()).mkpath(name);
        m_path = m_root.path() + QLatin1Char('/') + name;
        qputenv("SCRIBALON_APP_PATH", m_path.toLocal8Bit());
    }
    // The variable is removed, not set back to an earlier value. Two of these objects must not
    // overlap, or the end of one leaves the other without its program folder;
    // movedProgramIsRegisteredAfresh() uses an inner block for that reason.
    ~ProgramFolder() { qunsetenv("SCRIBALON_APP_PATH"); }
    QString path() const { return m_path; }
    QString file(const QString &name) const { return m_path + QLatin1Char('/') + name; }
    // QFile::copy does not overwrite, so a second call for the same folder returns false.
    bool installHelp() const { return QFile::copy(builtHelpFile(), file("ScribaHelp.HLP")); }

private:
    // Deletes the folder with its contents when the object goes, after the destructor body has
    // already cleared the variable.
    QTemporaryDir m_root;
    QString m_path;
};

// Titles of the windows still on show. Tests compare it with an empty list after an error, to
// prove that no message box was left open.
QStringList visibleWindows()
{
    QStringList titles;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            titles << w->windowTitle();
    }
    return titles;
}

// Tells from Linux's /proc whether a process has ended; a stat file that cannot be opened counts
// as ended.
bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // A zombie waiting for its parent has ended too.
    const QByteArray line = stat.readAll();
    // The state letter follows the program name, which stands in parentheses and may itself hold
    // blanks or a ")". Searching for the last ")" copes with that: in "77 (a) b) Z 1" it is the
    // one after b, and two places on stands Z. An empty read gives an empty letter and so false,
    // and the next poll decides.
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

// Asks a process to end and polls for up to ten seconds. A timeout is ignored, so this can serve
// as clean-up in scope guards without failing a test.
void endProcess(qint64 pid)
{
    // kill() treats 0 as the caller's own process group and negative numbers as groups or, for -1,
    // as all processes it may signal, so a viewer that never started must not get through here.
    if (pid <= 0)
        return;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    (void)QTest::qWaitFor([pid] { return processGone(pid); }, 10000);
}

// Clicks a point of a window, as a user does with the mouse.
void clickInWindow(const QString &window, QPoint at)
{
    // The --shell form prints lines such as X=100 and Y=50. The point is relative to the window,
    // while mousemove takes screen coordinates, so a point of (287, 283) in that window is clicked
    // at (387, 333).
    const QString geometry = run("xdotool", {"getwindowgeometry", "--shell", window});
    QPoint origin;
    for (const QString &line : geometry.split('\n')) {
        if (line.startsWith("X="))
            origin.setX(line.mid(2).toInt());
        if (line.startsWith("Y="))
            origin.setY(line.mid(2).toInt());
    }
    const QPoint p = origin + at;
    run("xdotool", {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}

// Collects names depth first, a node before its children, so that a text can be found wherever it
// sits in the accessibility tree.
QStringList allNames(const AccessibleNode &node)
{
    QStringList names{node.name};
    for (const AccessibleNode &child : node.children)
        names << allNames(child);
    return names;
}

// Reads the whole table of contents of a help collection.
QStringList contentsOf(QHelpEngine &engine, QList<QUrl> *urls = nullptr)
{
    QHelpContentModel *model = engine.contentModel();
    // The spy is connected before the contents are requested, so the signal cannot slip by. If it
    // does not come in ten seconds the caller gets an empty list, and its comparison fails instead
    // of the test hanging.
    QSignalSpy created(model, &QHelpContentModel::contentsCreated);
    model->createContents(QString());
    if (!created.wait(10000))
        return {};
    QStringList titles;
    // Held in a std::function because a lambda cannot call itself by name; it reaches itself
    // through the reference capture. A parent is added before its children, with two blanks for
    // each level, so "Editing keys" at depth 1 becomes "  Editing keys". Titles and addresses are
    // appended in the same step, which keeps the two lists parallel.
    std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int depth) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            titles << QString(depth * 2, QLatin1Char(' ')) +
                          model->data(index, Qt::DisplayRole).toString();
            if (urls)
                *urls << model->contentItemAt(index)->url();
            walk(index, depth + 1);
        }
    };
    walk(QModelIndex(), 0);
    return titles;
}

// A widget that records the keys that reach it.
class KeyTarget : public QWidget
{
public:
    QList<int> keys;

protected:
    // The base handler is not called: it would ignore the event, and Qt would then offer the key
    // to the parent widget as well.
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
};

} // namespace

// Qt Test runs the slots in the order of their declaration and feeds a test from the slot of the
// same name ending in _data. The tests that open real windows come last, and
// helpAgainGivesTheSameViewerWindow() counts on that by first waiting for older viewers to vanish.
class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void helpButtonHandsTheProgramsHelpFileToTheViewer_data();
    void helpButtonHandsTheProgramsHelpFileToTheViewer();
    void collectionSetsUpTheViewerWindow();
    void helpCommands_data();
    void helpCommands();
    void missingOrBrokenFileIsReported_data();
    void missingOrBrokenFileIsReported();
    void viewerThatCannotStartIsReported();
    void unwritableCacheIsReported();
    void movedProgramIsRegisteredAfresh();

    void compiledFileListsTheTopics();
    void everyLinkAndPictureResolves();
    void indexFindsTheTopics_data();
    void indexFindsTheTopics();
    void searchFindsTheSigns_data();
    void searchFindsTheSigns();
    void alphabetNamesEveryGlyph_data();
    void alphabetNamesEveryGlyph();

    void f1OpensHelp_data();
    void f1OpensHelp();
    void f1OpensHelpInsideAModalWindow();
    void f1CanBeGivenBack();

    void viewerWindowOpensOnTheContents();
    void helpAgainGivesTheSameViewerWindow();
    void realProgramSaysWhatIsMissing_data();
    void realProgramSaysWhatIsMissing();

private:
    // Holds the cache for the whole run, so a collection written by one test is still there for
    // the next; tests must not assume that they begin without one.
    QTemporaryDir m_cache;
    // Shared scratch folder. Tests keep apart by file name, for instance links.qhc and index.qhc,
    // and a new test needs a name of its own.
    QTemporaryDir m_work;
};

// A failed check here makes Qt Test skip the remaining tests, so a help file that was not built
// gives one clear message.
void TestHelp::initTestCase()
{
    QVERIFY2(QFile::exists(builtHelpFile()),
             qPrintable(builtHelpFile() + " is missing: build the target scribalon_help"));
    // The collection goes to the user's cache; keep each run's apart.
    qputenv("XDG_CACHE_HOME", m_cache.path().toLocal8Bit());
}

void TestHelp::helpButtonHandsTheProgramsHelpFileToTheViewer_data()
{
    QTest::addColumn<QString>("folder");
    // The rows vary the path the viewer's collection has to point to: one level, two levels with
    // blanks, and a letter outside ASCII that must survive the trip through the environment as
    // local 8-bit text.
    QTest::newRow("plain folder") << "Scribalon";
    QTest::newRow("folder with blanks") << "Program Files/Scribalon 2";
    QTest::newRow("non-ASCII folder") << QStringLiteral("Schreibstube \u00c4gypten");
}

void TestHelp::helpButtonHandsTheProgramsHelpFileToTheViewer()
{
    QFETCH(QString, folder);
    ProgramFolder program(folder);
    QVERIFY(program.installHelp());
    WatchedStarter starter;

    QCOMPARE(pressHelpButton(), HelpOutcome::Opened);

    QCOMPARE(starter.starts.size(), 1);
    const StartSeen start = starter.starts.first();
    // The viewer is expected in the folder of programs of the Qt in use, by full path, and not
    // looked up through PATH.
    QCOMPARE(start.program, QLibraryInfo::path(QLibraryInfo::BinariesPath) + "/assistant");
    const QString collection = platform::helpCollectionPath();
    QVERIFY(collection.startsWith(m_cache.path() + '/'));
    QCOMPARE(start.arguments, QStringList({"-collectionFile", collection, "-enableRemoteControl",
                                           "-show", "contents", "-activate", "contents"}));

    // The collection holds exactly the file beside the program.
    QHelpEngineCore engine(collection);
    // setupData() opens the collection; the queries that follow depend on it.
    QVERIFY(engine.setupData());
    QCOMPARE(engine.registeredDocumentations(), QStringList{helpNamespace});
    // Beyond the namespace, the path has to be that of the copy in this test's folder, which
    // differs from builtHelpFile() and from the folders of other rows that share the cache.
    QCOMPARE(engine.documentationFileName(helpNamespace), program.file("ScribaHelp.HLP"));
    // Nothing was written beside the program.
    QCOMPARE(QDir(program.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{"ScribaHelp.HLP"});
}

void TestHelp::collectionSetsUpTheViewerWindow()
{
    ProgramFolder program;
    QVERIFY(program.installHelp());
    WatchedStarter starter;
    QCOMPARE(pressHelpButton(), HelpOutcome::Opened);

    QHelpEngineCore engine(platform::helpCollectionPath());
    QVERIFY(engine.setupData());
    const QString home = QStringLiteral("qthelp://scribalon.help/doc/index.html");
    // A key that was never stored comes back as an invalid QVariant, which reads as empty text, as
    // 0 or as an empty byte array. The checks on title, home page, creation time and window layout
    // therefore also show that these keys are present.
    QCOMPARE(engine.customValue("WindowTitle").toString(), QStringLiteral("Scribalon Help"));
    QCOMPARE(engine.customValue("homepage").toString(), home);
    QCOMPARE(engine.customValue("defaultHomepage").toString(), home);
    QCOMPARE(engine.customValue("LastShownPages").toString(), home);
    // The address stored as home page must also lead to a page in the registered help file, or the
    // viewer would open on nothing.
    QVERIFY(!engine.fileData(QUrl(home)).isEmpty());
    QCOMPARE(engine.customValue("EnableAddressBar").toBool(), false);
    QCOMPARE(engine.customValue("HideAddressBar").toBool(), true);
    QCOMPARE(engine.customValue("EnableFilterFunctionality").toBool(), false);
    QCOMPARE(engine.customValue("HideFilterFunctionality").toBool(), true);
    QCOMPARE(engine.customValue("EnableDocumentationManager").toBool(), false);
    QVERIFY(engine.customValue("CreationTime").toUInt() > 0);
    QVERIFY(!engine.customValue("MainWindowGeometry").toByteArray().isEmpty());
    QVERIFY(!engine.customValue("MainWindow").toByteArray().isEmpty());

    // The program icon when the artwork provides it, else none at all.
    QFile icon(":/app/scribalon.ico");
    if (icon.open(QIODevice::ReadOnly))
        QCOMPARE(engine.customValue("ApplicationIcon").toByteArray(), icon.readAll());
    else
        QVERIFY(!engine.customValue("ApplicationIcon").isValid());
}

void TestHelp::helpCommands_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("opens");
    // Just 11 and 3 open the viewer. The rest, a negative number included, must give
    // UnknownCommand.
    QTest::newRow("11 Help Topics") << 11 << true;
    QTest::newRow("3 contents") << 3 << true;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("1 context") << 1 << false;
    QTest::newRow("2 quit") << 2 << false;
    QTest::newRow("257 key") << 257 << false;
    QTest::newRow("-1") << -1 << false;
}

void TestHelp::helpCommands()
{
    QFETCH(int, command);
    QFETCH(bool, opens);
    ProgramFolder program;
    // The help file is in place for the refused commands too, so the outcome can only come from
    // the command and not from a missing file.
    QVERIFY(program.installHelp());
    WatchedStarter starter;

    const HelpOutcome outcome = pressHelpButton(static_cast<qint16>(command));

    QCOMPARE(outcome, opens ? HelpOutcome::Opened : HelpOutcome::UnknownCommand);
    QCOMPARE(starter.starts.size(), opens ? 1 : 0);
}

void TestHelp::missingOrBrokenFileIsReported_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("folder");
    // Q_DECLARE_METATYPE near the top of the file is what lets a HelpOutcome travel through a data
    // column and QFETCH.
    QTest::addColumn<HelpOutcome>("outcome");
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << QByteArray() << false << HelpOutcome::NoHelpFile << "is missing";
    // QByteArray("") is empty but not null, and the test tells the two apart: null creates no file
    // at all, empty creates one of zero bytes.
    QTest::newRow("empty file") << QByteArray("") << false << HelpOutcome::UnreadableHelpFile
                                << "cannot be read";
    // The length is spelled out because the text holds a zero byte at offset 15, where a
    // conversion without a length would stop. The first 16 bytes are the true header of an SQLite
    // database, the format of compiled Qt help, so the file fails only when more of it is read.
    // The 32 bytes include the literal's closing zero.
    QTest::newRow("not a help file") << QByteArray("SQLite format 3\0 but not really", 32) << false
                                     << HelpOutcome::UnreadableHelpFile << "cannot be read";
    QTest::newRow("a folder of that name")
        << QByteArray() << true << HelpOutcome::UnreadableHelpFile << "cannot be read";
}

void TestHelp::missingOrBrokenFileIsReported()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, folder);
    QFETCH(HelpOutcome, outcome);
    QFETCH(QString, says);
    ProgramFolder program;
    if (folder) {
        QVERIFY(QDir(program.path()).mkdir("ScribaHelp.HLP"));
    } else if (!content.isNull()) {
        // The file is closed by its destructor at the end of this block, so its content is on disk
        // before Help is pressed.
        QFile file(program.file("ScribaHelp.HLP"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    WatchedStarter starter;
    // Has to exist before the press: the box is modal and comes up inside ShowHelp(), which does
    // not return until it has been answered.
    ModalAnswerer answerer;

    QCOMPARE(pressHelpButton(), outcome);

    QVERIFY(starter.starts.isEmpty());
    // One box, titled like the viewer, naming the file.
    QCOMPARE(answerer.seen().size(), 1);
    const SeenBox box = answerer.seen().first();
    QCOMPARE(box.title, QStringLiteral("Scribalon Help"));
    QCOMPARE(box.icon, int(QMessageBox::Warning));
    // Path and phrase must follow each other with one blank between, as in ".../ScribaHelp.HLP is
    // missing", so the box names the very file it was looking for.
    QVERIFY2(box.text.contains(program.file("ScribaHelp.HLP") + " " + says), qPrintable(box.text));
    QCOMPARE(visibleWindows(), QStringList());
}

void TestHelp::viewerThatCannotStartIsReported()
{
    ProgramFolder program;
    QVERIFY(program.installHelp());
    // The real starter, on a viewer that is not there.
    platform::ProcessStarter real = platform::setHelpViewerStarter({});
    int tries = 0;
    platform::setHelpViewerStarter([&](const QString &, const QStringList &arguments) {
        ++tries;
        // Nothing of this name is in the folder, so the real start fails by itself, unlike a
        // played pid of 0. The arguments are passed on unchanged.
        return real(program.file("no-such-viewer"), arguments);
    });
    ModalAnswerer answerer;

    const HelpOutcome outcome = pressHelpButton();
    // Done before the checks, because a failing QCOMPARE leaves the function at once and the
    // starter would go on referring to locals that no longer exist.
    platform::setHelpViewerStarter({});

    QCOMPARE(outcome, HelpOutcome::NoViewer);
    // A failed start must not be tried a second time, nor leave a viewer noted as running.
    QCOMPARE(tries, 1);
    QCOMPARE(platform::runningHelpViewer(), 0);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Scribalon Help"));
    // The viewer program is there but did not start.
    QVERIFY(answerer.seen().first().text.contains("could not be started"));
    QVERIFY(answerer.seen().first().text.contains("install the package assistant-qt6 again"));
    QCOMPARE(visibleWindows(), QStringList());
}

void TestHelp::unwritableCacheIsReported()
{
    ProgramFolder program;
    QVERIFY(program.installHelp());
    // A cache "folder" that is a plain file can hold no collection.
    const QString blocked = m_work.filePath("cache-is-a-file");
    // No folder can be made beneath a plain file, whoever runs the test; a read-only folder would
    // not stop root.
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("XDG_CACHE_HOME", blocked.toLocal8Bit());
    WatchedStarter starter;
    ModalAnswerer answerer;

    const HelpOutcome outcome = pressHelpButton();
    // Asked while the blocked cache is still set, since the path follows XDG_CACHE_HOME and the
    // message has to name this one. The shared cache is put back before the checks, so a failure
    // here does not spoil later tests.
    const QString collection = platform::helpCollectionPath();
    qputenv("XDG_CACHE_HOME", m_cache.path().toLocal8Bit());

    QCOMPARE(outcome, HelpOutcome::NoCollection);
    QVERIFY(starter.starts.isEmpty());
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Scribalon Help"));
    QVERIFY2(answerer.seen().first().text.contains(collection + ", could not be written: "),
             qPrintable(answerer.seen().first().text));
    QCOMPARE(visibleWindows(), QStringList());
}

void TestHelp::movedProgramIsRegisteredAfresh()
{
    WatchedStarter starter;
    QString firstFolder;
    {
        // Ends with the block, which deletes the folder. The collection then still points to a
        // help file that is gone when the second program asks for help.
        ProgramFolder first(QStringLiteral("old place"));
        QVERIFY(first.installHelp());
        firstFolder = first.path();
        QCOMPARE(pressHelpButton(), HelpOutcome::Opened);
    }
    ProgramFolder second(QStringLiteral("new place"));
    QVERIFY(second.installHelp());
    QCOMPARE(pressHelpButton(), HelpOutcome::Opened);
    QCOMPARE(pressHelpButton(), HelpOutcome::Opened); // again, unchanged

    QHelpEngineCore engine(platform::helpCollectionPath());
    QVERIFY(engine.setupData());
    // A list of exactly one entry shows that the new place took over from the old one and was not
    // added beside it, and that the third, unchanged press added nothing.
    QCOMPARE(engine.registeredDocumentations(), QStringList{helpNamespace});
    QCOMPARE(engine.documentationFileName(helpNamespace), second.file("ScribaHelp.HLP"));
    QCOMPARE(starter.starts.size(), 3);
}

void TestHelp::compiledFileListsTheTopics()
{
    // Reads the namespace from the compiled file itself, without a collection.
    QCOMPARE(QHelpEngineCore::namespaceName(builtHelpFile()), helpNamespace);
    const QString collection = m_work.filePath("contents.qhc");
    // An empty string means that the collection was written; otherwise QCOMPARE prints the
    // returned text with the failure.
    QCOMPARE(platform::writeHelpCollection(builtHelpFile(), collection), QString());
    QHelpEngine engine(collection);
    QVERIFY(engine.setupData());

    QList<QUrl> urls;
    const QStringList contents = contentsOf(engine, &urls);
    // The two leading blanks are the ones contentsOf() puts before entries of the second level, so
    // this list fixes order and nesting at once. It must be changed along with the help project's
    // table of contents.
    QCOMPARE(contents, QStringList({
                           "Welcome to Scribalon",
                           "The start screen",
                           "Writing in hieroglyphs",
                           "  The hieroglyph alphabet",
                           "  Editing keys",
                           "  The signs",
                           "The toolbar",
                           "  Starting a new note",
                           "  Printing a note",
                           "  Getting help",
                           "  About Scribalon and System Info",
                           "  Leaving the editor",
                       }));
    // Each entry opens a page that bears the entry's title.
    for (int i = 0; i < urls.size(); ++i) {
        const QString page = QString::fromUtf8(engine.fileData(urls[i]));
        QVERIFY2(page.contains("<title>" + contents[i].trimmed() + "</title>"),
                 qPrintable(urls[i].toString()));
        QVERIFY2(page.contains("<h1>" + contents[i].trimmed() + "</h1>"),
                 qPrintable(urls[i].toString()));
    }
}

void TestHelp::everyLinkAndPictureResolves()
{
    const QString collection = m_work.filePath("links.qhc");
    QCOMPARE(platform::writeHelpCollection(builtHelpFile(), collection), QString());
    QHelpEngineCore engine(collection);
    QVERIFY(engine.setupData());
    const QString glyphs = qEnvironmentVariable("SCRIBALON_SOURCE_DIR") + "/resources/glyphs/";

    const QList<QUrl> pages = engine.files(helpNamespace, QString(), "html");
    // Without a lower limit, a help file that lost its pages would pass, as the loop below would
    // have nothing to check.
    QVERIFY(pages.size() >= 11);
    // The closing quote must follow a run without a quote, "#" or ":". So href="keys.html" yields
    // keys.html as the second capture, while "signs.html#G1" and addresses with a scheme do not
    // match and are passed over.
    static const QRegularExpression reference(R"re((href|src)="([^"#:]+)")re");
    for (const QUrl &page : pages) {
        const QString html = QString::fromUtf8(engine.fileData(page));
        for (const auto &m : reference.globalMatch(html)) {
            const QString target = m.captured(2);
            const QUrl url = page.resolved(QUrl(target));
            const QString where = page.fileName() + " -> " + target;
            // A glyph picture is in the help file exactly when the artwork
            // has it; every other target always is.
            const bool picture = target.endsWith(".bmp");
            // The artwork may be absent from the source tree. A page may then still refer to a
            // picture, but the help file must not hold one from elsewhere.
            if (picture && !QFile::exists(glyphs + target)) {
                QVERIFY2(engine.fileData(url).isEmpty(), qPrintable(where));
                continue;
            }
            QVERIFY2(!engine.fileData(url).isEmpty(), qPrintable(where));
            if (picture) {
                QFile source(glyphs + target);
                QVERIFY(source.open(QIODevice::ReadOnly));
                // Comparing bytes catches a help file that was compiled from older artwork.
                QVERIFY2(engine.fileData(url) == source.readAll(), qPrintable(where));
            }
        }
    }
}

void TestHelp::indexFindsTheTopics_data()
{
    QTest::addColumn<QString>("keyword");
    // Compared as the end of the full address, anchor included, so a sign's keyword has to lead to
    // its own entry and not merely to the top of signs.html.
    QTest::addColumn<QString>("page");
    QTest::newRow("F1") << "F1"
                        << "help.html";
    QTest::newRow("Help") << "Help"
                          << "help.html";
    QTest::newRow("alphabet") << "alphabet"
                              << "alphabet.html";
    QTest::newRow("Backspace") << "Backspace"
                               << "keys.html";
    QTest::newRow("Print") << "Print"
                           << "print.html";
    QTest::newRow("Whoops!") << "Whoops!"
                             << "print.html";
    QTest::newRow("lpstat") << "lpstat"
                            << "print.html";
    QTest::newRow("it may still print") << "it may still print"
                                        << "print.html";
    QTest::newRow("does not answer") << "does not answer"
                                     << "print.html";
    QTest::newRow("New") << "New"
                         << "new.html";
    QTest::newRow("System Info") << "System Info"
                                 << "about.html";
    QTest::newRow("start screen") << "start screen"
                                  << "start.html";
    QTest::newRow("Exit") << "Exit"
                          << "exit.html";
    // Each sign by its letter, its palette name, its sign-list number, its
    // code point and what it depicts.
    QTest::newRow("letter A") << "letter A"
                              << "signs.html#G1";
    QTest::newRow("A - Vulture") << "A - Vulture"
                                 << "signs.html#G1";
    QTest::newRow("G1") << "G1"
                        << "signs.html#G1";
    QTest::newRow("U+1313F") << "U+1313F"
                             << "signs.html#G1";
    QTest::newRow("Egyptian vulture") << "Egyptian vulture"
                                      << "signs.html#G1";
    QTest::newRow("letter W") << "letter W"
                              << "signs.html#V1";
    QTest::newRow("the digit seven") << "the digit seven"
                                     << "signs.html#Z15f";
    QTest::newRow("Z5") << "Z5"
                        << "signs.html#Z5";
    QTest::newRow("libqt6sql6-sqlite") << "libqt6sql6-sqlite"
                                       << "help.html";
}

void TestHelp::indexFindsTheTopics()
{
    QFETCH(QString, keyword);
    QFETCH(QString, page);
    // The same file is written again for each row, so a collection that already exists must not
    // get in the way.
    const QString collection = m_work.filePath("index.qhc");
    QCOMPARE(platform::writeHelpCollection(builtHelpFile(), collection), QString());
    QHelpEngineCore engine(collection);
    QVERIFY(engine.setupData());

    const QList<QHelpLink> links = engine.documentsForKeyword(keyword);
    // Guards first() against an empty list and also forbids a second target, which would make the
    // keyword ambiguous.
    QCOMPARE(links.size(), 1);
    QCOMPARE(links.first().url.toString(), "qthelp://scribalon.help/doc/" + page);
}

void TestHelp::searchFindsTheSigns_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("page");
    QTest::newRow("vulture") << "vulture"
                             << "signs.html";
    QTest::newRow("G17") << "G17"
                         << "signs.html";
    QTest::newRow("quail chick") << "quail chick"
                                 << "signs.html";
    QTest::newRow("horned viper") << "horned viper"
                                  << "signs.html";
    QTest::newRow("Gardiner") << "Gardiner"
                              << "signs.html";
    QTest::newRow("assistant-qt6") << "assistant"
                                   << "help.html";
}

// The viewer's Search pane, as Qt's help search engine gives it.
void TestHelp::searchFindsTheSigns()
{
    QFETCH(QString, words);
    QFETCH(QString, page);
    // Static, because building the search index is slow: the first row makes collection and index,
    // and later rows search them. If that row fails before the flag is set, the next one starts
    // over.
    static QTemporaryDir folder;
    const QString collection = folder.filePath("search.qhc");
    static bool indexed = false;
    if (!indexed)
        QCOMPARE(platform::writeHelpCollection(builtHelpFile(), collection), QString());
    QHelpEngine engine(collection);
    QVERIFY(engine.setupData());
    QHelpSearchEngine *search = engine.searchEngine();
    if (!indexed) {
        // Indexing runs in the background and reports by signal, so the spy must be listening
        // before the work is requested. A search before the end could miss pages.
        QSignalSpy done(search, &QHelpSearchEngine::indexingFinished);
        search->reindexDocumentation();
        QVERIFY(done.wait(30000));
        indexed = true;
    }
    QSignalSpy found(search, &QHelpSearchEngine::searchingFinished);
    search->search(words);
    QVERIFY(found.wait(30000));
    QStringList pages;
    // Asks for the complete range of hits. Only the file name is kept, and the expected page may
    // stand at any rank among them.
    for (const QHelpSearchResult &r : search->searchResults(0, search->searchResultCount()))
        pages << r.url().fileName();
    QVERIFY2(pages.contains(page), qPrintable(pages.join(' ')));
}

void TestHelp::alphabetNamesEveryGlyph_data()
{
    // The holder is also the picture's file name without its ending, which is why the space is
    // Image1_0 here, while glyphHolderName() gives Image1(0). The names must match the page to the
    // letter, including the two blanks in "X  - a bone". Of the digits, just the first and last
    // are listed.
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("name");
    // The names are the glyph palette's tool tips.
    const QList<std::pair<const char *, const char *>> letters = {
        {"imgA", "A - Vulture"},
        {"ImgB", "B - a leg and foot"},
        {"imgC", "C - a tethering rope"},
        {"imgD", "D - a hand"},
        {"imgE", "E - a shorthand version of two reed leaves"},
        {"imgF", "F - a viper"},
        {"imgG", "G - a vase or stand for a jar"},
        {"imgH", "H - a courtyard"},
        {"imgI", "I - one reed leaf"},
        {"imgJ", "J - a snake"},
        {"imgK", "K - a basket"},
        {"imgL", "L - a recumbant lion"},
        {"imgM", "M - an owl"},
        {"imgN", "N - water"},
        {"imgO", "O - an arm and hand"},
        {"imgP", "P - A door"},
        {"imgQ", "Q - a hill"},
        {"imgR", "R - a mouth"},
        {"imgS", "S - a folded piece of cloth"},
        {"imgT", "T - a loaf of bread or cake"},
        {"imgU", "U - a quail chick"},
        {"imgV", "V or W - a cord or symbol for 100"},
        {"imgW", "V or W- a cord or symbol for 100"},
        {"ImgX", "X  - a bone"},
        {"imgY", "Y - 2 reed leaves"},
        {"imgZ", "Z - bolt of a door"},
        {"img0", "the digit zero"},
        {"img9", "the digit nine"},
        {"imgComma", "the comma"},
        {"imgPeriod", "the full stop"},
        {"Image1_0", "the space"},
    };
    for (const auto &[holder, name] : letters)
        QTest::newRow(holder) << QString::fromLatin1(holder) << QString::fromLatin1(name);
}

void TestHelp::alphabetNamesEveryGlyph()
{
    QFETCH(QString, holder);
    QFETCH(QString, name);
    const QString collection = m_work.filePath("alphabet.qhc");
    QCOMPARE(platform::writeHelpCollection(builtHelpFile(), collection), QString());
    QHelpEngineCore engine(collection);
    QVERIFY(engine.setupData());
    const QString page =
        QString::fromUtf8(engine.fileData(QUrl("qthelp://scribalon.help/doc/alphabet.html")));

    // The picture and its name side by side in one row of the table.
    const QString row =
        QStringLiteral("<img src=\"%1.bmp\" width=\"32\" height=\"32\"").arg(holder);
    const qsizetype at = page.indexOf(row);
    QVERIFY2(at >= 0, qPrintable(row));
    // Cuts the text from the picture to the end of its table row, so that the same name in another
    // row cannot satisfy the check.
    const QString rest = page.mid(at, page.indexOf("</tr>", at) - at);
    // The cell has to begin with the name; more text may follow it.
    QVERIFY2(rest.contains("<td>" + name), qPrintable(rest));
}

void TestHelp::f1OpensHelp_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    QTest::newRow("F1") << int(Qt::NoModifier) << true;
    // Shift+F1 is Qt's own key for What's This, so the help key has to let it pass to the control.
    QTest::newRow("Shift+F1 stays What's This") << int(Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+F1") << int(Qt::ControlModifier) << false;
    QTest::newRow("Alt+F1") << int(Qt::AltModifier) << false;
}

void TestHelp::f1OpensHelp()
{
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    int opened = 0;
    // The callback refers to a local variable, so it is taken out again at the end of the test.
    platform::installHelpKey([&] { ++opened; });
    KeyTarget target;
    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));

    QTest::keyClick(&target, Qt::Key_F1, Qt::KeyboardModifiers(modifiers));
    // A second, ordinary key shows that nothing but F1 is held back. In the Ctrl+F1 row, for
    // example, the count stays 0 and the widget sees both F1 and A.
    QTest::keyClick(&target, Qt::Key_A);

    QCOMPARE(opened, opens ? 1 : 0);
    // F1 goes to the help, never also to the control; other keys go on.
    QCOMPARE(target.keys.contains(Qt::Key_F1), !opens);
    QVERIFY(target.keys.contains(Qt::Key_A));
    platform::installHelpKey({});
}

void TestHelp::f1OpensHelpInsideAModalWindow()
{
    int opened = 0;
    platform::installHelpKey([&] { ++opened; });
    QDialog dialog;
    // The layout makes the dialog its parent, so the dialog deletes it; it can still be read after
    // exec() because the dialog lives to the end of the test.
    auto *target = new KeyTarget;
    target->setFocusPolicy(Qt::StrongFocus);
    (new QVBoxLayout(&dialog))->addWidget(target);
    // Queued before exec(), which blocks, so that it runs within the dialog's own event loop.
    // accept() at its end is what lets exec() return.
    whenIdle([&] {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_F1);
        // A key held down repeats: the help opens once.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(target, &repeat);
        dialog.accept();
    });
    dialog.exec();

    QCOMPARE(opened, 1);
    // Neither the press nor its repeat may reach the control, although the repeat opens nothing.
    QVERIFY(target->keys.isEmpty());
    platform::installHelpKey({});
}

void TestHelp::f1CanBeGivenBack()
{
    int first = 0;
    int second = 0;
    platform::installHelpKey([&] { ++first; });
    platform::installHelpKey([&] { ++second; }); // replaces the first
    KeyTarget target;
    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    QTest::keyClick(&target, Qt::Key_F1);
    QCOMPARE(first, 0);
    QCOMPARE(second, 1);

    // An empty callback hands the key back. The widget's list then holds one F1, from the second
    // click, which also proves that the first click was kept from it.
    platform::installHelpKey({});
    QTest::keyClick(&target, Qt::Key_F1);
    QCOMPARE(second, 1);
    QCOMPARE(target.keys, QList<int>{Qt::Key_F1});
}

void TestHelp::viewerWindowOpensOnTheContents()
{
    if (QGuiApplication::platformName() != "xcb")
        QSKIP("needs an X server");
    // The real program folder, the real viewer; only its pid is kept.
    const QDir programFolder(qEnvironmentVariable("SCRIBALON_BIN_DIR"));
    // Taken before Help is pressed and compared afterwards, to show that a real start writes
    // nothing beside the program.
    const QStringList programFiles =
        programFolder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    qputenv("SCRIBALON_APP_PATH", programFolder.path().toLocal8Bit());
    platform::ProcessStarter real = platform::setHelpViewerStarter({});
    qint64 pid = 0;
    platform::setHelpViewerStarter([&](const QString &program, const QStringList &arguments) {
        pid = real(program, arguments);
        return pid;
    });
    const HelpOutcome outcome = pressHelpButton();
    platform::setHelpViewerStarter({});
    qunsetenv("SCRIBALON_APP_PATH");
    QCOMPARE(outcome, HelpOutcome::Opened);
    QVERIFY(pid > 0);
    QCOMPARE(programFolder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), programFiles);
    // From here on the viewer is ended on any way out of the test, a failed check included.
    auto stopViewer = qScopeGuard([pid] { endProcess(pid); });

    // The viewer's main window, titled for this program.
    const QString window = waitForWindow(QStringLiteral("Scribalon Help"), pid);
    QVERIFY2(!window.isEmpty(), "no help window");
    QCOMPARE(run("xdotool", {"getwindowname", window}), QStringLiteral("Scribalon Help"));

    // As a screen reader sees it: the Contents pane lists the topics and
    // the start page is open.
    AccessibilityBus a11y;
    QVERIFY2(a11y.isConnected(), "no accessibility bus in this session");
    QString service;
    // The viewer joins the accessibility bus some time after its window appears, so this polls.
    // The assignment inside the condition leaves the name found last for the lines below.
    QTRY_VERIFY2_WITH_TIMEOUT(!(service = a11y.serviceOf(pid)).isEmpty(),
                              "the viewer is not on the accessibility bus: is "
                              "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 set?",
                              20000);
    // Just the four top-level titles are expected; sub-entries such as "Editing keys" do not
    // belong in this list.
    const QStringList topics = {"Welcome to Scribalon", "The start screen",
                                "Writing in hieroglyphs", "The toolbar"};
    AccessibleNode tree;
    // The tree is a snapshot, so it is read anew at each try; the one that matched is then used
    // for the tab checks.
    QTRY_VERIFY_WITH_TIMEOUT(
        namesIn(tree = a11y.tree(service), "frame", "Contents", "tree item") == topics, 20000);
    QCOMPARE(namesIn(tree, "page tab list", "Contents", "page tab"),
             QStringList({"Contents", "Index", "Bookmarks", "Search"}));
    QCOMPARE(namesIn(tree, "page tab list", "Welcome to Scribalon", "page tab"),
             QStringList{"Welcome to Scribalon"});
}

void TestHelp::helpAgainGivesTheSameViewerWindow()
{
    if (QGuiApplication::platformName() != "xcb")
        QSKIP("needs an X server");
    qputenv("SCRIBALON_APP_PATH", qgetenv("SCRIBALON_BIN_DIR"));
    // The real viewer, started through the real starter; the starts counted.
    platform::ProcessStarter real = platform::setHelpViewerStarter({});
    int starts = 0;
    QList<qint64> started;
    platform::setHelpViewerStarter([&](const QString &program, const QStringList &arguments) {
        ++starts;
        started << real(program, arguments);
        return started.last();
    });
    // Declared after the list and the counter, so it runs before they are destroyed, while the
    // starter still refers to them. It ends each viewer the test started, also after a failed
    // check.
    auto restore = qScopeGuard([&] {
        platform::setHelpViewerStarter({});
        qunsetenv("SCRIBALON_APP_PATH");
        for (qint64 pid : started)
            endProcess(pid);
    });
    const QString title = QStringLiteral("Scribalon Help");
    // The later checks on windowsTitled() do not limit it to one process, so a leftover window
    // with this title would be counted.
    QTRY_VERIFY_WITH_TIMEOUT(windowsTitled(title).isEmpty(), 20000); // earlier tests' viewers
    // The Help button's dialog and the one behind F1 are two objects; the
    // viewer is one.
    auto showHelp = [](CommonDialog &dialog) {
        dialog.setHelpFile(platform::appPath() + QStringLiteral("\\ScribaHelp.HLP"));
        dialog.setHelpCommand(CommonDialog::HELP_FINDER);
        return dialog.ShowHelp();
    };
    CommonDialog helpButton, f1;

    QCOMPARE(showHelp(helpButton), HelpOutcome::Opened);
    const qint64 first = platform::runningHelpViewer();
    QVERIFY(first > 0);
    const QString window = waitForWindow(title, first);
    QVERIFY(!window.isEmpty());
    // Raised means that the viewer already running was used again: the start count stays 1 and
    // both pid and window remain the same, though another dialog object asked.
    QCOMPARE(showHelp(f1), HelpOutcome::Raised);
    QCOMPARE(showHelp(helpButton), HelpOutcome::Raised);
    QCOMPARE(starts, 1);
    QCOMPARE(platform::runningHelpViewer(), first);
    QCOMPARE(windowsTitled(title), QStringList{window});

    // The user closes the viewer; the next Help starts one again.
    run(QCoreApplication::applicationDirPath() + "/wm_close", {window});
    // The next Help may start a viewer only once the old one is known to have ended, so the test
    // waits for the process and the window to go before it asks again.
    QTRY_COMPARE_WITH_TIMEOUT(platform::runningHelpViewer(), 0, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(windowsTitled(title).isEmpty(), 20000);
    QCOMPARE(showHelp(f1), HelpOutcome::Opened);
    const qint64 second = platform::runningHelpViewer();
    QVERIFY(second > 0 && second != first);
    const QString again = waitForWindow(title, second);
    QVERIFY(!again.isEmpty());
    QCOMPARE(showHelp(helpButton), HelpOutcome::Raised);
    QCOMPARE(starts, 2);
    QCOMPARE(windowsTitled(title), QStringList{again});
}

void TestHelp::realProgramSaysWhatIsMissing_data()
{
    // A keyword that the test acts on, not text that is shown. Words beginning with "engine" share
    // the branch that writes a damaged helpengine.so, so a new kind of damage needs that beginning
    // and a case there.
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("says");
    QTest::newRow("help viewer") << "viewer"
                                 << "Qt Assistant, is not installed (it was looked for as ";
    QTest::newRow("help file") << "file"
                               << "/ScribaHelp.HLP is missing.";
    QTest::newRow("database driver") << "driver"
                                     << "On Debian, install the package libqt6sql6-sqlite";
    // The program's help engine module there, but damaged.
    QTest::newRow("help engine") << "engine"
                                 << "a part of Scribalon is missing or damaged (";
    QTest::newRow("help engine cut short") << "engine truncated"
                                           << "cannot be loaded: the file is cut short";
    QTest::newRow("help engine swapped") << "engine swapped"
                                         << "it is the module print, not helpengine";
    QTest::newRow("help engine of another version")
        << "engine other version"
        << "it belongs to Scribalon 1.9.0, not to this Scribalon";
    QTest::newRow("help engine a text file") << "engine text"
                                             << "cannot be loaded: the file is not a library";
}

void TestHelp::realProgramSaysWhatIsMissing()
{
    QFETCH(QString, missing);
    QFETCH(QString, says);
    if (QGuiApplication::platformName() != "xcb")
        QSKIP("needs an X server");
    AccessibilityBus a11y;
    QVERIFY2(a11y.isConnected(), "no accessibility bus in this session");

    // The program in a folder of its own, set up as a user's system would
    // be that lacks the part: Qt's qt.conf beside the program says where
    // Qt's programs and plugins are.
    QTemporaryDir folder;
    const QString bin = qEnvironmentVariable("SCRIBALON_BIN_DIR");
    QVERIFY(QFile::copy(bin + "/scribalon", folder.filePath("scribalon")));
    if (missing != "file")
        QVERIFY(QFile::copy(bin + "/ScribaHelp.HLP", folder.filePath("ScribaHelp.HLP")));
    QVERIFY(QDir().mkpath(folder.filePath("modules")));
    for (const QString &module : QDir(bin + "/modules").entryList({"*.so"}, QDir::Files)) {
        const QString to = folder.filePath("modules/" + module);
        if (missing.startsWith("engine") && module == "helpengine.so") {
            // The default damage: the four bytes that open an ELF library, then 600 zeros, so the
            // file looks like a library but has no usable header. The literal is in two pieces
            // because E is a hex digit and would be taken into the \x7f escape.
            QByteArray bytes = QByteArray("\x7f"
                                          "ELF",
                                          4) +
                               QByteArray(600, '\0');
            if (missing == "engine text") {
                bytes = "This is not a library.\n";
            } else if (missing != "engine") {
                // Three sources: the intact print module under the wrong name, a helpengine.so
                // kept beside the tests for the other version, or the right module, which is then
                // cut to half its length.
                QFile source(missing == "engine swapped" ? bin + "/modules/print.so"
                             : missing == "engine other version"
                                 ? QCoreApplication::applicationDirPath() +
                                       "/other-version/helpengine.so"
                                 : bin + "/modules/helpengine.so");
                QVERIFY(source.open(QIODevice::ReadOnly));
                bytes = source.readAll();
                if (missing == "engine truncated")
                    bytes.truncate(bytes.size() / 2);
            }
            // Closed at the end of this pass through the loop, so the content is complete before
            // the program starts.
            QFile damaged(to);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write(bytes);
        } else {
            QVERIFY(QFile::copy(bin + "/modules/" + module, to));
        }
    }
    QString binaries = QLibraryInfo::path(QLibraryInfo::BinariesPath);
    QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    if (missing == "viewer") {
        // Qt's folder of programs without Qt Assistant in it.
        binaries = folder.filePath("qt-bin");
        QVERIFY(QDir().mkpath(binaries));
    } else if (missing == "driver") {
        // Every plugin of Qt but the database drivers.
        const QString all = plugins;
        // Links the other kinds of plugin one by one. The program still needs them, the platform
        // plugin above all, to show a window in which it can report the missing driver.
        plugins = folder.filePath("qt-plugins");
        QVERIFY(QDir().mkpath(plugins));
        for (const QString &kind : QDir(all).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (kind != "sqldrivers")
                QVERIFY(QFile::link(all + '/' + kind, plugins + '/' + kind));
        }
    }
    QFile conf(folder.filePath("qt.conf"));
    QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Text));
    // The paths are written out in full so that just the part under test differs from the Qt in
    // use. Giving arg() its eight values in one call keeps a "%" followed by a digit in a path
    // from being replaced in turn.
    conf.write(QStringLiteral("[Paths]\nPrefix=%1\nLibraries=%2\nLibraryExecutables=%3\n"
                              "Binaries=%4\nPlugins=%5\nData=%6\nArchData=%7\n"
                              "Translations=%8\n")
                   .arg(QLibraryInfo::path(QLibraryInfo::PrefixPath),
                        QLibraryInfo::path(QLibraryInfo::LibrariesPath),
                        QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath), binaries, plugins,
                        QLibraryInfo::path(QLibraryInfo::DataPath),
                        QLibraryInfo::path(QLibraryInfo::ArchDataPath),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                   .toUtf8());
    // Qt reads this file when the program starts, so it has to be flushed by then.
    conf.close();

    OwnedProgram program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Either variable would undo the set-up: the first would send the program to another folder
    // for its help file, the second could bring back the database drivers left out above.
    environment.remove("SCRIBALON_APP_PATH");
    environment.remove("QT_PLUGIN_PATH");
    program.setProcessEnvironment(environment);
    // The program's own output goes to the test log, where it helps to explain a failure.
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(folder.filePath("scribalon"));
    QVERIFY(program.waitForStarted());
    const qint64 pid = program.processId();

    // To Scribalon on the start screen, then Help in the editor's toolbar
    // (design places in twips, 15 a pixel, plus half a button).
    const QString start = waitForWindow("Scribalon Version 2.0", pid);
    QVERIFY2(!start.isEmpty(),
             qPrintable(QStringLiteral("no start screen; the program %1 (%2)")
                            .arg(program.state() == QProcess::Running ? "runs" : "has ended")
                            .arg(program.exitCode())));
    // 3465 / 15 + 56 = 287 and 4065 / 15 + 12 = 283, counted in pixels from the window's corner.
    clickInWindow(start, QPoint(3465 / 15 + 56, 4065 / 15 + 12));
    const QString editor = waitForWindow("Scribalon", pid);
    QVERIFY(!editor.isEmpty());
    // (15 + 4050) / 15 + 24 = 295 and (15 + 720) / 15 + 24 = 73. The 15 twips added first are one
    // pixel of offset.
    clickInWindow(editor, QPoint((15 + 4050) / 15 + 24, (15 + 720) / 15 + 24));

    // The program's own box, titled like the viewer, says what is missing.
    const QString box = waitForWindow("Scribalon Help", pid);
    QVERIFY2(!box.isEmpty(), "no message appeared");
    QString service;
    QTRY_VERIFY_WITH_TIMEOUT(!(service = a11y.serviceOf(pid)).isEmpty(), 20000);
    QStringList names;
    // Keeps the names that contain the expected text and tries again until there is one, since the
    // box may be on screen before its texts can be read. A failure prints the names that were
    // found.
    QTRY_VERIFY2_WITH_TIMEOUT(!(names = allNames(a11y.tree(service)).filter(says)).isEmpty(),
                              qPrintable(allNames(a11y.tree(service)).join(" | ")), 20000);

    // OK closes it, and the program goes on with its editor.
    run("xdotool", {"windowfocus", "--sync", box});
    run("xdotool", {"key", "Return"});
    // Waiting for the box to go also matters for the second press below, where a box still open
    // from the first would be taken for a new one.
    QTRY_VERIFY_WITH_TIMEOUT(windowsTitled("Scribalon Help", pid).isEmpty(), 20000);
    QCOMPARE(program.state(), QProcess::Running);
    // The same window id as before shows that the editor stayed open and was not replaced.
    QCOMPARE(windowsTitled("Scribalon", pid), QStringList{editor});
    // And answers the next Help the same way.
    clickInWindow(editor, QPoint((15 + 4050) / 15 + 24, (15 + 720) / 15 + 24));
    QVERIFY(!waitForWindow("Scribalon Help", pid).isEmpty());
    QCOMPARE(program.state(), QProcess::Running);
}

// The moc output is included after this line because the Q_OBJECT class is defined in a .cpp file
// and not in a header.
QTEST_MAIN(TestHelp)
#include "test_help.moc"
