// Windows coming and going: the start screen, the editor, leaving it and
// coming back, and the ways the program ends - in this process, and with
// the real program as a child process under the X server.
#include "app/frmSplash.h"
#include "editor/frmNote.h"
#include "platform/random.h"
#include "support/accessibility.h"
#include "support/urlrecorder.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace platform;

namespace
{

QColor textColor(QWidget *w)
{
    return w->palette().color(QPalette::WindowText);
}

bool centred(QWidget *w)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return qAbs(w->frameGeometry().center().x() - screen.center().x()) <= 1 &&
           qAbs(w->frameGeometry().center().y() - screen.center().y()) <= 1;
}

// Runs a command line tool and gives its output.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QString visibleWindow(qint64 pid, const QString &title, int timeoutMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        const QString ids = run(QStringLiteral("xdotool"),
                                {"search", "--onlyvisible", "--pid", QString::number(pid), "--name",
                                 QStringLiteral("^%1$").arg(title)});
        if (!ids.isEmpty()) {
            QTest::qWait(300); // mapped; let the program take its first events
            return ids.split('\n').first();
        }
        QTest::qWait(50);
    }
    return QString();
}

QPoint windowPosition(const QString &id)
{
    const QString geometry = run(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", id});
    int x = 0, y = 0;
    for (const QString &line : geometry.split('\n')) {
        if (line.startsWith("X="))
            x = line.mid(2).toInt();
        if (line.startsWith("Y="))
            y = line.mid(2).toInt();
    }
    return {x, y};
}

void clickAt(const QString &id, QPoint inWindow)
{
    const QPoint p = windowPosition(id) + inWindow;
    run(QStringLiteral("xdotool"),
        {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}

void pressKey(const QString &id, const QString &key)
{
    run(QStringLiteral("xdotool"), {"windowfocus", "--sync", id});
    QTest::qWait(300); // the program takes the focus and activates its window
    run(QStringLiteral("xdotool"), {"key", key});
}

// Notes whether a window was already destroyed when another was shown.
// Then it runs then, from the event loop.
struct ShowWatch : QObject {
    ShowWatch(QPointer<QWidget> watched, std::function<void()> then)
        : watched(std::move(watched)), then(std::move(then))
    {
    }
    QPointer<QWidget> watched;
    std::function<void()> then;
    bool checked = false, gone = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show && !checked) {
            checked = true;
            gone = watched.isNull();
            QTimer::singleShot(0, this, then);
        }
        return false;
    }
};

// Design places, in pixels from the window's top left (15 twips a pixel).
const QPoint splashToProgram(3465 / 15 + 56, 4065 / 15 + 12);
const QPoint splashExit(1605 / 15 + 51, 4065 / 15 + 12);
const QPoint editorExit((15 + 5745) / 15 + 24, (15 + 720) / 15 + 24);

} // namespace

class LifecycleTest : public QObject
{
    Q_OBJECT
    frmSplash *splash = nullptr;

private slots:
    void init()
    {
        splash = &Forms::Get<frmSplash>();
        splash->Show();
        QVERIFY(QTest::qWaitForWindowExposed(splash));
    }
    void cleanup()
    {
        Forms::Unload<frmNote>();
        Forms::Unload<frmSplash>();
        QTest::qWait(20);
    }

    void startScreenIsCentredWithExitFocused()
    {
        QVERIFY(centred(splash));
        QCOMPARE(splash->focusWidget(), splash->cmdExit);
        QCOMPARE(splash->Timer1->interval(), 2000);
        QVERIFY(splash->Timer1->isActive());
        QCOMPARE(splash->windowTitle(), QStringLiteral("Scribalon Version 2.0"));
        QCOMPARE(splash->cmdInternet->text(), QUrl(frmSplash::WebsiteURL).host());
    }

    void websiteButtonOpensTheWebsite()
    {
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
        QTest::mouseClick(splash->cmdInternet, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl(frmSplash::WebsiteURL)});
        QVERIFY(splash->isVisible());
        QVERIFY(!Forms::Loaded<frmNote>());
    }

    void blurbTakesTheSixColoursOfTheFixedSequence()
    {
        // The blurb's colours follow the program's own generator from its
        // first draw: the same in every run.
        UniformRandom expected;
        static const QColor six[6] = {{0, 255, 0},   {0, 255, 255}, {255, 0, 0},
                                      {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
        // Fast ticks, then back to the design's two seconds.
        splash->Timer1->setInterval(5);
        QList<QColor> seen;
        QColor last = textColor(splash->lblBlurb);
        QMetaObject::Connection c = connect(splash->Timer1, &QTimer::timeout, this, [&] {
            QTimer::singleShot(0, this, [&] { seen << textColor(splash->lblBlurb); });
        });
        QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= 40, 10000);
        disconnect(c);
        splash->Timer1->setInterval(2000);
        for (const QColor &colour : seen) {
            const int index = int(std::floor(expected.next() * 6 + 10));
            QCOMPARE(colour, six[index - 10]);
        }
        Q_UNUSED(last);
    }

    void toScribalonHidesTheStartScreenAndOpensTheEditor()
    {
        const QPoint where = splash->pos();
        QTest::mouseClick(splash->cmdToProgram, Qt::LeftButton);
        QVERIFY(!splash->isVisible());
        QVERIFY(Forms::Loaded<frmSplash>());
        QCOMPARE(splash->mousePointer(), MousePointer::Hourglass);
        frmNote *note = Forms::Loaded<frmNote>();
        QVERIFY(note && note->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(note));
        QVERIFY(centred(note));
        QCOMPARE(QApplication::focusWidget(), note->txtEntry);
        // The hidden start screen's timer goes on.
        int ticks = 0;
        splash->Timer1->setInterval(20);
        connect(splash->Timer1, &QTimer::timeout, this, [&] { ++ticks; });
        QTRY_VERIFY(ticks >= 3);
        splash->Timer1->setInterval(2000);
        QCOMPARE(splash->mousePointer(), MousePointer::Default); // the tick resets it
        QCOMPARE(splash->pos(), where);
    }

    void exitAndBackGivesAFreshEditor()
    {
        QTest::mouseClick(splash->cmdToProgram, Qt::LeftButton);
        QPointer<frmNote> first = Forms::Loaded<frmNote>();
        QTest::keyClicks(first->txtEntry, QStringLiteral("abc"));
        QCOMPARE(first->RchTxt->count(), 3);
        QPointer<RichTextBox> document = first->RchTxt;
        QPointer<QWidget> entry = first->txtEntry;
        const QPoint where = splash->pos();
        bool splashModal = false, editorGone = false, destroyed = false, samePlace = false;
        // Inside the start screen's modal show, the editor is gone: the
        // window, its controls and its glyph document.
        QTimer::singleShot(200, this, [&] {
            splashModal = splash->isVisible() && splash->isShownModally();
            editorGone = Forms::Loaded<frmNote>() == nullptr;
            destroyed = !first && !document && !entry;
            samePlace = splash->pos() == where;
            QTest::mouseClick(splash->cmdToProgram, Qt::LeftButton);
        });
        QTest::mouseClick(first->cmdExit, Qt::LeftButton);
        // Exit waits in the start screen's modal show until it is hidden.
        QTRY_VERIFY(splashModal);
        QVERIFY(editorGone);
        QVERIFY(destroyed);
        QVERIFY(samePlace);
        frmNote *second = Forms::Loaded<frmNote>();
        QVERIFY(second);
        QVERIFY(second->isVisible());
        QVERIFY(second->txtEntry->Text().isEmpty());
        QCOMPARE(second->RchTxt->count(), 0);
        QTRY_VERIFY(!splash->isShownModally());
        QVERIFY(!splash->isVisible());
    }

    void exitDestroysTheEditorBeforeTheStartScreenShows()
    {
        QTest::mouseClick(splash->cmdToProgram, Qt::LeftButton);
        QPointer<frmNote> note = Forms::Loaded<frmNote>();
        QVERIFY(QTest::qWaitForWindowExposed(note));
        const WId editorWindow = note->winId();
        // The moment the start screen is shown again, the editor is no more.
        ShowWatch watch(note.data(), [this] { splash->Hide(); });
        splash->installEventFilter(&watch);
        QTest::mouseClick(note->cmdExit, Qt::LeftButton);
        QTRY_VERIFY(watch.checked);
        splash->removeEventFilter(&watch);
        QVERIFY2(watch.gone, "the editor lived on into the start screen's show");
        // Nothing of it is left on the X server either.
        QVERIFY(run(QStringLiteral("xwininfo"), {"-id", QString::number(editorWindow)}).isEmpty());
        QTRY_VERIFY(!splash->isShownModally());
    }

    void editorCloseBoxLeavesLikeExit()
    {
        QTest::mouseClick(splash->cmdToProgram, Qt::LeftButton);
        frmNote *note = Forms::Loaded<frmNote>();
        bool backAtStart = false;
        QTimer::singleShot(300, this, [&] {
            backAtStart = splash->isVisible() && !Forms::Loaded<frmNote>();
            splash->Hide();
        });
        note->close();
        QTRY_VERIFY(backAtStart);
    }

    void waysToEnd_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("afterEditor");
        for (bool after : {false, true}) {
            const char *when = after ? "after the editor" : "at start-up";
            QTest::addRow("Exit %s", when) << "exit" << after;
            QTest::addRow("Esc %s", when) << "esc" << after;
            QTest::addRow("close box %s", when) << "close" << after;
        }
    }
    void waysToEnd()
    {
        QFETCH(QString, how);
        QFETCH(bool, afterEditor);
        auto end = [this, how] {
            if (how == QLatin1String("exit"))
                QTest::mouseClick(splash->cmdExit, Qt::LeftButton);
            else if (how == QLatin1String("esc"))
                QTest::keyClick(splash->focusWidget() ? splash->focusWidget() : splash,
                                Qt::Key_Escape);
            else
                splash->close();
        };
        QVERIFY(!Forms::ended());
        if (afterEditor) {
            QTest::mouseClick(splash->cmdToProgram, Qt::LeftButton);
            QTimer::singleShot(200, this, end);
            QTest::mouseClick(Forms::Loaded<frmNote>()->cmdExit, Qt::LeftButton);
        } else {
            end();
        }
        QTRY_VERIFY(Forms::ended());
        QCOMPARE(Forms::count(), 0);
    }

    // The real program, as a user starts it.
    void realProgramEnds_data()
    {
        QTest::addColumn<bool>("afterEditor");
        QTest::addColumn<QString>("how");
        for (bool after : {false, true}) {
            const char *when = after ? "after the editor" : "at start-up";
            QTest::addRow("Exit %s", when) << after << "exit";
            QTest::addRow("Esc %s", when) << after << "esc";
            QTest::addRow("close box %s", when) << after << "close";
        }
    }
    void realProgramEnds()
    {
        QFETCH(bool, afterEditor);
        QFETCH(QString, how);
        if (run(QStringLiteral("which"), {"xdotool"}).isEmpty())
            QSKIP("xdotool is not installed");
        // This process's own start screen stays out of the way.
        splash->Unload();
        QTest::qWait(100);
        QProcess program;
        program.start(qEnvironmentVariable("SCRIBALON_BIN_DIR") + QStringLiteral("/scribalon"));
        QVERIFY(program.waitForStarted());
        QString start = visibleWindow(program.processId(), QStringLiteral("Scribalon Version 2.0"));
        QVERIFY(!start.isEmpty());
        if (afterEditor) {
            const QPoint before = windowPosition(start);
            clickAt(start, splashToProgram);
            const QString editor = visibleWindow(program.processId(), QStringLiteral("Scribalon"));
            QVERIFY(!editor.isEmpty());
            clickAt(editor, editorExit);
            start = visibleWindow(program.processId(), QStringLiteral("Scribalon Version 2.0"));
            QVERIFY(!start.isEmpty());
            QCOMPARE(windowPosition(start), before);
        }
        if (how == QLatin1String("esc"))
            pressKey(start, QStringLiteral("Escape"));
        else if (how == QLatin1String("close"))
            run(QCoreApplication::applicationDirPath() + QStringLiteral("/wm_close"), {start});
        else
            clickAt(start, splashExit);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // As a screen reader finds the windows and controls of the real
    // program, over the accessibility bus.
    void realProgramIsReadableOverTheAccessibilityBus()
    {
        AccessibilityBus a11y;
        if (!a11y.isConnected())
            QSKIP("no accessibility bus in this session");
        splash->Unload();
        QTest::qWait(100);
        QProcess program;
        program.start(qEnvironmentVariable("SCRIBALON_BIN_DIR") + QStringLiteral("/scribalon"));
        QVERIFY(program.waitForStarted());
        const QString start =
            visibleWindow(program.processId(), QStringLiteral("Scribalon Version 2.0"));
        QVERIFY(!start.isEmpty());
        QString service;
        QTRY_VERIFY_WITH_TIMEOUT(!(service = a11y.serviceOf(program.processId())).isEmpty(), 20000);
        auto names = [&] {
            QStringList all;
            std::function<void(const AccessibleNode &)> collect = [&](const AccessibleNode &n) {
                all << n.name;
                for (const AccessibleNode &c : n.children)
                    collect(c);
            };
            collect(a11y.tree(service));
            return all;
        };
        QTRY_VERIFY_WITH_TIMEOUT(names().contains(QStringLiteral("To Scribalon")), 10000);
        QStringList seen = names();
        QCOMPARE(seen.first(), QStringLiteral("Scribalon")); // the application
        for (const char *name : {"Scribalon Version 2.0", "Exit", "To Scribalon"})
            QVERIFY2(seen.contains(QString::fromLatin1(name)), name);

        clickAt(start, splashToProgram);
        const QString editor = visibleWindow(program.processId(), QStringLiteral("Scribalon"));
        QVERIFY(!editor.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(names().contains(QStringLiteral("Glyph document")), 10000);
        seen = names();
        for (const char *name : {"Entry", "Glyph document", "New", "Print", "Help", "About", "Exit",
                                 "A - Vulture", "Z - bolt of a door"})
            QVERIFY2(seen.contains(QString::fromLatin1(name)), name);

        // Exit destroys the editor: back at the start screen, neither the X
        // server nor the accessibility bus knows its window any more.
        clickAt(editor, editorExit);
        QVERIFY(
            !visibleWindow(program.processId(), QStringLiteral("Scribalon Version 2.0")).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!names().contains(QStringLiteral("Glyph document")), 10000);
        seen = names();
        for (const char *name : {"Entry", "New", "A - Vulture"})
            QVERIFY2(!seen.contains(QString::fromLatin1(name)), name);
        QVERIFY(run(QStringLiteral("xwininfo"), {"-id", editor}).isEmpty());
        program.kill();
        program.waitForFinished();
    }
};

QTEST_MAIN(LifecycleTest)
#include "test_lifecycle.moc"
