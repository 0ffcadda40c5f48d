// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: its load steps, the ways it closes, and the hidden trigger
// of the credits window (pointer over the icon, then the credits code typed
// in a row). Its layout is checked with every window's, in test_designs.
#include "about/frmAbout.h"
#include "about/frmMarquee.h"
#include "about/programflags.h"
#include "app/windowlist.h"
#include "editor/frmNote.h"
#include "platform/forms/colors.h"
#include "platform/forms/fonts.h"
#include "platform/forms/screentwips.h"
#include "platform/help/helpkey.h"
#include "platform/pictures/picture.h"
#include "support/modal.h"
#include "support/run.h"
#include "support/toolscript.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace platform;

namespace
{

// How many times F1 asked for the help.
int helpOpened = 0;

void unloadAll()
{
    Forms::End();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void resetTrigger()
{
    Module1::IconHitX = false;
    Module1::IconHitXY = false;
    frmAbout::KeySequence.clear();
}

// The ways a user closes the box, as rows of a column "how".
void closingWays()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK clicked") << "ok";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close box") << "closebox";
}

// Closes the box one of those ways.
void closeBox(frmAbout &box, const QString &how)
{
    if (how == QLatin1String("ok"))
        QTest::mouseClick(box.cmdOK, Qt::LeftButton);
    else if (how == QLatin1String("enter"))
        QTest::keyClick(box.focusWidget(), Qt::Key_Return);
    else if (how == QLatin1String("esc"))
        QTest::keyClick(box.focusWidget(), Qt::Key_Escape);
    else
        box.windowHandle()->close(); // as the window manager's close box does
}

frmAbout &showAbout()
{
    frmAbout &about = Forms::Get<frmAbout>();
    about.Show();
    if (!QTest::qWaitForWindowExposed(&about))
        qFatal("the About box was not shown");
    return about;
}

QString code()
{
    return QString::fromLatin1(frmAbout::CreditsCode);
}

// A letter that is not in the credits code.
QChar otherLetter()
{
    for (char c = 'A'; c <= 'Z'; ++c) {
        if (!code().contains(QLatin1Char(c)))
            return QLatin1Char(c);
    }
    qFatal("the credits code uses every letter");
}

// Records the pointer movements that reach a widget, so that a test knows
// when the X server has delivered the one it caused.
class MoveProbe : public QObject
{
public:
    explicit MoveProbe(QWidget *w) { w->installEventFilter(this); }
    QList<QPoint> seen;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseMove)
            seen << static_cast<QMouseEvent *>(e)->position().toPoint();
        return false;
    }
};

// Moves the real pointer to a point of the icon's inner area and waits until
// the icon has seen the movement.
void pointAtIcon(frmAbout &about, QPoint inner)
{
    MoveProbe probe(about.picIcon);
    const int f = about.picIcon->frameWidth();
    const QPoint at = inner + QPoint(f, f);
    QVERIFY2(!at.isNull(), "the top left corner of the box cannot be given to QTest");
    QTest::mouseMove(about.picIcon, at);
    QTRY_VERIFY2(probe.seen.contains(at),
                 qPrintable(QStringLiteral("pointer at %1,%2, seen %3 moves, icon at %4,%5")
                                .arg(QCursor::pos().x())
                                .arg(QCursor::pos().y())
                                .arg(probe.seen.size())
                                .arg(about.picIcon->mapToGlobal(at).x())
                                .arg(about.picIcon->mapToGlobal(at).y())));
}

// Parks the pointer over the box's OK button between movements over the
// icon: the toolkit drops a movement to the point where it last saw the
// pointer, so each one must come from somewhere it has seen. (Over the box
// itself, as a modal box lets no other window see the pointer.)
void pointAway(frmAbout &about)
{
    QWidget *spot = about.cmdOK;
    MoveProbe probe(spot);
    const QPoint at =
        spot->mapFromGlobal(QCursor::pos()) == QPoint(5, 5) ? QPoint(10, 10) : QPoint(5, 5);
    QTest::mouseMove(spot, at);
    QTRY_VERIFY(probe.seen.contains(at));
}

// Watches for the credits window while keys are typed: every time it is up
// (modally, inside the key that opened it), notes what it found and closes
// it with its Close button.
class CreditsCloser
{
public:
    CreditsCloser()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start();
    }
    int opened = 0;
    bool flagsClearWhenOpen = true;
    bool ownedByAbout = true;
    bool modal = true;

private:
    void look()
    {
        frmMarquee *m = Forms::Loaded<frmMarquee>();
        if (!m || !m->isVisible())
            return;
        ++opened;
        flagsClearWhenOpen = flagsClearWhenOpen && !Module1::IconHitX && !Module1::IconHitXY;
        ownedByAbout = ownedByAbout && m->parentWidget() == Forms::Loaded<frmAbout>();
        modal = modal && m->isShownModally() && QApplication::activeModalWidget() == m;
        QTest::mouseClick(m->cmdMarqueeExit, Qt::LeftButton);
    }
    QTimer m_timer;
};

// Records the keys that reach a window, so that a test knows when the X
// server has delivered the one it sent.
class KeyProbe : public QObject
{
public:
    KeyProbe() { qApp->installEventFilter(this); }
    int pressed = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The press: the release of a key that opened a modal window goes
        // nowhere (the window it was meant for is blocked).
        if (e->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(e)->isAutoRepeat())
            ++pressed;
        return false;
    }
};

// Presses and releases a key through the X server, as the keyboard does,
// into the About box, and waits until the box has had it.
void xKey(frmAbout &about, const QString &key)
{
    const QString window = QString::number(about.winId());
    QCOMPARE(run(QStringLiteral("xdotool"),
                 {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}),
             QString());
    QTRY_VERIFY(about.isActiveWindow());
    KeyProbe probe;
    int exitCode = -1;
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), key}, &exitCode);
    QCOMPARE(exitCode, 0);
    QTRY_VERIFY(probe.pressed > 0);
}

// Types one token of a key script into the About box's focused control:
// a lower-case letter is its key alone, an upper-case one is typed with
// Shift held (Shift goes down first), a digit is its key, <shift>, <tab> and
// <caps> are those keys alone, <arm> moves the pointer over the icon,
// <x:KEY> is KEY (an X key name) from the keyboard through the X server.
void typeToken(frmAbout &about, const QString &token)
{
    QWidget *target = about.focusWidget();
    QVERIFY(target);
    if (token == QLatin1String("<arm>")) {
        pointAway(about);
        pointAtIcon(about, QPoint(10, 10));
    } else if (token == QLatin1String("<shift>")) {
        QTest::keyClick(target, Qt::Key_Shift);
    } else if (token == QLatin1String("<tab>")) {
        QTest::keyClick(target, Qt::Key_Tab);
    } else if (token.startsWith(QLatin1String("<x:"))) {
        xKey(about, token.mid(3, token.size() - 4));
    } else if (token == QLatin1String("<caps>")) {
        QTest::keyClick(target, Qt::Key_CapsLock);
    } else if (token.size() == 1 && token[0].isDigit()) {
        QTest::keyClick(target, Qt::Key(Qt::Key_0 + token[0].digitValue()));
    } else if (token.size() == 1 && token[0].isLetter()) {
        const auto key = Qt::Key(Qt::Key_A + (token[0].toUpper().unicode() - 'A'));
        if (token[0].isUpper())
            QTest::keyClick(target, key, Qt::ShiftModifier);
        else
            QTest::keyClick(target, token[0].toLatin1());
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown token %1").arg(token)));
    }
}

void typeScript(frmAbout &about, const QString &script)
{
    for (const QString &token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        typeToken(about, token);
        if (QTest::currentTestFailed())
            return;
    }
}

// The credits code's letters in lower case, for scripts: c(0) c(1) c(2).
QString c(int i)
{
    return code().mid(i, 1).toLower();
}

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        app::registerWindows();
        platform::installHelpKey([] { ++helpOpened; });
    }
    void init();
    void cleanup();

    void loadSetsTheTexts();
    void boxIsCentredOnTheScreen();
    void iconShowsTheAboutPictureAtItsOwnSize();
    void separatorIsEtched();
    void okHasTheFocusAndComesFirst();
    void accessibleNames_data();
    void accessibleNames();
    void closesBy_data();
    void closesBy();
    void loadsAfreshEachTime();

    void pointerArms_data();
    void pointerArms();
    void keySequence_data();
    void keySequence();
    void creditsAreModalOverTheBoxAndDisarmIt();
    void armedBoxStaysArmedWhenReopened();
    void keySequenceSurvivesClosingAndReopening();
    void keysStillReachTheFocusedButton();
    void systemInfoRunsTheLauncher_data();
    void systemInfoRunsTheLauncher();
    void editorShowsTheBoxAndGetsTheFocusBack_data();
    void editorShowsTheBoxAndGetsTheFocusBack();
};

void TestAbout::init()
{
    resetTrigger();
}

void TestAbout::cleanup()
{
    unloadAll();
    resetTrigger();
}

void TestAbout::loadSetsTheTexts()
{
    frmAbout &about = Forms::Get<frmAbout>();
    QCOMPARE(about.lblVersion->text(), QStringLiteral("Version 2.0.0"));
    QCOMPARE(about.lblTitle->text(), QStringLiteral("Scribalon"));
    QVERIFY(about.lblCopyright->text().startsWith(QStringLiteral("Copyright ")));
    QVERIFY(!about.lblCopyright->text().contains(QLatin1Char('\n')));
    // The notice fits its label on one line.
    QVERIFY(about.lblCopyright->fontMetrics().horizontalAdvance(about.lblCopyright->text()) <=
            about.lblCopyright->width());
    QCOMPARE(about.lblDescription->text(),
             QStringLiteral("Create letters, notes and documents in phonetically correct "
                            "Hieroglyphs. Send letters in code to friends."));
    // The licence notice: free software under the GPL 3 or later, what it
    // allows, where the licence text is (a file every Debian has).
    const QString notice = about.lblDisclaimer->text();
    QCOMPARE(notice,
             QStringLiteral("Scribalon is free software under the GNU General Public License, "
                            "version 3 or any later version: you may copy it, change it and pass "
                            "it on under that licence. It comes with no warranty. The licence text "
                            "is in /usr/share/common-licenses/GPL-3 on Debian, and in the "
                            "package's copyright file."));
    QVERIFY(QFile::exists(QStringLiteral("/usr/share/common-licenses/GPL-3")));
    // The notice fits its label.
    const QRect needed = about.lblDisclaimer->fontMetrics().boundingRect(
        about.lblDisclaimer->rect(), Qt::TextWordWrap, notice);
    QVERIFY2(needed.height() <= about.lblDisclaimer->height(),
             qPrintable(QStringLiteral("%1 px needed, %2 px there")
                            .arg(needed.height())
                            .arg(about.lblDisclaimer->height())));
    QCOMPARE(about.cmdOK->text(), QStringLiteral("OK"));
    QCOMPARE(about.cmdSysInfo->text(), QStringLiteral("&System Info..."));
    QCOMPARE(about.cmdSysInfo->shortcut(), QKeySequence(QStringLiteral("Alt+S")));
    QVERIFY(about.keyPreview());
}

void TestAbout::boxIsCentredOnTheScreen()
{
    frmAbout &about = showAbout();
    // Centred, to the nearest pixel.
    QCOMPARE(about.Top(),
             twipsY(pixelsY(float(centredOffset(screenHeightTwips(), about.Height())))));
    QCOMPARE(about.Left(),
             twipsX(pixelsX(float(centredOffset(screenWidthTwips(), about.Width())))));
}

void TestAbout::iconShowsTheAboutPictureAtItsOwnSize()
{
    frmAbout &about = showAbout();
    QCOMPARE(about.picIcon->innerSize(), QSize(32, 32));
    const QImage expected = LoadPicture(QStringLiteral(":/toolbar/imgAboutColor.ico")).image();
    QCOMPARE(about.picIcon->picture().image(), expected);
    // Drawn in the inner area, over the box's background where it is clear.
    const QImage shown = about.picIcon->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int f = about.picIcon->frameWidth();
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QColor want =
                qAlpha(expected.pixel(x, y)) == 255
                    ? QColor(expected.pixel(x, y))
                    : (qAlpha(expected.pixel(x, y)) == 0 ? vbColor(0x00C0C0C0) : QColor());
            if (want.isValid())
                QCOMPARE(QColor(shown.pixel(x + f, y + f)), want);
        }
    }
}

void TestAbout::separatorIsEtched()
{
    frmAbout &about = showAbout();
    const QImage shot = about.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int grey = pixelsY(2265), white = pixelsY(2280);
    QCOMPARE(white, grey + 1);
    // Along the whole common stretch: grey above, white below.
    for (int x = pixelsX(240); x <= pixelsX(5450); x += 7) {
        QCOMPARE(QColor(shot.pixel(x, grey)), vbColor(0x00808080));
        QCOMPARE(QColor(shot.pixel(x, white)), vbColor(0x00FFFFFF));
    }
    QCOMPARE(QColor(shot.pixel(pixelsX(225), grey)), vbColor(0x00808080));
    // Neither line reaches beyond its right end.
    QVERIFY(QColor(shot.pixel(pixelsX(5450) + 2, grey)) != vbColor(0x00808080));
    QVERIFY(QColor(shot.pixel(pixelsX(5450) + 2, white)) != vbColor(0x00FFFFFF));
}

void TestAbout::okHasTheFocusAndComesFirst()
{
    frmAbout &about = showAbout();
    QCOMPARE(about.focusWidget(), about.cmdOK);
    QCOMPARE(about.cmdOK->nextInFocusChain(), about.cmdSysInfo);
    QCOMPARE(about.picIcon->focusPolicy(), Qt::NoFocus);
}

void TestAbout::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessible");
    QTest::newRow("window") << "frmAbout"
                            << "About Scribalon";
    QTest::newRow("cmdOK") << "cmdOK"
                           << "OK";
    QTest::newRow("cmdSysInfo") << "cmdSysInfo"
                                << "System Info...";
    QTest::newRow("lblTitle") << "lblTitle"
                              << "Scribalon";
    QTest::newRow("lblVersion") << "lblVersion"
                                << "Version 2.0.0";
    QTest::newRow("picIcon") << "picIcon"
                             << "Scribalon icon";
}

void TestAbout::accessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QString, accessible);
    frmAbout &about = showAbout();
    QWidget *w = name == QLatin1String("frmAbout") ? &about : about.findChild<QWidget *>(name);
    QVERIFY(w);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), accessible);
}

void TestAbout::closesBy_data()
{
    closingWays();
}

void TestAbout::closesBy()
{
    QFETCH(QString, how);
    frmAbout &about = showAbout();
    QPointer<frmAbout> box(&about);
    whenIdle([&] { closeBox(*box, how); });
    about.ShowModal(nullptr);
    QVERIFY(!Forms::Loaded<frmAbout>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!box);
}

void TestAbout::loadsAfreshEachTime()
{
    frmAbout &first = Forms::Get<frmAbout>();
    QPointer<frmAbout> old(&first);
    first.lblVersion->setText(QStringLiteral("changed"));
    first.Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!old);
    frmAbout &second = Forms::Get<frmAbout>();
    QCOMPARE(second.lblVersion->text(), QStringLiteral("Version 2.0.0"));
}

void TestAbout::pointerArms_data()
{
    QTest::addColumn<QList<QPoint>>("path"); // points of the icon's inner area
    QTest::addColumn<bool>("x");
    QTest::addColumn<bool>("xy");
    QTest::newRow("inside") << QList<QPoint>{{10, 10}} << true << true;
    QTest::newRow("next to the top left corner") << QList<QPoint>{{1, 1}} << true << true;
    QTest::newRow("bottom right pixel") << QList<QPoint>{{31, 31}} << true << true;
    QTest::newRow("first column") << QList<QPoint>{{0, 10}} << false << false;
    QTest::newRow("along the first column")
        << QList<QPoint>{{0, 1}, {0, 8}, {0, 16}, {0, 24}, {0, 31}} << false << false;
    QTest::newRow("first row: X only") << QList<QPoint>{{10, 0}} << true << false;
    QTest::newRow("along the first row: X only")
        << QList<QPoint>{{1, 0}, {12, 0}, {31, 0}} << true << false;
    QTest::newRow("top left pixel") << QList<QPoint>{{0, 1}, {0, 0}} << false << false;
    QTest::newRow("on the left border") << QList<QPoint>{{-1, 10}, {-2, 20}} << false << false;
    // Over the top border Y is below 0.
    QTest::newRow("on the top border: X only") << QList<QPoint>{{10, -1}} << true << false;
    QTest::newRow("first row, then inside") << QList<QPoint>{{10, 0}, {10, 1}} << true << true;
}

void TestAbout::pointerArms()
{
    QFETCH(QList<QPoint>, path);
    QFETCH(bool, x);
    QFETCH(bool, xy);
    frmAbout &about = showAbout();
    pointAway(about);
    for (const QPoint &p : path) {
        pointAtIcon(about, p);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(Module1::IconHitX, x);
    QCOMPARE(Module1::IconHitXY, xy);
}

void TestAbout::keySequence_data()
{
    QTest::addColumn<QString>("before"); // typed before the pointer arms the box
    QTest::addColumn<bool>("armFully");  // else the pointer sets only IconHitX
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("opened");
    QTest::addColumn<QString>("sequence"); // KeySequence afterwards

    const QString k1 = c(0), k2 = c(1), k3 = c(2);
    const QString o = QString(otherLetter()).toLower();
    const QString full = code();
    auto s = [](std::initializer_list<QString> tokens) {
        return QStringList(tokens).join(QLatin1Char(' '));
    };

    QTest::newRow("the code") << "" << true << s({k1, k2, k3}) << 1 << full;
    QTest::newRow("code before arming is not remembered")
        << s({k1, k2, k3}) << true << "" << 0 << "";
    QTest::newRow("code before arming, last letter after")
        << s({k1, k2, k3}) << true << k3 << 0 << full.right(1);
    QTest::newRow("code before arming, whole code after")
        << s({k1, k2, k3}) << true << s({k1, k2, k3}) << 1 << full;
    QTest::newRow("code's other letters first")
        << "" << true << s({k2, k1, k3, k1, k2, k3}) << 1 << full;
    QTest::newRow("another letter first") << "" << true << s({o, k1, k2, k3}) << 1 << full;
    QTest::newRow("only the last three count")
        << "" << true << s({k1, k1, k1, k2, k2, k3}) << 0 << QString(full[1]) + full[1] + full[2];
    QTest::newRow("two letters, a digit, the last")
        << "" << true << s({k1, k2, QStringLiteral("1"), k3}) << 0 << full.right(1);
    QTest::newRow("two letters, Shift, the last")
        << "" << true << s({k1, k2, QStringLiteral("<shift>"), k3}) << 0 << full.right(1);
    QTest::newRow("two letters, Tab, the last")
        << "" << true << s({k1, k2, QStringLiteral("<tab>"), k3}) << 0 << full.right(1);
    QTest::newRow("two letters, another letter, the last")
        << "" << true << s({k1, k2, o, k3}) << 0 << full.right(1);
    QTest::newRow("Shift before each capital")
        << "" << true << s({k1.toUpper(), k2.toUpper(), k3.toUpper()}) << 0 << full.right(1);
    const auto x = [](const QString &key) { return QStringLiteral("<x:%1>").arg(key); };
    QTest::newRow("the code from the keyboard")
        << "" << true << s({x(k1), x(k2), x(k3)}) << 1 << full;
    QTest::newRow("two letters, F1, the last, from the keyboard")
        << "" << true << s({x(k1), x(k2), x("F1"), x(k3)}) << 0 << full.right(1);
    QTest::newRow("F1, then the code, from the keyboard")
        << "" << true << s({x("F1"), x(k1), x(k2), x(k3)}) << 1 << full;
    QTest::newRow("Caps Lock before arming")
        << QStringLiteral("<caps>") << true << s({k1, k2, k3}) << 1 << full;
    QTest::newRow("Caps Lock inside the code")
        << "" << true << s({k1, QStringLiteral("<caps>"), k2, k3}) << 0 << full.right(2);
    QTest::newRow("pointer on the first row only") << "" << false << s({k1, k2, k3}) << 0 << "";
    QTest::newRow("last letter again after the credits")
        << "" << true << s({k1, k2, k3, k3}) << 1 << full;
    QTest::newRow("last letter again after the credits, armed again")
        << "" << true << s({k1, k2, k3, QStringLiteral("<arm>"), k3}) << 1
        << full.right(2) + full.right(1);
    QTest::newRow("the code twice, arming between")
        << "" << true << s({k1, k2, k3, QStringLiteral("<arm>"), k1, k2, k3}) << 2 << full;
}

void TestAbout::keySequence()
{
    QFETCH(QString, before);
    QFETCH(bool, armFully);
    QFETCH(QString, script);
    QFETCH(int, opened);
    QFETCH(QString, sequence);

    frmAbout &about = showAbout();
    CreditsCloser closer;
    const int helpBefore = helpOpened;
    typeScript(about, before);
    QCOMPARE(closer.opened, 0);
    QVERIFY(frmAbout::KeySequence.isEmpty());
    pointAway(about);
    pointAtIcon(about, armFully ? QPoint(10, 10) : QPoint(10, 0));
    typeScript(about, script);
    QCOMPARE(closer.opened, opened);
    QCOMPARE(frmAbout::KeySequence, sequence);
    QVERIFY(closer.flagsClearWhenOpen);
    // F1 still opens the help, once a press.
    QCOMPARE(helpOpened - helpBefore, int(script.count(QLatin1String("F1"))));
    // Still open: the credits and the keys leave the box as it was.
    QCOMPARE(Forms::Loaded<frmAbout>(), &about);
}

void TestAbout::creditsAreModalOverTheBoxAndDisarmIt()
{
    frmAbout &about = showAbout();
    CreditsCloser closer;
    pointAway(about);
    pointAtIcon(about, QPoint(5, 5));
    QVERIFY(Module1::IconHitX && Module1::IconHitXY);
    typeScript(about, QStringList{c(0), c(1), c(2)}.join(QLatin1Char(' ')));
    QCOMPARE(closer.opened, 1);
    QVERIFY(closer.ownedByAbout);
    QVERIFY(closer.modal);
    QVERIFY(closer.flagsClearWhenOpen);
    // Back in the box, disarmed, with the code as the sequence.
    QVERIFY(!Forms::Loaded<frmMarquee>());
    QVERIFY(!Module1::IconHitX && !Module1::IconHitXY);
    QCOMPARE(frmAbout::KeySequence, code());
    QVERIFY(about.isVisible());
    QVERIFY(!about.isShownModally());
    QTRY_VERIFY(about.isActiveWindow());
}

void TestAbout::armedBoxStaysArmedWhenReopened()
{
    {
        frmAbout &about = showAbout();
        pointAway(about);
        pointAtIcon(about, QPoint(20, 20));
        QTest::keyClick(about.focusWidget(), Qt::Key_Return); // closes the box
        QVERIFY(!Forms::Loaded<frmAbout>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY(Module1::IconHitX && Module1::IconHitXY);
    frmAbout &again = showAbout();
    CreditsCloser closer;
    typeScript(again, QStringList{c(0), c(1), c(2)}.join(QLatin1Char(' ')));
    QCOMPARE(closer.opened, 1);
}

void TestAbout::keySequenceSurvivesClosingAndReopening()
{
    // Two letters of the code, OK, and the box opened again: the third
    // letter completes the code typed across the two showings.
    {
        frmAbout &about = showAbout();
        CreditsCloser closer;
        typeScript(about, QStringList{QStringLiteral("<arm>"), c(0), c(1)}.join(QLatin1Char(' ')));
        QCOMPARE(closer.opened, 0);
        QTest::mouseClick(about.cmdOK, Qt::LeftButton);
        QVERIFY(!Forms::Loaded<frmAbout>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCOMPARE(frmAbout::KeySequence, code().left(2));
    frmAbout &again = showAbout();
    QCOMPARE(frmAbout::KeySequence, code().left(2));
    CreditsCloser closer;
    typeScript(again, c(2));
    QCOMPARE(closer.opened, 1);
}

void TestAbout::keysStillReachTheFocusedButton()
{
    // Key preview looks at each key and lets it go on: Space still presses
    // the focused button, here OK, which closes the box.
    frmAbout &about = showAbout();
    pointAway(about);
    pointAtIcon(about, QPoint(10, 10));
    QTest::keyClick(about.focusWidget(), Qt::Key_Space);
    QVERIFY(!Forms::Loaded<frmAbout>());
    QVERIFY(frmAbout::KeySequence.isEmpty()); // Space is not a letter of the code
}

void TestAbout::systemInfoRunsTheLauncher_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("clicked") << "click";
    QTest::newRow("Alt+S") << "alt";
    QTest::newRow("Enter on the focused button") << "enter";
}

void TestAbout::systemInfoRunsTheLauncher()
{
    QFETCH(QString, how);
    // No system-information tool on this PATH: the launcher says so.
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    const toolscript::ScopedPath onlyEmpty(empty.path());
    frmAbout &about = showAbout();
    {
        ModalAnswerer answerer;
        if (how == QLatin1String("click")) {
            QTest::mouseClick(about.cmdSysInfo, Qt::LeftButton);
        } else if (how == QLatin1String("alt")) {
            about.activateWindow();
            QTRY_VERIFY(about.isActiveWindow());
            QTest::keyClick(about.focusWidget(), Qt::Key_S, Qt::AltModifier);
        } else {
            about.cmdSysInfo->setFocus();
            QTest::keyClick(about.focusWidget(), Qt::Key_Return);
        }
        // An access key presses its button as a user would see it, a moment
        // later.
        QTRY_COMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().first().text,
                 QStringLiteral("System Information Is Unavailable At This Time"));
        QCOMPARE(answerer.seen().first().title, QStringLiteral("Scribalon"));
    }
    // The box stays open.
    QCOMPARE(Forms::Loaded<frmAbout>(), &about);
    QVERIFY(about.isVisible());
}

void TestAbout::editorShowsTheBoxAndGetsTheFocusBack_data()
{
    closingWays();
    QTest::newRow("after the credits, OK") << "credits";
}

void TestAbout::editorShowsTheBoxAndGetsTheFocusBack()
{
    QFETCH(QString, how);
    frmNote &note = Forms::Get<frmNote>();
    note.Show();
    QVERIFY(QTest::qWaitForWindowActive(&note));

    bool ownedByEditor = false, modal = false, acted = false;
    int credits = 0;
    whenIdle([&] {
        acted = withActiveModal("platform::Form", [&](QWidget *w) {
            auto *box = Forms::Loaded<frmAbout>();
            if (w != box)
                return;
            ownedByEditor = box->parentWidget() == &note;
            modal = box->isShownModally();
            if (how == QLatin1String("credits")) {
                CreditsCloser closer;
                pointAway(*box);
                pointAtIcon(*box, QPoint(10, 10));
                typeScript(*box, QStringList{c(0), c(1), c(2)}.join(QLatin1Char(' ')));
                credits = closer.opened;
            }
            closeBox(*box, how == QLatin1String("credits") ? QStringLiteral("ok") : how);
        });
    });
    // Clicking the button gives it the focus; the editor must take it back.
    QTest::mouseClick(note.cmdAbout, Qt::LeftButton);
    QVERIFY(acted);
    QVERIFY(ownedByEditor);
    QVERIFY(modal);
    QCOMPARE(credits, how == QLatin1String("credits") ? 1 : 0);
    QVERIFY(!Forms::Loaded<frmAbout>());
    QCOMPARE(note.focusWidget(), note.txtEntry);
    QTRY_COMPARE(QApplication::focusWidget(), note.txtEntry);
}

QTEST_MAIN(TestAbout)
#include "test_about.moc"
