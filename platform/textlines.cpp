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

int TextLines::lineLimit(int line) const
{
    return line + 1 < lineCount() ? lineStart(line + 1) : int(m_text.size());
}

int TextLines::lineOfPosition(int position) const
{
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return std::max(0, int(it - m_starts.begin()) - 1);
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

int TextLines::lineEnd(int start, bool *hardBreak) const
{
    const Shaped shaped = shape(start);
    *hardBreak = shaped.hardBreak;
    return shaped.end;
}

void TextLines::layoutAll()
{
    forgetShapes();
    m_starts.assign(1, 0);
    const int n = int(m_text.size());
    int start = 0;
    for (;;) {
        bool hard = false;
        const int end = lineEnd(start, &hard);
        if (end >= n && !hard)
            break;
        m_starts.push_back(end);
        start = end;
    }
}

TextLines::Change TextLines::replace(int from, int to, const QString &text)
{
    from = std::clamp(from, 0, int(m_text.size()));
    to = std::clamp(to, from, int(m_text.size()));
    const int removed = to - from;
    const int delta = int(text.size()) - removed;
    m_text.replace(from, removed, text);
    const int n = int(m_text.size());

    auto &starts = m_starts;
    const int oldCount = lineCount();
    const int editLine =
        int(std::upper_bound(starts.begin(), starts.end(), from) - starts.begin()) - 1;
    // The line before the edit may take the first word of the edited one.
    const int first = std::max(0, editLine - 1);
    const int oldNextStart = first + 1 < oldCount ? starts[size_t(first) + 1] : -1;
    // Old line starts behind the edit, in the text's new positions.
    size_t behind =
        size_t(std::lower_bound(starts.begin(), starts.end(), from + removed) - starts.begin());
    std::vector<int> fresh;
    std::vector<std::unique_ptr<QTextLayout>> shapes; // of lines first, first + 1, ...
    int start = starts[size_t(first)];
    size_t resume = starts.size(); // where the old starts take over again
    for (;;) {
        Shaped line = shape(start);
        const int end = line.end;
        const bool hard = line.hardBreak;
        shapes.push_back(std::move(line.layout));
        if (end >= n && !hard)
            break;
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
    const int replacedLines = int(resume) - first; // old lines first .. resume - 1
    starts.resize(size_t(first) + 1);
    starts.insert(starts.end(), fresh.begin(), fresh.end());
    starts.insert(starts.end(), tail.begin(), tail.end());

    Change change;
    change.firstLine = first;
    if (first < editLine && first + 1 < lineCount() && starts[size_t(first) + 1] == oldNextStart)
        change.firstLine = editLine; // the line before kept its end
    change.lastLine = first + int(fresh.size());
    change.linesMoved = int(fresh.size()) + 1 != replacedLines || lineCount() != oldCount;
    // Shapes of the lines behind stay theirs unless the lines moved.
    for (auto it = m_shaped.begin(); it != m_shaped.end();) {
        if (it->first >= first && (change.linesMoved || it->first <= change.lastLine))
            it = m_shaped.erase(it);
        else
            ++it;
    }
    if (m_shaped.size() + shapes.size() > ShapedLinesKept)
        m_shaped.clear();
    for (size_t k = 0; k < shapes.size(); ++k)
        m_shaped.emplace(first + int(k), std::move(shapes[k]));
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
    if (position >= limit && line + 1 < lineCount() && limit > start)
        return start + layout.previousCursorPosition(limit - start);
    return std::min(position, limit);
}

} // namespace platform
