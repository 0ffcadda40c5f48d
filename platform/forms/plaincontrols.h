// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/pictures/picture.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <functional>

class QMouseEvent;

// The plain controls the window designs are built from. Places and sizes
// are given in twips, as the designs write them; events are handlers in
// the form the windows expect (MouseMove with button, Shift, X, Y in twips
// or the control's own scale).
namespace platform
{

using MouseMoveHandler = std::function<void(int button, int Shift, float X, float Y)>;

// Puts a control at its design place (Left, Top, Width, Height in twips),
// relative to its container.
void place(QWidget *control, float left, float top, float width, float height);

// Raises a pointer handler (if there is one) for a pointer event at `at`, in
// pixels of the control: the button state given, the event's shift state,
// x and y in twips.
void raiseMouseEvent(const MouseMoveHandler &handler, int button, const QMouseEvent *event,
                     QPointF at);
// The same for a MouseMove: the buttons held.
void raiseMouseMove(const MouseMoveHandler &handler, const QMouseEvent *event, QPointF at);
void raiseMouseMove(const MouseMoveHandler &handler, const QMouseEvent *event);

// Sets one colour of a widget's palette (&H00BBGGRR& or a system colour).
void setPaletteColor(QWidget *widget, QPalette::ColorRole role, std::uint32_t color);

// A text label: transparent or with its background, in the given colour.
class Label : public QLabel
{
public:
    Label(QWidget *parent, const QString &name, const QString &caption);
    void setForeColor(std::uint32_t color);
    void setBackColor(std::uint32_t color);
    void setTransparent(bool transparent);
};

// A straight line drawn between two design points of its container.
class Line : public QWidget
{
public:
    Line(QWidget *parent, const QString &name, float x1, float y1, float x2, float y2,
         std::uint32_t color, int widthPixels);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPoint m_from, m_to;
    QColor m_color;
    int m_width;
};

// An image control: shows its picture at its top left corner; its picture
// may be shared with other controls.
class ImageBox : public QWidget
{
public:
    ImageBox(QWidget *parent, const QString &name);
    const Picture &picture() const { return m_picture; }
    void setPicture(const Picture &picture);
    MouseMoveHandler MouseMove;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    Picture m_picture;
};

// A command button; in the graphical style its picture stands above its
// caption. Pictures are shown by reference: setPicture keeps the very
// picture object given, so picture().handle() tells which one it shows.
class CommandButton : public QPushButton
{
public:
    CommandButton(QWidget *parent, const QString &name, const QString &caption,
                  bool graphical = false);
    const Picture &picture() const { return m_picture; }
    void setPicture(const Picture &picture);
    std::function<void()> Click;
    MouseMoveHandler MouseMove;

    QSize sizeHint() const override;

protected:
    // The focused button shows its focus mark however the focus came to it,
    // from the window's first display on, so that the user sees where Enter
    // and the space bar go.
    void initStyleOption(QStyleOptionButton *option) const override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    Picture m_picture;
    bool m_graphical;
};

// A bare border: a one-pixel line in the text colour around its place,
// drawn around other controls.
class Border : public QFrame
{
public:
    Border(QWidget *parent, const QString &name);
};

// A frame: a container with its own background and no caption.
class Frame : public QFrame
{
public:
    Frame(QWidget *parent, const QString &name, std::uint32_t backColor);
    MouseMoveHandler MouseMove;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
};

// A picture box: a bordered box with a background colour and a picture,
// that can size itself to the picture and report pointer positions in a
// scale of its own (ScaleLeft/Top/Width/Height over its inner area).
class PictureBox : public QFrame
{
public:
    PictureBox(QWidget *parent, const QString &name, std::uint32_t backColor, bool border = true);
    const Picture &picture() const { return m_picture; }
    void setPicture(const Picture &picture);
    // Sizes the box to its picture (inner area = picture, plus the border).
    void setAutoSize(bool on);
    void setScale(float left, float top, float width, float height);
    // Without a scale of its own, positions are twips.
    void setScaleTwips();
    MouseMoveHandler MouseMove;
    // The inner area's size in pixels.
    QSize innerSize() const { return contentsRect().size(); }
    // The inner area as a container of controls that it clips (named as the
    // box with "Inner" after it), made on first use.
    QWidget *innerArea();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void fitToPicture();
    Picture m_picture;
    QWidget *m_innerArea = nullptr;
    bool m_autoSize = false;
    bool m_userScale = false;
    float m_scaleLeft = 0, m_scaleTop = 0, m_scaleWidth = 1, m_scaleHeight = 1;
};

// Mouse button and shift state of a mouse event in the handlers' form.
int mouseButtonState(Qt::MouseButtons buttons);
enum MouseButtonBits : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

} // namespace platform
