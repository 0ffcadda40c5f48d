// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the program loaded on first use (platform/modules.h): each
// is found in the program's folder modules/ and loaded once; a missing or
// damaged one is named with the reason; the real program starts without
// loading them or the large libraries they bring, and loads the print
// system's when its editor counts the printers.
#include "platform/help/helpengine.h"
#include "platform/print/printsystem.h"
#include "platform/system/modules.h"
#include "support/ownedprogram.h"
#include "support/programwindow.h"
#include "support/run.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestModules : public QObject
{
    Q_OBJECT

private slots:
    void modulesAreInTheProgramsFolder();
    void eachModuleIsLoadedOnce();
    void aModuleThatCannotBeLoadedIsNamed_data();
    void aModuleThatCannotBeLoadedIsNamed();
    void aDamagedModuleIsRefused_data();
    void aDamagedModuleIsRefused();
    void aDamagedPrintModuleGreysPrint_data();
    void aDamagedPrintModuleGreysPrint();
    void theProgramStartsWithoutThem();
    void startsAgainAndAgain();
    void theStartScreenDoesNotWaitForTheFonts();
    void aMissingModuleStopsTheStart_data();
    void aMissingModuleStopsTheStart();
};

namespace
{

QString programFolder()
{
    return qEnvironmentVariable("SCRIBALON_BIN_DIR");
}

// The libraries (by file name) that a running process has mapped.
QStringList mappedLibraries(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const int slash = line.lastIndexOf('/');
        if (slash >= 0) {
            const QString name = QString::fromLocal8Bit(line.mid(slash + 1));
            if (!names.contains(name))
                names << name;
        }
    }
    return names;
}

QStringList matching(const QStringList &names, const QStringList &prefixes)
{
    QStringList found;
    for (const QString &name : names)
        for (const QString &prefix : prefixes)
            if (name.startsWith(prefix))
                found << name;
    return found;
}

// The libraries that only the modules bring.
const QStringList printLibraries = {"libcups.so", "libgnutls.so", "libavahi-client.so"};
const QStringList helpLibraries = {"libQt6Help.so", "libQt6Sql.so"};

// Writes into file a damaged copy of a module: "truncated" (cut in the
// middle of its segments), "tail cut" (only its last bytes gone), "swapped"
// (the other module), "other version" (the module as another version of the
// program built it), "other machine" (built for another processor), "text".
bool writeDamaged(const QString &kind, const QString &module, const QString &file)
{
    const QString modules = QCoreApplication::applicationDirPath() + "/modules/";
    const QString other = module == "print.so" ? "helpengine.so" : "print.so";
    QByteArray bytes;
    if (kind == "text") {
        bytes = "This is not a library.\n";
    } else {
        QFile source(kind == "swapped" ? modules + other
                     : kind == "other version"
                         ? QCoreApplication::applicationDirPath() + "/other-version/" + module
                         : modules + module);
        if (!source.open(QIODevice::ReadOnly))
            return false;
        bytes = source.readAll();
        if (kind == "truncated")
            bytes.truncate(bytes.size() / 2);
        else if (kind == "tail cut")
            bytes.chop(64);
        else if (kind == "other machine")
            bytes[18] = char(0xb7), bytes[19] = 0; // e_machine: EM_AARCH64 / EM_X86_64
    }
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

} // namespace

void TestModules::modulesAreInTheProgramsFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + "/modules/";
    QCOMPARE(platform::moduleFile(platform::PrintSystemModule), folder + "print.so");
    QCOMPARE(platform::moduleFile(platform::HelpEngineModule), folder + "helpengine.so");
    QCOMPARE(platform::moduleFiles(), QStringList({folder + "print.so", folder + "helpengine.so"}));
    // Every file the start-up check asks for is there, and in the
    // program's own folder of the build too.
    platform::RequireModules();
    for (const QString &file : platform::moduleFiles())
        QVERIFY2(QFile::exists(programFolder() + "/modules/" + QFileInfo(file).fileName()),
                 qPrintable(file));
}

void TestModules::eachModuleIsLoadedOnce()
{
    QString problem;
    const auto *print = static_cast<const platform::PrintSystem *>(
        platform::moduleInterface(platform::PrintSystemModule, &problem));
    QVERIFY2(print, qPrintable(problem));
    const auto *help = static_cast<const platform::HelpEngine *>(
        platform::moduleInterface(platform::HelpEngineModule, &problem));
    QVERIFY2(help, qPrintable(problem));
    // The interfaces work: the help engine reads the program's help file,
    // the print system finds the test's printers.
    QCOMPARE(help->namespaceName(programFolder() + "/ScribaHelp.HLP"),
             QStringLiteral("scribalon.help"));
    QVERIFY(help->hasDatabaseDriver());
    QVERIFY(print->destinationCount() >= 1);
    // A second ask gives the same objects.
    QCOMPARE(platform::moduleInterface(platform::PrintSystemModule, &problem), print);
    QCOMPARE(platform::moduleInterface(platform::HelpEngineModule, &problem), help);
    QCOMPARE(platform::helpEngine(&problem), help);
    platform::PrintError failure{};
    QCOMPARE(platform::printSystem(&failure), print);
}

void TestModules::aModuleThatCannotBeLoadedIsNamed_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<QString>("library");    // a real library to copy instead
    QTest::addColumn<QString>("why");
    QTest::newRow("missing") << QByteArray() << QString() << "the file is missing";
    QTest::newRow("text") << QByteArray("not a library\n") << QString() << "";
    QTest::newRow("truncated ELF") << QByteArray("\x7f"
                                                 "ELF\x02\x01\x01",
                                                 7)
                                   << QString() << "";
    // A library that loads but is no module of this program's.
    QTest::newRow("no entry") << QByteArray()
                              << QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                     "/platforms/libqminimal.so"
                              << "it has no entry scribalon_module_entry";
}

void TestModules::aModuleThatCannotBeLoadedIsNamed()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, library);
    QFETCH(QString, why);
    QTemporaryDir folder;
    const QString file = folder.filePath("module.so");
    if (!library.isEmpty()) {
        if (!QFile::exists(library))
            QSKIP(qPrintable(library + " is not installed"));
        QVERIFY(QFile::copy(library, file));
    } else if (!content.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QString problem;
    QCOMPARE(platform::moduleInterfaceAt(file, &problem), nullptr);
    QVERIFY2(problem.startsWith(file + " cannot be loaded: "), qPrintable(problem));
    QVERIFY2(problem.size() > file.size() + 20, qPrintable(problem)); // says why
    if (!why.isEmpty())
        QVERIFY2(problem.endsWith(why), qPrintable(problem));
    // Asked again, it is tried again and fails the same way.
    QString again;
    QCOMPARE(platform::moduleInterfaceAt(file, &again), nullptr);
    QCOMPARE(again, problem);
}

void TestModules::aDamagedModuleIsRefused_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    const QString version = QString::fromLatin1(platform::programVersion());
    for (const QString module : {"print.so", "helpengine.so"}) {
        const QString name = QString(module).remove(".so");
        const QString other = name == "print" ? "helpengine" : "print";
        QTest::newRow(qPrintable(module + " truncated")) << module << "truncated"
                                                         << "the file is cut short";
        QTest::newRow(qPrintable(module + " tail cut")) << module << "tail cut"
                                                        << "the file is cut short";
        QTest::newRow(qPrintable(module + " swapped"))
            << module << "swapped"
            << QStringLiteral("it is the module %1, not %2").arg(other, name);
        QTest::newRow(qPrintable(module + " other version"))
            << module << "other version"
            << QStringLiteral("it belongs to Scribalon 1.9.0, not to this Scribalon %1")
                   .arg(version);
        QTest::newRow(qPrintable(module + " other machine"))
            << module << "other machine"
            << "the file is a library for another kind of computer";
        QTest::newRow(qPrintable(module + " text")) << module << "text"
                                                    << "the file is not a library";
    }
}

// Checked before it is loaded, and by what its entry says: never a fault.
void TestModules::aDamagedModuleIsRefused()
{
    QFETCH(QString, module);
    QFETCH(QString, kind);
    QFETCH(QString, why);
    QTemporaryDir folder;
    const QString file = folder.filePath(module);
    QVERIFY(writeDamaged(kind, module, file));
    QString problem;
    QCOMPARE(platform::moduleInterfaceAt(file, &problem, QString(module).remove(".so")), nullptr);
    QVERIFY2(problem.startsWith(file + " cannot be loaded: " + why), qPrintable(problem));
}

void TestModules::aDamagedPrintModuleGreysPrint_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("truncated") << "truncated"
                               << "the file is cut short";
    QTest::newRow("swapped") << "swapped"
                             << "it is the module helpengine, not print";
    QTest::newRow("other version") << "other version"
                                   << "it belongs to Scribalon 1.9.0";
    QTest::newRow("text") << "text"
                          << "the file is not a library";
}

// The real program with a damaged print module: the editor opens, names
// the file and why, and goes on without printing (Print greyed).
void TestModules::aDamagedPrintModuleGreysPrint()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    QTemporaryDir folder;
    QVERIFY(QFile::copy(programFolder() + "/scribalon", folder.filePath("scribalon")));
    QVERIFY(QDir().mkpath(folder.filePath("modules")));
    QVERIFY(QFile::copy(programFolder() + "/modules/helpengine.so",
                        folder.filePath("modules/helpengine.so")));
    const QString damaged = folder.filePath("modules/print.so");
    QVERIFY(writeDamaged(kind, "print.so", damaged));

    OwnedProgram program;
    program.start(folder.filePath("scribalon"));
    QVERIFY(program.waitForStarted());
    const QString start = waitForWindow("Scribalon Version 2.0", program.processId());
    QVERIFY(!start.isEmpty());
    QVERIFY(eventsHandled(start));
    run("xdotool", {"windowfocus", "--sync", start});
    run("xdotool", {"key", "--window", start, "Tab", "space"});
    const QString editor = waitForWindow("Scribalon", program.processId());
    QVERIFY(!editor.isEmpty());
    const QByteArray expected = QStringLiteral("Printing is not available: %1 cannot be loaded: %2")
                                    .arg(damaged, why)
                                    .toUtf8();
    QByteArray said;
    QDeadlineTimer deadline(30000);
    while (!said.contains(expected) && !deadline.hasExpired()) {
        program.waitForReadyRead(100);
        said += program.readAllStandardError();
    }
    QVERIFY2(said.contains(expected), said.constData());
    QVERIFY(eventsHandled(editor));
    QCOMPARE(program.state(), QProcess::Running);
}

void TestModules::theProgramStartsWithoutThem()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    OwnedProgram program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(programFolder() + "/scribalon");
    QVERIFY(program.waitForStarted());
    const qint64 pid = program.processId();
    const QString start = waitForWindow("Scribalon Version 2.0", pid);
    QVERIFY(!start.isEmpty());
    QVERIFY(eventsHandled(start));
    QStringList libraries = mappedLibraries(pid);
    QVERIFY2(libraries.contains("libQt6Widgets.so.6.4.2") ||
                 !matching(libraries, {"libQt6Widgets.so"}).isEmpty(),
             qPrintable(libraries.join(' ')));
    QCOMPARE(matching(libraries,
                      printLibraries + helpLibraries + QStringList{"print.so", "helpengine.so"}),
             QStringList());

    // To Scribalon: the editor counts the printers, through the print
    // system's module; the help engine is still not loaded.
    run("xdotool", {"windowfocus", "--sync", start});
    run("xdotool", {"key", "--window", start, "Tab", "space"});
    const QString editor = waitForWindow("Scribalon", pid);
    QVERIFY(!editor.isEmpty());
    QVERIFY(eventsHandled(editor));
    libraries = mappedLibraries(pid);
    QVERIFY2(libraries.contains("print.so"), qPrintable(libraries.join(' ')));
    QVERIFY2(!matching(libraries, {"libcups.so"}).isEmpty(), qPrintable(libraries.join(' ')));
    QCOMPARE(matching(libraries, helpLibraries + QStringList{"helpengine.so"}), QStringList());
}

// Start-up reads the font configuration and the icon on threads of their
// own beside the toolkit's; no start may trip over them (a reader begun too
// early once crashed one start in ten).
void TestModules::startsAgainAndAgain()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    for (int round = 0; round < 25; ++round) {
        OwnedProgram program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(programFolder() + "/scribalon");
        QVERIFY(program.waitForStarted());
        const QString start = waitForWindow("Scribalon Version 2.0", program.processId());
        QVERIFY2(!start.isEmpty(),
                 qPrintable(QStringLiteral("round %1: no start screen (%2)")
                                .arg(round)
                                .arg(program.state() == QProcess::Running ? "runs" : "ended")));
        program.terminate();
        QVERIFY(program.waitForFinished(20000));
        // Ended by the signal it was sent, not by one of its own.
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        QCOMPARE(program.exitCode(), SIGTERM);
    }
}

namespace
{

// A named pipe that the test writes only when it chooses: a program that
// reads it waits until then.
class HeldFile
{
public:
    explicit HeldFile(const QString &path) : m_path(QFile::encodeName(path))
    {
        m_made = mkfifo(m_path.constData(), 0600) == 0;
    }
    ~HeldFile() { release({}); }
    bool made() const { return m_made; }
    QString path() const { return QFile::decodeName(m_path); }
    // Whether a reader has opened it (the reader goes on to wait for the
    // contents).
    bool opened()
    {
        if (m_writer < 0)
            m_writer = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
        return m_writer >= 0;
    }
    // Gives the reader its contents and the end of the file.
    bool release(const QByteArray &contents)
    {
        if (m_writer < 0)
            return false;
        const bool written = ::write(m_writer, contents.constData(), size_t(contents.size())) ==
                             ssize_t(contents.size());
        ::close(m_writer);
        m_writer = -1;
        return written;
    }

private:
    QByteArray m_path;
    bool m_made = false;
    int m_writer = -1;
};

bool waitUntilOpened(HeldFile &file, const QProcess &program)
{
    (void)QTest::qWaitFor([&] { return file.opened() || program.state() != QProcess::Running; },
                          20000);
    return file.opened();
}

int threadCount(qint64 pid)
{
    return int(QDir(QStringLiteral("/proc/%1/task").arg(pid))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

} // namespace

// The font configuration is read on a thread that begins once the toolkit
// has started (begun before, it slowed the toolkit's start), and the start
// screen is built and mapped while it is read; only its first paint waits
// for it. The toolkit's logging rules and the font configuration are read
// by the real program through pipes that the test holds back.
void TestModules::theStartScreenDoesNotWaitForTheFonts()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    HeldFile logging(dir.filePath("qtlogging.ini")), fonts(dir.filePath("fonts.conf"));
    QVERIFY(logging.made() && fonts.made());

    OwnedProgram program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_LOGGING_CONF", logging.path());
    env.insert("FONTCONFIG_FILE", fonts.path());
    program.setProcessEnvironment(env);
    program.start(programFolder() + "/scribalon");
    QVERIFY(program.waitForStarted());
    const qint64 pid = program.processId();

    // The toolkit is starting (it reads its logging rules): nothing else
    // runs beside it yet.
    QVERIFY2(waitUntilOpened(logging, program), "the toolkit never read its logging rules");
    QCOMPARE(threadCount(pid), 1);
    QVERIFY(!fonts.opened());
    QVERIFY(logging.release({}));

    // Once it has started, the font configuration is read.
    QVERIFY2(waitUntilOpened(fonts, program), "the program never read its font configuration");
    const QStringList libraries = mappedLibraries(pid);
    QVERIFY2(!matching(libraries, {"libQt6XcbQpa.so"}).isEmpty(),
             qPrintable("read before the toolkit started: " + libraries.join(' ')));

    // Held back: the start screen is mapped all the same.
    const QString start = waitForWindow("Scribalon Version 2.0", pid);
    QVERIFY2(!start.isEmpty(), "the start screen waited for the font configuration");

    // Given: it paints and answers.
    QVERIFY(fonts.release("<?xml version=\"1.0\"?>\n<fontconfig><include ignore_missing=\"yes\">"
                          "/etc/fonts/fonts.conf</include></fontconfig>\n"));
    QVERIFY(eventsHandled(start));
    QCOMPARE(program.state(), QProcess::Running);
}

void TestModules::aMissingModuleStopsTheStart_data()
{
    QTest::addColumn<QString>("missing");
    QTest::newRow("print system") << "print.so";
    QTest::newRow("help engine") << "helpengine.so";
}

// Like a missing picture: the program names the file and does not start.
void TestModules::aMissingModuleStopsTheStart()
{
    QFETCH(QString, missing);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    QTemporaryDir folder;
    QVERIFY(QFile::copy(programFolder() + "/scribalon", folder.filePath("scribalon")));
    QVERIFY(QDir().mkpath(folder.filePath("modules")));
    for (const QString module : {"print.so", "helpengine.so"})
        if (module != missing)
            QVERIFY(QFile::copy(programFolder() + "/modules/" + module,
                                folder.filePath("modules/" + module)));

    OwnedProgram program;
    program.start(folder.filePath("scribalon"));
    QVERIFY(program.waitForStarted());
    const QString expected = QStringLiteral("Scribalon cannot start: the file %1 of the program "
                                            "is missing or unreadable.")
                                 .arg(folder.filePath("modules/" + missing));
    QByteArray said;
    // Generous: the accessibility bus can keep a new program waiting while
    // it forgets the one the test before ended.
    QDeadlineTimer deadline(60000);
    while (!said.contains(expected.toUtf8()) && !deadline.hasExpired()) {
        program.waitForReadyRead(100);
        said += program.readAllStandardError();
    }
    QVERIFY2(said.contains(expected.toUtf8()), said.constData());
    // Its box says the same, and the start screen never comes.
    const QString box = waitForWindow("Scribalon", program.processId());
    QVERIFY(!box.isEmpty());
    QVERIFY(eventsHandled(box));
    QCOMPARE(run("xdotool", {"search", "--all", "--pid", QString::number(program.processId()),
                             "--name", "^Scribalon Version 2.0$"}),
             QString());
    // OK ends the program with a failure.
    run("xdotool", {"windowfocus", "--sync", box});
    run("xdotool", {"key", "Return"});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 1);
}

QTEST_MAIN(TestModules)
#include "test_modules.moc"
