// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyphs.h"

#include "glyphtable.h"

#include <iterator>

namespace editor
{

// Turns a typed character code into a glyph holder index, then that index into the holder's name,
// sign or picture path. The lookups read the glyphSigns row at that index, so enum and table must
// keep the same order. For NoGlyph, the name and text lookups give an empty string.
int GlyphForCharacter(int keyAscii)
{
    if (keyAscii >= 'A' && keyAscii <= 'Z')
        return HolderA + (keyAscii - 'A');
    if (keyAscii >= 'a' && keyAscii <= 'z')
        return HolderA + (keyAscii - 'a');
    // '7' gives 26 + 7 = 33, the row of img7.
    if (keyAscii >= '0' && keyAscii <= '9')
        return Holder0 + (keyAscii - '0');
    switch (keyAscii) {
    case ',':
        return HolderComma;
    case '.':
        return HolderPeriod;
    case ' ':
        return HolderSpace;
    default:
        return NoGlyph;
    }
}

namespace
{
bool isHolder(int holder)
{
    return holder >= 0 && holder < GlyphHolderCount;
}
// isHolder checks against GlyphHolderCount alone, so a shorter table would be read past its end.
static_assert(std::size(glyphSigns) == std::size_t(GlyphHolderCount), "one sign per glyph holder");
} // namespace

QString glyphHolderName(int holder)
{
    return isHolder(holder) ? QString::fromLatin1(glyphSigns[holder].holder) : QString();
}

char32_t glyphCodePoint(int holder)
{
    return isHolder(holder) ? glyphSigns[holder].codePoint : 0;
}

QString glyphText(int holder)
{
    const char32_t c = glyphCodePoint(holder);
    // Signs above U+FFFF take two QChars, so the result's length can be 2.
    return c ? QString::fromUcs4(&c, 1) : QString();
}

QString glyphName(int holder)
{
    return isHolder(holder) ? QString::fromLatin1(glyphSigns[holder].name) : QString();
}

QString glyphResource(int holder)
{
    QString file = glyphHolderName(holder);
    // The table's name for the space, "Image1(0)", is not its file name.
    if (holder == HolderSpace)
        file = QStringLiteral("Image1_0");
    return QStringLiteral(":/glyphs/") + file + QStringLiteral(".bmp");
}

} // namespace editor
