// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "support/run.h"

#include <QString>
#include <QStringList>

// The lines of a PDF's text as pdftotext reads them in the order they are
// drawn (without -raw it takes a page of short words a cell apart for
// columns), pages one after another.
inline QStringList printedLines(const QString &pdf)
{
    QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    text.remove(QLatin1Char('\f'));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The lines a note's text should print as: as many glyphs to a line as the
// first printed line holds. Text extraction reads a space between two words
// and so nothing for the blank cells at either end of a line.
inline QStringList expectedLines(const QString &note, const QStringList &printed)
{
    const qsizetype perLine = printed.isEmpty() ? 1 : printed.first().toUcs4().size();
    const QList<uint> glyphs = note.toUcs4();
    QStringList lines;
    for (qsizetype at = 0; at < glyphs.size(); at += perLine) {
        const QList<uint> line = glyphs.mid(at, perLine);
        const QString text =
            QString::fromUcs4(reinterpret_cast<const char32_t *>(line.constData()), line.size())
                .trimmed();
        if (!text.isEmpty())
            lines << text;
    }
    return lines;
}
