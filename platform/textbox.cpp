// SPDX-License-Identifier: GPL-3.0-or-later
#include "textbox.h"

#include "colors.h"
#include "keys.h"
#include "twips.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace platform
{

namespace
{

// The space between the frame and the text, as a plain text editor leaves.
constexpr int Margin = 4;
// Measured from the left edge of the text, not of the viewport: Margin is added only when
// positions are turned into pixels.
constexpr qreal TabStop = 80;
// How much text around the caret an input method is shown.
constexpr int SurroundingText = 512;

// The punctuation that forms runs of its own for the word moves and ends a word for a double
// click. The underscore is not listed, so "a_b" is one word, while the apostrophe makes three runs
// of "don't".
bool isWordSeparator(QChar c)
{
    switch (c.unicode()) {
    case '.':
    case ',':
    case '?':
    case '!':
    case '@':
    case '#':
    case '$':
    case ':':
    case ';':
    case '-':
    case '<':
    case '>':
    case '[':
    case ']':
    case '(':
    case ')':
    case '{':
    case '}':
    case '=':
    case '/':
    case '+':
    case '%':
    case '&':
    case '^':
    case '*':
    case '\'':
    case '"':
    case '`':
    case '~':
    case '|':
    case '\\':
        return true;
    default:
        return false;
    }
}

// The line break is left out because the word moves and the line breaking treat it as a stop of
// its own; a tab does count as a space here.
bool isSpace(QChar c)
{
    return c.isSpace() && c != QLatin1Char('\n');
}

// A hard line break, as the text keeps it.
QString normalisedBreaks(QString text)
{
    // The pair has to go first: replaced one by one, its two halves would give two line breaks.
    // "a\r\nb\rc" becomes "a\nb\nc", so the layout has one kind of break to look for.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace

// What assistive technology reads of the box: its text, caret and
// selection, as of a plain text editor.
class TextBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TextBoxAccessible(TextBox *box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    static QAccessibleInterface *create(const QString &, QObject *object)
    {
        // Qt offers the factory objects of other classes too; the null for those lets it go on to
        // its other factories.
        auto *box = dynamic_cast<TextBox *>(object);
        return box ? new TextBoxAccessible(box) : nullptr;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters because the class has two bases: the pointer must address the text
        // interface part of the object, which a plain this, turned into void *, would not.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        // The text is handed out as the value; name, description and the rest come from the widget
        // as usual.
        return t == QAccessible::Value ? box()->Text() : QAccessibleWidget::text(t);
    }

    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        // There is at most one selection, index 0. Without one, or for another index, both ends
        // stay 0.
        if (index == 0 && box()->SelLength()) {
            *start = box()->SelStart();
            *end = box()->SelStart() + box()->SelLength();
        }
    }
    int selectionCount() const override { return box()->SelLength() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        // Setting the start to itself collapses the selection, which leaves the caret at its front
        // end.
        if (index == 0)
            box()->setSelStart(box()->SelStart());
    }
    void setSelection(int index, int start, int end) override
    {
        if (index != 0)
            return;
        // The order counts: setSelStart collapses the selection at start, and setSelLength then
        // stretches it from there. The other way round the length would be lost.
        box()->setSelStart(start);
        box()->setSelLength(end - start);
    }
    int cursorPosition() const override { return box()->m_caret; }
    void setCursorPosition(int position) override { box()->setSelStart(position); }
    QString text(int start, int end) const override
    {
        return box()->Text().mid(start, end - start);
    }
    int characterCount() const override { return int(box()->Text().size()); }
    QRect characterRect(int offset) const override
    {
        // Assistive technology works in screen coordinates, the box in those of its viewport;
        // offsetAtPoint makes the opposite conversion.
        const QRect r = box()->characterRect(offset);
        return QRect(box()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return box()->positionAt(box()->viewport()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { box()->setSelStart(start); }
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return QString();
    }

private:
    TextBox *box() const { return static_cast<TextBox *>(widget()); }
};

TextBox::TextBox(QWidget *parent, const QString &name) : QAbstractScrollArea(parent)
{
    // A static local is initialised once, so the factory is installed with the first box and not
    // again for later ones. The comma expression is there to give the variable a value.
    static const bool accessible = (QAccessible::installFactory(&TextBoxAccessible::create), true);
    Q_UNUSED(accessible);
    setObjectName(name);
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
    // Tracking brings moves with no button held to mouseMoveEvent as well, which passes them on to
    // MouseMove before it looks at the buttons.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(1);
    applyFont();
}

TextBox::~TextBox() = default;

// ---- text and selection ---------------------------------------------------

void TextBox::setText(const QString &text)
{
    // Replacing the text is a change, even by the same text.
    m_text = normalisedBreaks(text);
    // The old caret may lie beyond the end of the new text, so both ends go to 0 before the layout
    // and the scrolling look at them.
    m_caret = m_anchor = 0;
    m_column = -1;
    layoutAll();
    verticalScrollBar()->setValue(0);
    caretMoved();
    raiseChange();
}

int TextBox::SelStart() const
{
    // Caret and anchor may stand in either order: a selection made backwards has the caret in
    // front. Code that needs the front end asks here, not m_anchor.
    return std::min(m_caret, m_anchor);
}

void TextBox::setSelStart(int position)
{
    // Positions outside the text are pulled to its ends, and caret and anchor fall together, which
    // drops any selection.
    m_caret = m_anchor = std::clamp(position, 0, int(m_text.size()));
    m_column = -1;
    caretMoved();
}

int TextBox::SelLength() const
{
    return std::abs(m_caret - m_anchor);
}

void TextBox::setSelLength(int length)
{
    // Read before m_anchor is changed, since SelStart depends on it. The anchor then takes the
    // front end and the caret the far one, cut off at the end of the text: start 5 and length 100
    // in a text of 20 select 5 to 20.
    const int start = SelStart();
    m_anchor = start;
    m_caret = std::clamp(start + length, 0, int(m_text.size()));
    m_column = -1;
    caretMoved();
}

void TextBox::setForeColor(std::uint32_t color)
{
    QPalette pal = palette();
    // The Text colour paints both the characters and the caret, see paintEvent.
    pal.setColor(QPalette::Text, vbColor(color));
    setPalette(pal);
}

void TextBox::setBackColor(std::uint32_t color)
{
    QPalette pal = palette();
    // Base is the viewport's background role, so the automatic fill behind the text takes this
    // colour.
    pal.setColor(QPalette::Base, vbColor(color));
    setPalette(pal);
}

// The one way in for typing, Backspace and Delete. It changes text, lines and caret and tells
// whether there was anything to do; scrolling, repainting the caret and raising Change are left to
// the caller, by caretMoved and then raiseChange.
bool TextBox::replace(int from, int to, const QString &text)
{
    from = std::clamp(from, 0, int(m_text.size()));
    // Clamped against from, not 0, so that a range given backwards becomes empty instead of having
    // a negative length.
    to = std::clamp(to, from, int(m_text.size()));
    if (from == to && text.isEmpty())
        return false;
    const QString added = normalisedBreaks(text);
    // Copied before the text changes, and only while assistive technology listens, as a large
    // selection would be costly to copy for nothing.
    const QString removed = QAccessible::isActive() ? m_text.mid(from, to - from) : QString();
    m_text.replace(from, to - from, added);
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, from, removed, added);
        QAccessible::updateAccessibility(&event);
    }
    relayout(from, to - from, int(added.size()));
    // Counts the text after its breaks were normalised: a "\r\n" put in at 4 leaves the caret at
    // 5, not 6.
    m_caret = m_anchor = from + int(added.size());
    m_column = -1;
    return true;
}

void TextBox::raiseChange()
{
    // The callback comes last, when text, lines, caret and scroll position agree again, so that a
    // handler can read the box or set it anew.
    ensureCaretVisible();
    if (Change)
        Change();
}

// The common end of key and mouse moves. With keepAnchor the selection grows or shrinks from its
// fixed end, without it the selection collapses. The column remembered for up and down is
// forgotten, so a vertical move has to put it back afterwards.
void TextBox::moveTo(int position, bool keepAnchor)
{
    m_column = -1;
    m_caret = std::clamp(position, 0, int(m_text.size()));
    if (!keepAnchor)
        m_anchor = m_caret;
    caretMoved();
}

// Called after a change of caret or anchor, with the lines already up to date, as the scrolling
// looks the caret up in them. It repaints the whole viewport because the selection may have
// changed on many lines.
void TextBox::caretMoved()
{
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
    // Makes an input method ask again where the caret is, so that its windows follow.
    updateMicroFocus();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent event(this, m_caret);
        QAccessible::updateAccessibility(&event);
    }
}

// ---- keys -----------------------------------------------------------------

bool TextBox::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // Every key is the box's: no shortcut of the window takes one from it.
        auto *key = static_cast<QKeyEvent *>(e);
        // Accepting this event makes Qt deliver the key as an ordinary key press instead of trying
        // shortcuts. Tab, Backtab and F1 are left unaccepted, so shortcuts on them still work.
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_F1)
            e->accept();
        return true;
    }
    return QAbstractScrollArea::event(e);
}

// A key passes through here in a fixed order: KeyDown, the box's own action for the key, then for
// each character KeyPress and the typing. Movement and Delete belong to the action, while
// Backspace and Return arrive as characters.
void TextBox::keyPressEvent(QKeyEvent *e)
{
    const int shift = shiftState(e->modifiers());
    // With Ctrl held, Tab is treated like any other key and does not move the focus.
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && !(shift & CtrlMask)) {
        // Tab moves the focus on, as between the controls of a dialog.
        focusNextPrevChild(e->key() == Qt::Key_Tab && !(shift & ShiftMask));
        return;
    }
    int keyCode = virtualKeyCode(e);
    // Neither a known key nor a character, so the event is left for the parent widget.
    if (keyCode == 0 && e->text().isEmpty()) {
        e->ignore();
        return;
    }
    if (KeyDown)
        KeyDown(keyCode, shift);
    // Tested after the callback: a code that is 0 by then skips the box's own action, but the
    // characters below still follow.
    if (keyCode != 0)
        keyDownAction(keyCode, shift);
    for (int code : characterCodes(e)) {
        int keyAscii = code;
        if (KeyPress)
            KeyPress(keyAscii);
        // As with the key code, a character that is 0 after KeyPress is not typed.
        if (keyAscii != 0)
            typeCharacter(keyAscii);
    }
    e->accept();
}

void TextBox::keyReleaseEvent(QKeyEvent *e)
{
    e->accept();
}

// Carries out the keys that move the caret or delete forward. Shift keeps the anchor, Ctrl widens
// the step to a word or, for Home and End, to the whole text.
void TextBox::keyDownAction(int keyCode, int shift)
{
    const bool keep = shift & ShiftMask;
    const bool ctrl = shift & CtrlMask;
    const bool selection = m_caret != m_anchor;
    if (keyCode == VK_UP || keyCode == VK_DOWN || keyCode == VK_PRIOR || keyCode == VK_NEXT) {
        // Up and down keep the column the caret came from.
        int lines = 1;
        // A page is as many lines as fit the viewport's height, and at least one, so that the key
        // still moves in a very low box.
        if (keyCode == VK_PRIOR || keyCode == VK_NEXT)
            lines = std::max(1, viewport()->height() / std::max(1, fontMetrics().lineSpacing()));
        if (keyCode == VK_UP || keyCode == VK_PRIOR)
            lines = -lines;
        const int target = verticalMove(lines);
        if (target >= 0) {
            // moveTo forgets the column, so it is saved and put back. Without this, going from a
            // long line over a short one to another long one would leave the caret at the short
            // line's width.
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
        // A selection without Shift is collapsed to its front end, with or without Ctrl; the caret
        // takes a step only when nothing is selected or Shift extends.
        if (!selection || keep)
            moveTo(ctrl ? previousWord(m_caret) : previousCharacter(m_caret), keep);
        else
            moveTo(SelStart(), false);
        return;
    case VK_RIGHT:
        if (!selection || keep)
            moveTo(ctrl ? nextWord(m_caret) : nextCharacter(m_caret), keep);
        else
            moveTo(SelStart() + SelLength(), false);
        return;
    case VK_HOME:
        moveTo(ctrl ? 0 : startOfLine(lineOfPosition(m_caret)), keep);
        return;
    case VK_END:
        moveTo(ctrl ? int(m_text.size()) : endOfLine(lineOfPosition(m_caret)), keep);
        return;
    case VK_DELETE: {
        const int from = selection ? SelStart() : m_caret;
        // At the end of the text nextCharacter gives the caret's own position; the range is then
        // empty, replace returns false and Change is not raised.
        const int to = selection ? SelStart() + SelLength() : nextCharacter(m_caret);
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

// Types one UTF-16 unit over the selection, or at the caret when from and to are equal. Backspace,
// Return and Tab come this way too, as character codes.
void TextBox::typeCharacter(int keyAscii)
{
    const int from = SelStart(), to = SelStart() + SelLength();
    bool changed = false;
    if (keyAscii == VK_BACK) {
        // Without a selection a whole character goes, marks included: "e" with a combining acute
        // loses both. At position 0 the range is empty and nothing changes.
        changed = replace(from == to ? previousCharacter(m_caret) : from, to, QString());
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
        // From here on it is the path of a key's characters in keyPressEvent: KeyPress first, then
        // the typing unless the value is 0. KeyDown is not raised, since no key stands behind the
        // text.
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
    // The positions reported below count from the start of this excerpt: with the caret at 1000 it
    // starts at 488, and the caret is reported at 512.
    const int to = std::min(int(m_text.size()), m_caret + SurroundingText);
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
        // caretRect is in viewport coordinates, the query is answered in those of the box.
        return caretRect().translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return m_caret - from;
    case Qt::ImAnchorPosition:
        // The other end of a long selection can lie outside the excerpt and is then reported at
        // its edge: an anchor at 100 with the excerpt from 488 gives 0.
        return std::clamp(m_anchor, from, to) - from;
    case Qt::ImSurroundingText:
        return m_text.mid(from, to - from);
    case Qt::ImCurrentSelection:
        return m_text.mid(SelStart(), SelLength());
    case Qt::ImHints:
        return int(inputMethodHints());
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ---- caret movement -------------------------------------------------------

int TextBox::previousCharacter(int position) const
{
    if (position <= 0)
        return 0;
    --position;
    // A character is its base with its marks, and both halves of a pair.
    while (position > 0 &&
           (m_text[position].isLowSurrogate() ? m_text[position - 1].isHighSurrogate()
                                              : m_text[position].isMark()))
        --position;
    return position;
}

int TextBox::nextCharacter(int position) const
{
    const int n = int(m_text.size());
    if (position >= n)
        return n;
    ++position;
    while (position < n && (m_text[position].isLowSurrogate() || m_text[position].isMark()))
        ++position;
    return position;
}

// Leaves the run under the caret, letters or separators, and then the spaces behind it, without
// crossing a line break. From 0 in "ab  (c" it goes to 4, from there to 5.
int TextBox::nextWord(int position) const
{
    const int n = int(m_text.size());
    if (position >= n)
        return n;
    if (m_text[position] == QLatin1Char('\n'))
        return position + 1; // on to the next paragraph
    auto end = [this, n](int p) { return p >= n || m_text[p] == QLatin1Char('\n'); };
    if (isWordSeparator(m_text[position])) {
        ++position;
        while (!end(position) && isWordSeparator(m_text[position]))
            ++position;
    } else {
        while (!end(position) && !isSpace(m_text[position]) && !isWordSeparator(m_text[position]))
            ++position;
    }
    while (!end(position) && isSpace(m_text[position]))
        ++position;
    return position;
}

// Takes the spaces before the caret first and then the run before them, so it stops at the start
// of a run like nextWord: from 6 in "ab  (c" to 5, 4 and 0.
int TextBox::previousWord(int position) const
{
    if (position <= 0)
        return 0;
    if (m_text[position - 1] == QLatin1Char('\n'))
        return position - 1; // back to the previous paragraph
    auto start = [this](int p) { return p <= 0 || m_text[p - 1] == QLatin1Char('\n'); };
    while (!start(position) && isSpace(m_text[position - 1]))
        --position;
    if (!start(position) && isWordSeparator(m_text[position - 1])) {
        --position;
        while (!start(position) && isWordSeparator(m_text[position - 1]))
            --position;
    } else {
        while (!start(position) && !isSpace(m_text[position - 1]) &&
               !isWordSeparator(m_text[position - 1]))
            --position;
    }
    return position;
}

bool TextBox::isWordCharacter(int position) const
{
    // The range check comes first so that wordStart and wordEnd may ask for positions just outside
    // the text; the false they get there ends their loops.
    return position >= 0 && position < m_text.size() && !m_text[position].isSpace() &&
           !isWordSeparator(m_text[position]);
}

int TextBox::wordStart(int position) const
{
    while (isWordCharacter(position - 1))
        --position;
    return position;
}

int TextBox::wordEnd(int position) const
{
    while (isWordCharacter(position))
        ++position;
    return position;
}

int TextBox::startOfLine(int line) const
{
    return lineStart(line);
}

int TextBox::endOfLine(int line) const
{
    const int limit = lineLimit(line);
    // The comparison with the start matters for an empty last line: there the character before
    // limit is the previous line's break, and End would jump up a line.
    if (limit > lineStart(line) && m_text[limit - 1] == QLatin1Char('\n'))
        return limit - 1;
    if (line + 1 < lineCount() && limit > lineStart(line) && isSpace(m_text[limit - 1]))
        return limit - 1; // before the space at which the line wraps
    return limit;
}

int TextBox::verticalMove(int lines)
{
    const int line = lineOfPosition(m_caret);
    // Measured on the first vertical move of a series and then kept; a negative value means that
    // no column is remembered.
    if (m_column < 0)
        m_column = xOf(line, m_caret);
    const int target = std::clamp(line + lines, 0, lineCount() - 1);
    if (target == line)
        return -1;
    return positionAtX(target, m_column);
}

// ---- layout ---------------------------------------------------------------

qreal TextBox::characterWidth(int position) const
{
    const QChar c = m_text[position];
    if (c.unicode() < 256) {
        // A negative entry has not been measured yet; applyFont fills the table with -1. Layout
        // asks for widths character by character, so measuring anew each time would be slow.
        qreal &w = m_latinAdvance[c.unicode()];
        if (w < 0)
            w = QFontMetricsF(m_drawFont).horizontalAdvance(c);
        return w;
    }
    if (c.isLowSurrogate())
        return 0; // measured with its high half
    char32_t code = c.unicode();
    QString s(c);
    if (c.isHighSurrogate() && position + 1 < m_text.size() &&
        m_text[position + 1].isLowSurrogate()) {
        // A pair is measured as one and stored under its full code point. Its whole width counts
        // for the high half, so the sum over both units is right.
        code = QChar::surrogateToUcs4(c, m_text[position + 1]);
        s += m_text[position + 1];
    }
    const auto found = m_otherAdvance.constFind(code);
    if (found != m_otherAdvance.cend())
        return *found;
    const qreal w = QFontMetricsF(m_drawFont).horizontalAdvance(s);
    m_otherAdvance.insert(code, w);
    return w;
}

// How much the font's kerning moves the character after this pair's first:
// the text is laid out as one run, so a character's advance depends on the
// next one.
qreal TextBox::kerning(int position) const
{
    if (position + 1 >= m_text.size())
        return 0;
    const QChar a = m_text[position], b = m_text[position + 1];
    // Tabs and breaks get their width in advance, not from the font, and the halves of a pair are
    // measured together, so none of these takes part in kerning.
    auto plain = [](QChar c) {
        return c != QLatin1Char('\t') && c != QLatin1Char('\n') && !c.isSurrogate();
    };
    if (!plain(a) || !plain(b))
        return 0;
    // Both UTF-16 units fit side by side in 32 bits, so each pair has a key of its own.
    const quint32 key = (quint32(a.unicode()) << 16) | b.unicode();
    const auto found = m_kerning.constFind(key);
    if (found != m_kerning.cend())
        return *found;
    // What the pair measures together less its two single widths: 18 for characters of 10 and 9
    // gives -1.
    const qreal k = QFontMetricsF(m_drawFont).horizontalAdvance(QString(a) + b) -
                    characterWidth(position) - characterWidth(position + 1);
    m_kerning.insert(key, k);
    return k;
}

// The distance from this character to the next one when it starts at x. Layout, hit testing and
// painting all add up these values, so a change here moves the caret, the wrapping and the drawn
// text alike.
qreal TextBox::advance(int position, qreal x) const
{
    const QChar c = m_text[position];
    // To the next stop strictly to the right: at x 30 a tab is 50 wide, and exactly on a stop, at
    // 80, it is a full 80 wide. Hence callers must pass the true x within the line.
    if (c == QLatin1Char('\t'))
        return (std::floor(x / TabStop) + 1) * TabStop - x;
    if (c == QLatin1Char('\n'))
        return 0;
    return characterWidth(position) + kerning(position);
}

int TextBox::wrapWidth() const
{
    // At least 1, so that a box narrower than its margins still has a width to lay out against.
    return std::max(1, viewport()->width() - 2 * Margin);
}

// Where the line that starts at start ends (the start of the next line):
// after its hard line break, at the last place where the rules of line
// breaking let it break (after spaces, mostly) that still lets its words
// fit, or, for a word wider than the box, after the last character that
// fits. Spaces at the end of a line may run past the box's edge.
int TextBox::lineEnd(int start, bool *hardBreak) const
{
    const int n = int(m_text.size());
    const qreal width = wrapWidth();
    *hardBreak = false;
    qreal x = 0;
    for (int i = start; i < n; ++i) {
        const QChar c = m_text[i];
        if (c == QLatin1Char('\n')) {
            *hardBreak = true;
            return i + 1;
        }
        const qreal w = advance(i, x);
        // The first character of a line is taken whatever its width, so each line makes progress
        // and the layout loops end. Low surrogates and marks do not start a line, which would tear
        // a character apart.
        if (i > start && x + w > width && !isSpace(c) && !c.isLowSurrogate() && !c.isMark())
            return breakBefore(start, i);
        x += w;
    }
    return n;
}

// The last place at or before position where the line from start may
// break; position itself when there is none behind start. A line breaks
// after spaces, and inside a word where the rules of line breaking allow it
// ("a.5" may break after the full stop, "1.5" not).
int TextBox::breakBefore(int start, int position) const
{
    // Goes back to the start of the word that does not fit. In "hello world" with the overflow at
    // 8 this gives 6, or start when the word fills the line from its beginning.
    int word = position;
    while (word > start && !isSpace(m_text[word - 1]))
        --word;
    // Whether a break is allowed depends on a few characters on either side.
    constexpr int Context = 8;
    const int from = std::max(0, word - Context);
    const int end = std::min(int(m_text.size()), position + Context);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, m_text.constData() + from, end - from);
    // One past position, because the finder looks for a boundary strictly before where it stands;
    // position itself can thus be the answer.
    finder.setPosition(position - from + 1);
    const qsizetype inside = finder.toPreviousBoundary();
    // A break inside the word wins over the one before it, as it leaves more on the line.
    // Boundaries at or before word are of no use: there the space already gives the break.
    if (inside > 0 && from + int(inside) > word)
        return from + int(inside);
    return word > start ? word : position;
}

// Builds the list of line starts from nothing. It is ascending, begins with 0 and so has at least
// one entry, even for an empty text; the searches in lineOfPosition and relayout rely on that.
void TextBox::layoutAll()
{
    m_layoutWidth = wrapWidth();
    m_lineStarts.assign(1, 0);
    const int n = int(m_text.size());
    int start = 0;
    for (;;) {
        bool hard = false;
        const int end = lineEnd(start, &hard);
        // A text that ends in a line break goes round once more: the break gives a start at n, the
        // empty last line on which the caret can stand.
        if (end >= n && !hard)
            break;
        m_lineStarts.push_back(end);
        start = end;
    }
    updateScrollRange();
    viewport()->update();
}

// After removed characters at from were replaced by added ones: the lines
// from the one before the edit are laid out again until a line starts where
// a line started before, behind the edit; from there on nothing moved but
// by the length of the edit.
void TextBox::relayout(int from, int removed, int added)
{
    const int delta = added - removed;
    const int n = int(m_text.size());
    auto &starts = m_lineStarts;
    const int editLine =
        int(std::upper_bound(starts.begin(), starts.end(), from) - starts.begin()) - 1;
    // One line earlier, because a shorter word after the edit may now fit on the end of the line
    // before.
    const int first = std::max(0, editLine - 1);
    // Old line starts behind the edit, in the text's new positions.
    size_t behind =
        size_t(std::lower_bound(starts.begin(), starts.end(), from + removed) - starts.begin());
    std::vector<int> fresh;
    int start = starts[size_t(first)];
    size_t resume = starts.size(); // where the old starts take over again
    for (;;) {
        bool hard = false;
        const int end = lineEnd(start, &hard);
        if (end >= n && !hard)
            break;
        // Skips old starts that the new lines have already passed; both lists ascend, so behind
        // need not go back.
        while (behind < starts.size() && starts[behind] + delta < end)
            ++behind;
        if (behind < starts.size() && starts[behind] + delta == end && end > start) {
            resume = behind;
            break;
        }
        fresh.push_back(end);
        start = end;
    }
    std::vector<int> tail;
    if (resume < starts.size()) {
        tail.assign(starts.begin() + std::ptrdiff_t(resume), starts.end());
        for (int &s : tail)
            s += delta;
    }
    // Keeps the starts up to the first line laid out again; fresh and tail follow in ascending
    // order. When no old start matched, tail is empty and the old ones behind the edit are gone.
    starts.resize(size_t(first) + 1);
    starts.insert(starts.end(), fresh.begin(), fresh.end());
    starts.insert(starts.end(), tail.begin(), tail.end());
    updateScrollRange();
    viewport()->update();
}

int TextBox::lineLimit(int line) const
{
    return line + 1 < lineCount() ? lineStart(line + 1) : int(m_text.size());
}

int TextBox::lineOfPosition(int position) const
{
    const auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), position);
    return std::max(0, int(it - m_lineStarts.begin()) - 1);
}

qreal TextBox::xOf(int line, int position) const
{
    qreal x = 0;
    // The sum runs from the start of the line because a tab's width depends on the x reached so
    // far.
    for (int i = lineStart(line); i < position; ++i)
        x += advance(i, x);
    return x;
}

int TextBox::positionAtX(int line, qreal x) const
{
    const int start = lineStart(line), limit = lineLimit(line);
    qreal at = 0;
    for (int i = start; i < limit;) {
        if (m_text[i] == QLatin1Char('\n'))
            return i;
        // Goes by whole characters, so a click does not put the caret between a base and its mark.
        const int next = nextCharacter(i);
        qreal w = 0;
        for (int j = i; j < next; ++j)
            w += advance(j, at + w);
        // The nearer edge wins: for a character from 20 to 30, x 24 puts the caret before it and x
        // 26 behind it.
        if (x < at + w / 2)
            return i;
        at += w;
        i = next;
    }
    // Past the end of a wrapped line: before the character it wraps at.
    if (line + 1 < lineCount() && limit > start)
        return previousCharacter(limit);
    return limit;
}

int TextBox::positionAt(QPoint point) const
{
    const int line = int(std::floor((point.y() + scrollOffset() - Margin) / lineHeight()));
    // Points above the first or below the last line count for that line, so a drag beyond the text
    // still finds a position.
    return positionAtX(std::clamp(line, 0, lineCount() - 1), point.x() - Margin);
}

// The scroll bar counts lines, as a plain text editor's does: at its value v
// line v is at the top, and the margin above the first line is shown only
// while that line is.
qreal TextBox::scrollOffset() const
{
    const int top = verticalScrollBar()->value();
    return top == 0 ? 0 : Margin + top * lineHeight();
}

qreal TextBox::lineTop(int line) const
{
    return Margin + line * lineHeight() - scrollOffset();
}

int TextBox::visibleLines() const
{
    // Counts whole lines, less the margin, and at least 1, so that ensureCaretVisible does not
    // scroll past the caret in a very low box.
    return std::max(1, int((viewport()->height() - Margin) / lineHeight()));
}

void TextBox::updateScrollRange()
{
    // Scrolled to the end, the last line stands clear of the bottom margin.
    const qreal height = lineCount() * lineHeight() + 2 * Margin;
    const qreal shown = viewport()->height() - Margin - 1;
    // For 10 lines of 16 in a viewport 100 high, the height is 168 and 95 are shown; the 73 left
    // over, divided by 16 and rounded up, give a range of 0 to 5 and a page step of 5.
    const int hidden =
        height > shown ? std::min(lineCount(), int(std::ceil((height - shown) / lineHeight()))) : 0;
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(std::max(1, lineCount() - hidden));
    bar->setRange(0, hidden);
}

void TextBox::ensureCaretVisible()
{
    const int line = lineOfPosition(m_caret);
    QScrollBar *bar = verticalScrollBar();
    if (line < bar->value())
        bar->setValue(line);
    else if (lineTop(line) + lineHeight() > viewport()->height())
        bar->setValue(line - visibleLines() + 1);
}

QRect TextBox::caretRect() const
{
    const QRect at = characterRect(m_caret);
    return QRect(at.x(), at.y(), 1, at.height());
}

QRect TextBox::characterRect(int position) const
{
    position = std::clamp(position, 0, int(m_text.size()));
    const int line = lineOfPosition(position);
    const qreal x = xOf(line, position);
    // At the end of the text there is no character to measure; the rectangle is then one pixel
    // wide, and still places the caret.
    const qreal w = position < m_text.size() ? advance(position, x) : 0;
    const int left = Margin + int(std::lround(x));
    const int top = int(std::lround(lineTop(line)));
    // The right edge is rounded, not the width, so that neighbours meet without a gap: x 10.4 and
    // width 5.3 reach from 14 to 20, and the next character starts at 20 as well.
    return QRect(left, top, std::max(1, Margin + int(std::lround(x + w)) - left),
                 int(std::lround(lineTop(line + 1))) - top);
}

// ---- painting -------------------------------------------------------------

void TextBox::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    p.setFont(m_drawFont);
    const QPalette pal = palette();
    // The scroll bar's value is the top line, so the lines before it need no look.
    const int first = verticalScrollBar()->value();
    const int selFrom = SelStart(), selTo = SelStart() + SelLength();
    const QRect area = event->rect();
    for (int line = first; line < lineCount(); ++line) {
        const qreal top = lineTop(line);
        if (top > area.bottom())
            break;
        if (top + lineHeight() <= area.top())
            continue;
        const int start = lineStart(line), limit = lineLimit(line);
        // Runs of characters between tabs, and between the selection's ends.
        qreal x = 0;
        int i = start;
        while (i < limit) {
            // Fixed for the whole run, which ends where this would change: with 2 to 4 selected,
            // "abcdef" is drawn as "ab", "cd" and "ef".
            const bool selected = i >= selFrom && i < selTo;
            int j = i;
            qreal w = 0;
            if (m_text[i] == QLatin1Char('\t') || m_text[i] == QLatin1Char('\n')) {
                w = advance(i, x);
                j = i + 1;
            } else {
                while (j < limit && m_text[j] != QLatin1Char('\t') &&
                       m_text[j] != QLatin1Char('\n') && (j >= selFrom && j < selTo) == selected) {
                    w += advance(j, x + w);
                    ++j;
                }
            }
            const QRectF run(Margin + x, top, w, lineHeight());
            if (selected)
                p.fillRect(run, pal.color(QPalette::Highlight));
            if (m_text[i] != QLatin1Char('\t') && m_text[i] != QLatin1Char('\n')) {
                p.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
                // The y of drawText is the baseline, hence the ascent. Each run starts at the x
                // added up from the advances, so the glyphs stay where caret and hit testing
                // expect them.
                p.drawText(QPointF(Margin + x, top + m_ascent), m_text.mid(i, j - i));
            }
            x += w;
            i = j;
        }
    }
    // Drawn last, on top of text and selection. The blink state alone is not enough: restartBlink
    // sets it even when the box has no focus.
    if (m_caretShown && hasFocus() && isEnabled())
        p.fillRect(caretRect(), pal.color(QPalette::Text));
}

void TextBox::applyFont()
{
    m_drawFont = font();
    const QFontMetricsF metrics(m_drawFont);
    // Lines follow one another at the font's line spacing rounded up, as in
    // a plain text editor.
    m_ascent = metrics.ascent();
    m_lineHeight = std::max(qreal(1), std::ceil(metrics.lineSpacing()));
    // The cached widths belong to the old font and must go before layoutAll, which would otherwise
    // wrap the lines by them.
    m_latinAdvance.fill(-1);
    m_otherAdvance.clear();
    m_kerning.clear();
    layoutAll();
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
    // The line breaks depend on the width alone. A change of height just alters how many lines are
    // hidden and spares a long text a new layout.
    if (wrapWidth() != m_layoutWidth)
        layoutAll();
    else
        updateScrollRange();
}

void TextBox::scrollContentsBy(int, int)
{
    // paintEvent places the lines by the scroll bar's value, so a repaint is all that scrolling
    // takes.
    viewport()->update();
}

void TextBox::restartBlink()
{
    m_caretShown = true;
    // The flash time covers a full cycle, shown and hidden, so the timer runs at half of it: 1000
    // ms gives a change every 500. At 0 or less the timer is stopped and the caret stays on.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

void TextBox::timerEvent(QTimerEvent *e)
{
    // Timers of the base classes arrive here too and are handed on.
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
    // Qt reports a third click as an ordinary press, so it is told by its closeness in time and
    // place to the last double click.
    const bool tripleClick =
        e->timestamp() - m_lastDoubleClick <
            quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) &&
        (point - m_doubleClickPoint).manhattanLength() < QApplication::startDragDistance();
    m_column = -1;
    if (tripleClick) {
        // The paragraph under the pointer.
        int from = position, to = position;
        while (from > 0 && m_text[from - 1] != QLatin1Char('\n'))
            --from;
        while (to < m_text.size() && m_text[to] != QLatin1Char('\n'))
            ++to;
        m_anchor = from;
        m_caret = to;
        // The button is still down, but moving the mouse must not change the paragraph just
        // selected.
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
    // The character before counts too, as a click on the right half of a word's last letter gives
    // the position behind it. In "foo bar" position 3 selects 0 to 3. Away from a word, from and
    // to stay equal and nothing is selected.
    if (isWordCharacter(position) || isWordCharacter(position - 1)) {
        from = wordStart(position);
        to = wordEnd(position);
    }
    // Remembered for mouseMoveEvent, which keeps this word selected in whichever direction the
    // drag goes.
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
    // The handler gets coordinates of the box, while positionAt below wants those of the viewport,
    // in which the event arrives.
    raiseMouseMove(MouseMove, e, viewport()->mapTo(this, e->position().toPoint()));
    if (m_selecting == Selecting::None || !(e->buttons() & Qt::LeftButton))
        return;
    const int position = positionAt(e->position().toPoint());
    if (m_selecting == Selecting::Words) {
        // Dragging after a double click selects whole words.
        if (position < m_wordAnchorFrom) {
            // Dragging to the left, the anchor changes to the word's far end so that the word
            // stays selected. In "one two three", from a double click on "two" (4 to 7), position
            // 1 gives anchor 7 and caret 0.
            m_anchor = m_wordAnchorTo;
            m_caret = wordStart(position);
        } else {
            m_anchor = m_wordAnchorFrom;
            // To the right the anchor is the word's start, and the caret does not fall short of
            // the word's end: in the same text position 10 gives 4 to 13, position 5 gives 4 to 7.
            m_caret = std::max(m_wordAnchorTo, wordEnd(position));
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
