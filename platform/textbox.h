#pragma once
#include "controls.h"

#include <QPlainTextEdit>
#include <functional>

// A multi-line text box that behaves like a classic edit control. Before it
// acts on a key it raises KeyDown with the virtual key code, which a handler
// may set to 0 to withhold the key-down's own action (moving the caret,
// Delete); then KeyPress with each character the key types, which a handler
// may set to 0 to withhold; then it acts on the character and raises Change
// when its text changed. No text enters by any other way: there is no
// context menu, no drag and drop, no middle-click paste of the selection,
// and text committed by an input method arrives character by character
// through KeyPress.
namespace platform
{

class TextBox : public QPlainTextEdit
{
public:
    TextBox(QWidget *parent, const QString &name);

    std::function<void(int &keyCode, int shift)> KeyDown;
    std::function<void(int &keyAscii)> KeyPress;
    std::function<void()> Change;
    MouseMoveHandler MouseMove;

    QString Text() const { return toPlainText(); }
    // Replaces the whole text; raises Change when that changes it.
    void setText(const QString &text);
    // The caret position (the start of the selection), in characters.
    int SelStart() const;
    // Moves the caret there, leaving no selection.
    void setSelStart(int position);
    int SelLength() const;
    // Selects length characters from SelStart.
    void setSelLength(int length);

    void setForeColor(std::uint32_t color);
    void setBackColor(std::uint32_t color);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void keyDownAction(int keyCode, int shift);
    void typeCharacter(int keyAscii);
    void raiseChangeIfChanged();
    bool m_changed = false;
};

} // namespace platform
