// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyphs.h"

#include "glyphtable.h"

#include <iterator>

namespace editor
{

int GlyphForCharacter(int keyAscii)
{
    if (keyAscii >= 'A' && keyAscii <= 'Z')
        return HolderA + (keyAscii - 'A');
    if (keyAscii >= 'a' && keyAscii <= 'z')
        return HolderA + (keyAscii - 'a');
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
static_assert(std::size(glyphSigns) == std::size_t(GlyphHolderCount), "one sign per glyph holder");

// A letter's palette tool tip is its glyph's name.
constexpr const char *tip(char letter)
{
    return glyphSigns[HolderA + (letter - 'A')].name;
}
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
    return c ? QString::fromUcs4(&c, 1) : QString();
}

QString glyphName(int holder)
{
    return isHolder(holder) ? QString::fromLatin1(glyphSigns[holder].name) : QString();
}

QString glyphResource(int holder)
{
    QString file = glyphHolderName(holder);
    if (holder == HolderSpace)
        file = QStringLiteral("Image1_0");
    return QStringLiteral(":/glyphs/") + file + QStringLiteral(".bmp");
}

// One letter a row.
// clang-format off
const PaletteEntry palette[26] = {
    {'A', 1335, 345, tip('A')},
    {'B', 4410, 210, tip('B')},
    {'C', 5100, 180, tip('C')},
    {'D', 5775, 120, tip('D')},
    {'E', 900, 615, tip('E')},
    {'F', 6405, 195, tip('F')},
    {'G', 285, 180, tip('G')},
    {'H', 540, 1035, tip('H')},
    {'I', 1725, 150, tip('I')},
    {'J', 6780, 105, tip('J')},
    {'K', 7305, 150, tip('K')},
    {'L', 8040, 135, tip('L')},
    {'M', 3765, 150, tip('M')},
    {'N', 2655, 180, tip('N')},
    {'O', 8265, 540, tip('O')},
    {'P', 15, 690, tip('P')},
    {'Q', 2130, 150, tip('Q')},
    {'R', 3180, 165, tip('R')},
    {'S', 840, 120, tip('S')},
    {'T', 1770, 795, tip('T')},
    {'U', 7365, 1095, tip('U')},
    {'V', 7080, 645, tip('V')},
    {'W', 7770, 585, tip('W')},
    {'X', 6585, 960, tip('X')},
    {'Y', 1320, 1095, tip('Y')},
    {'Z', 8130, 1065, tip('Z')},
};
// clang-format on

} // namespace editor
