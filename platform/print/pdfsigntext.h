// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace platform
{

// Makes the signs of a PDF that Qt wrote read as their characters.
//
// The glyphs of the note are drawn in the program's sign font, whose glyphs
// stand at codes of the private use area (VectorSign::drawAsText); the PDF
// writer maps each glyph back to its code for text extraction, and can map
// none to a character beyond U+FFFF, where the hieroglyphs are. This adds
// an update to the end of the file (the PDF way of changing a finished
// file) that gives the sign font a map of its own: each outline to its
// sign's character, the blank glyph to a space, the fills to nothing.
// Leaves a file without the sign font as it is. false when the file could
// not be read or written, or is not as Qt writes it.
bool addSignText(const QString &pdfFile);

} // namespace platform
