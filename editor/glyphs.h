// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The glyph alphabet: which glyph holder of the editor window carries the
// picture of each character that can be typed.
namespace editor
{

// The 39 glyph holders: imgA to imgZ, img0 to img9, imgComma, imgPeriod and
// Image1(0), the holder of the space.
enum GlyphHolder : int {
    HolderA = 0,  // imgA .. imgZ are HolderA + 0 .. 25
    Holder0 = 26, // img0 .. img9 are Holder0 + 0 .. 9
    HolderComma = 36,
    HolderPeriod = 37,
    HolderSpace = 38,
    GlyphHolderCount = 39,
    NoGlyph = -1,
};

// The holder of a character code, or NoGlyph.
int GlyphForCharacter(int keyAscii);

// The holder's control name ("imgA", "ImgB", "Image1(0)").
QString glyphHolderName(int holder);
// The holder's picture in the resources (":/glyphs/imgA.bmp").
QString glyphResource(int holder);
// The Unicode character of the holder's sign (U+13000 block; the space
// U+0020), and the glyph's name ("A - Vulture").
char32_t glyphCodePoint(int holder);
QString glyphText(int holder);
QString glyphName(int holder);

} // namespace editor
