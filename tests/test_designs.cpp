// SPDX-License-Identifier: GPL-3.0-or-later
// Every window as its design lays it out: each control of the shown window,
// read back from the widgets on screen, against the design tables written
// out here row by row (places and sizes in twips relative to the control's
// container, the container, font after the family substitution, alignment,
// colours, visibility).
#include "about/frmAbout.h"
#include "about/frmMarquee.h"
#include "app/frmSplash.h"
#include "editor/frmNote.h"
#include "platform/forms/colors.h"
#include "platform/forms/plaincontrols.h"
#include "platform/text/textbox.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>

using namespace platform;

namespace
{

constexpr float Skip = NAN;

// A colour of the design, &H00BBGGRR&.
QColor bgr(std::uint32_t value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}
// "Transparent": the container shows through, no background of its own.
const QColor transparent(Qt::transparent);
// The desktop's menu background, the system colour &H80000004&.
QColor menuBackground()
{
    return QApplication::palette().color(QPalette::Window);
}
// The classic inactive window border, the system colour &H8000000B&.
const QColor inactiveBorder(212, 208, 200);

struct Font {
    QString family; // after substitution; empty: not checked
    double points = 0;
    bool bold = false, underline = false;
};
const Font sans(double points, bool bold = false, bool underline = false)
{
    return {QStringLiteral("Liberation Sans"), points, bold, underline};
}
const Font serif(double points)
{
    return {QStringLiteral("Liberation Serif"), points, false, false};
}
const Font comic(double points)
{
    return {QStringLiteral("Comic Neue"), points, false, false};
}
const Font anyFont;

// How a label lines up its text; Any: not checked.
enum class Align { Any, Left, Centre };

// What most rows leave as it is: shown, in the window itself, any alignment.
struct More {
    bool visible = true;
    const char *in = nullptr; // the named control it lies in; null: the window
    Align align = Align::Any;
};

void columns()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRectF>("place"); // Left, Top, Width x Height in twips
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QColor>("fore");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("container");
    QTest::addColumn<int>("align");
}

void row(const char *name, float left, float top, float width, float height, const Font &font,
         QColor fore, QColor back, More more = {})
{
    QTest::newRow(name) << QString::fromLatin1(name) << QRectF(left, top, width, height)
                        << font.family << font.points << font.bold << font.underline << fore << back
                        << more.visible << QString::fromLatin1(more.in ? more.in : "")
                        << int(more.align);
}

QWidget *control(QWidget *window, const QString &name)
{
    if (window->objectName() == name)
        return window;
    // Controls are found by name alone, as the design names them.
    const QList<QWidget *> found = window->findChildren<QWidget *>(name);
    return found.size() == 1 ? found.first() : nullptr;
}

// The colour roles a control draws its text and its background with.
QPalette::ColorRole foreRole(QWidget *w)
{
    return dynamic_cast<TextBox *>(w) ? QPalette::Text : QPalette::WindowText;
}
QPalette::ColorRole backRole(QWidget *w)
{
    return dynamic_cast<TextBox *>(w) ? QPalette::Base : QPalette::Window;
}

void checkRow(QWidget *window)
{
    QFETCH(QString, name);
    QFETCH(QRectF, place);
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, underline);
    QFETCH(QColor, fore);
    QFETCH(QColor, back);
    QFETCH(bool, visible);
    QFETCH(QString, container);
    QFETCH(int, align);

    QVERIFY(window->isVisible());
    QWidget *w = control(window, name);
    QVERIFY2(w, qPrintable(name));
    // A control of the window itself is its child; one in a container lies
    // somewhere inside that (a frame's or a picture box's inner area).
    if (w != window && container.isEmpty()) {
        QCOMPARE(w->parentWidget(), window);
    } else if (w != window) {
        QWidget *in = control(window, container);
        QVERIFY2(in, qPrintable(container));
        QVERIFY2(in->isAncestorOf(w), qPrintable(container));
    }

    // The window's own row gives its client area; the others their place
    // in their container.
    const QRect g = w == window ? QRect(QPoint(0, 0), w->size()) : w->geometry();
    const auto twips = [](int pixels) { return float(pixels) * 15.0f; };
    if (!std::isnan(place.left()))
        QCOMPARE(twips(g.left()), float(place.left()));
    if (!std::isnan(place.top()))
        QCOMPARE(twips(g.top()), float(place.top()));
    if (!std::isnan(place.width()))
        QCOMPARE(twips(g.width()), float(place.width()));
    if (!std::isnan(place.height()))
        QCOMPARE(twips(g.height()), float(place.height()));

    if (!family.isEmpty()) {
        const QFont f = w->font();
        // The family asked for is the one installed, not left to the
        // font configuration to substitute.
        QCOMPARE(f.family(), family);
        QCOMPARE(QFontInfo(f).family(), family);
        QCOMPARE(f.pointSizeF(), points);
        QCOMPARE(f.bold(), bold);
        QCOMPARE(f.underline(), underline);
    }
    if (fore.isValid())
        QCOMPARE(w->palette().color(foreRole(w)), fore);
    if (back == transparent) {
        QVERIFY2(!w->autoFillBackground(), "draws a background of its own");
    } else if (back.isValid()) {
        QCOMPARE(w->palette().color(backRole(w)), back);
        QVERIFY2(w->autoFillBackground() || dynamic_cast<TextBox *>(w), "background not drawn");
    }
    QCOMPARE(w->isVisibleTo(window), visible);
    if (align != int(Align::Any)) {
        auto *label = qobject_cast<QLabel *>(w);
        QVERIFY2(label, "alignment given for a control that is not a label");
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask,
                 align == int(Align::Centre) ? Qt::AlignHCenter : Qt::AlignLeft);
    }
}

const QColor none; // not given by the design

// The editor's glyph holders, each with a file of its own (Image1(0), the
// space's holder, aside).
const char *const glyphHolders[] = {
    "imgA", "ImgB", "imgC", "imgD", "imgE", "imgF", "imgG",     "imgH",     "imgI", "imgJ",
    "imgK", "imgL", "imgM", "imgN", "imgO", "imgP", "imgQ",     "imgR",     "imgS", "imgT",
    "imgU", "imgV", "imgW", "ImgX", "imgY", "imgZ", "img0",     "img1",     "img2", "img3",
    "img4", "img5", "img6", "img7", "img8", "img9", "imgComma", "imgPeriod"};

// Shows the window and checks the current row against it: each window's
// test is the same but for which window and which rows.
template <class Window> void checkShownRow(void (*beforeShow)(Window &) = nullptr)
{
    Window &w = Forms::Get<Window>();
    if (beforeShow)
        beforeShow(w);
    w.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    checkRow(&w);
}

} // namespace

class DesignsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        Forms::Unload<frmMarquee>();
        Forms::Unload<frmAbout>();
        Forms::Unload<frmNote>();
        Forms::Unload<frmSplash>();
        // Each row starts from no window at all.
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void startScreen_data()
    {
        columns();
        row("frmSplash", Skip, Skip, 6645, 4890, anyFont, none, QColor(85, 95, 105));
        row("Image1", 330, 180, 480, 480, anyFont, none, none);
        row("Label3", 945, 105, 2355, 450, sans(21.75, true), bgr(0x0080C0FF), transparent);
        row("Label4", 960, 750, 2295, 255, anyFont, bgr(0x000080FF), transparent);
        // Until the timer's first tick the blurb has its design colour.
        row("lblBlurb", 750, 2145, 5115, 615, sans(8, true), inactiveBorder, transparent);
        row("cmdInternet", 1980, 3675, 2895, 345, sans(9.75, true, true), none, none);
        row("cmdExit", 1605, 4065, 1530, 375, sans(11.25), none, none);
        row("cmdToProgram", 3465, 4065, 1680, 375, sans(11.25), none, none);
        row("imgSplashLogo", 15, 0, 6705, 4950, anyFont, none, none);
    }
    void startScreen()
    {
        // Showing waits in the event loop, as long as the machine takes: the
        // timer, stopped before, cannot tick meanwhile and change the blurb.
        checkShownRow<frmSplash>([](frmSplash &w) { w.Timer1->stop(); });
    }

    // The dark red rule under the name: from (945, 705) to (5610, 705),
    // 4 pixels wide, as drawn on the shown window.
    void startScreenRule()
    {
        frmSplash &w = Forms::Get<frmSplash>();
        w.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage shown = w.grab().toImage();
        const QColor red = bgr(0x000000C0);
        const int y = 705 / 15, from = 945 / 15, to = 5610 / 15;
        int thickness = 0;
        for (int row = y - 4; row <= y + 4; ++row)
            thickness += QColor(shown.pixel((from + to) / 2, row)) == red;
        QCOMPARE(thickness, 4);
        for (int x : {from + 1, (from + to) / 2, to - 1})
            QCOMPARE(QColor(shown.pixel(x, y)), red);
        QVERIFY(QColor(shown.pixel(from - 3, y)) != red);
        QVERIFY(QColor(shown.pixel(to + 3, y)) != red);
    }

    void blurbKeepsItsDesignColourUntilTheFirstTick()
    {
        frmSplash &w = Forms::Get<frmSplash>();
        w.Show();
        QCOMPARE(w.Timer1->interval(), 2000);
        const auto colour = [&] { return w.lblBlurb->palette().color(QPalette::WindowText); };
        bool ticked = false;
        QList<QColor> before;
        QColor afterFirstTick;
        QObject recorder; // the connection ends with what it writes to
        connect(w.Timer1, &QTimer::timeout, &recorder, [&] {
            if (!ticked)
                afterFirstTick = colour();
            ticked = true;
        });
        // Every turn of the event loop until the first tick sees the design
        // colour.
        while (!ticked) {
            before << colour();
            QTest::qWait(10);
        }
        QVERIFY(!before.isEmpty());
        for (const QColor &c : before)
            QCOMPARE(c, inactiveBorder);
        // The first tick takes the first colour of the fixed sequence.
        const QColor six[6] = {{0, 255, 0},   {0, 255, 255}, {255, 0, 0},
                               {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
        QVERIFY(std::find(std::begin(six), std::end(six), afterFirstTick) != std::end(six));
    }

    // Each glyph holder holds the very picture of the file the alphabet
    // names for it, pixel by pixel, read from the file itself.
    void glyphHoldersHoldTheirFiles_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("file");
        for (const char *holder : glyphHolders)
            QTest::newRow(holder) << QString::fromLatin1(holder)
                                  << QStringLiteral("%1.bmp").arg(QLatin1String(holder));
        QTest::newRow("Image1(0)") << QStringLiteral("Image1(0)") << QStringLiteral("Image1_0.bmp");
    }
    void glyphHoldersHoldTheirFiles()
    {
        QFETCH(QString, holder);
        QFETCH(QString, file);
        const QString path = qEnvironmentVariable("SCRIBALON_SOURCE_DIR") +
                             QStringLiteral("/resources/glyphs/") + file;
        const QImage expected(path);
        QVERIFY2(!expected.isNull(), qPrintable(path));
        frmNote &w = Forms::Get<frmNote>();
        auto *image = dynamic_cast<ImageBox *>(control(&w, holder));
        QVERIFY(image);
        const QImage shown = image->picture().image().convertToFormat(QImage::Format_ARGB32);
        const QImage want = expected.convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown.size(), want.size());
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                QVERIFY2(shown.pixel(x, y) == want.pixel(x, y),
                         qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
    }

    void editor_data()
    {
        columns();
        row("frmNote", Skip, Skip, 8850, 7050, sans(8.25, true),
            QApplication::palette().color(QPalette::WindowText), bgr(0x00FFFFFF));
        row("CoolBarFrame", 15, 15, 8805, 2895, anyFont, none, menuBackground());
        row("cmdNew", 2310, 720, 735, 735, sans(8.25, true), none, none, {.in = "CoolBarFrame"});
        row("cmdPrint", 3180, 720, 735, 735, sans(8.25, true), none, none, {.in = "CoolBarFrame"});
        row("cmdHelp", 4050, 720, 735, 735, sans(8.25, true), none, none, {.in = "CoolBarFrame"});
        row("cmdAbout", 4890, 720, 735, 735, sans(8.25, true), none, none, {.in = "CoolBarFrame"});
        row("cmdExit", 5745, 720, 735, 735, sans(8.25, true), none, none, {.in = "CoolBarFrame"});
        row("txtEntry", 150, 1620, 8670, 1125, sans(11.25, true), bgr(0x00800000), bgr(0x00C0C0C0),
            {.in = "CoolBarFrame"});
        row("RchTxt", 30, 2895, 8805, 4095, anyFont, none, none);
        // The glyph palette, inside the frame.
        const struct {
            const char *name;
            float left, top;
        } palette[26] = {
            {"imgTA", 1335, 345},  {"imgTB", 4410, 210},  {"imgTC", 5100, 180},
            {"imgTD", 5775, 120},  {"imgTE", 900, 615},   {"imgTF", 6405, 195},
            {"imgTG", 285, 180},   {"imgTH", 540, 1035},  {"imgTI", 1725, 150},
            {"imgTJ", 6780, 105},  {"imgTK", 7305, 150},  {"imgTL", 8040, 135},
            {"imgTM", 3765, 150},  {"imgTN", 2655, 180},  {"imgTO", 8265, 540},
            {"imgTP", 15, 690},    {"imgTQ", 2130, 150},  {"imgTR", 3180, 165},
            {"imgTS", 840, 120},   {"imgTT", 1770, 795},  {"imgTU", 7365, 1095},
            {"imgTV", 7080, 645},  {"imgTW", 7770, 585},  {"imgTX", 6585, 960},
            {"imgTY", 1320, 1095}, {"imgTZ", 8130, 1065},
        };
        for (const auto &p : palette)
            row(p.name, p.left, p.top, 480, 480, anyFont, none, none, {.in = "CoolBarFrame"});
        // The glyph holders: invisible, but for the space's, which lies
        // beyond the client area.
        for (const char *holder : glyphHolders)
            row(holder, Skip, Skip, 480, 480, anyFont, none, none, {.visible = false});
        row("Image1(0)", 9525, 375, 480, 480, anyFont, none, none);
    }
    void editor() { checkShownRow<frmNote>(); }

    void aboutBox_data()
    {
        columns();
        row("frmAbout", Skip, Skip, 5655, 3630, anyFont, none, none);
        // The icon box sizes itself to its 32 x 32 picture plus its border;
        // at 96 dpi that is its design size.
        row("picIcon", 240, 240, 540, 540, anyFont, none, bgr(0x00C0C0C0));
        // The labels show the box's background; only the title is centred.
        const QColor windowText = vbColor(vbWindowText);
        const More left{.align = Align::Left};
        row("lblTitle", 1050, 150, 3885, 570, serif(27.75), bgr(0x00000080), transparent,
            {.align = Align::Centre});
        row("lblVersion", 1050, 780, 3885, 225, comic(9), windowText, transparent, left);
        row("lblCopyright", 1065, 1050, 3900, 435, sans(8.25), windowText, transparent, left);
        row("lblDescription", 1050, 1470, 3885, 780, comic(9), bgr(0x00000000), transparent, left);
        row("lblDisclaimer", 225, 2325, 3900, 1230, sans(8.25), bgr(0x00000000), transparent, left);
        row("cmdOK", 4245, 2640, 1260, 345, anyFont, none, none);
        row("cmdSysInfo", 4260, 3075, 1245, 345, anyFont, none, none);
    }
    void aboutBox() { checkShownRow<frmAbout>(); }

    void credits_data()
    {
        columns();
        row("frmMarquee", Skip, Skip, 4245, 1290, anyFont, none, bgr(0x00E0E0E0));
        row("Picture1", 0, 45, 4230, 300, anyFont, none, bgr(0x0000C000));
        // The label scrolls from the moment the window has loaded and sizes
        // itself to its one line: only its top and its look are fixed.
        row("Label1", Skip, -15, Skip, Skip, comic(9.75), none, bgr(0x0000C000),
            {.in = "Picture1"});
        row("Image1", 135, 495, 480, 480, anyFont, none, none);
        row("Image2", 675, 450, 480, 480, anyFont, none, none);
        row("Image3", 1350, 450, 480, 480, anyFont, none, none);
        row("Image4", 2325, 435, 480, 480, anyFont, none, none);
        row("Image5", 2880, 390, 480, 480, anyFont, none, none);
        row("Image6", 3585, 405, 480, 480, anyFont, none, none);
        row("cmdMarqueeExit", 1635, 870, 1155, 390, anyFont, none, none);
    }
    void credits() { checkShownRow<frmMarquee>(); }

    // The frames of the boxes: their caption, a fixed size, a dialog's frame
    // without minimise and maximise buttons, the program's icon.
    void dialogFrames_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::newRow("frmAbout") << "frmAbout"
                                  << "About Scribalon";
        QTest::newRow("frmMarquee") << "frmMarquee"
                                    << "Credits";
    }
    void dialogFrames()
    {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        Form &w = window == QLatin1String("frmAbout") ? static_cast<Form &>(Forms::Get<frmAbout>())
                                                      : Forms::Get<frmMarquee>();
        w.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QCOMPARE(w.windowType(), Qt::Dialog);
        QVERIFY(!(w.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QVERIFY(!w.windowIcon().isNull());
    }
};

QTEST_MAIN(DesignsTest)
#include "test_designs.moc"
