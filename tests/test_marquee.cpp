// SPDX-License-Identifier: GPL-3.0-or-later
// The credits window: its load steps and the scrolling of the credits line
// through the strip. Its layout is checked with every window's, in
// test_designs.
#include "about/frmMarquee.h"
#include "about/programflags.h"
#include "app/windowlist.h"
#include "platform/forms/colors.h"
#include "platform/forms/fonts.h"
#include "platform/forms/screentwips.h"
#include "platform/pictures/picture.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>

using namespace platform;

namespace
{

void unloadAll()
{
    Forms::End();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

frmMarquee &showMarquee()
{
    frmMarquee &m = Forms::Get<frmMarquee>();
    m.Show();
    if (!QTest::qWaitForWindowExposed(&m))
        qFatal("the credits window was not shown");
    return m;
}

// Notes Label1's left edge after every tick of the window's own timer,
// right after the window has handled the tick. An action may run at a given
// tick, after the position is noted.
class TickRecorder
{
public:
    explicit TickRecorder(frmMarquee &m) : m_window(&m)
    {
        QObject::connect(m.Timer1, &QTimer::timeout, m.Timer1, [this] {
            lefts << m_window->Label1Left();
            pixelLefts << m_window->Label1->x();
            if (action && lefts.size() == actionAt)
                action();
        });
    }
    QList<float> lefts;
    QList<int> pixelLefts;
    int actionAt = 0;
    std::function<void()> action;

private:
    frmMarquee *m_window;
};

} // namespace

class TestMarquee : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { app::registerWindows(); }
    void cleanup();

    void backgroundShowsBetweenTheGlyphs();
    void stripIsGreenAndClipsTheLabel();
    void labelIsOneLineOfTheCredits();
    void creditsTextHasItsForm();
    void imagesShowGlyphs();
    void loadClearsTheFlagsAndCentres();
    void timerRunsOnlyFromTheLoad();
    void ticksMoveTheTextLeft_data();
    void ticksMoveTheTextLeft();
    void textReentersAtTheRight_data();
    void textReentersAtTheRight();
    void openingAgainStartsAtTheDesignPlace();
    void timerStopsWithTheWindow_data();
    void timerStopsWithTheWindow();
};

void TestMarquee::cleanup()
{
    unloadAll();
    Module1::IconHitX = Module1::IconHitXY = false;
}

void TestMarquee::backgroundShowsBetweenTheGlyphs()
{
    frmMarquee &m = showMarquee();
    // The window's background, seen on screen between the glyphs.
    const QImage shot = m.grab().toImage();
    QCOMPARE(QColor(shot.pixel(2, shot.height() - 2)), vbColor(0x00E0E0E0));
}

void TestMarquee::stripIsGreenAndClipsTheLabel()
{
    frmMarquee &m = showMarquee();
    m.Timer1->stop();
    // The label lives in the strip's inner area, at its design place.
    QCOMPARE(m.Label1->parentWidget()->parentWidget(), m.Picture1);
    QCOMPARE(m.Label1->parentWidget()->geometry(), m.Picture1->contentsRect());
    QCOMPARE(m.Label1->pos(), QPoint(pixelsX(435), pixelsY(-15)));
    // The label, one pixel above the inner area, leaves the strip's border
    // as it is, all along the strip.
    const QImage shot = m.grab().toImage();
    const QImage bare = [&] {
        m.Label1->hide();
        const QImage image = m.grab().toImage();
        m.Label1->show();
        return image;
    }();
    const QRect strip = m.Picture1->geometry();
    for (int x = strip.left(); x <= strip.right(); ++x) {
        for (int y : {strip.top(), strip.top() + 1, strip.bottom() - 1, strip.bottom()})
            QCOMPARE(shot.pixel(x, y), bare.pixel(x, y));
    }
    QVERIFY(QColor(shot.pixel(strip.center().x(), strip.top())) != vbColor(0x0000C000));
    // The text shows in the strip from its start.
    QCOMPARE(QColor(shot.pixel(m.Picture1->x() + m.Picture1->frameWidth() + 1,
                               m.Picture1->y() + m.Picture1->height() / 2)),
             vbColor(0x0000C000));
    bool text = false;
    for (int x = pixelsX(435); x < m.Picture1->width() - 4 && !text; ++x)
        text = QColor(shot.pixel(x, m.Picture1->y() + m.Picture1->height() / 2)) !=
               vbColor(0x0000C000);
    QVERIFY(text);
}

void TestMarquee::labelIsOneLineOfTheCredits()
{
    frmMarquee &m = Forms::Get<frmMarquee>();
    QCOMPARE(m.Label1->text(), frmMarquee::creditsText);
    QVERIFY(!m.Label1->wordWrap());
    // Sized to its text on one line: the whole text fits, one line high.
    const QFontMetrics fm(m.Label1->font());
    QVERIFY(m.Label1->width() >= fm.horizontalAdvance(frmMarquee::creditsText));
    QVERIFY(m.Label1->width() <= fm.horizontalAdvance(frmMarquee::creditsText) + 4);
    QVERIFY(m.Label1->height() < 2 * fm.lineSpacing());
    QCOMPARE(m.Label1Width(), twipsX(m.Label1->width()));
    // About five times as wide as the strip, as designed (21900 twips).
    QVERIFY(m.Label1Width() > 4 * 4230.0f && m.Label1Width() < 6 * 4230.0f);
}

void TestMarquee::creditsTextHasItsForm()
{
    const QString &t = frmMarquee::creditsText;
    QCOMPARE(t.size(), 248);
    QVERIFY(t.startsWith(QStringLiteral("Scribalon ")));
    QVERIFY(!t.contains(QLatin1Char('\n')));
    // Entries with exactly five spaces between them, none elsewhere.
    const QStringList entries = t.split(QStringLiteral("     "));
    QVERIFY(entries.size() >= 4);
    for (const QString &e : entries) {
        QVERIFY2(!e.isEmpty() && e.trimmed() == e, qPrintable(e));
        QVERIFY2(!e.contains(QStringLiteral("  ")), qPrintable(e));
    }
    QVERIFY(entries.last().contains(QStringLiteral("Thank"), Qt::CaseInsensitive));
    QVERIFY(t.contains(QStringLiteral("George Douros")));
}

void TestMarquee::imagesShowGlyphs()
{
    frmMarquee &m = Forms::Get<frmMarquee>();
    for (ImageBox *image : m.Image) {
        QVERIFY(image);
        QVERIFY(!image->picture().isNull());
        QCOMPARE(image->picture().image().size(), QSize(32, 32));
    }
    for (const QString &file : frmMarquee::resourceFiles())
        QVERIFY2(!LoadPicture(file).isNull(), qPrintable(file));
    // The Close button lies over the two glyphs it overlaps.
    const QList<QWidget *> children =
        m.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(children.indexOf(m.cmdMarqueeExit) > children.indexOf(m.Image[2]));
    QVERIFY(children.indexOf(m.cmdMarqueeExit) > children.indexOf(m.Image[3]));
    QCOMPARE(m.cmdMarqueeExit->text(), QStringLiteral("Close"));
}

void TestMarquee::loadClearsTheFlagsAndCentres()
{
    Module1::IconHitX = Module1::IconHitXY = true;
    frmMarquee &m = showMarquee();
    QVERIFY(!Module1::IconHitX);
    QVERIFY(!Module1::IconHitXY);
    QCOMPARE(m.Top(), twipsY(pixelsY(float(centredOffset(screenHeightTwips(), m.Height())))));
    QCOMPARE(m.Left(), twipsX(pixelsX(float(centredOffset(screenWidthTwips(), m.Width())))));
}

void TestMarquee::timerRunsOnlyFromTheLoad()
{
    // Built but not loaded: the timer waits.
    frmMarquee m;
    QVERIFY(!m.Timer1->isActive());
    QCOMPARE(m.Timer1->interval(), 25);
    QCOMPARE(m.Label1Left(), 435.0f);
    m.load();
    QVERIFY(m.Timer1->isActive());
}

void TestMarquee::ticksMoveTheTextLeft_data()
{
    QTest::addColumn<int>("ticks");
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("eighteen: past the strip's left edge") << 18;
    QTest::newRow("forty") << 40;
}

void TestMarquee::ticksMoveTheTextLeft()
{
    QFETCH(int, ticks);
    // Loaded, its timer runs; the recorder listens before the event loop
    // turns (showing waits in it) so that no tick passes unnoted.
    frmMarquee &m = Forms::Get<frmMarquee>();
    TickRecorder rec(m);
    QCOMPARE(m.Label1Left(), 435.0f);
    showMarquee();
    QTRY_VERIFY_WITH_TIMEOUT(rec.lefts.size() >= ticks, 20000);
    for (int n = 1; n <= ticks; ++n) {
        const float expected = 435.0f - 25.0f * float(n);
        QCOMPARE(rec.lefts[n - 1], expected);
        QCOMPARE(rec.pixelLefts[n - 1], pixelsX(expected));
    }
}

void TestMarquee::textReentersAtTheRight_data()
{
    // Where the left edge stands before a tick, relative to minus the
    // label's width (the bound), and the tick that puts it back at 4230.
    QTest::addColumn<float>("before");
    QTest::addColumn<int>("reentryTick");
    QTest::newRow("lands exactly on the bound: not yet") << 25.0f << 2;
    QTest::newRow("lands one twip past the bound") << 24.0f << 1;
    QTest::newRow("lands one twip short of the bound") << 26.0f << 2;
    QTest::newRow("two steps short of the bound") << 50.0f << 3;
    QTest::newRow("already far beyond the bound") << -500.0f << 1;
}

void TestMarquee::textReentersAtTheRight()
{
    QFETCH(float, before);
    QFETCH(int, reentryTick);
    frmMarquee &m = showMarquee();
    const float bound = -m.Label1Width();
    TickRecorder rec(m);
    // Placed after the first tick; the ticks that follow are counted from 1.
    rec.actionAt = 1;
    rec.action = [&] { m.setLabel1Left(bound + before); };
    QTRY_VERIFY(rec.lefts.size() >= 5);
    for (int k = 1; k <= 4; ++k) {
        const float left = rec.lefts[k];
        if (k < reentryTick)
            QCOMPARE(left, bound + before - 25.0f * float(k));
        else
            QCOMPARE(left, 4230.0f - 25.0f * float(k - reentryTick));
        // Never left beyond the bound at the end of a tick.
        QVERIFY(left >= bound);
    }
    QCOMPARE(twipsX(m.Picture1->width()), 4230.0f);
}

void TestMarquee::openingAgainStartsAtTheDesignPlace()
{
    {
        frmMarquee &m = showMarquee();
        TickRecorder rec(m);
        QTRY_VERIFY(rec.lefts.size() >= 3);
        QVERIFY(m.Label1Left() < 435.0f);
        QTest::mouseClick(m.cmdMarqueeExit, Qt::LeftButton);
        QVERIFY(!Forms::Loaded<frmMarquee>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmMarquee &again = Forms::Get<frmMarquee>();
    QCOMPARE(again.Label1Left(), 435.0f);
    QCOMPARE(again.Label1->x(), pixelsX(435));
}

void TestMarquee::timerStopsWithTheWindow_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Close") << false;
    QTest::newRow("close box") << true;
}

void TestMarquee::timerStopsWithTheWindow()
{
    QFETCH(bool, closeBox);
    frmMarquee &m = showMarquee();
    QPointer<QTimer> timer(m.Timer1);
    QPointer<frmMarquee> window(&m);
    QVERIFY(timer->isActive());
    if (closeBox)
        m.windowHandle()->close(); // as the window manager's close box does
    else
        QTest::mouseClick(m.cmdMarqueeExit, Qt::LeftButton);
    QVERIFY(!Forms::Loaded<frmMarquee>());
    // Stopped at once, before the window itself has gone.
    QVERIFY(window);
    QVERIFY(!timer->isActive());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    QVERIFY(!timer);
}

QTEST_MAIN(TestMarquee)
#include "test_marquee.moc"
