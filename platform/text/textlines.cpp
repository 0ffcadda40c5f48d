// SPDX-License-Identifier: GPL-3.0-or-later
#include "textlines.h"

#include <QFontMetricsF>
#include <QTextLine>
#include <algorithm>
#include <cmath>

namespace platform
{

namespace
{

// A line break decided near the end of the piece of text shaped for it may
// depend on characters behind the piece; this many are enough.
constexpr int BreakContext = 8;
// Shaped lines kept for painting at most; a screenful is far fewer.
constexpr size_t ShapedLinesKept = 256;
// An edit lays out at once this many lines behind the line of the new
// text's end, unless the lines behind stand as before sooner: enough for a
// deleted word to move up or a typed one down, and for the line behind the
// caret to be painted right.
constexpr int LinesLaidOutBehindEdit = 2;

} // namespace

TextLines::TextLines()
{
    setFont(m_font);
}

TextLines::~TextLines() = default;

void TextLines::setFont(const QFont &font)
{
    m_font = font;
    const QFontMetricsF metrics(m_font);
    m_lineHeight = std::max(qreal(1), std::ceil(metrics.lineSpacing()));
    m_averageAdvance = std::max(qreal(1), metrics.averageCharWidth());
    layoutAll();
}

void TextLines::setWidth(qreal width)
{
    width = std::max(qreal(1), width);
    if (width == m_width)
        return;
    m_width = width;
    layoutAll();
}

void TextLines::setTabStop(qreal distance)
{
    m_tabStop = distance;
    layoutAll();
}

void TextLines::setText(const QString &text)
{
    m_text = text;
    layoutAll();
}

QTextOption TextLines::option() const
{
    QTextOption option;
    option.setTabStopDistance(m_tabStop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

int TextLines::lineCount() const
{
    finishLayout();
    return int(m_starts.size());
}

bool TextLines::hasLine(int line) const
{
    while (!m_complete && size_t(line) >= m_starts.size())
        layoutNextLineKept();
    return line >= 0 && size_t(line) < m_starts.size();
}

int TextLines::lineStart(int line) const
{
    if (!hasLine(line))
        qFatal("TextLines::lineStart: line %d of %d", line, int(m_starts.size()));
    return m_starts[size_t(line)];
}

int TextLines::lineLimit(int line) const
{
    return hasLine(line + 1) ? m_starts[size_t(line) + 1] : int(m_text.size());
}

int TextLines::lineOfPosition(int position) const
{
    // The line is known once a line behind it starts, or all are.
    while (!m_complete && m_starts.back() <= position)
        layoutNextLineKept();
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return std::max(0, int(it - m_starts.begin()) - 1);
}

bool TextLines::layoutSome(int lines)
{
    for (int i = 0; i < lines && layoutNextLine(); ++i) {
    }
    return m_complete;
}

int TextLines::estimatedLineCount() const
{
    const int known = int(m_starts.size());
    if (m_complete)
        return known;
    const int last = m_starts.back();
    const qreal perLine =
        known > 1 ? qreal(last) / (known - 1) : std::max(qreal(1), m_width / m_averageAdvance);
    const int rest = int(std::ceil(qreal(int(m_text.size()) - last) / perLine));
    return known - 1 + std::max(1, rest);
}

bool TextLines::layoutNextLine(std::unique_ptr<QTextLayout> *shaped) const
{
    if (m_complete)
        return false;
    const int start = m_starts.back();
    Shaped line = shape(start);
    if (shaped)
        *shaped = std::move(line.layout);
    if (line.end >= int(m_text.size()) && !line.hardBreak) {
        markComplete();
        return false;
    }
    while (m_hintAt < m_hints.size() && m_hints[m_hintAt] < line.end)
        ++m_hintAt;
    if (m_hintAt < m_hints.size() && m_hints[m_hintAt] == line.end && line.end > start) {
        // From here on the lines stand as before the edit.
        m_starts.insert(m_starts.end(), m_hints.begin() + std::ptrdiff_t(m_hintAt), m_hints.end());
        markComplete();
        return false;
    }
    m_starts.push_back(line.end);
    return true;
}

bool TextLines::layoutNextLineKept() const
{
    const int line = int(m_starts.size()) - 1;
    std::unique_ptr<QTextLayout> layout;
    const bool more = layoutNextLine(&layout);
    if (layout && m_shaped.size() < ShapedLinesKept)
        m_shaped.emplace(line, std::move(layout));
    return more;
}

void TextLines::finishLayout() const
{
    while (layoutNextLine()) {
    }
}

void TextLines::markComplete() const
{
    m_complete = true;
    m_hints.clear();
    m_hintAt = 0;
}

TextLines::Shaped TextLines::shape(int start) const
{
    const int n = int(m_text.size());
    // The paragraph's end is looked for only as far as the piece reaches (a
    // long paragraph is not read to its end for every line shaped): up to
    // `searched` there is no line break, `newline` is the first one, if seen.
    int newline = -1;
    int searched = start;
    Shaped shaped;
    ++m_shapedLines;
    // Shape only as much of the paragraph as a line can take, with room to
    // spare; more when the line takes nearly all of it.
    int piece = std::max(64, int(1.5 * m_width / m_averageAdvance) + BreakContext);
    for (;;) {
        if (newline < 0 && searched < n) {
            // One character past the piece: a break right behind it ends
            // the paragraph there.
            const int limit = int(std::min<qint64>(n, qint64(start) + piece + 1));
            const qsizetype at =
                QStringView(m_text).sliced(searched, limit - searched).indexOf(u'\n');
            newline = at < 0 ? -1 : searched + int(at);
            searched = limit;
        }
        // Exact when the search met a break or the text's end; otherwise a
        // bound past the piece, which is all a cut piece needs.
        const int paragraphEnd = newline >= 0 ? newline : searched;
        const int end = int(std::min<qint64>(paragraphEnd, qint64(start) + piece));
        const bool cut = end < paragraphEnd;
        auto layout = std::make_unique<QTextLayout>(m_text.mid(start, end - start), m_font);
        layout->setTextOption(option());
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(m_width);
        if (line.isValid() && line.textLength() == 0 && end > start)
            line.setNumColumns(1); // not even one character fits: it has a line of its own
        const int length = line.isValid() ? line.textLength() : 0;
        layout->endLayout();
        if (cut && length > end - start - BreakContext) {
            piece *= 2;
            continue;
        }
        shaped.layout = std::move(layout);
        if (!cut && start + length >= paragraphEnd) {
            shaped.hardBreak = newline >= 0;
            shaped.end = newline >= 0 ? newline + 1 : n;
        } else {
            shaped.end = start + length;
        }
        return shaped;
    }
}

void TextLines::layoutAll()
{
    forgetShapes();
    m_starts.assign(1, 0);
    m_hints.clear();
    m_hintAt = 0;
    m_complete = false;
    finishLayout();
}

TextLines::Change TextLines::replace(int from, int to, const QString &text)
{
    from = std::clamp(from, 0, int(m_text.size()));
    to = std::clamp(to, from, int(m_text.size()));
    // The edited line and the one behind it, as they stood.
    const int editLine = lineOfPosition(from);
    lineOfPosition(to);
    const bool wasComplete = m_complete;
    const int oldCount = int(m_starts.size());
    const int removed = to - from;
    const int delta = int(text.size()) - removed;
    // A plain insertion or removal at the text's start takes or gives room
    // before its first character, where replace() would move all the rest.
    if (removed == 0)
        m_text.insert(from, text);
    else if (text.isEmpty())
        m_text.remove(from, removed);
    else
        m_text.replace(from, removed, text);

    // The line before the edit may take the first word of the edited one.
    const int first = std::max(0, editLine - 1);
    const int oldNextStart = first + 1 < oldCount ? m_starts[size_t(first) + 1] : -1;
    // Old line starts behind the edit, in the text's new positions: where a
    // new line ends at one of them, the lines behind stand as before.
    std::vector<int> hints;
    const auto behind = std::lower_bound(m_starts.begin() + first + 1, m_starts.end(), to);
    hints.reserve(size_t(m_starts.end() - behind) + (m_hints.size() - m_hintAt));
    for (auto it = behind; it != m_starts.end(); ++it)
        hints.push_back(*it + delta);
    for (size_t k = m_hintAt; k < m_hints.size(); ++k)
        hints.push_back(m_hints[k] + delta);
    m_hints = std::move(hints);
    m_hintAt = 0;
    m_starts.resize(size_t(first) + 1);
    m_complete = false;

    // Shapes of the old lines from the first on, kept aside: those behind
    // are theirs again if the lines did not move.
    std::unordered_map<int, std::unique_ptr<QTextLayout>> old;
    for (auto it = m_shaped.begin(); it != m_shaped.end();) {
        if (it->first >= first) {
            old.emplace(it->first, std::move(it->second));
            it = m_shaped.erase(it);
        } else {
            ++it;
        }
    }
    // Lay out the lines the edit touched, up to a few behind the caret's,
    // shaping each once and keeping its shape for painting.
    const int caret = from + int(text.size());
    int laidOut = 0, caretLine = -1;
    while (!m_complete) {
        if (caretLine < 0 && m_starts.back() > caret)
            caretLine =
                int(std::upper_bound(m_starts.begin(), m_starts.end(), caret) - m_starts.begin()) -
                1;
        if (caretLine >= 0 && int(m_starts.size()) - 1 > caretLine + LinesLaidOutBehindEdit)
            break;
        const int line = int(m_starts.size()) - 1;
        std::unique_ptr<QTextLayout> layout;
        layoutNextLine(&layout);
        ++laidOut;
        if (m_shaped.size() < ShapedLinesKept)
            m_shaped.insert_or_assign(line, std::move(layout));
    }

    Change change;
    change.firstLine = first;
    if (first < editLine && first + 1 < int(m_starts.size()) &&
        m_starts[size_t(first) + 1] == oldNextStart)
        change.firstLine = editLine; // the line before kept its end
    change.lastLine = first + laidOut - 1;
    change.linesMoved = !m_complete || !wasComplete || int(m_starts.size()) != oldCount;
    if (!change.linesMoved) {
        for (auto &[line, layout] : old)
            if (line > change.lastLine && m_shaped.size() < ShapedLinesKept)
                m_shaped.emplace(line, std::move(layout));
    }
    return change;
}

void TextLines::forgetShapes() const
{
    m_shaped.clear();
}

const QTextLayout &TextLines::lineLayout(int line) const
{
    const auto found = m_shaped.find(line);
    if (found != m_shaped.end())
        return *found->second;
    if (m_shaped.size() >= ShapedLinesKept)
        m_shaped.clear();
    return *m_shaped.emplace(line, shape(lineStart(line)).layout).first->second;
}

int TextLines::shownLength(int line) const
{
    return lineLayout(line).lineAt(0).textLength();
}

qreal TextLines::xOf(int position) const
{
    position = std::clamp(position, 0, int(m_text.size()));
    const int line = lineOfPosition(position);
    const int offset = std::min(position - lineStart(line), shownLength(line));
    return lineLayout(line).lineAt(0).cursorToX(offset);
}

qreal TextLines::advanceAt(int position) const
{
    if (position < 0 || position >= m_text.size() || m_text[position] == QLatin1Char('\n'))
        return 0;
    const int line = lineOfPosition(position);
    const QTextLayout &layout = lineLayout(line);
    const int offset = position - lineStart(line);
    const int next = layout.nextCursorPosition(offset);
    const QTextLine shaped = layout.lineAt(0);
    return std::abs(shaped.cursorToX(next) - shaped.cursorToX(offset));
}

int TextLines::positionAtX(int line, qreal x) const
{
    const int start = lineStart(line), limit = lineLimit(line);
    const QTextLayout &layout = lineLayout(line);
    const int position = start + layout.lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
    // Past the end of a wrapped line: before the character it wraps at.
    if (position >= limit && hasLine(line + 1) && limit > start)
        return start + layout.previousCursorPosition(limit - start);
    return std::min(position, limit);
}

} // namespace platform
