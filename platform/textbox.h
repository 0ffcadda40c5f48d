// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "controls.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QHash>
#include <array>
#include <functional>
#include <vector>

// A multi-line text box that behaves like a classic edit control. Before it
// acts on a key it raises KeyDown with the virtual key code, which a handler
// may set to 0 to withhold the key-down's own action (moving the caret,
// Delete); then KeyPress with each character the key types, which a handler
// may set to 0 to withhold; then it acts on the character and raises Change
// when its text changed. No text enters by any other way: there is no
// context menu, no drag and drop, no middle-click paste of the selection,
// and text committed by an input method arrives character by character
// through KeyPress.
//
// The text is wrapped at the box's width, at spaces or, for a word longer
// than a line, anywhere. The box keeps its own simple layout, the start of
// each line, so that typing into a long text costs the same as into a short
// one: an edit lays out again only the lines from the one before it until
// the line breaks fall where they fell before, and painting touches only the
// visible lines.
namespace platform
{

class TextBox : public QAbstractScrollArea
{
    friend class TextBoxAccessible;

public:
    TextBox(QWidget *parent, const QString &name);
    ~TextBox() override;

    std::function<void(int &keyCode, int shift)> KeyDown;
    std::function<void(int &keyAscii)> KeyPress;
    std::function<void()> Change;
    MouseMoveHandler MouseMove;

    QString Text() const { return m_text; }
    // Replaces the whole text and raises Change, as setting the text of an
    // edit control does, also when the text stays the same.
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

    // The layout, for reading: how many lines the text takes at the box's
    // width, and the line a position stands on.
    int lineCount() const { return int(m_lineStarts.size()); }
    int lineOfPosition(int position) const;
    // Where the caret stands, and where the character at a position
    // stands, in viewport coordinates.
    QRect caretRect() const;
    QRect characterRect(int position) const;
    // The position nearest to a point of the viewport.
    int positionAt(QPoint viewportPoint) const;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void keyDownAction(int keyCode, int shift);
    void typeCharacter(int keyAscii);
    // Replaces the characters from..to by text, lays out again what that
    // moves, and leaves the caret behind the new text. True when the text
    // changed.
    bool replace(int from, int to, const QString &text);
    void raiseChange();

    // Caret and selection.
    void moveTo(int position, bool keepAnchor);
    void caretMoved();
    int previousCharacter(int position) const;
    int nextCharacter(int position) const;
    int previousWord(int position) const;
    bool isWordCharacter(int position) const;
    int wordStart(int position) const;
    int wordEnd(int position) const;
    int nextWord(int position) const;
    int startOfLine(int line) const;
    int endOfLine(int line) const;
    // The position one line up (negative) or down from the caret at the
    // remembered column, or -1 when there is no such line.
    int verticalMove(int lines);

    // Layout.
    void applyFont();
    qreal characterWidth(int position) const;
    qreal kerning(int position) const;
    qreal advance(int position, qreal x) const;
    int lineEnd(int start, bool *hardBreak) const;
    int breakBefore(int start, int position) const;
    void layoutAll();
    void relayout(int from, int removed, int added);
    int wrapWidth() const;
    qreal lineHeight() const { return m_lineHeight; }
    // The top of a line in the viewport.
    qreal lineTop(int line) const;
    qreal scrollOffset() const;
    int lineStart(int line) const { return m_lineStarts[size_t(line)]; }
    // The end of a line's characters, its line break included.
    int lineLimit(int line) const;
    qreal xOf(int line, int position) const;
    int positionAtX(int line, qreal x) const;
    int visibleLines() const;
    void updateScrollRange();
    void ensureCaretVisible();
    void restartBlink();

    QString m_text;
    std::vector<int> m_lineStarts{0};
    int m_caret = 0;
    int m_anchor = 0;
    qreal m_column = -1; // the x that Up and Down keep, -1 when not moving vertically
    qreal m_lineHeight = 1;
    qreal m_ascent = 0;
    int m_layoutWidth = -1;
    QFont m_drawFont;
    mutable std::array<qreal, 256> m_latinAdvance;
    mutable QHash<char32_t, qreal> m_otherAdvance;
    mutable QHash<quint32, qreal> m_kerning;
    QBasicTimer m_blink;
    bool m_caretShown = false;
    enum class Selecting { None, Characters, Words } m_selecting = Selecting::None;
    int m_wordAnchorFrom = 0, m_wordAnchorTo = 0;
    quint64 m_lastDoubleClick = 0;
    QPoint m_doubleClickPoint;
};

} // namespace platform
