// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyphs.h"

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

QString glyphHolderName(int holder)
{
    if (holder >= HolderA && holder < HolderA + 26) {
        const QChar letter(char16_t('A' + holder - HolderA));
        // Two holders of the window carry a capital prefix.
        const bool capital = letter == QLatin1Char('B') || letter == QLatin1Char('X');
        return QString(capital ? "Img" : "img") + letter;
    }
    if (holder >= Holder0 && holder < Holder0 + 10)
        return QStringLiteral("img") + QChar(char16_t('0' + holder - Holder0));
    switch (holder) {
    case HolderComma:
        return QStringLiteral("imgComma");
    case HolderPeriod:
        return QStringLiteral("imgPeriod");
    case HolderSpace:
        return QStringLiteral("Image1(0)");
    default:
        return QString();
    }
}

QString glyphResource(int holder)
{
    QString file = glyphHolderName(holder);
    if (holder == HolderSpace)
        file = QStringLiteral("Image1_0");
    return QStringLiteral(":/glyphs/") + file + QStringLiteral(".bmp");
}

const PaletteEntry palette[26] = {
    {'A', 1335, 345, "A - Vulture"},
    {'B', 4410, 210, "B - a leg and foot"},
    {'C', 5100, 180, "C - a tethering rope"},
    {'D', 5775, 120, "D - a hand"},
    {'E', 900, 615, "E - a shorthand version of two reed leaves"},
    {'F', 6405, 195, "F - a viper"},
    {'G', 285, 180, "G - a vase or stand for a jar"},
    {'H', 540, 1035, "H - a courtyard"},
    {'I', 1725, 150, "I - one reed leaf"},
    {'J', 6780, 105, "J - a snake"},
    {'K', 7305, 150, "K - a basket"},
    {'L', 8040, 135, "L - a recumbant lion"},
    {'M', 3765, 150, "M - an owl"},
    {'N', 2655, 180, "N - water"},
    {'O', 8265, 540, "O - an arm and hand"},
    {'P', 15, 690, "P - A door"},
    {'Q', 2130, 150, "Q - a hill"},
    {'R', 3180, 165, "R - a mouth"},
    {'S', 840, 120, "S - a folded piece of cloth"},
    {'T', 1770, 795, "T - a loaf of bread or cake"},
    {'U', 7365, 1095, "U - a quail chick"},
    {'V', 7080, 645, "V or W - a cord or symbol for 100"},
    {'W', 7770, 585, "V or W- a cord or symbol for 100"},
    {'X', 6585, 960, "X  - a bone"},
    {'Y', 1320, 1095, "Y - 2 reed leaves"},
    {'Z', 8130, 1065, "Z - bolt of a door"},
};

} // namespace editor
