// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFont>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <unordered_map>
#include <vector>

// The lines of a plain text wrapped at a width: where each line starts, and
// each line shaped on its own. Needs no widget: the text box keeps one and
// paints what it says.
//
// A line ends after a hard line break ('\n'), at the last place where the
// rules of line breaking let it break (after spaces, mostly) that still
// lets its words fit, or, for a word wider than the width, after the last
// character that fits. Spaces at the end of a line may run past the width.
//
// Each line is shaped by a QTextLayout of its own text, never the whole
// paragraph, so that an edit in a long text costs the same as in a short
// one. The lines are laid out from the start as far as they are asked for
// (a line's start, the line of a position) and no further: an edit lays out
// again the lines from the one before it until a line break falls where one
// fell before, behind which the lines only move by the length of the edit;
// when none does within a few lines of the edit (one long word, a text that
// repeats with the line's period), the lines behind are laid out when asked
// for, or in slices (layoutSome) by whoever has time between events.
namespace platform
{

class TextLines
{
public:
    TextLines();
    ~TextLines();

    void setFont(const QFont &font);
    const QFont &font() const { return m_font; }
    // The width the lines wrap at, in pixels.
    void setWidth(qreal width);
    qreal width() const { return m_width; }
    void setTabStop(qreal distance);

    const QString &text() const { return m_text; }
    // Replaces the whole text and lays all of it out. Line breaks are
    // '\n' only; the caller turns others into it.
    void setText(const QString &text);

    // The lines an edit touched, in the new lines: firstLine up to
    // lastLine changed; when linesMoved, the lines behind lastLine stand on
    // other lines than before (the edit added or removed lines).
    struct Change {
        int firstLine = 0;
        int lastLine = 0;
        bool linesMoved = false;
    };
    // Replaces the characters from..to (clamped to the text) by text.
    // Lays out the lines the edit touched as far as the line behind the new
    // text's end; when the lines behind that are not yet known to stand as
    // before, the change counts them as moved.
    Change replace(int from, int to, const QString &text);

    // How many lines the text takes: lays out all of them.
    int lineCount() const;
    // Whether the text has this line: lays out as far as it.
    bool hasLine(int line) const;
    // The start of a line the text has.
    int lineStart(int line) const;
    // The end of a line's characters, its line break included.
    int lineLimit(int line) const;
    int lineOfPosition(int position) const;

    // Whether every line is laid out, and lays out up to `lines` more of
    // them (true when that completes the layout).
    bool isComplete() const { return m_complete; }
    bool layoutSome(int lines);
    // The line count when complete; otherwise the lines laid out plus an
    // estimate of the rest at their average length, never less than the
    // lines laid out.
    int estimatedLineCount() const;
    // How many lines were shaped (laid out, or shaped to be painted or
    // measured) since this object was made: the work the edits caused.
    quint64 shapedLines() const { return m_shapedLines; }

    // Lines follow one another at the font's line spacing rounded up.
    qreal lineHeight() const { return m_lineHeight; }

    // How far a position stands from the start of its line.
    qreal xOf(int position) const;
    // The position of a line nearest to x; past the end of a wrapped line,
    // the one before the character it wraps at.
    int positionAtX(int line, qreal x) const;
    // The width of the character at a position (0 at the end of the text,
    // on a line break).
    qreal advanceAt(int position) const;

    // A line shaped as the first line (lineAt(0), at x 0, y 0) of a layout
    // of the text from its start: what painting draws. The layout may hold
    // more text than the line; the line ends where the next one starts.
    const QTextLayout &lineLayout(int line) const;
    // How many characters of a line its layout shows: all of them but its
    // line break.
    int shownLength(int line) const;

private:
    struct Shaped {
        int end = 0;            // the start of the next line
        bool hardBreak = false; // the line ends after a '\n'
        std::unique_ptr<QTextLayout> layout;
    };
    // Lays out the line that starts at start.
    Shaped shape(int start) const;
    // Lays out the line behind the last one known, and gives its shape
    // when asked; false when there is none (the layout is complete).
    bool layoutNextLine(std::unique_ptr<QTextLayout> *shaped = nullptr) const;
    // The same for a reader that is about to paint or measure the line:
    // its shape is kept.
    bool layoutNextLineKept() const;
    void finishLayout() const;
    void markComplete() const;
    void layoutAll();
    void forgetShapes() const;
    QTextOption option() const;

    QString m_text;
    // The line starts known, from the first line on: exact. Laid out
    // further as asked, so changed by readers too.
    mutable std::vector<int> m_starts{0};
    // While the layout is not complete: the line starts from before the
    // last edit behind the known lines, in the text's new positions,
    // ascending, from m_hintAt on. Where a line laid out anew ends at one,
    // the lines behind stand as before and the layout is complete again.
    mutable std::vector<int> m_hints;
    mutable size_t m_hintAt = 0;
    mutable bool m_complete = true;
    mutable quint64 m_shapedLines = 0;
    QFont m_font;
    qreal m_width = 1;
    qreal m_tabStop = 80;
    qreal m_lineHeight = 1;
    qreal m_averageAdvance = 1;
    // Shaped lines that painting or the caret asked for, by line.
    mutable std::unordered_map<int, std::unique_ptr<QTextLayout>> m_shaped;
};

} // namespace platform
