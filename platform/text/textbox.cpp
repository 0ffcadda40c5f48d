// SPDX-License-Identifier: GPL-3.0-or-later
#include "textbox.h"

#include "platform/forms/accessibleroles.h"
#include "platform/forms/colors.h"
#include "platform/forms/keys.h"
#include "platform/forms/screentwips.h"
#include "textboxaccessible.h"
#include "textmoves.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace platform
{

namespace
{

// The space between the frame and the text, as a plain text editor leaves.
constexpr int Margin = 4;
constexpr qreal TabStop = 80;
// Lines an edit left unlaid are laid out once no edit came for this long (a
// held key repeats faster), this many at a time between events.
constexpr int LayoutPauseMs = 50;
constexpr int LinesLaidOutPerSlice = 16;
// How much text around the caret an input method is shown.
constexpr int SurroundingText = 512;

// A hard line break, as the text keeps it.
QString normalisedBreaks(QString text)
{
    // The pair goes first so that it becomes one break: "a\r\nb" gives "a\nb", whereas replacing
    // the lone "\r" first would leave two breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace

TextBox::TextBox(QWidget *parent, const QString &name) : QAbstractScrollArea(parent)
{
    // A static local, so the accessibility factory is installed once, with the first box, however
    // many boxes follow.
    static const bool accessible = (QAccessible::installFactory(&textBoxAccessible), true);
    Q_UNUSED(accessible);
    setObjectName(name);
    ReadsAsOneText(this);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAcceptDrops(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(1);
    // Before the scroll bar is used its range is made exact; the place the
    // action asked for stays (making the range exact would clamp it to the
    // old one).
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (m_lines.isComplete())
            return;
        QScrollBar *bar = verticalScrollBar();
        const int asked = bar->sliderPosition();
        completeLayout();
        // The end is asked for by its meaning, not its number: the exact last line may differ from
        // the estimated one that the slider position was taken from.
        bar->setSliderPosition(action == QAbstractSlider::SliderToMaximum ? bar->maximum() : asked);
    });
    // A drag starts with the exact range, so that the range does not change under the handle while
    // it is held.
    connect(verticalScrollBar(), &QAbstractSlider::sliderPressed, this,
            [this] { completeLayout(); });
    m_lines.setTabStop(TabStop);
    applyFont();
}

TextBox::~TextBox() = default;

// ---- text and selection ---------------------------------------------------

void TextBox::setText(const QString &text)
{
    // Replacing the text is a change, even by the same text.
    m_lines.setText(normalisedBreaks(text));
    // m_shownFrom and m_shownTo still hold positions in the old text here; updateSelection,
    // reached through caretMoved, limits them to the new length before it uses them.
    m_caret = m_anchor = 0;
    m_column = -1;
    updateScrollRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    caretMoved();
    raiseChange();
}

int TextBox::SelStart() const
{
    return std::min(m_caret, m_anchor);
}

void TextBox::setSelStart(int position)
{
    // Setting the start also drops the selection, so a caller that wants a range sets the start
    // first and the length after it: start 5 and length 3 give anchor 5 and caret 8.
    m_caret = m_anchor = std::clamp(position, 0, int(text().size()));
    m_column = -1;
    caretMoved();
}

int TextBox::SelLength() const
{
    return std::abs(m_caret - m_anchor);
}

void TextBox::setSelLength(int length)
{
    // The start is read before the anchor changes, since SelStart depends on both ends. The caret
    // becomes the moving end, so a later Shift+arrow extends the selection from its far side.
    const int start = SelStart();
    m_anchor = start;
    m_caret = std::clamp(start + length, 0, int(text().size()));
    m_column = -1;
    caretMoved();
}

void TextBox::setForeColor(std::uint32_t color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Text, vbColor(color));
    setPalette(pal);
}

void TextBox::setBackColor(std::uint32_t color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, vbColor(color));
    setPalette(pal);
}

// Puts the text in place of the positions from..to, leaves the caret behind it and repaints only
// what the edit touched. False means there was nothing to remove or insert; replacing text by the
// same text still returns true. It neither scrolls nor raises Change: the callers follow it with
// caretMoved and then, if it returned true, raiseChange.
bool TextBox::replace(int from, int to, const QString &text)
{
    // The end is limited by the start already clamped, so a reversed range becomes an empty one:
    // from 8 to 3 in a text of 20 is an insertion at 8.
    from = std::clamp(from, 0, int(this->text().size()));
    to = std::clamp(to, from, int(this->text().size()));
    if (from == to && text.isEmpty())
        return false;
    // The caret and selection as they stand now are painted over too. A
    // caret alone, on the edit's line, is painted over with the edit's part
    // of the line when the edit keeps to that line.
    const int editLine = lineOfPosition(from);
    const bool caretOnly = m_shownFrom == m_shownTo && lineOfPosition(m_shownFrom) == editLine;
    // The old caret and the old reach of the line are measured before m_lines changes, because the
    // former layout cannot be asked afterwards.
    const QRect oldCaret = caretOnly ? characterRect(m_shownFrom) : QRect();
    const qreal oldReach = caretOnly ? lineReach(editLine) : 0;
    if (!caretOnly)
        updateLines(lineOfPosition(m_shownFrom), lineOfPosition(m_shownTo));
    const QString added = normalisedBreaks(text);
    // The removed text is copied only for an assistive technology that listens, and before the
    // edit takes it away.
    const QString removed = QAccessible::isActive() ? this->text().mid(from, to - from) : QString();
    const TextLines::Change change = m_lines.replace(from, to, added);
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, from, removed, added);
        QAccessible::updateAccessibility(&event);
    }
    updateScrollRange();
    // Zero or more is the place from which the line needs painting; -1 means that whole lines are
    // repainted. The narrow repaint needs a lone caret on the edit's line, an edit that kept to
    // that line, and no lines moved below it.
    const qreal left = caretOnly && !change.linesMoved && change.firstLine == editLine &&
                               change.lastLine == editLine
                           ? changedFrom(editLine, from)
                           : -1;
    if (left >= 0) {
        // The text before the edit stands as it stood; behind it, up to the
        // farther of its old and new ends, it moved.
        const int top = int(std::floor(lineTop(editLine)));
        const int bottom = int(std::ceil(lineTop(editLine + 1)));
        const int x = std::min(oldCaret.left(), int(std::floor(Margin + left)));
        const int right = std::max(
            oldCaret.right() + 1, int(std::ceil(Margin + std::max(oldReach, lineReach(editLine)))));
        viewport()->update(QRect(x, top, right - x, bottom - top));
    } else {
        if (caretOnly)
            updateLines(editLine, editLine);
        if (change.linesMoved)
            updateLinesFrom(change.firstLine);
        else
            updateLines(change.firstLine, change.lastLine);
    }
    // The length counted is that of the normalised text, so an inserted "\r\n" moves the caret by
    // one. The shown range is set along with the caret because the old one has already been marked
    // for repainting above.
    m_caret = m_anchor = m_shownFrom = m_shownTo = from + int(added.size());
    m_column = -1;
    return true;
}

void TextBox::raiseChange()
{
    // Change runs last, so that its handler finds the new text and the caret in their final state.
    ensureCaretVisible();
    if (Change)
        Change();
}

void TextBox::moveTo(int position, bool keepAnchor)
{
    // Forgets the column that up and down aim for. A caller that wants to keep it has to put it
    // back after this call, as keyDownAction does.
    m_column = -1;
    m_caret = std::clamp(position, 0, int(text().size()));
    if (!keepAnchor)
        m_anchor = m_caret;
    caretMoved();
}

void TextBox::caretMoved()
{
    // Scrolling comes first: the rectangles repainted and reported below are in viewport
    // coordinates and would be out of date after a scroll.
    ensureCaretVisible();
    restartBlink();
    updateSelection();
    updateMicroFocus();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent event(this, m_caret);
        QAccessible::updateAccessibility(&event);
    }
}

void TextBox::updateSelection()
{
    // The range last painted may reach past the end when setText has just shortened the text, so
    // it is limited before any line is looked up.
    const int n = int(text().size());
    if (m_shownFrom == m_shownTo && SelLength() == 0) {
        // A caret that merely moves costs two strips one pixel wide, the old place and the new
        // one. Where a selection was or is now shown, the lines of both ranges are repainted in
        // full below.
        const QRect old = characterRect(std::min(m_shownFrom, n));
        viewport()->update(QRect(old.topLeft(), QSize(1, old.height())));
        m_shownFrom = m_shownTo = m_caret;
        viewport()->update(caretRect());
        return;
    }
    updateLines(lineOfPosition(std::min(m_shownFrom, n)), lineOfPosition(std::min(m_shownTo, n)));
    m_shownFrom = SelStart();
    m_shownTo = SelStart() + SelLength();
    updateLines(lineOfPosition(m_shownFrom), lineOfPosition(m_shownTo));
}

void TextBox::updateLines(int first, int last)
{
    const int top = int(std::floor(lineTop(first)));
    const int bottom = int(std::ceil(lineTop(last + 1)));
    if (bottom <= 0 || top >= viewport()->height())
        return;
    viewport()->update(QRect(0, top, viewport()->width(), bottom - top));
}

qreal TextBox::lineReach(int line) const
{
    // Measured from the left edge of the text, without Margin. The farther of the text's natural
    // width and the caret place at the line's end counts, as the two can differ where a line ends
    // in spaces.
    const QTextLine shaped = m_lines.lineLayout(line).lineAt(0);
    return std::max(shaped.naturalTextWidth(), shaped.cursorToX(m_lines.shownLength(line))) +
           m_overhangRight;
}

qreal TextBox::changedFrom(int line, int position) const
{
    const int start = m_lines.lineStart(line);
    const QString &all = text();
    // A line with a control character other than tab or line break, or with any character from
    // 0x590 up, gets no partial repaint: -1 makes replace repaint the whole line.
    for (int i = start, end = m_lines.lineLimit(line); i < end; ++i) {
        const char16_t c = all[i].unicode();
        if ((c < 0x20 && c != '\t' && c != '\n') || c >= 0x590)
            return -1;
    }
    const QTextLayout &layout = m_lines.lineLayout(line);
    // Goes back two cursor positions, because glyphs before the edit can change with what now
    // follows them, through kerning or ligatures. In a line of plain letters an edit at offset 7
    // repaints from offset 5, less the overhang to the left.
    const int offset =
        layout.previousCursorPosition(layout.previousCursorPosition(position - start));
    return std::max(0.0, layout.lineAt(0).cursorToX(offset) - m_overhangLeft);
}

void TextBox::updateLinesFrom(int first)
{
    const int top = std::max(0, int(std::floor(lineTop(first))));
    if (top < viewport()->height())
        viewport()->update(QRect(0, top, viewport()->width(), viewport()->height() - top));
}

// ---- keys -----------------------------------------------------------------

bool TextBox::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // Every key is the box's: no shortcut of the window takes one from it.
        auto *key = static_cast<QKeyEvent *>(e);
        // An accepted override makes Qt deliver the key as an ordinary key press to this box. Tab,
        // Backtab and F1 are not accepted, which leaves them open to the window's shortcuts.
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_F1)
            e->accept();
        return true;
    }
    return QAbstractScrollArea::event(e);
}

void TextBox::keyPressEvent(QKeyEvent *e)
{
    const int shift = shiftState(e->modifiers());
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && !(shift & CtrlMask)) {
        // Tab moves the focus on, as between the controls of a dialog.
        focusNextPrevChild(e->key() == Qt::Key_Tab && !(shift & ShiftMask));
        return;
    }
    int keyCode = virtualKeyCode(e);
    if (keyCode == 0 && e->text().isEmpty()) {
        e->ignore();
        return;
    }
    // The order is fixed: KeyDown, the key's own action, then KeyPress and the typing for each
    // character. The codes are tested after the handlers have run, and a code of 0 at that point
    // does nothing.
    if (KeyDown)
        KeyDown(keyCode, shift);
    if (keyCode != 0)
        keyDownAction(keyCode, shift);
    for (int code : characterCodes(e)) {
        int keyAscii = code;
        if (KeyPress)
            KeyPress(keyAscii);
        if (keyAscii != 0)
            typeCharacter(keyAscii);
    }
    e->accept();
}

void TextBox::keyReleaseEvent(QKeyEvent *e)
{
    e->accept();
}

// Moves the caret and handles Delete. Backspace and Return are not here, because they arrive as
// characters and are handled by typeCharacter; acting on them in both places would edit twice.
void TextBox::keyDownAction(int keyCode, int shift)
{
    const bool keep = shift & ShiftMask;
    const bool ctrl = shift & CtrlMask;
    const bool selection = m_caret != m_anchor;
    if (keyCode == VK_UP || keyCode == VK_DOWN || keyCode == VK_PRIOR || keyCode == VK_NEXT) {
        // Up and down keep the column the caret came from.
        int lines = 1;
        // A page is the number of lines that fit the viewport: 200 pixels at a spacing of 16 give
        // 12. At least one line is moved, however low the box is.
        if (keyCode == VK_PRIOR || keyCode == VK_NEXT)
            lines = std::max(1, viewport()->height() / std::max(1, fontMetrics().lineSpacing()));
        if (keyCode == VK_UP || keyCode == VK_PRIOR)
            lines = -lines;
        const int target = verticalMove(lines);
        if (target >= 0) {
            // moveTo clears the column, so it is saved and put back. A caret that came from x 120
            // and crossed a short line thus returns to 120 on the next long one.
            const qreal column = m_column;
            moveTo(target, keep);
            m_column = column;
        } else {
            caretMoved(); // no line there: caret and selection stay
        }
        return;
    }
    switch (keyCode) {
    case VK_LEFT:
    case VK_RIGHT:
        moveTo(horizontalMove(text(), m_caret, m_anchor, keyCode == VK_RIGHT, ctrl, keep), keep);
        return;
    case VK_HOME:
        moveTo(ctrl ? 0 : m_lines.lineStart(lineOfPosition(m_caret)), keep);
        return;
    case VK_END:
        moveTo(ctrl ? int(text().size()) : endOfLine(lineOfPosition(m_caret)), keep);
        return;
    case VK_DELETE: {
        const int from = selection ? SelStart() : m_caret;
        const int to = selection ? SelStart() + SelLength() : nextCharacter(text(), m_caret);
        // replace has already set the caret; caretMoved then shows and announces it, even when
        // nothing was deleted.
        const bool changed = replace(from, to, QString());
        caretMoved();
        if (changed)
            raiseChange();
        return;
    }
    default:
        return; // Insert and the rest: an edit control has nothing to do
    }
}

void TextBox::typeCharacter(int keyAscii)
{
    const int from = SelStart(), to = SelStart() + SelLength();
    bool changed = false;
    if (keyAscii == VK_BACK) {
        // With a selection Backspace removes just that; without one it removes the character
        // before the caret.
        changed = replace(from == to ? previousCharacter(text(), m_caret) : from, to, QString());
    } else if (keyAscii == VK_RETURN) {
        changed = replace(from, to, QStringLiteral("\n"));
    } else if (keyAscii == VK_TAB || keyAscii >= 0x20) {
        changed = replace(from, to, QString(QChar(char16_t(keyAscii))));
    } else {
        return; // other control characters type nothing
    }
    caretMoved();
    if (changed)
        raiseChange();
}

void TextBox::inputMethodEvent(QInputMethodEvent *e)
{
    // Composition (preedit) text is not text yet; what the input method
    // commits is typed character by character.
    for (QChar ch : e->commitString()) {
        // Goes through the same KeyPress and typeCharacter steps as the keyboard, so a handler
        // sees committed text too. The loop takes UTF-16 units, so a character made of a surrogate
        // pair passes in two steps.
        int keyAscii = ch.unicode();
        if (KeyPress)
            KeyPress(keyAscii);
        if (keyAscii != 0)
            typeCharacter(keyAscii);
    }
    e->accept();
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The text around the caret, not all of it: a long text would be copied
    // on every query.
    const int from = std::max(0, m_caret - SurroundingText);
    const int to = std::min(int(text().size()), m_caret + SurroundingText);
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
        return caretRect().translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    // Positions count from the start of the excerpt, not of the text: with the caret at 1000 the
    // excerpt starts at 488 and the answer is 512. An anchor outside the excerpt is reported at
    // its nearer edge.
    case Qt::ImCursorPosition:
        return m_caret - from;
    case Qt::ImAnchorPosition:
        return std::clamp(m_anchor, from, to) - from;
    case Qt::ImSurroundingText:
        return text().mid(from, to - from);
    case Qt::ImCurrentSelection:
        return text().mid(SelStart(), SelLength());
    case Qt::ImHints:
        return int(inputMethodHints());
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

int TextBox::endOfLine(int line) const
{
    const int start = m_lines.lineStart(line), limit = m_lines.lineLimit(line);
    if (limit > start && text()[limit - 1] == QLatin1Char('\n'))
        return limit - 1;
    if (m_lines.hasLine(line + 1) && limit > start && isLineSpace(text()[limit - 1]))
        return limit - 1; // before the space at which the line wraps
    return limit;
}

int TextBox::verticalMove(int lines)
{
    const int line = lineOfPosition(m_caret);
    // A negative column means that none is remembered; the first vertical move takes it from the
    // caret, and later ones reuse it.
    if (m_column < 0)
        m_column = m_lines.xOf(m_caret);
    const int target = line + lines < 0                ? 0
                       : m_lines.hasLine(line + lines) ? line + lines
                                                       : lineCount() - 1;
    if (target == line)
        return -1;
    return m_lines.positionAtX(target, m_column);
}

// ---- layout ---------------------------------------------------------------

int TextBox::wrapWidth() const
{
    return std::max(1, viewport()->width() - 2 * Margin);
}

void TextBox::applyFont()
{
    // The font goes to m_lines first, since the scroll range below is worked out from the new line
    // height.
    m_lines.setFont(font());
    // One pixel more each way: glyphs are drawn smoothed.
    const QFontMetricsF metrics(font());
    // A negative bearing means that a glyph draws outside its own advance. A smallest left bearing
    // of -1.5 gives an overhang of 2.5, which partial repaints add so that no edge of a glyph is
    // left behind.
    m_overhangLeft = std::max(0.0, -metrics.minLeftBearing()) + 1;
    m_overhangRight = std::max(0.0, -metrics.minRightBearing()) + 1;
    updateScrollRange();
    viewport()->update();
}

void TextBox::applyWidth()
{
    // Lines are wrapped anew only when the width really changed. The scroll range is updated
    // regardless, because it depends on the height as well.
    if (wrapWidth() != m_lines.width()) {
        m_lines.setWidth(wrapWidth());
        viewport()->update();
    }
    updateScrollRange();
}

int TextBox::positionAt(QPoint point) const
{
    const int line = int(std::floor((point.y() + scrollOffset() - Margin) / m_lines.lineHeight()));
    const int target = line < 0 ? 0 : m_lines.hasLine(line) ? line : lineCount() - 1;
    return m_lines.positionAtX(target, point.x() - Margin);
}

// The scroll bar counts lines, as a plain text editor's does: at its value v
// line v is at the top, and the margin above the first line is shown only
// while that line is.
qreal TextBox::scrollOffset() const
{
    const int top = verticalScrollBar()->value();
    return top == 0 ? 0 : Margin + top * m_lines.lineHeight();
}

qreal TextBox::lineTop(int line) const
{
    return Margin + line * m_lines.lineHeight() - scrollOffset();
}

int TextBox::visibleLines() const
{
    return std::max(1, int((viewport()->height() - Margin) / m_lines.lineHeight()));
}

void TextBox::updateScrollRange()
{
    // Until the layout is complete the range is its estimate, and the rest
    // is laid out in slices once the keys pause.
    m_rangeEstimated = !m_lines.isComplete();
    const int lines = m_rangeEstimated ? m_lines.estimatedLineCount() : m_lines.lineCount();
    if (m_rangeEstimated)
        m_layoutTimer.start(LayoutPauseMs, this);
    // Scrolled to the end, the last line stands clear of the bottom margin.
    const qreal lineHeight = m_lines.lineHeight();
    const qreal height = lines * lineHeight + 2 * Margin;
    // Example: 100 lines of 16 pixels make 1608 with the margins, and a viewport of 205 shows 200.
    // The 1408 left over divided by 16 give 88 as the largest value, and the page step is the
    // other 12 lines.
    const qreal shown = viewport()->height() - Margin - 1;
    const int hidden =
        height > shown ? std::min(lines, int(std::ceil((height - shown) / lineHeight))) : 0;
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(std::max(1, lines - hidden));
    bar->setRange(0, hidden);
}

void TextBox::completeLayout()
{
    if (m_lines.isComplete())
        return;
    // Called for its effect, not its result: counting the lines lays out the ones still missing.
    // The timer is stopped because no slices remain for it.
    m_lines.lineCount();
    m_layoutTimer.stop();
    updateScrollRange();
}

void TextBox::ensureCaretVisible()
{
    const int line = lineOfPosition(m_caret);
    // Finding the caret's line may have laid out the rest: then the
    // estimated range is made exact (Ctrl+End).
    if (m_rangeEstimated && m_lines.isComplete())
        updateScrollRange();
    QScrollBar *bar = verticalScrollBar();
    if (line < bar->value())
        bar->setValue(line);
    else if (lineTop(line) + m_lines.lineHeight() > viewport()->height())
        bar->setValue(line - visibleLines() + 1);
}

QRect TextBox::caretRect() const
{
    const QRect at = characterRect(m_caret);
    return QRect(at.x(), at.y(), 1, at.height());
}

QRect TextBox::characterRect(int position) const
{
    position = std::clamp(position, 0, int(text().size()));
    const int line = lineOfPosition(position);
    const qreal x = m_lines.xOf(position);
    const qreal w = m_lines.advanceAt(position);
    const int left = Margin + int(std::lround(x));
    const int top = int(std::lround(lineTop(line)));
    // The right edge is rounded by itself, so that neighbouring characters meet without gap or
    // overlap: x 10.4 and width 5.3 give 14 to 20, and the next character starts at 20. A
    // character without width still gets one pixel.
    return QRect(left, top, std::max(1, Margin + int(std::lround(x + w)) - left),
                 int(std::lround(lineTop(line + 1))) - top);
}

// ---- painting -------------------------------------------------------------

void TextBox::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    const QPalette pal = palette();
    p.setPen(pal.color(QPalette::Text));
    // The bar's value is the number of the top line, so painting starts there and ends at the
    // first line below the area asked for.
    const int first = verticalScrollBar()->value();
    const int selFrom = SelStart(), selTo = SelStart() + SelLength();
    const QRect area = event->rect();
    QTextLayout::FormatRange selection;
    selection.format.setBackground(pal.color(QPalette::Highlight));
    selection.format.setForeground(pal.color(QPalette::HighlightedText));
    const qreal lineHeight = m_lines.lineHeight();
    for (int line = first; m_lines.hasLine(line); ++line) {
        const qreal top = lineTop(line);
        if (top > area.bottom())
            break;
        if (top + lineHeight <= area.top())
            continue;
        const int start = m_lines.lineStart(line), limit = m_lines.lineLimit(line);
        QList<QTextLayout::FormatRange> selections;
        const QTextLayout &layout = m_lines.lineLayout(line);
        const int shown = start + m_lines.shownLength(line); // without the line break
        if (selFrom < std::max(shown, limit) && selTo > start) {
            // Positions in the format range count from the line's start, and the break is left
            // out. For a line starting at 10 with 5 shown characters, a selection from 12 to 20
            // gives start 2 and length 3. If only the break is selected, the length is 0 and
            // nothing is highlighted.
            selection.start = std::max(selFrom, start) - start;
            selection.length = std::min(selTo, shown) - start - selection.start;
            if (selection.length > 0)
                selections << selection;
        }
        layout.draw(&p, QPointF(Margin, top), selections);
    }
    if (m_caretShown && hasFocus() && isEnabled())
        p.fillRect(caretRect(), pal.color(QPalette::Text));
}

void TextBox::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::FontChange)
        applyFont();
    QAbstractScrollArea::changeEvent(e);
}

void TextBox::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    applyWidth();
}

void TextBox::scrollContentsBy(int, int)
{
    viewport()->update();
}

void TextBox::restartBlink()
{
    // The caret is shown at once, so it stays visible while it moves. The flash time covers a full
    // cycle, hence half of it for each phase; at zero or less the caret does not blink.
    m_caretShown = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

void TextBox::timerEvent(QTimerEvent *e)
{
    // One slice is laid out at each tick, and the range stays an estimate until the last one. An
    // edit in between restarts the same timer with its pause, through updateScrollRange.
    if (e->timerId() == m_layoutTimer.timerId()) {
        if (m_lines.layoutSome(LinesLaidOutPerSlice)) {
            m_layoutTimer.stop();
            updateScrollRange();
        } else {
            m_layoutTimer.start(0, this); // the next slice after the events waiting
        }
        return;
    }
    if (e->timerId() != m_blink.timerId()) {
        QAbstractScrollArea::timerEvent(e);
        return;
    }
    m_caretShown = !m_caretShown;
    viewport()->update(caretRect());
}

void TextBox::focusInEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusInEvent(e);
    restartBlink();
    viewport()->update();
}

void TextBox::focusOutEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusOutEvent(e);
    m_blink.stop();
    m_caretShown = false;
    viewport()->update();
}

// ---- mouse ----------------------------------------------------------------

void TextBox::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        e->accept(); // no paste of the selection, no menu
        return;
    }
    const QPoint point = e->position().toPoint();
    const int position = positionAt(point);
    // Qt reports a third click as an ordinary press, so it is recognised by hand: it must come
    // within the double-click interval and close to the place of the double click.
    const bool tripleClick =
        e->timestamp() - m_lastDoubleClick <
            quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) &&
        (point - m_doubleClickPoint).manhattanLength() < QApplication::startDragDistance();
    m_column = -1;
    if (tripleClick) {
        // The paragraph under the pointer.
        int from = position, to = position;
        // The paragraph is bounded by line breaks, not by wrapped lines, and leaves its break out.
        // In "ab\ncd ef" a third click at 5 selects 3 to 8.
        while (from > 0 && text()[from - 1] != QLatin1Char('\n'))
            --from;
        while (to < text().size() && text()[to] != QLatin1Char('\n'))
            ++to;
        m_anchor = from;
        m_caret = to;
        // Moving the mouse with the button still down must not alter the paragraph just selected.
        m_selecting = Selecting::None;
        caretMoved();
        return;
    }
    m_selecting = Selecting::Characters;
    moveTo(position, e->modifiers() & Qt::ShiftModifier);
}

void TextBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        e->accept();
        return;
    }
    m_lastDoubleClick = e->timestamp();
    m_doubleClickPoint = e->position().toPoint();
    // The word under the pointer.
    const int position = positionAt(m_doubleClickPoint);
    int from = position, to = position;
    // A position lies between two characters, so both neighbours are tested; a click just behind a
    // word's last letter still takes that word. Away from words the selection is empty and only
    // the caret is placed.
    if (isWordCharacter(text(), position) || isWordCharacter(text(), position - 1)) {
        from = wordStart(text(), position);
        to = wordEnd(text(), position);
    }
    // The word is remembered apart from anchor and caret, since dragging swaps those two while the
    // word has to stay selected.
    m_wordAnchorFrom = from;
    m_wordAnchorTo = to;
    m_anchor = from;
    m_caret = to;
    m_column = -1;
    m_selecting = Selecting::Words;
    caretMoved();
}

void TextBox::mouseMoveEvent(QMouseEvent *e)
{
    // Reported for every move, also without a button held, and in the coordinates of the box
    // instead of the viewport's.
    raiseMouseMove(MouseMove, e, viewport()->mapTo(this, e->position().toPoint()));
    if (m_selecting == Selecting::None || !(e->buttons() & Qt::LeftButton))
        return;
    const int position = positionAt(e->position().toPoint());
    if (m_selecting == Selecting::Words) {
        // Dragging after a double click selects whole words.
        if (position < m_wordAnchorFrom) {
            // The anchor takes the word's far side. With the word at 10 to 14, dragging back into
            // a word at 3 to 7 gives anchor 14 and caret 3; dragging on into one at 18 to 22 gives
            // anchor 10 and caret 22.
            m_anchor = m_wordAnchorTo;
            m_caret = wordStart(text(), position);
        } else {
            m_anchor = m_wordAnchorFrom;
            m_caret = std::max(m_wordAnchorTo, wordEnd(text(), position));
        }
        caretMoved();
        return;
    }
    moveTo(position, true);
}

void TextBox::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_selecting = Selecting::None;
    e->accept();
}

} // namespace platform
