// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QRectF>
#include <QString>

class QTransform;

namespace platform
{

// A line of glyphs on a printed page: its row of equal cells, in the
// coordinates the page was painted in, how many cells, and what it reads
// as, one cell after another.
struct PrintedLine {
    QRectF cells;
    int count = 0;
    QString text;
};
using PrintedPage = QList<PrintedLine>;

// Makes a PDF that Qt wrote read as the note printed on it.
//
// The glyphs of the note are drawn in the program's sign font, whose glyphs
// stand at codes of the private use area (VectorSign::drawAsText); the PDF
// writer maps each glyph back to its code for text extraction, and can map
// none to a character beyond U+FFFF, where the hieroglyphs are. This adds
// an update to the end of the file (the PDF way of changing a finished
// file) that gives the sign font a map of its own: each outline to its
// sign's character, the blank glyph to a space, the fills to nothing.
//
// That text alone is one word a glyph, and a blank glyph reads as nothing:
// text extraction (pdftotext, and the viewers built on the same library)
// then takes short words a cell apart for columns and loses the blanks that
// begin or end a line or follow another. So the update also gives each
// page its lines, one entry of `pages` a page: each line becomes one
// invisible run of one glyph a cell, exactly over its cells, marked as
// standing for the line's text, blanks and all; the signs' own text is
// marked as standing for nothing. Readers that know these marks read each
// line once, as a line; others read the signs as before. The page looks as
// it did. `toPoints` maps the painted coordinates to the PDF's (points from
// the bottom left of the page). Text extraction drops a word that is a
// single blank, however it is given: a last line that is one lone blank is
// read at the end of the line before it, and reads as nothing only where it
// is alone on its page.
//
// Leaves a file without the sign font and without lines as it is. false
// when the file could not be read or written, or is not as Qt writes it.
bool addSignText(const QString &pdfFile, const QList<PrintedPage> &pages,
                 const QTransform &toPoints);

} // namespace platform
