// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace artgen
{

// The sign that a glyph holder shows, as the editor's table of glyph signs
// gives it: an Egyptian hieroglyph, or a space for the blank glyph. The
// holder is named as its file is ("imgA", "Image1_0"). Throws for a holder
// the table does not know.
char32_t tableSign(const QString &holder);

} // namespace artgen
