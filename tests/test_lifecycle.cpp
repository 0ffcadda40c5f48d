// SPDX-License-Identifier: GPL-3.0-or-later
// Windows coming and going: the start screen, the editor, leaving it and
// coming back, and the ways the program ends - in this process, and with
// the real program as a child process under the X server.
#include "app/frmSplash.h"
#include "app/windowlist.h"
#include "editor/frmNote.h"
#include "platform/system/random.h"
#include "support/accessibility.h"
#include "support/modal.h"
#include "support/programwindow.h"
#include "support/run.h"
#include "support/urlrecorder.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cmath>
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

// The visible window of the process with that title, once the program has
// taken its first events after mapping it; empty otherwise.
QString visibleWindow(qint64 pid, const QString &title, int timeoutMs = 10000)
{
    const QString id = waitForWindow(title, pid, timeoutMs);
    return !id.isEmpty() && eventsHandled(id) ? id : QString();
}

// A window property as xprop prints it, the part after " = " (or after
// ": " for WM_TRANSIENT_FOR); empty when the window has none.
QString xprop(const QString &id, const char *name)
{
    const QString out = run(QStringLiteral("xprop"), {"-id", id, QString::fromLatin1(name)});
    if (out.contains(QLatin1String("not found")) || out.contains(QLatin1String("no such atom")))
        return {};
    const int eq = out.indexOf(QLatin1String(" = "));
    if (eq >= 0)
        return out.mid(eq + 3).trimmed();
    const int hash = out.indexOf(QLatin1String("# "));
    return hash >= 0 ? out.mid(hash + 2).trimmed() : QString();
}

// Whether a window manager runs on this X server.
bool windowManagerRuns()
{
    return run(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"})
        .contains(QLatin1String("window id"));
}

// The client area's place and size on the screen, as the X server has it.
QRect clientArea(const QString &id)
{
    const QString info = run(QStringLiteral("xwininfo"), {"-id", id});
    auto value = [&](const char *key) {
        for (const QString &line : info.split('\n')) {
            if (line.trimmed().startsWith(QLatin1String(key)))
                return line.section(':', 1).trimmed().toInt();
        }
        return -1;
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                 value("Height"));
}

// The centring rule on the outer size, in pixels of 15 twips.
int centred(int screenPixels, int outerPixels)
{
    const int difference = (screenPixels - outerPixels) * 15; // whole twips
    return int(std::lround((difference / 2) / 15.0));
}

// The frame a window manager gave the window, once it has given one (it may
// give it only after mapping the window, which is then moved to its place);
// none without a window manager.
QMargins frameOf(const QString &id, bool wm)
{
    if (!wm)
        return {};
    QStringList e;
    (void)QTest::qWaitFor(
        [&] {
            return (e = xprop(id, "_NET_FRAME_EXTENTS").split(QLatin1String(", "))).size() == 4;
        },
        5000);
    return e.size() == 4 ? QMargins(e[0].toInt(), e[2].toInt(), e[1].toInt(), e[3].toInt())
                         : QMargins();
}

// The client area's top left corner on the screen (under a window manager
// the window lies inside its frame).
QPoint windowPosition(const QString &id)
{
    return clientArea(id).topLeft();
}

// How far the window, with its frame, stands from its centred place.
QPoint offCentre(const QString &id, QMargins frame, QSize screen)
{
    const QRect o = clientArea(id).marginsAdded(frame);
    return o.topLeft() -
           QPoint(centred(screen.width(), o.width()), centred(screen.height(), o.height()));
}

// Waits until a window is centred on the screen by its outer rectangle,
// frame and all: a window manager may frame a window only once it is
// mapped, and the program then moves it to its centred place.
bool settlesCentred(const QString &id)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const bool wm = windowManagerRuns();
    // Under a window manager, only once the window has its frame: a frame
    // of nothing may be announced first.
    return QTest::qWaitFor(
        [&] {
            const QMargins frame = frameOf(id, wm);
            return (!wm || !frame.isNull()) && offCentre(id, frame, screen) == QPoint();
        },
        10000);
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
    // The program takes the focus and activates its window.
    QVERIFY(eventsHandled(id));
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
const QPoint editorAbout((15 + 4890) / 15 + 24, (15 + 720) / 15 + 24);

} // namespace

// Unloads a window (if there is one) and waits until it is destroyed, its
// native window with it.
bool unloadAndWait(platform::Form *window)
{
    QPointer<platform::Form> alive(window);
    if (window)
        window->Unload();
    return QTest::qWaitFor([&alive] { return alive.isNull(); }, 5000);
}

class LifecycleTest : public QObject
{
    Q_OBJECT
    frmSplash *splash = nullptr;
    // The start screens' ticks in this process so far: each one draws the
    // next number of the program's one generator.
    int splashTicks = 0;

private slots:
    void initTestCase() { app::registerWindows(); }
    void init()
    {
        splash = &Forms::Get<frmSplash>();
        connect(splash->Timer1, &QTimer::timeout, this, [this] { ++splashTicks; });
        splash->Show();
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        // A window manager that frames a window once it is mapped tells the
        // frame's size a moment later, and the start screen is centred once
        // more: each test begins with it in its place.
        QTRY_VERIFY(centred(splash));
    }
    void cleanup()
    {
        QVERIFY(unloadAndWait(Forms::Loaded<frmNote>()));
        QVERIFY(unloadAndWait(Forms::Loaded<frmSplash>()));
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

    void focusedExitShowsItsFocusMarkAtFirstDisplay()
    {
        QVERIFY(QTest::qWaitForWindowActive(splash));
        QVERIFY(splash->cmdExit->hasFocus());
        const QImage focused = splash->cmdExit->grab().toImage();
        splash->cmdToProgram->setFocus(Qt::OtherFocusReason);
        const QImage unfocused = splash->cmdExit->grab().toImage();
        QVERIFY2(focused != unfocused, "Exit looks the same with and without the focus");
        splash->cmdExit->setFocus(Qt::OtherFocusReason);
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
        // first draw: the same in every run. Where a slow test before let a
        // start screen tick, the generator has gone on by as many draws.
        UniformRandom expected;
        for (int drawn = 0; drawn < splashTicks; ++drawn)
            expected.next();
        static const QColor six[6] = {{0, 255, 0},   {0, 255, 255}, {255, 0, 0},
                                      {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
        // Fast ticks, then back to the design's two seconds.
        splash->Timer1->setInterval(5);
        QList<QColor> seen;
        QColor last = textColor(splash->lblBlurb);
        // The recorder, and each read still queued, end with this function:
        // a read run later would write into a list that is gone.
        QObject recorder;
        connect(splash->Timer1, &QTimer::timeout, &recorder, [&] {
            QTimer::singleShot(0, &recorder, [&] { seen << textColor(splash->lblBlurb); });
        });
        QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= 40, 10000);
        splash->Timer1->disconnect(&recorder);
        splash->Timer1->setInterval(2000);
        for (const QColor &colour : seen) {
            const int index = int(std::floor(expected.next() * 6 + 10));
            QCOMPARE(colour, six[index - 10]);
        }
        Q_UNUSED(last);
    }

    void toScribalonHidesTheStartScreenAndOpensTheEditor()
    {
        // The client area's place: a window manager may take the frame off
        // a window while it is hidden, and the toolkit's outer place with it.
        const QPoint where = splash->geometry().topLeft();
        QTest::mouseClick(splash->cmdToProgram, Qt::LeftButton);
        QVERIFY(!splash->isVisible());
        QVERIFY(Forms::Loaded<frmSplash>());
        QCOMPARE(splash->mousePointer(), MousePointer::Hourglass);
        frmNote *note = Forms::Loaded<frmNote>();
        QVERIFY(note && note->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(note));
        // A window manager that frames the window once it is mapped tells
        // the frame's size a moment later: centred, frame and all, then.
        QTRY_VERIFY(centred(note));
        QCOMPARE(QApplication::focusWidget(), note->txtEntry);
        // The hidden start screen's timer goes on.
        int ticks = 0;
        splash->Timer1->setInterval(20);
        QObject counter; // the count ends with this function, and so does its connection
        connect(splash->Timer1, &QTimer::timeout, &counter, [&] { ++ticks; });
        QTRY_VERIFY(ticks >= 3);
        splash->Timer1->setInterval(2000);
        QCOMPARE(splash->mousePointer(), MousePointer::Default); // the tick resets it
        QCOMPARE(splash->geometry().topLeft(), where);
    }

    void exitAndBackGivesAFreshEditor()
    {
        QTest::mouseClick(splash->cmdToProgram, Qt::LeftButton);
        QPointer<frmNote> first = Forms::Loaded<frmNote>();
        QTest::keyClicks(first->txtEntry, QStringLiteral("abc"));
        QCOMPARE(first->RchTxt->count(), 3);
        QPointer<RichTextBox> document = first->RchTxt;
        QPointer<QWidget> entry = first->txtEntry;
        const QPoint where = splash->geometry().topLeft();
        bool splashModal = false, editorGone = false, destroyed = false, samePlace = false;
        // Inside the start screen's modal show, the editor is gone: the
        // window, its controls and its glyph document.
        whenTrue([&] { return splash->isShownModally(); },
                 [&] {
                     splashModal = splash->isVisible() && splash->isShownModally();
                     editorGone = Forms::Loaded<frmNote>() == nullptr;
                     destroyed = !first && !document && !entry;
                     samePlace = splash->geometry().topLeft() == where;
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
        whenTrue([&] { return splash->isShownModally(); },
                 [&] {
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
            whenTrue([this] { return splash->isShownModally(); }, end);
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
        QVERIFY(unloadAndWait(splash));
        QProcess program;
        program.start(qEnvironmentVariable("SCRIBALON_BIN_DIR") + QStringLiteral("/scribalon"));
        QVERIFY(program.waitForStarted());
        QString start = visibleWindow(program.processId(), QStringLiteral("Scribalon Version 2.0"));
        QVERIFY(!start.isEmpty());
        // Clicked where it stays.
        QVERIFY(settlesCentred(start));
        if (afterEditor) {
            const QPoint before = windowPosition(start);
            clickAt(start, splashToProgram);
            const QString editor = visibleWindow(program.processId(), QStringLiteral("Scribalon"));
            QVERIFY(!editor.isEmpty());
            QVERIFY(settlesCentred(editor));
            clickAt(editor, editorExit);
            start = visibleWindow(program.processId(), QStringLiteral("Scribalon Version 2.0"));
            QVERIFY(!start.isEmpty());
            // Shown again, it may be framed anew a moment after it is mapped.
            QTRY_COMPARE(windowPosition(start), before);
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

    // The real program's windows as the window manager (if one runs) and the
    // X server see them: centred by their outer frame, fixed, without
    // minimise or maximise, the owned ones transient for their owners and
    // out of the taskbar; then closed again by Esc and the close box.
    void realProgramWindowsOnTheDesktop()
    {
        QVERIFY(unloadAndWait(splash));
        const bool wm = windowManagerRuns();
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QProcess program;
        program.start(qEnvironmentVariable("SCRIBALON_BIN_DIR") + QStringLiteral("/scribalon"));
        QVERIFY(program.waitForStarted());
        const qint64 pid = program.processId();

        // Checks one window and gives its frame-extended outer rectangle.
        auto check = [&](const QString &id, bool inTaskbar, const QString &owner) {
            const QMargins frame = frameOf(id, wm);
            QCOMPARE(frame.isNull(), !wm);
            QTRY_COMPARE(offCentre(id, frame, screen), QPoint());
            // Move and close only: no resizing, no minimise or maximise;
            // border, title bar and window menu.
            QCOMPARE(xprop(id, "_MOTIF_WM_HINTS"), QStringLiteral("0x3, 0x24, 0x1a, 0x0, 0x0"));
            const QString state = xprop(id, "_NET_WM_STATE");
            QCOMPARE(state.contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")), !inTaskbar);
            if (owner.isEmpty())
                QVERIFY(xprop(id, "WM_TRANSIENT_FOR").isEmpty());
            else
                QCOMPARE(xprop(id, "WM_TRANSIENT_FOR").toULongLong(nullptr, 16),
                         owner.toULongLong());
            if (wm) {
                const QString actions = xprop(id, "_NET_WM_ALLOWED_ACTIONS");
                QVERIFY2(actions.contains(QLatin1String("_NET_WM_ACTION_CLOSE")),
                         qPrintable(actions));
                QVERIFY2(!actions.contains(QLatin1String("MAXIMIZE")), qPrintable(actions));
                QVERIFY2(!actions.contains(QLatin1String("_NET_WM_ACTION_RESIZE")),
                         qPrintable(actions));
            }
        };
        // The windows of the program stacked from bottom to top.
        auto stacking = [&] {
            return run(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
        };
        auto above = [&](const QString &upper, const QString &lower) {
            if (!wm)
                return true;
            const QString list = stacking();
            const auto at = [&](const QString &id) {
                return list.indexOf(QStringLiteral("0x%1").arg(id.toULongLong(), 0, 16));
            };
            return at(upper) > at(lower) && at(lower) >= 0;
        };

        const QString start = visibleWindow(pid, QStringLiteral("Scribalon Version 2.0"));
        QVERIFY(!start.isEmpty());
        check(start, true, QString());
        if (QTest::currentTestFailed())
            return program.kill();

        clickAt(start, splashToProgram);
        const QString editor = visibleWindow(pid, QStringLiteral("Scribalon"));
        QVERIFY(!editor.isEmpty());
        check(editor, true, QString());
        if (QTest::currentTestFailed())
            return program.kill();

        clickAt(editor, editorAbout);
        const QString about = visibleWindow(pid, QStringLiteral("About Scribalon"));
        QVERIFY(!about.isEmpty());
        check(about, false, editor);
        QTRY_VERIFY(above(about, editor));
        if (QTest::currentTestFailed())
            return program.kill();

        // Armed over the icon, the credits code opens the credits.
        const QPoint a = windowPosition(about);
        run(QStringLiteral("xdotool"),
            {"mousemove", QString::number(a.x() + 20), QString::number(a.y() + 20)});
        run(QStringLiteral("xdotool"),
            {"mousemove", QString::number(a.x() + 26), QString::number(a.y() + 26)});
        pressKey(about, QStringLiteral("k"));
        run(QStringLiteral("xdotool"), {"key", "m", "t"});
        const QString credits = visibleWindow(pid, QStringLiteral("Credits"));
        QVERIFY(!credits.isEmpty());
        check(credits, false, about);
        QTRY_VERIFY(above(credits, about));

        // The close box ends the credits, Esc the About box; the entry box
        // has the focus again.
        run(QCoreApplication::applicationDirPath() + QStringLiteral("/wm_close"), {credits});
        QTRY_VERIFY(visibleWindow(pid, QStringLiteral("Credits"), 200).isEmpty());
        // Unloaded is destroyed: the X server no longer knows the window.
        QTRY_VERIFY(run(QStringLiteral("xwininfo"), {"-id", credits}).isEmpty());
        pressKey(about, QStringLiteral("Escape"));
        QTRY_VERIFY(visibleWindow(pid, QStringLiteral("About Scribalon"), 200).isEmpty());
        QTRY_COMPARE(run(QStringLiteral("xdotool"), {"getwindowfocus"}), editor);
        QTRY_VERIFY(run(QStringLiteral("xwininfo"), {"-id", about}).isEmpty());
        // Inside the editor, the entry box has the focus again.
        AccessibilityBus a11y;
        if (a11y.isConnected()) {
            QString service;
            QTRY_VERIFY_WITH_TIMEOUT(!(service = a11y.serviceOf(pid)).isEmpty(), 20000);
            QTRY_VERIFY2_WITH_TIMEOUT(a11y.focused(service).contains(QStringLiteral("Entry")),
                                      qPrintable(a11y.focused(service).join(", ")), 10000);
        }
        program.kill();
        program.waitForFinished();
    }

    // As a screen reader finds the windows and controls of the real
    // program, over the accessibility bus.
    void realProgramIsReadableOverTheAccessibilityBus()
    {
        AccessibilityBus a11y;
        if (!a11y.isConnected())
            QSKIP("no accessibility bus in this session");
        QVERIFY(unloadAndWait(splash));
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
