// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/forms/plaincontrols.h"
#include "textlines.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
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
//
// The text is wrapped at the box's width, at spaces or, for a word longer
// than a line, anywhere. Its lines (TextLines) are laid out again only
// around an edit and shaped one line at a time, so that typing into a long
// text costs the same as into a short one; a key repaints only the lines it
// changed, and painting touches only the visible lines. Where an edit moves
// every line behind it (one long word), those are laid out as they are
// needed (shown, reached by the caret) and the rest in slices once the keys
// pause; the scroll range is an estimate until then, made exact before the
// scroll bar is used.
namespace platform
{

class TextBox : public QAbstractScrollArea
{
    friend class TextBoxAccessible;

public:
    TextBox(QWidget *parent, const QString &name);
    ~TextBox() override;

    std::function<void(int &KeyCode, int Shift)> KeyDown;
    std::function<void(int &KeyAscii)> KeyPress;
    std::function<void()> Change;
    MouseMoveHandler MouseMove;

    QString Text() const { return m_lines.text(); }
    // Replaces the whole text and raises Change, as setting the text of an
    // edit control does, also when the text stays the same.
    void setText(const QString &text);
    // The caret position (the start of the selection), in characters.
    int SelStart() const;
    // Moves the caret there, leaving no selection.
    void setSelStart(int position);
    int SelLength() const;
    // Where the caret stands: the end of the selection that the keys move,
    // SelStart or SelStart + SelLength.
    int cursorPosition() const { return m_caret; }
    // Selects length characters from SelStart.
    void setSelLength(int length);

    void setForeColor(std::uint32_t color);
    void setBackColor(std::uint32_t color);

    // The layout, for reading: how many lines the text takes at the box's
    // width, and the line a position stands on.
    int lineCount() const { return m_lines.lineCount(); }
    int lineOfPosition(int position) const { return m_lines.lineOfPosition(position); }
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
    int endOfLine(int line) const;
    // The position one line up (negative) or down from the caret at the
    // remembered column, or -1 when there is no such line.
    int verticalMove(int lines);
    const QString &text() const { return m_lines.text(); }

    // Layout and painting.
    void applyFont();
    void applyWidth();
    int wrapWidth() const;
    // The top of a line in the viewport.
    qreal lineTop(int line) const;
    qreal scrollOffset() const;
    int visibleLines() const;
    void updateScrollRange();
    // Lays out every line now and makes the scroll range exact.
    void completeLayout();
    void ensureCaretVisible();
    void restartBlink();
    // Asks for a repaint of these lines, or of all from the first on.
    void updateLines(int first, int last);
    void updateLinesFrom(int first);
    // Asks for a repaint of the lines that show the caret and selection as
    // last painted, and of those that show them now; of only the two
    // carets where neither has a selection.
    void updateSelection();
    // How far right the text of a line reaches, overhanging ink included,
    // from the line's start.
    qreal lineReach(int line) const;
    // Where an edit at a position can have changed the glyphs of its line,
    // from the line's start: from two characters before it (a ligature, a
    // mark on the character before), less overhanging ink; -1 where the
    // line holds text whose glyphs an edit may change or move anywhere
    // (right-to-left or other scripts shaped as a whole).
    qreal changedFrom(int line, int position) const;

    TextLines m_lines;
    int m_caret = 0;
    int m_anchor = 0;
    qreal m_column = -1; // the x that Up and Down keep, -1 when not moving vertically
    // The caret and selection as last asked to be painted.
    int m_shownFrom = 0, m_shownTo = 0;
    // How far the font's glyphs may reach left and right of their places.
    qreal m_overhangLeft = 0, m_overhangRight = 0;
    QBasicTimer m_blink;
    // Lays out the lines an edit left for later, in slices between events.
    QBasicTimer m_layoutTimer;
    bool m_rangeEstimated = false;
    bool m_caretShown = false;
    enum class Selecting { None, Characters, Words } m_selecting = Selecting::None;
    int m_wordAnchorFrom = 0, m_wordAnchorTo = 0;
    quint64 m_lastDoubleClick = 0;
    QPoint m_doubleClickPoint;
    // What the box last said to assistive technology, and what it is to say
    // once the current event is over (TextBoxAccessibility::announce).
    QString m_announcement;
    QString m_pendingAnnouncement;
    bool m_announcing = false;
};

} // namespace platform
