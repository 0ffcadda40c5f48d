// SPDX-License-Identifier: GPL-3.0-or-later
#include "plaincontrols.h"

#include "colors.h"
#include "keys.h"
#include "screentwips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform
{

// Draws plain widgets laid out in twips and turns Qt's pointer events into handler calls. Moves go
// through raiseMouseMove, which adds button bits and shift state and converts pixels to twips; a
// PictureBox with its own scale calls its handler directly instead. Handlers are read when the
// event comes, so they can be set after construction, and an empty one is skipped. The picture
// controls keep their Picture and repaint when it is replaced.
void place(QWidget *control, float left, float top, float width, float height)
{
    control->setGeometry(designRect(left, top, width, height));
}

// Combines the bits of the buttons given: left and right together make 1 | 2 = 3, and a button
// without a bit here adds nothing.
int mouseButtonState(Qt::MouseButtons buttons)
{
    int b = 0;
    if (buttons & Qt::LeftButton)
        b |= 1;
    if (buttons & Qt::RightButton)
        b |= 2;
    if (buttons & Qt::MiddleButton)
        b |= 4;
    return b;
}

void raiseMouseEvent(const MouseMoveHandler &handler, int button, const QMouseEvent *event,
                     QPointF at)
{
    if (!handler)
        return;
    // A pixel is 1440 / dpi twips, so at 96 dpi the pixel position (10, 4) is reported as (150,
    // 60).
    handler(button, shiftState(event->modifiers()), float(at.x()) * twipsPerPixelX(),
            float(at.y()) * twipsPerPixelY());
}

void raiseMouseMove(const MouseMoveHandler &handler, const QMouseEvent *event, QPointF at)
{
    raiseMouseEvent(handler, mouseButtonState(event->buttons()), event, at);
}

void raiseMouseMove(const MouseMoveHandler &handler, const QMouseEvent *event)
{
    raiseMouseMove(handler, event, event->position());
}

void setPaletteColor(QWidget *widget, QPalette::ColorRole role, std::uint32_t color)
{
    // Starting from the current palette keeps roles set earlier: a label given a fore colour and
    // then a back colour shows both.
    QPalette pal = widget->palette();
    pal.setColor(role, vbColor(color));
    widget->setPalette(pal);
}

Label::Label(QWidget *parent, const QString &name, const QString &caption) : QLabel(caption, parent)
{
    setObjectName(name);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void Label::setForeColor(std::uint32_t color)
{
    setPaletteColor(this, QPalette::WindowText, color);
}

void Label::setBackColor(std::uint32_t color)
{
    setPaletteColor(this, QPalette::Window, color);
    // The fill is what makes the colour visible, so this undoes an earlier setTransparent(true);
    // for a transparent label, call setTransparent afterwards.
    setAutoFillBackground(true);
}

void Label::setTransparent(bool transparent)
{
    setAutoFillBackground(!transparent);
}

Line::Line(QWidget *parent, const QString &name, float x1, float y1, float x2, float y2,
           std::uint32_t color, int widthPixels)
    : QWidget(parent), m_color(vbColor(color)), m_width(widthPixels)
{
    setObjectName(name);
    // The box around a slanted line covers far more than the line, so pointer events must pass
    // through to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPoint a(pixelsX(x1), pixelsY(y1)), b(pixelsX(x2), pixelsY(y2));
    // Leaves room for the pen around both ends. Width 1 gives pad 1, so a line from (10, 10) to
    // (50, 10) gets a box at (9, 9), 44 by 4 pixels, in which m_from is (1, 1) and m_to is (41,
    // 1).
    const int pad = (widthPixels + 1) / 2;
    const QRect box = QRect(a, b).normalized().adjusted(-pad, -pad, pad + 1, pad + 1);
    setGeometry(box);
    m_from = a - box.topLeft();
    m_to = b - box.topLeft();
}

void Line::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QPen pen(m_color, m_width, Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(m_from, m_to);
}

ImageBox::ImageBox(QWidget *parent, const QString &name) : QWidget(parent)
{
    setObjectName(name);
    // Without tracking, Qt delivers moves only while a button is held down.
    setMouseTracking(true);
}

void ImageBox::setPicture(const Picture &picture)
{
    m_picture = picture;
    update();
}

void ImageBox::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture.pixmapAt(devicePixelRatioF()));
}

void ImageBox::mouseMoveEvent(QMouseEvent *event)
{
    raiseMouseMove(MouseMove, event);
    // QWidget's own handler, which ignores the event and so passes it to the parent, is not
    // called; the move ends here.
    event->accept();
}

CommandButton::CommandButton(QWidget *parent, const QString &name, const QString &caption,
                             bool graphical)
    : QPushButton(caption, parent), m_graphical(graphical)
{
    setObjectName(name);
    setAutoDefault(false);
    setMouseTracking(true);
    connect(this, &QPushButton::clicked, this, [this] {
        if (Click)
            Click();
    });
}

void CommandButton::setPicture(const Picture &picture)
{
    m_picture = picture;
    update();
}

QSize CommandButton::sizeHint() const
{
    return QPushButton::sizeHint();
}

void CommandButton::initStyleOption(QStyleOptionButton *option) const
{
    QPushButton::initStyleOption(option);
    if (hasFocus())
        option->state |= QStyle::State_KeyboardFocusChange;
}

void CommandButton::paintEvent(QPaintEvent *event)
{
    if (!m_graphical) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, option);
    const QRect r = rect().adjusted(2, 2, -2, -2);
    const int shift = isDown() ? 1 : 0;
    const QFontMetrics fm(font());
    const int textHeight = fm.height();
    if (!m_picture.isNull()) {
        // At a device pixel ratio other than 1 the picture is its vector
        // form at the screen's resolution. A disabled button draws it
        // greyed, as the style draws any disabled picture; the picture
        // object itself stays as it is.
        const QPixmap shown = m_picture.pixmapAt(devicePixelRatioF());
        const QPixmap pm =
            isEnabled() ? shown : style()->generatedIconPixmap(QIcon::Disabled, shown, &option);
        const QSize size = pm.deviceIndependentSize().toSize();
        // Picture and caption are centred as one block. In a button 64 high r is 60 high, so a
        // 32-pixel picture over a 16-pixel caption line starts at 2 + (60 - 32 - 16) / 2 = 8, the
        // caption at 40. A block taller than r starts at r's top and runs over the bottom.
        const int top = r.top() + qMax(0, (r.height() - size.height() - textHeight) / 2);
        const int left = r.left() + (r.width() - size.width()) / 2;
        p.drawPixmap(left + shift, top + shift, pm);
        const QRect textRect(r.left() + shift, top + size.height() + shift, r.width(), textHeight);
        p.drawItemText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                       isEnabled(), text(), QPalette::ButtonText);
    } else {
        p.drawItemText(r.translated(shift, shift), Qt::AlignCenter | Qt::TextShowMnemonic,
                       palette(), isEnabled(), text(), QPalette::ButtonText);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(4, 4, -4, -4);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void CommandButton::mouseMoveEvent(QMouseEvent *event)
{
    raiseMouseMove(MouseMove, event);
    QPushButton::mouseMoveEvent(event);
    // The move was this control's: its container must not see it as a move
    // over its own background.
    event->accept();
}

Border::Border(QWidget *parent, const QString &name) : QFrame(parent)
{
    setObjectName(name);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

Frame::Frame(QWidget *parent, const QString &name, std::uint32_t backColor) : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    setPaletteColor(this, QPalette::Window, backColor);
    setAutoFillBackground(true);
    setMouseTracking(true);
}

void Frame::mouseMoveEvent(QMouseEvent *event)
{
    raiseMouseMove(MouseMove, event);
    // The base handler leaves the event ignored, so the move can go on to the parent container,
    // unlike in CommandButton.
    QFrame::mouseMoveEvent(event);
}

PictureBox::PictureBox(QWidget *parent, const QString &name, std::uint32_t backColor, bool border)
    : QFrame(parent)
{
    setObjectName(name);
    if (border) {
        // The classic sunken border, two pixels wide on every side.
        setFrameShape(QFrame::WinPanel);
        setFrameShadow(QFrame::Sunken);
    } else {
        setFrameShape(QFrame::NoFrame);
    }
    setPaletteColor(this, QPalette::Window, backColor);
    setAutoFillBackground(true);
    setMouseTracking(true);
}

void PictureBox::setPicture(const Picture &picture)
{
    m_picture = picture;
    if (m_autoSize)
        fitToPicture();
    update();
}

QWidget *PictureBox::innerArea()
{
    if (!m_innerArea) {
        m_innerArea = new QWidget(this);
        m_innerArea->setObjectName(objectName() + QStringLiteral("Inner"));
        // The rectangle is taken once, at the first call, so the box should have its final size by
        // then.
        m_innerArea->setGeometry(contentsRect());
    }
    return m_innerArea;
}

void PictureBox::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on)
        fitToPicture();
}

// With the two-pixel border a 100 by 50 picture makes the box 104 by 54; without a picture the box
// keeps its size.
void PictureBox::fitToPicture()
{
    if (m_picture.isNull())
        return;
    const QSize inner = m_picture.pixmap().deviceIndependentSize().toSize();
    const int frame = frameWidth();
    resize(inner.width() + 2 * frame, inner.height() + 2 * frame);
}

void PictureBox::setScale(float left, float top, float width, float height)
{
    m_userScale = true;
    m_scaleLeft = left;
    m_scaleTop = top;
    m_scaleWidth = width;
    m_scaleHeight = height;
}

void PictureBox::setScaleTwips()
{
    m_userScale = false;
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(contentsRect().topLeft(), m_picture.pixmap());
}

// Positions count from the inner area's corner, so over the left or top border they fall before
// the origin. With scale left 0 and width 100 over 200 inner pixels, a pointer at x = 52 in a box
// with a two-pixel border is 50 inside and gives 0 + 50 * 100 / 200 = 25.
void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF inner = event->position() - QPointF(contentsRect().topLeft());
    if (!m_userScale) {
        raiseMouseMove(MouseMove, event, inner);
    } else if (MouseMove) {
        const QSize size = innerSize();
        // The lower limit of 1 keeps a box without any inner area from dividing by zero.
        const float x =
            m_scaleLeft + float(inner.x()) * m_scaleWidth / float(qMax(1, size.width()));
        const float y =
            m_scaleTop + float(inner.y()) * m_scaleHeight / float(qMax(1, size.height()));
        MouseMove(mouseButtonState(event->buttons()), shiftState(event->modifiers()), x, y);
    }
    QFrame::mouseMoveEvent(event);
}

} // namespace platform
