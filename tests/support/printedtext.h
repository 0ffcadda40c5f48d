// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cmath>

// How pdftotext reads a printed note, in its two orders: plain (as a user
// runs it, which groups words into blocks and columns by their places) and
// -raw (the order they are drawn in).
enum class TextOrder { Plain, Raw };

// pdftotext's output for a PDF exactly as it prints it, every blank, line
// end and form feed kept.
inline QString printedText(const QString &pdf, TextOrder order)
{
    QStringList arguments;
    if (order == TextOrder::Raw)
        arguments << QStringLiteral("-raw");
    arguments << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("(pdftotext failed: %1)")
            .arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The cells of a printed page: a glyph keeps its screen size of 32 pixels
// at 96 dpi (a third of an inch) inside margins of 15 mm on every side.
struct PageGrid {
    int perLine = 0;
    int linesPerPage = 0;
};

inline PageGrid pageGrid(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    const auto m = QRegularExpression(QStringLiteral("^Page size:\\s+([0-9.]+) x ([0-9.]+) pts"),
                                      QRegularExpression::MultilineOption)
                       .match(QString::fromLocal8Bit(p.readAllStandardOutput()));
    if (!m.hasMatch())
        return {};
    const double cell = 72.0 / 3, margin = 15 / 25.4 * 72;
    return {int(std::floor((m.captured(1).toDouble() - 2 * margin) / cell)),
            int(std::floor((m.captured(2).toDouble() - 2 * margin) / cell))};
}

// A note's text cut into its printed lines: as many glyphs a line as the
// page holds.
inline QStringList printedLinesOf(const QString &note, const PageGrid &grid)
{
    const QList<uint> glyphs = note.toUcs4();
    QStringList lines;
    for (qsizetype at = 0; grid.perLine > 0 && at < glyphs.size(); at += grid.perLine) {
        const QList<uint> line = glyphs.mid(at, grid.perLine);
        lines << QString::fromUcs4(reinterpret_cast<const char32_t *>(line.constData()),
                                   line.size());
    }
    return lines;
}

// What pdftotext should read from a printed note: each printed line of
// glyphs as one line of text, every blank cell a space wherever it stands
// (at either end of a line, two or more in a row), the line ended by a line
// feed; each page's lines end with a form feed, and in plain order with a
// blank line before it. A page without a glyph reads as a form feed alone.
// Dropping the line feeds and form feeds gives the note's text as "Copy as
// Hieroglyph Text" gives it: the note wraps where the page ends, its text
// does not.
inline QString expectedText(const QString &note, const PageGrid &grid, TextOrder order)
{
    const QStringList lines = printedLinesOf(note, grid);
    QString text;
    for (qsizetype page = 0; page * grid.linesPerPage < lines.size() || page == 0; ++page) {
        QStringList onPage = lines.mid(page * grid.linesPerPage, grid.linesPerPage);
        // A last line of one lone blank reads at the end of the line before
        // it on its page (text extraction drops a lone blank word).
        if (onPage.size() > 1 && onPage.last() == QLatin1String(" ")) {
            onPage.removeLast();
            onPage.last() += QLatin1Char(' ');
        }
        for (const QString &line : onPage)
            text += line + QLatin1Char('\n');
        if (order == TextOrder::Plain && !onPage.isEmpty())
            text += QLatin1Char('\n');
        text += QLatin1Char('\f');
    }
    return text;
}
