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
    Q_INIT_RESOURCE(xlinklabel);
}

namespace controls
{

namespace
{

constexpr int newWidthTwips = 420;
constexpr int newHeightTwips = 390;

// The default caption of the stored form.
constexpr char defaultCaption[] = "URL Label";

// The pointing hand; the tip of its raised finger is the hot spot. Qt does
// not read a cursor file's hot spot, so it is given here.
QCursor handCursor()
{
    initLinkLabelResources();
    const QString path = QStringLiteral(":/xlinklabel/hand.cur");
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        qFatal("XLinkLabel: cannot load the hand cursor %s: %s", qPrintable(path),
               qPrintable(reader.errorString()));
    return QCursor(QPixmap::fromImage(image), 12, 9);
}

qint16 buttonsOf(Qt::MouseButtons buttons)
{
    return qint16((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
                  (buttons & Qt::MiddleButton ? 4 : 0));
}

qint16 shiftOf(Qt::KeyboardModifiers modifiers)
{
    return qint16((modifiers & Qt::ShiftModifier ? 1 : 0) |
                  (modifiers & Qt::ControlModifier ? 2 : 0) |
                  (modifiers & Qt::AltModifier ? 4 : 0));
}

// One guarded step of ReadProperties: a value that cannot be read or
// converted leaves the property as it is.
template <typename Convert, typename Set>
void readStep(const PropertyStore &store, const char *key, const QVariant &defaultValue,
              Convert convert, Set set)
{
    const std::optional<QVariant> stored = store.readProperty(QLatin1String(key), defaultValue);
    if (!stored)
        return;
    const auto value = convert(*stored);
    if (!value)
        return;
    set(*value);
}

} // namespace

XLinkLabel::XLinkLabel(ControlSite &site, QWidget *parent) : QWidget(parent), m_site(site)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(handCursor());
    resize(twipsToPixels(newWidthTwips, logicalDpiX()),
           twipsToPixels(newHeightTwips, logicalDpiY()));
}

XLinkLabel::~XLinkLabel()
{
    releaseCapture();
}

void XLinkLabel::setBackColor(OleColor value)
{
    m_BackColor = value;
    m_surface.backColor = value;
    Paint();
    announce("BackColor");
}

void XLinkLabel::setNormTextColor(OleColor value)
{
    m_NormTextColor = value;
    m_surface.textColor = value;
    Paint();
    announce("NormTextColor");
}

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

void XLinkLabel::setURL(const QString &value)
{
    m_URL = value;
    announce("URL");
}

void XLinkLabel::setEnabled(bool value)
{
    m_Enabled = value;
    QWidget::setEnabled(value);
    announce("Enabled");
}

void XLinkLabel::InitProperties()
{
    setFont(m_site.ambientFont());
    setBackColor(m_site.ambientBackColor());
    setNormTextColor(m_site.ambientForeColor());
    setHoverTextColor(m_site.ambientForeColor());
    setURL(QString::fromLatin1(DefaultURL));
    setEnabled(true);
    setCaption(m_site.name());
    setNormUnderline(false);
    setHoverUnderline(true);
}

void XLinkLabel::ReadProperties(const PropertyStore &store)
{
    const auto setColor = [this](void (XLinkLabel::*set)(OleColor)) {
        return [this, set](OleColor value) { (this->*set)(value); };
    };
    readStep(store, "Font", m_site.ambientFont(), fontFromProperty,
             [this](const QFont &value) { setFont(value); });
    readStep(store, "BackColor", m_site.ambientBackColor(), colorFromProperty,
             setColor(&XLinkLabel::setBackColor));
    readStep(store, "NormTextColor", m_site.ambientForeColor(), colorFromProperty,
             setColor(&XLinkLabel::setNormTextColor));
    readStep(store, "HoverTextColor", m_site.ambientForeColor(), colorFromProperty,
             setColor(&XLinkLabel::setHoverTextColor));
    readStep(store, "URL", QString::fromLatin1(DefaultURL), textFromProperty,
             [this](const QString &value) { setURL(value); });
    readStep(store, "Enabled", true, truthFromProperty, [this](bool value) { setEnabled(value); });
    readStep(store, "Caption", QString::fromLatin1(defaultCaption), textFromProperty,
             [this](const QString &value) { setCaption(value); });
    readStep(store, "NormUnderline", false, truthFromProperty,
             [this](bool value) { setNormUnderline(value); });
    readStep(store, "HoverUnderline", true, truthFromProperty,
             [this](bool value) { setHoverUnderline(value); });
}

void XLinkLabel::WriteProperties(PropertyStore &store) const
{
    store.writeProperty(QStringLiteral("Font"), QVariant::fromValue(Font()));
    store.writeProperty(QStringLiteral("BackColor"), BackColor(), m_site.ambientBackColor());
    store.writeProperty(QStringLiteral("NormTextColor"), NormTextColor(),
                        m_site.ambientForeColor());
    store.writeProperty(QStringLiteral("HoverTextColor"), HoverTextColor(),
                        m_site.ambientForeColor());
    store.writeProperty(QStringLiteral("URL"), URL(), QString::fromLatin1(DefaultURL));
    store.writeProperty(QStringLiteral("Enabled"), Enabled(), true);
    store.writeProperty(QStringLiteral("Caption"), Caption(), QString::fromLatin1(defaultCaption));
    store.writeProperty(QStringLiteral("NormUnderline"), NormUnderline(), false);
    store.writeProperty(QStringLiteral("HoverUnderline"), HoverUnderline(), true);
}

std::optional<QString> XLinkLabel::storedValueProblem(const QString &key,
                                                      const std::optional<QVariant> &stored)
{
    struct Kind {
        const char *keys[3];
        bool (*fits)(const QVariant &);
        const char *what;
    };
    static const Kind kinds[] = {
        {{"Font"},
         [](const QVariant &v) { return fontFromProperty(v).has_value(); },
         "a font block with a family and a size"},
        {{"BackColor", "NormTextColor", "HoverTextColor"},
         [](const QVariant &v) { return colorFromProperty(v).has_value(); },
         "a colour, a whole number from -2147483648 to 4294967295"},
        {{"URL", "Caption"},
         [](const QVariant &v) { return textFromProperty(v).has_value(); },
         "text"},
        {{"Enabled", "NormUnderline", "HoverUnderline"},
         [](const QVariant &v) { return truthFromProperty(v).has_value(); },
         "a truth value, True or False"},
    };
    for (const Kind &kind : kinds) {
        for (const char *k : kind.keys) {
            if (k && key == QLatin1String(k))
                return stored && kind.fits(*stored) ? std::nullopt
                                                    : std::optional<QString>(kind.what);
        }
    }
    return std::nullopt;
}

void XLinkLabel::Resize()
{
    m_CachedHeight = roundHalfEven(pixelsToTwips(height(), logicalDpiY()));
    m_CachedWidth = roundHalfEven(pixelsToTwips(width(), logicalDpiX()));
}

void XLinkLabel::MouseMove(qint16 button, qint16 shift, float x, float y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    releaseCapture();
    const bool inside =
        x >= 0 && y >= 0 && double(x) <= m_CachedWidth && double(y) <= m_CachedHeight;
    if (inside)
        setCapture();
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
    const QPointF at = event->position();
    MouseMove(buttonsOf(event->buttons()), shiftOf(event->modifiers()),
              float(pixelsToTwips(at.x(), logicalDpiX())),
              float(pixelsToTwips(at.y(), logicalDpiY())));
}

void XLinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void XLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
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
        m_pressed = false;
        releaseCapture();
    }
#if QT_CONFIG(accessibility)
    QAccessible::State state;
    state.disabled = true;
    QAccessibleStateChangeEvent accessibleEvent(this, state);
    QAccessible::updateAccessibility(&accessibleEvent);
#endif
}

void XLinkLabel::hideEvent(QHideEvent *event)
{
    releaseCapture();
    QWidget::hideEvent(event);
}

void XLinkLabel::announce(const char *propertyName)
{
    m_site.propertyChanged(QLatin1String(propertyName));
}

void XLinkLabel::releaseCapture()
{
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

void XLinkLabel::setCapture()
{
    grabMouse();
}

} // namespace controls
