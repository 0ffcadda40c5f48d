// SPDX-License-Identifier: GPL-3.0-or-later
#include "xlinklabel.h"

#include "controls/controlsite.h"
#include "controls/propertystore.h"
#include "controls/twips.h"

#include <QAccessible>
#include <QCursor>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

// The control brings its own resource file; registering it here means a host
// program that links the static library need do nothing for it.
static void initLinkLabelResources()
{
    // Stays outside every namespace: the macro declares the resource's init function where it is
    // expanded, and inside a namespace that name would not match the real one at link time.
    Q_INIT_RESOURCE(xlinklabel);
}

namespace controls
{

namespace
{

// A twip is 1/1440 inch, so at 96 dpi a new control is 420 * 96 / 1440 = 28 pixels wide and 390 *
// 96 / 1440 = 26 high.
constexpr int newWidthTwips = 420;
constexpr int newHeightTwips = 390;

// The default caption of the stored form.
constexpr char defaultCaption[] = "URL Label";

// The pointing hand; the tip of its raised finger is the hot spot. Qt does
// not read a cursor file's hot spot, so it is given here.
QCursor handCursor()
{
    // Has to come before the reader opens the path, which does not exist until the resource is
    // registered.
    initLinkLabelResources();
    const QString path = QStringLiteral(":/xlinklabel/hand.cur");
    QImageReader reader(path);
    const QImage image = reader.read();
    // A missing cursor ends the program through qFatal, so callers get a usable cursor or no
    // return at all.
    if (image.isNull())
        qFatal("XLinkLabel: cannot load the hand cursor %s: %s", qPrintable(path),
               qPrintable(reader.errorString()));
    return QCursor(QPixmap::fromImage(image), 12, 9);
}

// Packs the held buttons into bits: left 1, right 2, middle 4. Left and middle together give 5;
// other buttons are dropped.
qint16 buttonsOf(Qt::MouseButtons buttons)
{
    return qint16((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
                  (buttons & Qt::MiddleButton ? 4 : 0));
}

// Packs the modifiers the same way: Shift 1, Ctrl 2, Alt 4, so Ctrl+Alt gives 6.
qint16 shiftOf(Qt::KeyboardModifiers modifiers)
{
    return qint16((modifiers & Qt::ShiftModifier ? 1 : 0) |
                  (modifiers & Qt::ControlModifier ? 2 : 0) |
                  (modifiers & Qt::AltModifier ? 4 : 0));
}

} // namespace

XLinkLabel::XLinkLabel(ControlSite &site, QWidget *parent) : QWidget(parent), m_site(site)
{
    // paintEvent fills the whole rectangle itself, so Qt need not erase first. A paintEvent that
    // left pixels untouched would show stale ones.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events arrive only while a button is held, and merely pointing at the
    // label would not start the hover.
    setMouseTracking(true);
    setCursor(handCursor());
    resize(twipsToPixels(newWidthTwips, logicalDpiX()),
           twipsToPixels(newHeightTwips, logicalDpiY()));
}

XLinkLabel::~XLinkLabel()
{
    releaseCapture();
}

// Stores the property, copies it to the surface, draws, then tells the host. An equal value is not
// filtered out: it repaints and announces too.
void XLinkLabel::setBackColor(OleColor value)
{
    m_BackColor = value;
    m_surface.backColor = value;
    Paint();
    announce("BackColor");
}

// The surface takes the normal colour even during a hover. It then stays until the pointer leaves
// and comes back, because MouseMove changes the surface only when the hover state flips.
void XLinkLabel::setNormTextColor(OleColor value)
{
    m_NormTextColor = value;
    m_surface.textColor = value;
    Paint();
    announce("NormTextColor");
}

// Not copied to the surface: MouseMove picks the new colour up the next time a hover begins.
void XLinkLabel::setHoverTextColor(OleColor value)
{
    m_HoverTextColor = value;
    Paint();
    announce("HoverTextColor");
}

void XLinkLabel::setNormUnderline(bool value)
{
    m_NormUnderline = value;
    m_surface.font.setUnderline(value);
    Paint();
    announce("NormUnderline");
}

void XLinkLabel::setHoverUnderline(bool value)
{
    m_HoverUnderline = value;
    Paint();
    announce("HoverUnderline");
}

// The surface also takes the font's own underline, which replaces the one NormUnderline or the
// hover had set there until either sets it again.
void XLinkLabel::setFont(const QFont &value)
{
    m_Font = value;
    m_surface.font = value;
    Paint();
    announce("Font");
}

void XLinkLabel::setCaption(const QString &value)
{
    m_Caption = value;
    Paint();
    announce("Caption");
}

// The address is not drawn, so there is no repaint; Click reads it when it is needed.
void XLinkLabel::setURL(const QString &value)
{
    m_URL = value;
    announce("URL");
}

// m_Enabled keeps what was asked for, while QWidget's own state also depends on the parent. If
// that state changes, changeEvent runs inside this call, before the host is told.
void XLinkLabel::setEnabled(bool value)
{
    m_Enabled = value;
    QWidget::setEnabled(value);
    announce("Enabled");
}

namespace
{

// Wraps a typed converter in the signature that Property::fromStored needs. The converter is a
// template argument, not a captured value, so each instance is a plain function pointer.
template <typename T, std::optional<T> (*convert)(const QVariant &)>
std::optional<QVariant> stored(const QVariant &value)
{
    const std::optional<T> converted = convert(value);
    // Tests whether there is a value, not what it is: a stored False converts to an optional
    // holding false and is passed on.
    if (!converted)
        return std::nullopt;
    // QVariant lives in Qt Core and has no constructor for the GUI type QFont, which therefore
    // goes through fromValue.
    if constexpr (std::is_same_v<T, QFont>)
        return QVariant::fromValue(*converted);
    else
        return QVariant(*converted);
}

constexpr auto colorValue = stored<OleColor, colorFromProperty>;
constexpr auto truthValue = stored<bool, truthFromProperty>;
constexpr auto textValue = stored<QString, textFromProperty>;
constexpr auto fontValue = stored<QFont, fontFromProperty>;

constexpr char colorForm[] = "a colour, a whole number from -2147483648 to 4294967295";
constexpr char truthForm[] = "a truth value, True or False";

// The host is asked at each call and the answer is not kept, so the default of an ambient property
// can differ between a save and a later load.
QVariant ambientBack(const ControlSite &site)
{
    return site.ambientBackColor();
}
QVariant ambientFore(const ControlSite &site)
{
    return site.ambientForeColor();
}
QVariant ambientFont(const ControlSite &site)
{
    return QVariant::fromValue(site.ambientFont());
}

} // namespace

const std::array<XLinkLabel::Property, 9> &XLinkLabel::properties()
{
    using L = XLinkLabel;
    using S = ControlSite;
    // Order matters beyond the stored form: setFont overwrites the surface's underline, so Font
    // must be written before NormUnderline. Caption is the one row whose two defaults differ, so a
    // caption still equal to the control's name is compared with "URL Label" when saved.
    static const std::array<Property, 9> table = {{
        {"Font", [](const L &l) { return QVariant::fromValue(l.Font()); },
         [](L &l, const QVariant &v) { l.setFont(v.value<QFont>()); }, ambientFont, ambientFont,
         true, fontValue, "a font block with a family and a size"},
        {"BackColor", [](const L &l) { return QVariant(l.BackColor()); },
         [](L &l, const QVariant &v) { l.setBackColor(v.toUInt()); }, ambientBack, ambientBack,
         false, colorValue, colorForm},
        {"NormTextColor", [](const L &l) { return QVariant(l.NormTextColor()); },
         [](L &l, const QVariant &v) { l.setNormTextColor(v.toUInt()); }, ambientFore, ambientFore,
         false, colorValue, colorForm},
        {"HoverTextColor", [](const L &l) { return QVariant(l.HoverTextColor()); },
         [](L &l, const QVariant &v) { l.setHoverTextColor(v.toUInt()); }, ambientFore, ambientFore,
         false, colorValue, colorForm},
        {"URL", [](const L &l) { return QVariant(l.URL()); },
         [](L &l, const QVariant &v) { l.setURL(v.toString()); },
         [](const S &) { return QVariant(QString::fromLatin1(DefaultURL)); },
         [](const S &) { return QVariant(QString::fromLatin1(DefaultURL)); }, false, textValue,
         "text"},
        {"Enabled", [](const L &l) { return QVariant(l.Enabled()); },
         [](L &l, const QVariant &v) { l.setEnabled(v.toBool()); },
         [](const S &) { return QVariant(true); }, [](const S &) { return QVariant(true); }, false,
         truthValue, truthForm},
        // A new instance is captioned with its name.
        {"Caption", [](const L &l) { return QVariant(l.Caption()); },
         [](L &l, const QVariant &v) { l.setCaption(v.toString()); },
         [](const S &site) { return QVariant(site.name()); },
         [](const S &) { return QVariant(QString::fromLatin1(defaultCaption)); }, false, textValue,
         "text"},
        {"NormUnderline", [](const L &l) { return QVariant(l.NormUnderline()); },
         [](L &l, const QVariant &v) { l.setNormUnderline(v.toBool()); },
         [](const S &) { return QVariant(false); }, [](const S &) { return QVariant(false); },
         false, truthValue, truthForm},
        {"HoverUnderline", [](const L &l) { return QVariant(l.HoverUnderline()); },
         [](L &l, const QVariant &v) { l.setHoverUnderline(v.toBool()); },
         [](const S &) { return QVariant(true); }, [](const S &) { return QVariant(true); }, false,
         truthValue, truthForm},
    }};
    return table;
}

const XLinkLabel::Property *XLinkLabel::property(const QString &name)
{
    for (const Property &p : properties()) {
        if (name == QLatin1String(p.name))
            return &p;
    }
    return nullptr;
}

// Each write goes through a setter, so the host hears one announcement per property while this
// runs, and must already be able to give its name and ambient values.
void XLinkLabel::InitProperties()
{
    for (const Property &p : properties())
        p.write(*this, p.initial(m_site));
}

void XLinkLabel::ReadProperties(const PropertyStore &store)
{
    // A value that cannot be read or taken leaves its property as it is.
    for (const Property &p : properties()) {
        const std::optional<QVariant> value =
            store.readProperty(QLatin1String(p.name), p.storedDefault(m_site));
        if (!value)
            continue;
        // The optional is tested, not the value in it, so a stored False still reaches the setter.
        if (const std::optional<QVariant> taken = p.fromStored(*value))
            p.write(*this, *taken);
    }
}

void XLinkLabel::WriteProperties(PropertyStore &store) const
{
    // An always written property is passed with an invalid QVariant instead of its default,
    // leaving the store nothing to find it equal to.
    for (const Property &p : properties())
        store.writeProperty(QString::fromLatin1(p.name), p.read(*this),
                            p.alwaysWritten ? QVariant() : p.storedDefault(m_site));
}

std::optional<QString> XLinkLabel::storedValueProblem(const QString &key,
                                                      const std::optional<QVariant> &stored)
{
    const Property *p = property(key);
    if (!p)
        return std::nullopt;
    // The && keeps an unreadable value from being dereferenced. For "Enabled" with no value the
    // answer is "a truth value, True or False"; with a value that converts it is std::nullopt.
    return stored && p->fromStored(*stored)
               ? std::nullopt
               : std::optional<QString>(QString::fromLatin1(p->storedForm));
}

void XLinkLabel::Resize()
{
    // MouseMove compares the pointer with these cached figures, in twips like its arguments. At 96
    // dpi a pixel is 15 twips, so a height of 26 pixels is cached as 390.
    m_CachedHeight = roundHalfEven(pixelsToTwips(height(), logicalDpiY()));
    m_CachedWidth = roundHalfEven(pixelsToTwips(width(), logicalDpiX()));
}

void XLinkLabel::MouseMove(qint16 button, qint16 shift, float x, float y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    // The capture is dropped on every move and taken again only while the pointer is inside.
    // Holding it brings the first move outside the label here as well, which is how the end of a
    // hover is noticed.
    releaseCapture();
    // Both edges count as inside. With a cached width of 420, x = 420 still hovers, while one
    // pixel left of the label at 96 dpi gives x = -15 and ends the hover.
    const bool inside =
        x >= 0 && y >= 0 && double(x) <= m_CachedWidth && double(y) <= m_CachedHeight;
    if (inside)
        setCapture();
    // Moves that do not cross the edge stop here, which saves a repaint per move and keeps a
    // colour or font set during the hover on the surface.
    if (inside == m_Hovering)
        return;
    m_Hovering = inside;
    if (m_Hovering) {
        m_surface.font.setUnderline(m_HoverUnderline);
        m_surface.textColor = m_HoverTextColor;
    } else {
        m_surface.font.setUnderline(m_NormUnderline);
        m_surface.textColor = m_NormTextColor;
    }
    Paint();
}

void XLinkLabel::Paint()
{
    // Painting happens inside paintEvent only; repaint() delivers it at once.
    repaint();
}

void XLinkLabel::Click()
{
    // The host opens it as its platform does (this program's opens web
    // addresses only and drops anything else silently).
    m_site.openAddress(m_URL);
}

void XLinkLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(m_surface.backColor, palette()));
    if (m_Caption.isEmpty())
        return;
    // Set before the metrics are read below: the ascent must be this font's, since drawText places
    // the baseline and not the top of the text.
    painter.setFont(m_surface.font);
    painter.setPen(toQColor(m_surface.textColor, palette()));
    // One line from the top-left corner: the point form of drawText neither
    // wraps nor breaks at newlines, and the widget cuts off the rest.
    painter.drawText(QPointF(0, painter.fontMetrics().ascent()), m_Caption);
}

void XLinkLabel::resizeEvent(QResizeEvent *)
{
    Resize();
}

void XLinkLabel::mouseMoveEvent(QMouseEvent *event)
{
    // Relative to the widget, so it can be negative or past the far edge while the mouse is
    // captured.
    const QPointF at = event->position();
    MouseMove(buttonsOf(event->buttons()), shiftOf(event->modifiers()),
              float(pixelsToTwips(at.x(), logicalDpiX())),
              float(pixelsToTwips(at.y(), logicalDpiY())));
}

// Only arms the click; the release decides. Qt's default double-click handler calls this too, so a
// double click opens the address twice.
void XLinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void XLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    // Cleared before Click, so nothing the host does while opening the address finds the press
    // still armed.
    m_pressed = false;
    // Letting go outside the label cancels the click. toPoint rounds: on a label 28 pixels wide,
    // 27.4 becomes 27 and counts, 27.5 becomes 28 and does not.
    if (rect().contains(event->position().toPoint()))
        Click();
}

void XLinkLabel::changeEvent(QEvent *event)
{
    if (event->type() != QEvent::EnabledChange) {
        QWidget::changeEvent(event);
        return;
    }
    // The control looks the same either way, so no repaint. A control that
    // is disabled while it holds the capture gives it up, or the capture
    // would starve every other widget of the pointer.
    if (!isEnabled()) {
        // Forgets a press under way, so that its release cannot open the address after the control
        // is enabled again.
        m_pressed = false;
        releaseCapture();
    }
#if QT_CONFIG(accessibility)
    // The state in this event marks which flags changed, not their new values, so disabled is set
    // on enabling too. It is sent here because QWidget::changeEvent, which would send it, is
    // skipped for this event.
    QAccessible::State state;
    state.disabled = true;
    QAccessibleStateChangeEvent accessibleEvent(this, state);
    QAccessible::updateAccessibility(&accessibleEvent);
#endif
}

void XLinkLabel::hideEvent(QHideEvent *event)
{
    // A hidden label must not keep the pointer. m_Hovering is left alone and is corrected by the
    // next MouseMove.
    releaseCapture();
    QWidget::hideEvent(event);
}

// Each setter calls this last, so a host that reads the property back at once gets the new value.
void XLinkLabel::announce(const char *propertyName)
{
    m_site.propertyChanged(QLatin1String(propertyName));
}

void XLinkLabel::releaseCapture()
{
    // The grabber is one per application. The check makes this a no-op when another widget or none
    // holds the mouse, so callers need not know whether they have the capture.
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

void XLinkLabel::setCapture()
{
    grabMouse();
}

} // namespace controls
