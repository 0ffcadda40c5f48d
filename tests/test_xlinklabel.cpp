// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/controlcontainer.h"
#include "controls/formdescription.h"
#include "controls/olecolor.h"
#include "controls/twips.h"
#include "controls/xlinklabel.h"
#include "platform/forms/colors.h"
#include "platform/system/shell.h"
#include "support/urlrecorder.h"

#include <QDesktopServices>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace controls;

namespace
{

// Checks the link label control and the text form descriptions it is saved to, using a real window
// on a real screen. Each test gets a fresh host window with one label from init, drives it through
// its setters, its handler methods or the actual pointer, then looks at three things: the label's
// own state, the pixels grabbed from the screen, and the signals the host sent. Addresses the
// label opens end in a recorder instead of a browser. The storage tests write files into a
// temporary folder, load them into a second host and compare values, warnings or raw bytes.
constexpr OleColor hostBack = oleRgb(0xff, 0xff, 0xff);
// Three unequal channels, so a swap of red and blue would show: the value is 0x00604020, red in
// the low byte. Being neither the background nor one of the colours below, it tells an untouched
// label from a changed one.
constexpr OleColor hostText = oleRgb(0x20, 0x40, 0x60);
constexpr OleColor red = oleRgb(0xff, 0, 0);
constexpr OleColor green = oleRgb(0, 0xa0, 0);
constexpr OleColor blue = oleRgb(0, 0, 0xff);

// Both the order in which a label stores its keys and the order in which a new one announces its
// properties. The placement keys are not part of it, since the container adds them after these.
const QStringList allKeys = {"Font",    "BackColor", "NormTextColor", "HoverTextColor", "URL",
                             "Enabled", "Caption",   "NormUnderline", "HoverUnderline"};

// Meant for plain colours. A system colour is looked up in the palette passed along, and the
// default palette used here need not be that of the widget under test.
QRgb rgbOf(OleColor color)
{
    return toQColor(color, QPalette()).rgb();
}

// The host of every test: at the top-left corner of the screen (the pointer
// is parked elsewhere), in a font drawn without antialiasing so that every
// pixel is either the background or the text colour.
std::unique_ptr<ControlContainer> makeHost(OleColor back = hostBack, OleColor text = hostText)
{
    auto host = std::make_unique<ControlContainer>();
    // As the program opens addresses: web addresses only.
    host->setAddressOpener([](const QString &address) { platform::OpenAddress(address); });
    // The palette is copied, changed and set back, because a widget hands out its palette
    // read-only. It has to be in place before a label is added: a new label takes its back colour
    // and both text colours from the host.
    QPalette palette = host->palette();
    palette.setColor(QPalette::Window, toQColor(back, palette));
    palette.setColor(QPalette::WindowText, toQColor(text, palette));
    host->setPalette(palette);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(12);
    // Smoothed glyph edges would bring in blended colours, and onlyColours would then fail on a
    // correctly drawn label.
    font.setStyleStrategy(QFont::NoAntialias);
    host->setFont(font);
    // Tall enough for the label at the top and a second one 90 pixels high below it, and well
    // clear of the spot where init parks the pointer.
    host->setGeometry(0, 0, 800, 200);
    return host;
}

// Shows the window and returns once it can be grabbed from the screen. The check inside leaves
// just this helper when it fails: the failure is recorded, but the calling test goes on.
void showAndSettle(QWidget *window)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
    // The second round picks up events that handling the first ones has posted, so that no late
    // paint falls into a counter installed afterwards.
    QCoreApplication::processEvents();
}

// The pixels on the screen, as the X server holds them.
QImage shot(const QWidget *widget)
{
    // The grab is made from the top-level window with an offset, so the label needs no native
    // window of its own. For the label from init the area is 200 x 30 pixels at (10, 10).
    const QWidget *top = widget->window();
    const QPoint at = widget->mapTo(top, QPoint(0, 0));
    return top->screen()
        ->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Counts exact matches of the three colour channels. The mask drops the alpha byte, so an opaque
// pixel and a colour value with another alpha still compare equal.
int countColour(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}

// The two colours must differ, because a pixel matching both would be counted twice. An image
// filled with one of them passes too, which is why callers also check that some text pixels are
// there.
bool onlyColours(const QImage &image, QRgb a, QRgb b)
{
    return countColour(image, a) + countColour(image, b) == image.width() * image.height();
}

// The longest horizontal run of one colour: an underline is one long run.
int longestRun(const QImage &image, QRgb colour)
{
    int best = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Starting again on every row keeps a run from going on across the image's edge. For one
        // row of text, text, back, text, text, text the result is 3.
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff) ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
}

// Judges the underline from the pixels, not from the font. A caption 60 pixels wide in a label 200
// wide needs an unbroken run of at least 48, which letter strokes alone do not reach; in a label
// narrower than its caption the label's width counts instead. The caption must not be empty, as
// its advance of 0 would let every image pass.
bool looksUnderlined(const XLinkLabel &label, const QImage &image, OleColor textColour)
{
    const int advance = QFontMetrics(label.surfaceFont()).horizontalAdvance(label.Caption());
    return longestRun(image, rgbOf(textColour)) >= 0.8 * std::min(advance, label.width());
}

// Counts the events of one type that reach one object, by sitting in front of it as an event
// filter. Counting starts when the counter is made, so where a test creates it decides what is
// counted. Qt drops the filter by itself when the counter goes out of scope.
class EventCounter : public QObject
{
public:
    EventCounter(QObject *target, QEvent::Type type) : m_target(target), m_type(type)
    {
        target->installEventFilter(this);
    }
    // Read directly by the tests, either as a total or as the difference between two moments.
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_target && event->type() == m_type)
            ++count;
        // Returning false passes the event on, so the widget under test behaves as if nobody were
        // watching.
        return false;
    }

private:
    QObject *m_target;
    QEvent::Type m_type;
};

// Sets a property through the control's own table, which lets the data-driven tests name it in a
// row. An unknown name is recorded as a failure without stopping the test, since qFail does not
// return from the caller.
void setByName(XLinkLabel &label, const QString &name, const QVariant &value)
{
    if (const XLinkLabel::Property *p = XLinkLabel::property(name))
        p->write(label, value);
    else
        QTest::qFail(qPrintable("no property " + name), __FILE__, __LINE__);
}

// The counterpart of setByName. For an unknown name it gives an invalid QVariant, which then fails
// the comparison with the expected value.
QVariant getByName(const XLinkLabel &label, const QString &name)
{
    const XLinkLabel::Property *p = XLinkLabel::property(name);
    return p ? p->read(label) : QVariant();
}

// Writes the bytes untouched: the file is not opened in text mode, so line ends stay as given on
// every platform. It returns the full path for the load that follows. A failure ends the whole
// run, because QVERIFY cannot be used in a function that returns a value.
QString writeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Reads without text mode too, so that a CR LF or a stray CR shows up in the comparison.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// The same files as text, in UTF-8.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    return writeBytes(dir, name, text.toUtf8());
}

// Suits checks on the wording of a file. Where the exact bytes matter the tests use readBytes,
// since decoding would hide a malformed sequence.
QString readFile(const QString &path)
{
    return QString::fromUtf8(readBytes(path));
}

// A block with every placement and a few properties, one line of which a
// test replaces.
const QStringList storedBlock = {"[lnkHome]",
                                 "Caption = \"Stored\"",
                                 "URL = \"https://example.org/stored\"",
                                 "BackColor = 255",
                                 "NormTextColor = 65280",
                                 "Enabled = False",
                                 "Left = 30",
                                 "Top = 45",
                                 "Width = 1500",
                                 "Height = 300"};

} // namespace

// QtTest runs the private slots in order and wraps init and cleanup around each one, and around
// each row where a slot of the same name ending in _data supplies rows. No test can therefore lean
// on the label state left by another. Positions and sizes handed to the label's handlers are in
// twips, 15 to a pixel at the 96 dpi these tests expect, while geometry and pointer positions are
// in pixels.
class TestXLinkLabel : public QObject
{
    Q_OBJECT

private:
    // Replaced for each test and each data row; destroying it closes the window.
    std::unique_ptr<ControlContainer> m_host;
    // A plain pointer to the label that init adds to m_host. It must not be used after the host is
    // gone.
    XLinkLabel *m_label = nullptr;
    // Lives as long as the test object because it is registered as the URL handler for the whole
    // run. Its list of opened addresses is emptied in init.
    UrlRecorder m_catcher;

    // Twips of the label's inside for MouseMove.
    void hoverIn() { m_label->MouseMove(0, 0, 150.0f, 150.0f); }
    // One twip left of the edge, at a height that is inside, so x alone makes the move count as
    // outside.
    void hoverOut() { m_label->MouseMove(0, 0, -1.0f, 150.0f); }

    // Moves the real pointer and waits until target has been told.
    static void movePointer(QWidget *target, EventCounter &moves, QPoint local)
    {
        // Taken before the pointer moves, so that an event counted earlier cannot end the wait.
        // The wait runs the event loop, which is what delivers the move.
        const int before = moves.count;
        // The point may lie outside the target: while the label holds the mouse capture it is told
        // of such moves as well.
        QCursor::setPos(target->mapToGlobal(local));
        QTRY_VERIFY(moves.count > before);
    }

private slots:
    // Sends addresses of these schemes to the recorder, so no test starts a browser or a mail
    // program. The schemes that must be refused are caught as well: if one were opened after all,
    // it would appear in the recorder's list and fail the test.
    void initTestCase()
    {
        for (const char *scheme : {"http", "https", "ftp", "file", "mailto", "javascript"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_catcher, "open");
    }
    // Takes back the same list of schemes that initTestCase registered. The two lists have to stay
    // alike, or a handler would be left pointing at the recorder.
    void cleanupTestCase()
    {
        for (const char *scheme : {"http", "https", "ftp", "file", "mailto", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    // Builds the common starting point. The pointer is moved away first, since a window appearing
    // under it could start the hover before the test does.
    void init()
    {
        QCursor::setPos(1200, 1000);
        m_catcher.opened.clear();
        m_host = makeHost();
        // Without tracking, a widget hears of moves only while a button is held, and the waits on
        // the host's moves would time out.
        m_host->setMouseTracking(true);
        // The position is in twips: 150 is 10 pixels, leaving a strip of host to the left for the
        // pointer to move out to.
        m_label = m_host->addLinkLabel(QStringLiteral("lnkHome"), QPoint(150, 150));
        // In pixels, and in twips 3000 x 450, the figures the bounds tests count on.
        m_label->resize(200, 30);
        showAndSettle(m_host.get());
    }
    void cleanup()
    {
        // Cleared before the host is destroyed, so the pointer is not left dangling between two
        // tests.
        m_label = nullptr;
        m_host.reset();
    }

    // ---- A new instance ------------------------------------------------------

    void newInstanceTakesHostValues()
    {
        auto host = makeHost();
        // The spy has to be there before the label is added, because the announcements it looks
        // for are made while the label is being created.
        QSignalSpy announced(host.get(), &ControlContainer::propertyChanged);
        XLinkLabel *label = host->addLinkLabel(QStringLiteral("lnkNew"));

        // A label made by name starts with that name as its caption. One restored from a file
        // without a caption gets another text, see missingCaptionRestoresUrlLabel.
        QCOMPARE(label->Caption(), QStringLiteral("lnkNew"));
        QCOMPARE(label->NormTextColor(), hostText);
        // Both text colours begin as the host's, so hovering over a new label shows in the
        // underline alone.
        QCOMPARE(label->HoverTextColor(), hostText);
        QCOMPARE(label->BackColor(), hostBack);
        QCOMPARE(label->Font(), host->font());
        QCOMPARE(label->URL(), QString::fromLatin1(XLinkLabel::DefaultURL));
        QVERIFY(QUrl(label->URL()).scheme() == "https");
        QVERIFY(label->Enabled());
        QVERIFY(!label->NormUnderline());
        QVERIFY(label->HoverUnderline());
        QVERIFY(!label->Hovering());

        QStringList names;
        // Argument 0 of the signal is the instance, argument 1 the property.
        for (const QList<QVariant> &args : announced) {
            QCOMPARE(args.at(0).toString(), QStringLiteral("lnkNew"));
            names << args.at(1).toString();
        }
        QCOMPARE(names, (QStringList{"Font", "BackColor", "NormTextColor", "HoverTextColor", "URL",
                                     "Enabled", "Caption", "NormUnderline", "HoverUnderline"}));
    }

    // Tells creation from showing: the pixel size is right at once, while the cached twips stay 0
    // until the first resize event arrives with the window's appearance.
    void newInstanceSize()
    {
        auto host = makeHost();
        XLinkLabel *label = host->addLinkLabel(QStringLiteral("lnkNew"));
        // The sizes below hold at this resolution only, with 1440 / 96 = 15 twips to a pixel. On a
        // screen with another setting this line fails first and names the reason.
        QCOMPARE(label->logicalDpiX(), 96);
        QCOMPARE(label->size(), QSize(28, 26)); // 420 x 390 twips
        QCOMPARE(label->CachedWidth(), 0);      // no Resize before it is shown
        showAndSettle(host.get());
        // 28 pixels x 15 is 420, and 26 x 15 below is 390.
        QCOMPARE(label->CachedWidth(), 420);
        QCOMPARE(label->CachedHeight(), 390);
    }

    // The colours cannot tell the two states apart here, so the test depends on the length of the
    // longest run of text pixels.
    void newInstanceHoverOnlyUnderlines()
    {
        const QImage normal = shot(m_label);
        QVERIFY(countColour(normal, rgbOf(hostText)) > 0);
        // Shows that the antialiasing is really off; the pixel tests that follow depend on it.
        QVERIFY(onlyColours(normal, rgbOf(hostBack), rgbOf(hostText)));
        QVERIFY(!looksUnderlined(*m_label, normal, hostText));

        hoverIn();
        QVERIFY(m_label->Hovering());
        const QImage hover = shot(m_label);
        QVERIFY(onlyColours(hover, rgbOf(hostBack), rgbOf(hostText)));
        QVERIFY(looksUnderlined(*m_label, hover, hostText));
    }

    // ---- Hover tracking ------------------------------------------------------

    void mouseMoveBounds_data()
    {
        // x = fx * CachedWidth + dx, y likewise.
        QTest::addColumn<double>("fx");
        // The offset is kept apart from the factor so that a row can name a distance from an edge
        // without knowing the label's size. It is a float, like the coordinates the handler takes.
        QTest::addColumn<float>("dx");
        QTest::addColumn<double>("fy");
        QTest::addColumn<float>("dy");
        QTest::addColumn<bool>("inside");
        QTest::newRow("top-left corner") << 0.0 << 0.0f << 0.0 << 0.0f << true;
        QTest::newRow("middle") << 0.5 << 0.0f << 0.5 << 0.0f << true;
        // The far edges belong to the label: at a width of 3000, x = 3000 is still inside and 3001
        // is not.
        QTest::newRow("x = CachedWidth") << 1.0 << 0.0f << 0.5 << 0.0f << true;
        QTest::newRow("y = CachedHeight") << 0.5 << 0.0f << 1.0 << 0.0f << true;
        QTest::newRow("bottom-right corner") << 1.0 << 0.0f << 1.0 << 0.0f << true;
        QTest::newRow("x = -1") << 0.0 << -1.0f << 0.5 << 0.0f << false;
        QTest::newRow("y = -1") << 0.5 << 0.0f << 0.0 << -1.0f << false;
        // A quarter of a twip is enough to be outside, so the handler must compare before any
        // rounding; rounded first, -0.25 would become 0 and count as inside.
        QTest::newRow("x just below 0") << 0.0 << -0.25f << 0.0 << 0.0f << false;
        QTest::newRow("x = CachedWidth + 1") << 1.0 << 1.0f << 0.5 << 0.0f << false;
        QTest::newRow("y = CachedHeight + 1") << 0.5 << 0.0f << 1.0 << 1.0f << false;
        // The same at the lower edge, where y is 450.25 against a height of 450.
        QTest::newRow("y just past CachedHeight") << 0.5 << 0.0f << 1.0 << 0.25f << false;
    }
    // Makes a single move on a label that is not hovering and checks state, capture, surface and
    // screen together. In the outside rows this shows that such a move does not start a hover.
    void mouseMoveBounds()
    {
        QFETCH(double, fx);
        QFETCH(float, dx);
        QFETCH(double, fy);
        QFETCH(float, dy);
        QFETCH(bool, inside);
        // Gives the hover a colour of its own, so the two states differ in more than the
        // underline.
        m_label->setHoverTextColor(red);
        // The rows rest on these figures, and a cached size still at 0 would put nearly every
        // point outside.
        QCOMPARE(m_label->CachedWidth(), 3000);
        QCOMPARE(m_label->CachedHeight(), 450);

        // For the row one past the right edge: 1.0 x 3000 + 1 = 3001. The factor is a double and
        // the sum a float, which holds such small values and quarters exactly.
        const float x = float(fx * m_label->CachedWidth()) + dx;
        const float y = float(fy * m_label->CachedHeight()) + dy;
        m_label->MouseMove(0, 0, x, y);

        QCOMPARE(m_label->Hovering(), inside);
        // The capture goes with the hover. Without it the label would not hear of the move that
        // leaves it and would stay in its hover look.
        QCOMPARE(QWidget::mouseGrabber(), inside ? m_label : nullptr);
        QCOMPARE(m_label->surfaceTextColor(), inside ? red : hostText);
        QCOMPARE(m_label->surfaceFont().underline(), inside);
        const QImage image = shot(m_label);
        const OleColor seen = inside ? red : hostText;
        QVERIFY(countColour(image, rgbOf(seen)) > 0);
        // No pixel may keep the other state's colour, so the whole surface has to be redrawn and
        // not just added to.
        QVERIFY(onlyColours(image, rgbOf(hostBack), rgbOf(seen)));
        QCOMPARE(looksUnderlined(*m_label, image, seen), inside);
    }

    // Follows one visit of the actual pointer from entering to leaving, and counts paints to show
    // that the label redraws just when its state changes.
    void realPointerHoverAndLeave()
    {
        m_label->setHoverTextColor(red);
        // Installed after the colour was set, because that setter paints before it returns and
        // would otherwise be counted.
        EventCounter paints(m_label, QEvent::Paint);
        EventCounter labelMoves(m_label, QEvent::MouseMove);
        EventCounter hostMoves(m_host.get(), QEvent::MouseMove);

        // From here the order matters: later steps rely on the label holding the capture that this
        // first move makes it take.
        movePointer(m_label, labelMoves, QPoint(20, 10));
        QVERIFY(m_label->Hovering());
        QCOMPARE(paints.count, 1);
        QCOMPARE(QWidget::mouseGrabber(), m_label);

        // Moves inside: the capture is taken again each time, nothing drawn.
        for (const QPoint at : {QPoint(40, 12), QPoint(199, 29), QPoint(0, 0), QPoint(100, 15)}) {
            // (199, 29) is the last pixel of a label 200 x 30 and (0, 0) the first, so both
            // corners are tried with the pointer as well.
            movePointer(m_label, labelMoves, at);
            QVERIFY(m_label->Hovering());
            QCOMPARE(QWidget::mouseGrabber(), m_label);
        }
        // Lets any paint that was merely queued take place, so the count below would show it.
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 1);
        QVERIFY(countColour(shot(m_label), rgbOf(red)) > 0);

        // The first move outside still reaches the label through the capture
        // and restores the normal look; the host gets the ones after it.
        const int hostMovesBefore = hostMoves.count;
        // Waits on the label's counter though the point is five pixels left of it: through the
        // capture the event still goes to the label.
        movePointer(m_label, labelMoves, QPoint(-5, 10));
        QVERIFY(!m_label->Hovering());
        // The move that ends the hover is used up by the label. Were it passed on, the host would
        // see a move the capture holder had already handled.
        QCOMPARE(hostMoves.count, hostMovesBefore);
        // Two paints for the whole visit, one on entering and one on leaving.
        QCOMPARE(paints.count, 2);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QCOMPARE(m_label->surfaceTextColor(), hostText);
        QVERIFY(!m_label->surfaceFont().underline());
        const QImage normal = shot(m_label);
        QCOMPARE(countColour(normal, rgbOf(red)), 0);
        QVERIFY(!looksUnderlined(*m_label, normal, hostText));

        const int labelMovesAfter = labelMoves.count;
        movePointer(m_host.get(), hostMoves, QPoint(300, 150));
        // With the capture given back, a move over the host no longer reaches the label.
        QCOMPARE(labelMoves.count, labelMovesAfter);
        QCOMPARE(paints.count, 2);
    }

    // A disabled label must ignore the pointer, the capture and the click. Nothing the label does
    // can be waited for here, so the test waits for a later event on the host.
    void pointerOnDisabledControlChangesNothing()
    {
        m_label->setHoverTextColor(red);
        m_label->setEnabled(false);
        EventCounter hostMoves(m_host.get(), QEvent::MouseMove);
        // Set directly and not through movePointer, whose wait would need a move to reach the
        // label.
        QCursor::setPos(m_label->mapToGlobal(QPoint(20, 10)));
        // Once the host has the move after it, the one over the label is done.
        movePointer(m_host.get(), hostMoves, QPoint(500, 150));
        QVERIFY(!m_label->Hovering());
        QCOMPARE(QWidget::mouseGrabber(), nullptr);

        QTest::mouseClick(m_label, Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(m_catcher.opened.isEmpty());
    }

    // Disabling must give the capture back at once, or the disabled label would go on receiving
    // the mouse in place of the other widgets.
    void disablingWhileHoveringReleasesCapture()
    {
        hoverIn();
        QCOMPARE(QWidget::mouseGrabber(), m_label);
        m_label->setEnabled(false);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QVERIFY(m_label->Hovering()); // only a move changes the look
    }

    // ---- Setters -------------------------------------------------------------

    void setterRepaintsAndAnnounces_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        // Whether the setter draws. The address and the enabled state have no effect on the
        // picture, so their rows expect no paint.
        QTest::addColumn<bool>("repaints");
        QFont font(QStringLiteral("Liberation Serif"), 14);
        QTest::newRow("BackColor") << "BackColor" << QVariant(green) << true;
        QTest::newRow("NormTextColor") << "NormTextColor" << QVariant(blue) << true;
        QTest::newRow("HoverTextColor") << "HoverTextColor" << QVariant(red) << true;
        QTest::newRow("NormUnderline") << "NormUnderline" << QVariant(true) << true;
        QTest::newRow("HoverUnderline") << "HoverUnderline" << QVariant(false) << true;
        QTest::newRow("Font") << "Font" << QVariant::fromValue(font) << true;
        QTest::newRow("Caption") << "Caption" << QVariant("Elsewhere") << true;
        QTest::newRow("URL") << "URL" << QVariant("https://example.org/a") << false;
        QTest::newRow("Enabled false") << "Enabled" << QVariant(false) << false;
        // A setter does not compare with the old value: setting the same colour again paints and
        // announces like any other change.
        QTest::newRow("same value again") << "NormTextColor" << QVariant(hostText) << true;
    }
    // Sets one property by name and checks the same contract for each: one announcement with the
    // right names, the value readable again, and one immediate paint or none.
    void setterRepaintsAndAnnounces()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(bool, repaints);
        EventCounter paints(m_label, QEvent::Paint);
        // Made after init, so the announcements of the label's creation are not among those
        // counted.
        QSignalSpy announced(m_host.get(), &ControlContainer::propertyChanged);

        setByName(*m_label, property, value);
        QCOMPARE(paints.count, repaints ? 1 : 0); // drawn before the setter returns
        QCOMPARE(announced.count(), 1);
        QCOMPARE(announced.at(0).at(0).toString(), QStringLiteral("lnkHome"));
        QCOMPARE(announced.at(0).at(1).toString(), property);
        QCOMPARE(getByName(*m_label, property), value);
        // Setting a property is no pointer event and must not start a hover.
        QVERIFY(!m_label->Hovering());

        QCoreApplication::processEvents();
        // Had the setter also queued an update, a second paint would arrive in the event round
        // just run.
        QCOMPARE(paints.count, repaints ? 1 : 0);
    }

    // The rows show the rule: the two Norm setters change the surface at once, even during a
    // hover, while the two Hover setters just keep the value until the next time the pointer
    // enters.
    void setterWhileHovering_data()
    {
        // Set while hovering (normal: hostText, no underline; hover: red,
        // underlined), then the look at once, after leaving and after coming
        // back.
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<OleColor>("colourNow");
        QTest::addColumn<bool>("underlineNow");
        QTest::addColumn<OleColor>("colourOut");
        QTest::addColumn<bool>("underlineOut");
        QTest::addColumn<OleColor>("colourBack");
        QTest::addColumn<bool>("underlineBack");
        // Green replaces the red of the hover at once and the underline stays. After leaving the
        // label is green without underline, and coming back brings red and the underline again.
        QTest::newRow("NormTextColor shows at once")
            << "NormTextColor" << QVariant(green) << green << true << green << false << red << true;
        // Takes the underline away in the middle of a hover although HoverUnderline is still on;
        // the next entry brings it back.
        QTest::newRow("NormUnderline shows at once") << "NormUnderline" << QVariant(false) << red
                                                     << false << hostText << false << red << true;
        // The label stays red until the pointer has left and returned; the new blue then shows for
        // the first time.
        QTest::newRow("HoverTextColor waits") << "HoverTextColor" << QVariant(blue) << red << true
                                              << hostText << false << blue << true;
        QTest::newRow("HoverUnderline waits") << "HoverUnderline" << QVariant(false) << red << true
                                              << hostText << false << red << false;
    }
    void setterWhileHovering()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(OleColor, colourNow);
        QFETCH(bool, underlineNow);
        QFETCH(OleColor, colourOut);
        QFETCH(bool, underlineOut);
        QFETCH(OleColor, colourBack);
        QFETCH(bool, underlineBack);
        m_label->setHoverTextColor(red);
        hoverIn();
        // Kept for the rows in which the setter must leave the picture alone.
        const QImage before = shot(m_label);

        setByName(*m_label, property, value);
        QVERIFY(m_label->Hovering());
        QCOMPARE(m_label->surfaceTextColor(), colourNow);
        QCOMPARE(m_label->surfaceFont().underline(), underlineNow);
        const QImage now = shot(m_label);
        QVERIFY(countColour(now, rgbOf(colourNow)) > 0);
        QCOMPARE(looksUnderlined(*m_label, now, colourNow), underlineNow);
        // True for the two rows with a Hover property. In the other two either the colour or the
        // underline has just changed, so the pictures differ.
        if (colourNow == red && underlineNow)
            QCOMPARE(now, before); // nothing visible changed

        // Another move inside keeps the look as it is.
        m_label->MouseMove(0, 0, 300.0f, 200.0f);
        QCOMPARE(m_label->surfaceTextColor(), colourNow);
        QCOMPARE(m_label->surfaceFont().underline(), underlineNow);

        // Leaving applies the normal look and entering applies the hover look from the stored
        // values, which is where a value that had to wait comes in.
        hoverOut();
        QCOMPARE(m_label->surfaceTextColor(), colourOut);
        QCOMPARE(m_label->surfaceFont().underline(), underlineOut);
        hoverIn();
        QCOMPARE(m_label->surfaceTextColor(), colourBack);
        QCOMPARE(m_label->surfaceFont().underline(), underlineBack);
        const QImage back = shot(m_label);
        QVERIFY(countColour(back, rgbOf(colourBack)) > 0);
        QCOMPARE(looksUnderlined(*m_label, back, colourBack), underlineBack);
    }

    // The font's own underline and NormUnderline are separate settings that meet on the surface,
    // and the one applied last is seen.
    void fontShowsItsOwnUnderline()
    {
        QFont underlined = m_host->font();
        underlined.setUnderline(true);
        m_label->setFont(underlined);
        // Setting the font does not alter the property, so the underline seen below comes from the
        // font alone.
        QVERIFY(!m_label->NormUnderline());
        QVERIFY(looksUnderlined(*m_label, shot(m_label), hostText));

        // Until the next change of state...
        m_label->setHoverUnderline(false);
        // Entering applies HoverUnderline, now False, over the underline that came with the font.
        hoverIn();
        QVERIFY(!looksUnderlined(*m_label, shot(m_label), hostText));
        // Leaving applies NormUnderline, also False, so the font's underline does not return by
        // itself.
        hoverOut();
        QVERIFY(!looksUnderlined(*m_label, shot(m_label), hostText));
        // ...the Font property keeps the underline it was given.
        QVERIFY(m_label->Font().underline());

        // ...or the next NormUnderline set.
        m_label->setFont(underlined);
        QVERIFY(looksUnderlined(*m_label, shot(m_label), hostText));
        // The value was False already. The call still has an effect, because the setter applies it
        // to the surface without comparing first.
        m_label->setNormUnderline(false);
        QVERIFY(!looksUnderlined(*m_label, shot(m_label), hostText));
    }

    // ---- Painting ------------------------------------------------------------

    void emptyCaptionLeavesSurfaceClear()
    {
        m_label->setBackColor(green);
        m_label->setCaption(QString());
        const QImage image = shot(m_label);
        // The full pixel count shows that nothing at all was drawn, neither text nor a stray
        // underline.
        QCOMPARE(countColour(image, rgbOf(green)), image.width() * image.height());
        hoverIn();
        // HoverUnderline is on for a new label, but with no text there is nothing to underline.
        QCOMPARE(countColour(shot(m_label), rgbOf(green)), image.width() * image.height());
    }

    void captionCutOffNeverWrapped_data()
    {
        QTest::addColumn<QSize>("size");
        // Larger than the caption needs, yet still within the 790 x 90 reference it is compared
        // with.
        QTest::newRow("fits") << QSize(700, 60);
        QTest::newRow("too narrow") << QSize(45, 60);
        QTest::newRow("too low") << QSize(700, 9);
        QTest::newRow("too narrow and too low") << QSize(33, 7);
    }
    // Draws the same caption in a large reference label and in one of the row's size, and expects
    // the small picture to be the corner cut out of the large one. Any wrapping, centring or
    // shortening with dots would break the match.
    void captionCutOffNeverWrapped()
    {
        QFETCH(QSize, size);
        const QString caption =
            QStringLiteral("A caption much longer than the control,\nwith a newline in it");
        XLinkLabel *reference = m_host->addLinkLabel(QStringLiteral("lnkReference"));
        // Starts at y = 100, below the tallest label of the rows, which ends at 10 + 60 = 70.
        // Overlapping labels would spoil both grabs.
        reference->setGeometry(0, 100, 790, 90);
        reference->setCaption(caption);
        m_label->setCaption(caption);
        m_label->resize(size);
        QCoreApplication::processEvents();
        // Draws at once at the new size, so the grab does not depend on when the window system
        // gets round to it.
        m_label->Paint();

        const QImage full = shot(reference);
        // The height of one line in the font really drawn with; text on any row from here down
        // would mean a second line.
        const int lineHeight = QFontMetrics(reference->surfaceFont()).height();
        // One line: nothing below it, the newline included.
        const QImage belowLine = full.copy(0, lineHeight, full.width(), full.height() - lineHeight);
        QCOMPARE(countColour(belowLine, rgbOf(hostText)), 0);

        // Cut off: exactly the top-left part of the whole line.
        const QImage image = shot(m_label);
        // Checked first, as a label that kept another size would make the comparison with the
        // cut-out meaningless.
        QCOMPARE(image.size(), size);
        QVERIFY(countColour(image, rgbOf(hostText)) > 0);
        QCOMPARE(image, full.copy(QRect(QPoint(0, 0), size)));
    }

    // The label has no greyed look. Disabling draws nothing, and a paint forced afterwards gives
    // the same picture as before.
    void disabledDrawnAsEnabled()
    {
        m_label->setHoverTextColor(red);
        const QImage enabled = shot(m_label);
        EventCounter paints(m_label, QEvent::Paint);
        m_label->setEnabled(false);
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 0);
        m_label->Paint();
        QCOMPARE(paints.count, 1);
        // The forced paint is needed: without it the old picture would still be on the screen and
        // the comparison would show nothing.
        QCOMPARE(shot(m_label), enabled);
        hoverIn(); // the host may still call the handler: drawn as usual
        m_label->setEnabled(true);
        // The hover begun while disabled lasts through enabling, since no move has ended it.
        QCOMPARE(m_label->surfaceTextColor(), red);
    }

    // Checks a few chosen points of the cursor's picture instead of all of it: enough to notice a
    // shifted image, a lost mask or exchanged black and white.
    void handCursor()
    {
        const QCursor cursor = m_label->cursor();
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        // The hot spot must sit on the fingertip tested below, or clicks would land beside the
        // place the hand points at.
        QCOMPARE(cursor.hotSpot(), QPoint(12, 9));
        const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(32, 32));
        QCOMPARE(image.pixel(12, 9), qRgba(0, 0, 0, 255)); // the fingertip
        QCOMPARE(image.pixel(12, 10), qRgba(255, 255, 255, 255));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        // Clear directly above the hot spot, so the tip really ends there.
        QCOMPARE(qAlpha(image.pixel(12, 8)), 0);
        QCOMPARE(image.pixel(16, 25), qRgba(0, 0, 0, 255));
    }

    // ---- Size ----------------------------------------------------------------

    void resizeCachesTwips_data()
    {
        // In pixels. The cached values expected are 15 times as large: 37 x 11 becomes 555 x 165.
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("small") << QSize(37, 11);
        QTest::newRow("one pixel") << QSize(1, 1);
        QTest::newRow("large") << QSize(640, 120);
    }
    void resizeCachesTwips()
    {
        QFETCH(QSize, pixels);
        EventCounter paints(m_label, QEvent::Paint);
        m_label->resize(pixels);
        // Checked with no event round in between: on a visible label the cache has to follow
        // within the resize itself.
        QCOMPARE(m_label->CachedWidth(), pixels.width() * 15);
        QCOMPARE(m_label->CachedHeight(), pixels.height() * 15);
        // The far corner in the new twips. It counts as inside just when the handler compares with
        // the fresh cache, not with the 3000 x 450 from before; the large row would fail on the
        // old one.
        m_label->MouseMove(0, 0, float(pixels.width() * 15), float(pixels.height() * 15));
        QVERIFY(m_label->Hovering());
    }

    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; everything else goes to the
    // nearest whole number. Rounding halves upwards would shift some twip sizes by one.
    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("3.5") << 3.5 << 4;
        // 1440 / 128 is 11.25 twips to a pixel, and twice that is 22.5, which shows that a half
        // does occur with real sizes. Three pixels give the 33.75 of the next row.
        QTest::newRow("22.5 (2 px at 128 dpi)") << 22.5 << 22;
        QTest::newRow("33.75") << 33.75 << 34;
        QTest::newRow("1.4999") << 1.4999 << 1;
        QTest::newRow("0.5") << 0.5 << 0;
        // Halves below zero follow the same rule: -0.5 goes to 0 and -1.5 to -2.
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("-1.5") << -1.5 << -2;
        QTest::newRow("420") << 420.0 << 420;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(int, rounded);
        QCOMPARE(controls::roundHalfEven(value), rounded);
    }

    // ---- Click ---------------------------------------------------------------

    void clickOpensWebAddressesOnly_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("default") << QString::fromLatin1(XLinkLabel::DefaultURL) << true;
        // The query and the escaped blank must arrive as written.
        QTest::newRow("https with query") << "https://example.org/notes?glyph=A1&x=%20" << true;
        QTest::newRow("http") << "http://example.net/" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        // With a host: refused for its scheme alone.
        QTest::newRow("ftp with a host") << "ftp://example.org/" << false;
        QTest::newRow("file on a host") << "file://host/path" << false;
        QTest::newRow("program") << "/usr/bin/xterm" << false;
        QTest::newRow("mail") << "mailto:someone@example.org" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("empty") << "" << false;
    }
    // Clicks the label and reads the recorder. It also listens for the refused schemes, so an
    // empty list means the address was turned down before it was handed to the desktop.
    void clickOpensWebAddressesOnly()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        m_label->setURL(url);
        // Press and release both fall inside the label, which is what makes a click; compare
        // pressOutsideReleaseDoesNotOpen.
        QTest::mouseClick(m_label, Qt::LeftButton, {}, QPoint(20, 10));
        // Compares the whole list, so an address opened twice would fail as well.
        QCOMPARE(m_catcher.opened, opened ? QList<QUrl>{QUrl(url)} : QList<QUrl>{});
    }

    // Opening an address is no reason to end the hover: the pointer is still on the label, and the
    // capture is still needed to notice it leaving.
    void clickLeavesHoverAndCapture()
    {
        hoverIn();
        m_label->Click();
        QCOMPARE(m_catcher.opened, QList<QUrl>{QUrl(QString::fromLatin1(XLinkLabel::DefaultURL))});
        QVERIFY(m_label->Hovering());
        QCOMPARE(QWidget::mouseGrabber(), m_label);
    }

    // Covers a press that is dragged off and the wrong button. The label is 30 pixels high, so a
    // release at y = 60 is below it.
    void pressOutsideReleaseDoesNotOpen()
    {
        QTest::mousePress(m_label, Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseRelease(m_label, Qt::LeftButton, {}, QPoint(20, 60));
        QTest::mouseClick(m_label, Qt::RightButton, {}, QPoint(20, 10));
        QVERIFY(m_catcher.opened.isEmpty());
    }

    // ---- Stored form ---------------------------------------------------------

    void newInstanceStoredKeys()
    {
        // Kept in a local variable because bag is a reference reached through it and must not
        // outlive it.
        const FormDescription description = m_host->description();
        const PropertyBag &bag = *description.find(QStringLiteral("lnkHome"));
        // Only the caption differs from its default; "Font" is always there.
        QCOMPARE(bag.keys(), (QStringList{"Font", "Caption", "Left", "Top", "Width", "Height"}));
        // The stored default is "URL Label", not the instance name, so a caption equal to the name
        // has to be written.
        QCOMPARE(bag.value("Caption").toString(), QStringLiteral("lnkHome"));
        QCOMPARE(bag.value("Left").toInt(), 150);
        // Placement is stored in twips: 200 pixels x 15.
        QCOMPARE(bag.value("Width").toInt(), 3000);
    }

    // Every property is moved away from its default, so none can be left out and the full order
    // becomes visible.
    void storedKeysInOrder()
    {
        m_label->setBackColor(green);
        m_label->setNormTextColor(blue);
        m_label->setHoverTextColor(red);
        m_label->setURL(QStringLiteral("https://example.org/"));
        m_label->setEnabled(false);
        m_label->setCaption(QStringLiteral("Home"));
        m_label->setNormUnderline(true);
        m_label->setHoverUnderline(false);
        const FormDescription description = m_host->description();
        const PropertyBag &bag = *description.find(QStringLiteral("lnkHome"));
        QCOMPARE(bag.keys(), allKeys + QStringList({"Left", "Top", "Width", "Height"}));
    }

    void storedForm_data()
    {
        // Each row pairs a value with whether it has to appear in the file. A value equal to its
        // default is left out and must still come back the same.
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("written");
        QTest::newRow("BackColor ambient") << "BackColor" << QVariant(hostBack) << false;
        QTest::newRow("BackColor") << "BackColor" << QVariant(green) << true;
        // Kept as the system colour itself, so the number stored is not the colour it stands for
        // at the time of saving.
        QTest::newRow("BackColor system") << "BackColor" << QVariant(0x8000000fu) << true;
        QTest::newRow("NormTextColor ambient") << "NormTextColor" << QVariant(hostText) << false;
        QTest::newRow("NormTextColor") << "NormTextColor" << QVariant(blue) << true;
        QTest::newRow("HoverTextColor ambient") << "HoverTextColor" << QVariant(hostText) << false;
        QTest::newRow("HoverTextColor") << "HoverTextColor" << QVariant(red) << true;
        QTest::newRow("URL default") << "URL" << QVariant(XLinkLabel::DefaultURL) << false;
        QTest::newRow("URL") << "URL" << QVariant("https://example.org/a b") << true;
        QTest::newRow("Enabled") << "Enabled" << QVariant(true) << false;
        QTest::newRow("not Enabled") << "Enabled" << QVariant(false) << true;
        QTest::newRow("Caption \"URL Label\"") << "Caption" << QVariant("URL Label") << false;
        QTest::newRow("Caption") << "Caption" << QVariant("Home") << true;
        QTest::newRow("Caption empty") << "Caption" << QVariant("") << true;
        // Quotes, a backslash, line and control characters, letters outside ASCII and one outside
        // the 16-bit range, then the signs the format itself uses for blocks and keys. None of
        // these may end the value early.
        QTest::newRow("Caption escapes")
            << "Caption" << QVariant("\"a\" \\ b\nc\td\x01 \u00e9 \U00013000 [x] = {") << true;
        QTest::newRow("NormUnderline off") << "NormUnderline" << QVariant(false) << false;
        QTest::newRow("NormUnderline on") << "NormUnderline" << QVariant(true) << true;
        QTest::newRow("HoverUnderline on") << "HoverUnderline" << QVariant(true) << false;
        QTest::newRow("HoverUnderline off") << "HoverUnderline" << QVariant(false) << true;
    }
    // Sends one property through a file and back into a second host. It checks both what the file
    // holds and what the restored label shows, since a key missing from the file is right for the
    // rows with a default value.
    void storedForm()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(bool, written);
        setByName(*m_label, property, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("form.txt"));
        QString error;
        QVERIFY2(m_host->saveDescription(path, &error), qPrintable(error));

        // As the next run finds it.
        const auto description = FormDescription::load(path, &error);
        QVERIFY2(description, qPrintable(error));
        const PropertyBag &bag = *description->find(QStringLiteral("lnkHome"));
        QCOMPARE(bag.contains(property), written);
        QVERIFY(bag.contains(QStringLiteral("Font")));

        // Made with the same colours as the first host. The rows whose ambient colour is not
        // written rely on that to get the same value back.
        auto next = makeHost();
        QVERIFY2(next->loadDescription(path, &error), qPrintable(error));
        XLinkLabel *restored = next->linkLabel(QStringLiteral("lnkHome"));
        QVERIFY(restored);
        QCOMPARE(getByName(*restored, property), value);
        QCOMPARE(restored->geometry(), m_label->geometry());
        // The hover is a passing state and must not be restored with the rest.
        QVERIFY(!restored->Hovering());
    }

    // A block with nothing but an address: everything it does not mention takes its default, and
    // the caption is then the fixed text, not the instance name that addLinkLabel would use.
    void missingCaptionRestoresUrlLabel()
    {
        QTemporaryDir dir;
        const QString path =
            writeFile(dir, "form.txt", "[lnkOther]\nURL = \"https://a.example/\"\n");
        auto host = makeHost();
        QString error;
        QVERIFY2(host->loadDescription(path, &error), qPrintable(error));
        XLinkLabel *label = host->linkLabel(QStringLiteral("lnkOther"));
        QCOMPARE(label->Caption(), QStringLiteral("URL Label"));
        QCOMPARE(label->URL(), QStringLiteral("https://a.example/"));
        QCOMPARE(label->Font(), host->font());
        QVERIFY(label->Enabled());
        QVERIFY(label->HoverUnderline());
        // The size of a new label, as no Width or Height is stored.
        QCOMPARE(label->size(), QSize(28, 26));
    }

    // Colours equal to the host's are not written, so a label restored into a window of other
    // colours takes those on and is not stuck with the old ones.
    void ambientColoursFollowTheHost()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("form.txt"));
        QString error;
        QVERIFY(m_host->saveDescription(path, &error));
        // One search covers all three keys, since BackColor, NormTextColor and HoverTextColor
        // share this ending.
        QVERIFY(!readFile(path).contains(QLatin1String("Color")));

        const OleColor otherBack = oleRgb(0x10, 0x10, 0x10);
        const OleColor otherText = oleRgb(0xee, 0xdd, 0x00);
        auto next = makeHost(otherBack, otherText);
        QVERIFY2(next->loadDescription(path, &error), qPrintable(error));
        XLinkLabel *label = next->linkLabel(QStringLiteral("lnkHome"));
        QCOMPARE(label->BackColor(), otherBack);
        QCOMPARE(label->NormTextColor(), otherText);
        QCOMPARE(label->HoverTextColor(), otherText);
        QCOMPARE(label->surfaceTextColor(), otherText);
    }

    // The font is written even when it equals the host's. A label therefore keeps its own font in
    // a window with another, unlike the colours in the test before.
    void fontAlwaysWrittenAndRestored()
    {
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPointSizeF(13.5);
        font.setWeight(QFont::Bold);
        font.setItalic(true);
        font.setUnderline(true);
        font.setStrikeOut(true);
        // First the host's own font, the case in which a font treated like the colours would be
        // left out, then one with every attribute changed.
        for (const QFont &f : {m_host->font(), font}) {
            m_label->setFont(f);
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("form.txt"));
            QString error;
            QVERIFY(m_host->saveDescription(path, &error));
            auto next = makeHost();
            // Neither of the two fonts under test, so a match below cannot come from the new host.
            next->setFont(QFont(QStringLiteral("Comic Neue"), 20));
            QVERIFY2(next->loadDescription(path, &error), qPrintable(error));
            const QFont restored = next->linkLabel(QStringLiteral("lnkHome"))->Font();
            // Compared attribute by attribute, not as whole fonts: the host font also carries the
            // setting against antialiasing, which plays no part here.
            QCOMPARE(restored.family(), f.family());
            QCOMPARE(restored.pointSizeF(), f.pointSizeF());
            QCOMPARE(restored.weight(), f.weight());
            QCOMPARE(restored.italic(), f.italic());
            QCOMPARE(restored.underline(), f.underline());
            QCOMPARE(restored.strikeOut(), f.strikeOut());
        }
    }

    void unreadableKeySkipped_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("line");
        QTest::newRow("BackColor not a number") << "BackColor"
                                                << "BackColor = blue";
        QTest::newRow("BackColor quoted words") << "BackColor"
                                                << "BackColor = \"12 apples\"";
        // 4294967296 is 2 to the power of 32, one more than the largest value a colour can have.
        QTest::newRow("BackColor too large") << "BackColor"
                                             << "BackColor = 4294967296";
        QTest::newRow("BackColor a font")
            << "BackColor"
            << "BackColor = {\n  Family = \"Arial\"\n  PointSize = 9\n}";
        QTest::newRow("NormTextColor fraction") << "NormTextColor"
                                                << "NormTextColor = 1.5";
        QTest::newRow("Caption unterminated") << "Caption"
                                              << "Caption = \"Hello";
        // The backslash is followed by a letter that makes no escape, which spoils the whole
        // value.
        QTest::newRow("Caption bad escape") << "Caption"
                                            << "Caption = \"a\\qb\"";
        QTest::newRow("Caption empty value") << "Caption"
                                             << "Caption =";
        QTest::newRow("Caption a font") << "Caption"
                                        << "Caption = {\n  Family = \"Arial\"\n  PointSize = 9\n}";
        QTest::newRow("Enabled not a truth value") << "Enabled"
                                                   << "Enabled = maybe";
        QTest::newRow("Font not a block") << "Font"
                                          << "Font = \"Arial\"";
        QTest::newRow("Font bad size") << "Font"
                                       << "Font = {\n  Family = \"Arial\"\n  PointSize = big\n}";
        QTest::newRow("Font without family") << "Font"
                                             << "Font = {\n  PointSize = 9\n}";
        // Family and size are both present, but an entry no font has still makes the block
        // unreadable.
        QTest::newRow("Font unknown entry")
            << "Font"
            << "Font = {\n  Family = \"Arial\"\n  PointSize = 9\n  Colour = 3\n}";
    }
    // Reads a block with one broken value into a label. The other eight keys must be applied, and
    // the broken one must leave the property as it was, not set it to its default.
    void unreadableKeySkipped()
    {
        QFETCH(QString, key);
        QFETCH(QString, line);
        // Every key stored with a value unlike the label's, then one broken.
        QStringList lines = {"Font = {",
                             "    Family = \"Liberation Serif\"",
                             "    PointSize = 15",
                             "}",
                             "BackColor = 255",
                             "NormTextColor = 65280",
                             "HoverTextColor = 16711680",
                             "URL = \"https://example.org/stored\"",
                             "Enabled = False",
                             "Caption = \"Stored\"",
                             "NormUnderline = True",
                             "HoverUnderline = False"};
        // The search includes the sign after the key, so the position found is that of the key's
        // own line and not of a longer key beginning the same way.
        const int at = int(std::distance(
            lines.begin(), std::find_if(lines.begin(), lines.end(), [&](const QString &l) {
                return l.startsWith(key + " =");
            })));
        lines.removeAt(at);
        // Font is the one key stored over four lines. removeAt has taken away the first, so the
        // three left at the front, family, size and closing brace, go here.
        if (key == "Font")
            lines.erase(lines.begin(), lines.begin() + 3);
        lines.insert(key == "Font" ? 0 : at, line);

        QTemporaryDir dir;
        const QString path = writeFile(dir, "form.txt", "[lnkHome]\n" + lines.join('\n') + "\n");
        QString error;
        // Loading succeeds: a value that cannot be read is no error of the file, unlike the cases
        // in descriptionErrors.
        const auto description = FormDescription::load(path, &error);
        QVERIFY2(description, qPrintable(error));
        const PropertyBag &bag = *description->find(QStringLiteral("lnkHome"));

        // Neither the host's colour nor the stored 255, so the row with a broken BackColor can
        // tell "left alone" from "reset".
        m_label->setBackColor(green);
        const QVariant before = getByName(*m_label, key);
        QSignalSpy announced(m_host.get(), &ControlContainer::propertyChanged);
        m_label->ReadProperties(bag);

        QCOMPARE(getByName(*m_label, key), before);
        // Nine keys less the broken one: a skipped property is not announced either.
        QCOMPARE(announced.count(), 8);
        const QMap<QString, QVariant> stored = {{"BackColor", OleColor(255)},
                                                {"NormTextColor", OleColor(65280)},
                                                {"HoverTextColor", OleColor(16711680)},
                                                {"URL", "https://example.org/stored"},
                                                {"Enabled", false},
                                                {"Caption", "Stored"},
                                                {"NormUnderline", true},
                                                {"HoverUnderline", false}};
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            if (it.key() != key)
                QCOMPARE(getByName(*m_label, it.key()), it.value());
        }
        // The font is checked apart from the map, by its family, as the file gives just family and
        // size.
        if (key != "Font")
            QCOMPARE(m_label->Font().family(), QStringLiteral("Liberation Serif"));

        // Written again, the description reads back as it was, broken value and all.
        const auto again = FormDescription::fromText(description->toText(), &error);
        QVERIFY2(again, qPrintable(error));
        QVERIFY(*again == *description);
    }

    void storedValuesReadLeniently_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        // The signed reading of the same 32 bits: -2147483648 + 15 is -2147483633, which is
        // 0x8000000f.
        QTest::newRow("negative colour") << "BackColor = -2147483633"
                                         << "BackColor" << QVariant(0x8000000fu);
        QTest::newRow("quoted number") << "BackColor = \"255\""
                                       << "BackColor" << QVariant(255u);
        QTest::newRow("true in lower case") << "Enabled = true"
                                            << "Enabled" << QVariant(true);
        QTest::newRow("-1 is true") << "NormUnderline = -1"
                                    << "NormUnderline" << QVariant(true);
        QTest::newRow("0 is false") << "HoverUnderline = 0"
                                    << "HoverUnderline" << QVariant(false);
        QTest::newRow("bare caption") << "Caption = Home"
                                      << "Caption" << QVariant("Home");
        // A number is accepted where text is wanted; the caption becomes the digits as written.
        QTest::newRow("number caption") << "Caption = 42"
                                        << "Caption" << QVariant("42");
    }
    // Values written by hand or in another program's manner. Each row expects the property to take
    // the plain meaning and not to be skipped.
    void storedValuesReadLeniently()
    {
        QFETCH(QString, line);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QString error;
        const auto description = FormDescription::fromText("[lnkHome]\n" + line + "\n", &error);
        QVERIFY2(description, qPrintable(error));
        m_label->ReadProperties(*description->find(QStringLiteral("lnkHome")));
        QCOMPARE(getByName(*m_label, property), value);
    }

    void descriptionErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a key") << "[lnkA]\nCaption \"x\"\n"
                                   << "line 2:";
        QTest::newRow("key before any block") << "Caption = \"x\"\n"
                                              << "line 1:";
        QTest::newRow("block twice") << "[lnkA]\n\n[lnkA]\n"
                                     << "line 3:";
        QTest::newRow("key twice") << "[lnkA]\nURL = a\n# c\nURL = b\n"
                                   << "line 4:";
        QTest::newRow("bad name") << "[lnk A]\n"
                                  << "line 1:";
        QTest::newRow("bad key") << "[lnkA]\n2x = 1\n"
                                 << "line 2:";
    }
    // Checks the refusal twice, in the reader alone and through a host, which must be left without
    // a single label.
    void descriptionErrors()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = writeFile(dir, "form.txt", text);
        QString error;
        QVERIFY(!FormDescription::load(path, &error));
        // Compares the beginning alone, path and line, so the wording after it may change freely.
        QVERIFY2(error.startsWith(path + ": " + message), qPrintable(error));

        auto host = makeHost();
        QVERIFY(!host->loadDescription(path, &error));
        QVERIFY(host->instanceNames().isEmpty());
    }

    // Loading from a file that is not there and saving into a folder that is not there both fail
    // with the path in the message. Saving does not create the folder.
    void missingDescriptionFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("absent.txt"));
        QString error;
        QVERIFY(!m_host->loadDescription(path, &error));
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY(!m_host->saveDescription(dir.filePath("no/such/folder/form.txt"), &error));
        QVERIFY2(error.contains("no/such/folder"), qPrintable(error));
    }

    // The host's own description names a label it already has. The restore has to fail without
    // adding a second one or removing the first.
    void restoreRefusesTakenName()
    {
        QString error;
        QVERIFY(!m_host->restore(m_host->description(), &error));
        QVERIFY2(error.contains("lnkHome"), qPrintable(error));
        QCOMPARE(m_host->instanceNames(), QStringList{"lnkHome"});
    }

    // The third argument of writeProperty is the default. A value equal to it is not stored, and
    // reading supplies the reader's default in its place.
    void bagKeepsNothingEqualToItsDefault()
    {
        PropertyBag bag;
        bag.writeProperty("Caption", "Home", "URL Label");
        bag.writeProperty("Enabled", false, true);
        QCOMPARE(bag.keys(), (QStringList{"Caption", "Enabled"}));
        // Written again with its default, a key goes away.
        bag.writeProperty("Caption", "URL Label", "URL Label");
        QCOMPARE(bag.keys(), QStringList{"Enabled"});
        // Caption is gone, so the default passed to the read comes back and not the one used in
        // writing. Enabled is still stored, so its own value wins.
        QCOMPARE(bag.readProperty("Caption", "fallback"), QVariant("fallback"));
        QCOMPARE(bag.readProperty("Enabled", true), QVariant(false));
        // No default: always kept.
        bag.writeProperty("Font", QVariant::fromValue(QFont()));
        QVERIFY(bag.contains("Font"));
    }

    // A brace that is never closed must not swallow the caption after it or the next instance.
    void unclosedFontBlockEndsAtNextInstance()
    {
        QString error;
        const auto description = FormDescription::fromText(
            "[lnkA]\nFont = {\n  Family = \"Arial\"\n  PointSize = 9\nCaption = \"A\"\n"
            "[lnkB]\nCaption = \"B\"\n",
            &error);
        QVERIFY2(description, qPrintable(error));
        const PropertyBag &a = *description->find("lnkA");
        QVERIFY(a.contains("Font"));
        // The key is there but has no readable value, which is something else than a missing key:
        // the default is not returned in that case.
        QVERIFY(!a.readProperty("Font", QVariant()));
        QCOMPARE(description->find("lnkB")->readProperty("Caption", QVariant()), QVariant("B"));
    }

    // The same 20,000 keys in two shapes, one strong in keys per block and one in blocks. A search
    // through all earlier entries for every new one would make one of the two slow.
    void largeDescriptionRead_data()
    {
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("perBlock");
        QTest::newRow("one block of 20,000 keys") << 1 << 20000;
        QTest::newRow("5,000 blocks of 4 keys") << 5000 << 4;
    }
    // Builds a long text whose line numbers can be worked out, then looks up samples from the
    // beginning, the middle and the end.
    void largeDescriptionRead()
    {
        QFETCH(int, blocks);
        QFETCH(int, perBlock);
        QString text;
        for (int b = 0; b < blocks; ++b) {
            text += QStringLiteral("[lnk%1]\n").arg(b);
            for (int k = 0; k < perBlock; ++k)
                text += QStringLiteral("Key%1 = \"%2.%1\"\n").arg(k).arg(b);
            text += QStringLiteral("# end of %1\n").arg(b);
        }
        // Each block is a header, its keys and a comment: 20,002 lines in the first row, 6 x 5,000
        // = 30,000 in the second.
        const int lines = (perBlock + 2) * blocks;
        QString error;
        const auto description = FormDescription::fromText(text, &error);
        QVERIFY2(description, qPrintable(error));
        QCOMPARE(description->instanceNames().size(), blocks);
        for (int b : {0, blocks / 2, blocks - 1}) {
            const QString name = QStringLiteral("lnk%1").arg(b);
            QCOMPARE(description->instanceNames().at(b), name);
            const PropertyBag *bag = description->find(name);
            QVERIFY(bag);
            QCOMPARE(bag->keys().size(), perBlock);
            for (int k : {0, perBlock / 2, perBlock - 1}) {
                const QString key = QStringLiteral("Key%1").arg(k);
                QCOMPARE(bag->value(key), QVariant(QStringLiteral("%1.%2").arg(b).arg(k)));
                // Lines count from 1, and the header comes before the keys. With four keys to a
                // block, the first key of block 1 is on 1 x 6 + 0 + 2 = 8.
                QCOMPARE(bag->lineOf(key), b * (perBlock + 2) + k + 2);
            }
        }
        // Nothing was changed, so the text comes back as it went in, comments included.
        QCOMPARE(description->toText(), text);

        // The last key or block given again is still found, by its line.
        const QString lastKey = QStringLiteral("Key%1 = 0\n").arg(perBlock - 1);
        // The text ends in the last block's comment, so the added line still belongs to that block
        // and repeats its last key.
        QVERIFY(!FormDescription::fromText(text + lastKey, &error));
        QCOMPARE(error, QStringLiteral("line %1: key \"Key%2\" appears twice")
                            .arg(lines + 1)
                            .arg(perBlock - 1));
        QVERIFY(!FormDescription::fromText(text + "[lnk0]\n", &error));
        QCOMPARE(error, QStringLiteral("line %1: instance \"lnk0\" appears twice").arg(lines + 1));
    }

    // Adds, removes and changes keys in a bag read from text, then checks that each is still found
    // under its name and that the text keeps its order.
    void bagFindsEveryKeyAfterChanges()
    {
        QString error;
        auto description = FormDescription::fromText(
            "[lnkA]\nCaption = \"A\"\nURL = \"u\"\nLeft = 15\n# last\n\n", &error);
        QVERIFY2(description, qPrintable(error));
        PropertyBag &bag = description->instance("lnkA");
        // Added after the last key, before the comment and the blank line.
        bag.writeProperty("Top", 30);
        bag.writeProperty("Width", 45);
        // In the order of the text, with the new keys at the end of the block.
        QCOMPARE(bag.keys(), (QStringList{"Caption", "URL", "Left", "Top", "Width"}));
        QCOMPARE(bag.value("Top"), QVariant(30));
        QCOMPARE(bag.value("Width"), QVariant(45));
        // A value read from text is still text, while the ones written here as numbers stay
        // numbers.
        QCOMPARE(bag.value("Left"), QVariant("15"));
        // Taken out of the middle, so the keys after it move up and must still be found.
        bag.remove("URL");
        // Removing a key that is not there does nothing.
        bag.remove("Absent");
        bag.writeProperty("Caption", "B");
        const QMap<QString, QVariant> expected = {
            {"Caption", "B"}, {"Left", "15"}, {"Top", 30}, {"Width", 45}};
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(bag.value(it.key()), it.value());
        QVERIFY(!bag.contains("URL"));
        // The line in the text that was read, not the present position: removing the key above
        // does not change it, and messages keep pointing at the user's file.
        QCOMPARE(bag.lineOf("Left"), 4);
        QCOMPARE(
            description->toText(),
            QStringLiteral("[lnkA]\nCaption = \"B\"\nLeft = 15\nTop = 30\nWidth = 45\n# last\n\n"));
        // A block added by name is found by name, and only once.
        description->instance("lnkB").writeProperty("Caption", "C");
        description->instance("lnkB").writeProperty("URL", "v");
        QCOMPARE(description->instanceNames(), (QStringList{"lnkA", "lnkB"}));
        QCOMPARE(description->find("lnkB")->keys(), (QStringList{"Caption", "URL"}));
        // Looking up a name does not add it, whereas instance does.
        QVERIFY(!description->find("lnkC"));
    }

    void unclosedBlockEndsWhereItCannotGoOn_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("keys"); // of lnkA, in order
        QTest::addColumn<int>("captionLine");  // 0: no caption stored
        QTest::addColumn<QString>("fontText"); // the unclosed block as it is kept
        const QString font = "Font = {\n  Family = \"Arial\"\n  PointSize = 9\n";
        QTest::newRow("a key no font has")
            << QByteArray("[lnkA]\n" + font.toUtf8() + "Caption = \"A\"\nURL = \"u\"\n")
            << QStringList{"Font", "Caption", "URL"} << 5 << font;
        QTest::newRow("a comment and a blank line before the key")
            << QByteArray("[lnkA]\n" + font.toUtf8() + "# the caption\n\nCaption = \"A\"\n")
            << QStringList{"Font", "Caption"} << 7 << font;
        QTest::newRow("another block opens")
            << QByteArray("[lnkA]\n" + font.toUtf8() + "Other = {\n}\nCaption = \"A\"\n")
            << QStringList{"Font", "Other", "Caption"} << 7 << font;
        // Without an equals sign the family line is no key at all, so it cannot end the block and
        // stays part of its text.
        QTest::newRow("a line that is no key stays in it")
            << QByteArray("[lnkA]\nFont = {\n  Family \"Arial\"\nCaption = \"A\"\n")
            << QStringList{"Font", "Caption"} << 4 << QString("Font = {\n  Family \"Arial\"\n");
        QTest::newRow("the end of the text")
            << QByteArray("[lnkA]\nCaption = \"A\"\n" + font.toUtf8() + "\n# end\n")
            << QStringList{"Caption", "Font"} << 2 << font;
        QTest::newRow("the next instance")
            << QByteArray("[lnkA]\n" + font.toUtf8() + "[lnkB]\nCaption = \"B\"\n")
            << QStringList{"Font"} << 0 << font;
    }
    // Looks at one unclosed block from three sides: which keys the reader finds, what the host
    // restores and warns about, and whether the file keeps its bytes.
    void unclosedBlockEndsWhereItCannotGoOn()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, keys);
        QFETCH(int, captionLine);
        QFETCH(QString, fontText);
        QTemporaryDir dir;
        const QString path = writeBytes(dir, "form.txt", bytes);
        QString error;
        const auto description = FormDescription::load(path, &error);
        QVERIFY2(description, qPrintable(error));
        const PropertyBag &a = *description->find("lnkA");
        QCOMPARE(a.keys(), keys);
        // The line is 0 for a key that is not stored, as in the row where the caption belongs to
        // the next instance.
        QCOMPARE(a.lineOf("Caption"), captionLine);
        QVERIFY(!a.readProperty("Font", QVariant()));

        // Through the container: the keys after the block are restored, and
        // the warning names the block that could not be read.
        auto host = makeHost();
        QStringList warnings;
        QVERIFY2(host->loadDescription(path, &error, &warnings), qPrintable(error));
        // One warning and no more, naming the line on which the block begins.
        QCOMPARE(warnings, QStringList{QStringLiteral("%1: line %2: \"Font\" of lnkA is not a font "
                                                      "block with a family and a size; it is not "
                                                      "restored")
                                           .arg(path)
                                           .arg(a.lineOf("Font"))});
        XLinkLabel *label = host->linkLabel("lnkA");
        QVERIFY(label);
        // With no caption stored in the block the fixed default appears.
        QCOMPARE(label->Caption(), captionLine ? QString("A") : QString("URL Label"));

        // The block keeps its own lines, and the file its bytes.
        const QString text = description->toText();
        const QString after = text.mid(text.indexOf("Font = {"));
        QVERIFY2(after.startsWith(fontText), qPrintable(after));
        QVERIFY2(host->saveDescription(path, &error), qPrintable(error));
        // The unreadable block is written back as it stood. Loading and saving must not cost the
        // user a line that was merely mistyped.
        QCOMPARE(readBytes(path), bytes);
    }

    // ---- Descriptions kept as they were ----------------------------------------

    void roundTripKeepsTheBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray font = "Font = {\n    Family = \"Liberation Serif\"\n    PointSize = 12\n"
                                "    Weight = 400\n    Italic = False\n    Underline = False\n"
                                "    StrikeOut = False\n}\n";
        QTest::newRow("as the container writes it")
            << QByteArray("[lnkHome]\n" + font +
                          "Caption = \"Home\"\nLeft = 150\nTop = 150\nWidth = 3000\n"
                          "Height = 450\n\n[lnkDocs]\n" +
                          font + "Caption = \"Docs\"\nLeft = 150\nTop = 600\n");
        // The line ends of the file are part of what has to survive, so saving must not turn them
        // into single line feeds.
        QTest::newRow("CR LF line ends")
            << QByteArray("[lnkHome]\r\nCaption = \"Home\"\r\nLeft = 15\r\n\r\n[lnkDocs]\r\n"
                          "Caption = \"Docs\"\r\n");
        // Uneven spacing, an unknown key and doubled blank lines: what the label has no use for
        // belongs to the file all the same.
        QTest::newRow("comments, blank lines and keys nobody reads")
            << QByteArray("# written by hand\n; second comment\n\n[lnkHome]\n  Caption = \"Home\"\n"
                          "# the tool tip is for another program\nTooltip = \"Go home\"\n\n\n"
                          "Left=   30\n[lnkDocs]\nCaption = \"Docs\"\n# last\n");
        QTest::newRow("unclosed block before a blank line")
            << QByteArray("[lnkA]\nFont = {\n  Family = \"Arial\"\n  PointSize = 9\n\n[lnkB]\n"
                          "Caption = \"B\"\n");
        // One line has a CR more than its line end, and the last ends in a lone CR with no line
        // feed after it.
        QTest::newRow("unreadable lines ending in CR")
            << QByteArray("[lnkA]\nBackColor = blue\r\r\nCaption = \"open\r\nEnabled = maybe\r");
        QTest::newRow("no line end at the end") << QByteArray("[lnkA]\nCaption = \"A\"");
        // Spellings that would not come out again if rewritten from the label. 250 twips is 16.67
        // pixels and would return as 17 x 15 = 255, and a Top of 7 rounds to pixel 0.
        QTest::newRow("numbers as they were written")
            << QByteArray("[lnkA]\nBackColor = -2147483633\nNormTextColor = \"255\"\n"
                          "Enabled = true\nNormUnderline = -1\nLeft = 0250\nTop = 7\n");
        // Numbers beyond the range of their property. They are not applied, yet they have to stay
        // in the file.
        QTest::newRow("values that are left out")
            << QByteArray("[lnkA]\nLeft = 4294967306\nHeight = 3429496729500\n"
                          "HoverTextColor = 4294967296\nCaption = \"A\"\n");
        QTest::newRow("byte order mark") << QByteArray(
            "\xef\xbb\xbf# saved by a Windows editor\r\n[lnkA]\r\nCaption = \"A\"\r\n");
        // The mark comes directly before the bracket, which must still be recognised as the start
        // of a block.
        QTest::newRow("byte order mark, then [Name]")
            << QByteArray("\xef\xbb\xbf[lnkA]\nCaption = \"A\"\n\n[lnkB]\nCaption = \"B\"\n");
        QTest::newRow("byte order mark, then [Name], CR LF")
            << QByteArray("\xef\xbb\xbf[lnkA]\r\nCaption = \"A\"\r\n");
        QTest::newRow("byte order mark, then a blank line")
            << QByteArray("\xef\xbb\xbf\n[lnkA]\nCaption = \"A\"\n");
        // The literal is split because a hex escape takes in every hex digit that follows: joined
        // up, the c of the next word would become part of the escape.
        QTest::newRow("text beyond ASCII")
            << QByteArray("# \xc3\xa9"
                          "crit \xf0\x93\x80\x80\n[lnkA]\nCaption = \"caf\xc3\xa9 "
                          "\xf0\x93\x80\x80\"\n");
    }
    // The rule behind all the rows: a description nobody changed is saved with the bytes it was
    // loaded with. It is tried on the description alone and then through a host.
    void roundTripKeepsTheBytes()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QString path = writeBytes(dir, "form0.txt", bytes);
        QString error;
        const auto description = FormDescription::load(path, &error);
        QVERIFY2(description, qPrintable(error));
        QVERIFY2(description->save(dir.filePath("plain.txt"), &error), qPrintable(error));
        QCOMPARE(readBytes(dir.filePath("plain.txt")), bytes);

        // Through the container, as the demo host loads and saves, again and
        // again: nothing grows, nothing goes.
        for (int round = 1; round <= 3; ++round) {
            // A new host in each round loads what the round before has saved, so even one blank
            // line added per save would be noticed.
            auto host = makeHost();
            QStringList warnings;
            QVERIFY2(host->loadDescription(path, &error, &warnings), qPrintable(error));
            path = dir.filePath(QStringLiteral("form%1.txt").arg(round));
            QVERIFY2(host->saveDescription(path, &error), qPrintable(error));
            QCOMPARE(readBytes(path), bytes);
        }
    }

    // Changes two properties and adds a label, then expects just those places of the file to
    // differ. The order, the unknown key and the CR LF line ends stay.
    void changedValueRewrittenInItsPlace()
    {
        QTemporaryDir dir;
        const QByteArray bytes = "# mine\r\n[lnkHome]\r\nCaption = \"Old\"\r\nTooltip = \"tip\"\r\n"
                                 "Left = 250\r\n\r\n[lnkOther]\r\nCaption = \"Other\"\r\n";
        const QString path = writeBytes(dir, "form.txt", bytes);
        auto host = makeHost();
        QString error;
        QVERIFY2(host->loadDescription(path, &error), qPrintable(error));
        host->linkLabel("lnkHome")->setCaption("New");
        host->linkLabel("lnkHome")->setNormUnderline(true);
        host->addLinkLabel("lnkAdded", QPoint(15, 30));
        QVERIFY2(host->saveDescription(path, &error), qPrintable(error));
        const QByteArray saved = readBytes(path);
        // The new caption in the old one's place, the new key after the last
        // key of its block, the new block last; the file's own line ends.
        QVERIFY2(
            saved.startsWith("# mine\r\n[lnkHome]\r\nCaption = \"New\"\r\nTooltip = \"tip\"\r\n"
                             "Left = 250\r\nNormUnderline = True\r\n\r\n[lnkOther]\r\n"
                             "Caption = \"Other\"\r\n\r\n[lnkAdded]\r\n"),
            saved.constData());
        // Once all CR LF pairs are taken out no line feed may be left over, which shows that the
        // new lines use the file's line ends too.
        QVERIFY(!saved.contains("\n\n") && !QByteArray(saved).replace("\r\n", "").contains('\n'));
    }

    // Giving the label a new font replaces the unreadable block with a complete one, while the
    // blank line and the comment below it stay between the two instances.
    void unclosedBlockRewrittenKeepsTheBlankLine()
    {
        QTemporaryDir dir;
        const QString path = writeBytes(dir, "form.txt",
                                        "[lnkA]\nFont = {\n  Family = \"Arial\"\n  PointSize = 9\n"
                                        "\n# B follows\n[lnkB]\nCaption = \"B\"\n");
        auto host = makeHost();
        QString error;
        QVERIFY2(host->loadDescription(path, &error), qPrintable(error));
        host->linkLabel("lnkA")->setFont(QFont(QStringLiteral("Liberation Serif"), 11));
        QVERIFY2(host->saveDescription(path, &error), qPrintable(error));
        const QByteArray saved = readBytes(path);
        QVERIFY2(saved.startsWith("[lnkA]\nFont = {\n    Family = \"Liberation Serif\"\n"), saved);
        // The closing brace is directly followed by the old blank line, so no placement key was
        // added to a block that had none.
        QVERIFY2(saved.endsWith("\n}\n\n# B follows\n[lnkB]\nCaption = \"B\"\n"), saved);
    }

    void outOfRangeValueLeftOut_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("why");
        // The upper bound is common to all four sides; the lower one is filled in by each row.
        // 251658232 / 15 is 16777215.47 and rounds to 16777215 pixels, the largest side Qt allows
        // a widget, while one twip more rounds to 16777216.
        const QString twips = "is not a whole number of twips from %1 to 251658232";
        QTest::newRow("Left beyond 32 bits") << "Left = 4294967306"
                                             << "Left" << twips.arg(-251658232);
        QTest::newRow("Left beyond 64 bits") << "Left = 99999999999999999999999"
                                             << "Left" << twips.arg(-251658232);
        QTest::newRow("Top below 32 bits") << "Top = -4294967297"
                                           << "Top" << twips.arg(-251658232);
        QTest::newRow("Left beyond a window") << "Left = 251658233"
                                              << "Left" << twips.arg(-251658232);
        // A size has 0 as its lower bound, since it cannot be negative as a position can.
        QTest::newRow("Width beyond 32 bits") << "Width = 3429496729500"
                                              << "Width" << twips.arg(0);
        QTest::newRow("Height beyond 32 bits") << "Height = 3429496729500"
                                               << "Height" << twips.arg(0);
        QTest::newRow("Height beyond a window") << "Height = 251658233"
                                                << "Height" << twips.arg(0);
        QTest::newRow("Height negative") << "Height = -15"
                                         << "Height" << twips.arg(0);
        QTest::newRow("Left not a number") << "Left = ten"
                                           << "Left" << twips.arg(-251658232);
        QTest::newRow("Top a fraction") << "Top = 1.5"
                                        << "Top" << twips.arg(-251658232);
        // The lower bound is that of a signed 32-bit number and the upper that of an unsigned one,
        // because both spellings of a colour are accepted.
        const QString colour = "is not a colour, a whole number from -2147483648 to 4294967295";
        QTest::newRow("BackColor beyond 32 bits") << "BackColor = 4294967296"
                                                  << "BackColor" << colour;
        QTest::newRow("NormTextColor below 32 bits") << "NormTextColor = -2147483649"
                                                     << "NormTextColor" << colour;
        QTest::newRow("BackColor not a number") << "BackColor = blue"
                                                << "BackColor" << colour;
        QTest::newRow("Enabled not a truth value") << "Enabled = maybe"
                                                   << "Enabled"
                                                   << "is not a truth value, True or False";
        QTest::newRow("Caption unterminated") << "Caption = \"Hello"
                                              << "Caption"
                                              << "is not text";
    }
    // Breaks one line of the stored block and expects one warning for it, all other values
    // restored and the file unchanged after saving.
    void outOfRangeValueLeftOut()
    {
        QFETCH(QString, line);
        QFETCH(QString, key);
        QFETCH(QString, why);
        QStringList lines = storedBlock;
        const auto at = std::find_if(lines.begin(), lines.end(),
                                     [&](const QString &l) { return l.startsWith(key + " ="); });
        // Makes sure that the row's key is among the stored lines, as the replacement below needs
        // a line to write to.
        QVERIFY(at != lines.end());
        *at = line;
        const int lineNumber = int(at - lines.begin()) + 1;
        QTemporaryDir dir;
        const QByteArray bytes = (lines.join('\n') + '\n').toUtf8();
        const QString path = writeBytes(dir, "form.txt", bytes);

        auto host = makeHost();
        QString error;
        QStringList warnings;
        QVERIFY2(host->loadDescription(path, &error, &warnings), qPrintable(error));
        // Path, line, key and reason must match to the letter. Comparing the whole list also shows
        // that the other lines raise no warning.
        QCOMPARE(warnings, QStringList{QStringLiteral("%1: line %2: \"%3\" of lnkHome %4; it is "
                                                      "not restored")
                                           .arg(path)
                                           .arg(lineNumber)
                                           .arg(key, why)});
        // Everything else is restored as stored.
        XLinkLabel *label = host->linkLabel("lnkHome");
        QVERIFY(label);
        const QMap<QString, QVariant> stored = {{"Caption", "Stored"},
                                                {"URL", "https://example.org/stored"},
                                                {"BackColor", OleColor(255)},
                                                {"NormTextColor", OleColor(65280)},
                                                {"Enabled", false}};
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            if (it.key() != key)
                QCOMPARE(getByName(*label, it.key()), it.value());
        }
        // The stored twips divided by 15.
        const QRect placed(2, 3, 100, 20); // 30, 45, 1500, 300 twips
        const QMap<QString, int> sides = {{"Left", placed.x()},
                                          {"Top", placed.y()},
                                          {"Width", placed.width()},
                                          {"Height", placed.height()}};
        const QRect g = label->geometry();
        const QMap<QString, int> now = {
            {"Left", g.x()}, {"Top", g.y()}, {"Width", g.width()}, {"Height", g.height()}};
        // The three sides that were stored properly must be exact. For the broken one the test
        // asks just for a reasonable size or position.
        for (auto it = sides.begin(); it != sides.end(); ++it) {
            if (it.key() != key)
                QCOMPARE(now.value(it.key()), it.value());
            else
                QVERIFY(now.value(it.key()) < 1000); // not wrapped into a giant
        }
        // Saved again, the line stays as the user wrote it.
        QVERIFY2(host->saveDescription(path, &error), qPrintable(error));
        QCOMPARE(readBytes(path), bytes);
    }

    void notUtf8Refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        // In Latin-1 the accented letter is the single byte e9, which in UTF-8 would open a
        // sequence of three; the quote after it does not continue one.
        QTest::newRow("Latin-1 caption")
            << QByteArray("[lnkA]\nURL = \"x\"\nCaption = \"caf\xe9\"\n") << 3;
        // Three bytes of a character that needs four. Comments are checked as well, because they
        // too have to be written back.
        QTest::newRow("cut-off character in a comment")
            << QByteArray("# \xf0\x93\x80\n[lnkA]\n") << 1;
        QTest::newRow("after a byte order mark")
            << QByteArray("\xef\xbb\xbf[lnkA]\nCaption = \"\xff\"\n") << 2;
        // The bytes have the shape of a three-byte character but stand for half of a surrogate
        // pair, which UTF-8 does not permit.
        QTest::newRow("encoded surrogate")
            << QByteArray("[lnkA]\nCaption = \"\xed\xa0\x80\"\n") << 2;
    }
    // A file that is not valid UTF-8 is refused as a whole. Reading it with replacement characters
    // would lose the original bytes at the next save.
    void notUtf8Refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QTemporaryDir dir;
        const QString path = writeBytes(dir, "form.txt", bytes);
        auto host = makeHost();
        QString error;
        QVERIFY(!host->loadDescription(path, &error));
        QCOMPARE(error, QStringLiteral("%1: line %2: not UTF-8 text; the file is left as it is")
                            .arg(path)
                            .arg(line));
        QVERIFY(host->instanceNames().isEmpty());
        // Refusing has to leave the file alone, as the message promises.
        QCOMPARE(readBytes(path), bytes);
    }

    // ---- Colour values -------------------------------------------------------

    void colourValues_data()
    {
        QTest::addColumn<OleColor>("value");
        QTest::addColumn<QColor>("colour");
        QPalette palette;
        // The byte order is the reverse of Qt's, so 255 is red and not blue.
        QTest::newRow("red is the low byte") << OleColor(0x000000ff) << QColor(255, 0, 0);
        QTest::newRow("blue is the high byte") << OleColor(0x00ff0000) << QColor(0, 0, 255);
        QTest::newRow("mixed") << OleColor(0x00604020) << QColor(0x20, 0x40, 0x60);
        // The top bit marks a system colour and the low byte picks which; it is then looked up in
        // the palette instead of being read as channels.
        QTest::newRow("system window text")
            << OleColor(0x80000008) << palette.color(QPalette::Active, QPalette::Text);
        QTest::newRow("system menu")
            << OleColor(0x80000004) << palette.color(QPalette::Active, QPalette::Window);
        // Compared with the platform function and not a fixed colour, so that controls and windows
        // cannot drift apart.
        QTest::newRow("system inactive border, as the program's windows have it")
            << OleColor(0x8000000b) << platform::vbColor(0x8000000b);
        // An index outside the known ones gives black.
        QTest::newRow("no such system colour") << OleColor(0x800000ff) << QColor(Qt::black);
    }
    // Converts each value to a QColor and, for the plain ones, back again.
    void colourValues()
    {
        QFETCH(OleColor, value);
        QFETCH(QColor, colour);
        QCOMPARE(toQColor(value, QPalette()), colour);
        // A QColor keeps no trace of the index it came from, so a system colour cannot be
        // recovered and is left out of the way back.
        if (!isSystemColor(value))
            QCOMPARE(toOleColor(colour), value);
    }
};

// Supplies main with an application object and runs the slots. The generated code is included
// after it because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestXLinkLabel)
#include "test_xlinklabel.moc"
