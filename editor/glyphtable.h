// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The signs of the glyph alphabet, one row per glyph holder in the order of
// editor::GlyphHolder: the holder, the Unicode Egyptian hieroglyph its
// picture shows and the glyph's name. The editor reads it for what a screen
// reader says of a note and for copying a note as text; the artwork
// generator draws each holder's picture from the same sign. Free of Qt, so
// that both can include it.
namespace editor
{

struct GlyphSign {
    const char *holder; // the holder's control name
    char32_t codePoint; // U+13000 block; the space stays U+0020
    const char *name;   // for letters the palette's tool tip
};

inline constexpr GlyphSign glyphSigns[] = {
    {"imgA", 0x1313F, "A - Vulture"},                                // G1
    {"ImgB", 0x130C0, "B - a leg and foot"},                         // D58
    {"imgC", 0x1337F, "C - a tethering rope"},                       // V13
    {"imgD", 0x130A7, "D - a hand"},                                 // D46
    {"imgE", 0x133ED, "E - a shorthand version of two reed leaves"}, // Z4
    {"imgF", 0x13191, "F - a viper"},                                // I9
    {"imgG", 0x133BC, "G - a vase or stand for a jar"},              // W11
    {"imgH", 0x13254, "H - a courtyard"},                            // O4
    {"imgI", 0x131CB, "I - one reed leaf"},                          // M17
    {"imgJ", 0x13193, "J - a snake"},                                // I10
    {"imgK", 0x133A1, "K - a basket"},                               // V31
    {"imgL", 0x130ED, "L - a recumbant lion"},                       // E23
    {"imgM", 0x13153, "M - an owl"},                                 // G17
    {"imgN", 0x13216, "N - water"},                                  // N35
    {"imgO", 0x1309D, "O - an arm and hand"},                        // D36
    {"imgP", 0x132AA, "P - A door"},                                 // Q3
    {"imgQ", 0x1320E, "Q - a hill"},                                 // N29
    {"imgR", 0x1308B, "R - a mouth"},                                // D21
    {"imgS", 0x132F4, "S - a folded piece of cloth"},                // S29
    {"imgT", 0x133CF, "T - a loaf of bread or cake"},                // X1
    {"imgU", 0x13171, "U - a quail chick"},                          // G43
    {"imgV", 0x13362, "V or W - a cord or symbol for 100"},          // V1
    {"imgW", 0x13362, "V or W- a cord or symbol for 100"},           // V1
    {"ImgX", 0x1312F, "X  - a bone"},                                // F44
    {"imgY", 0x131CC, "Y - 2 reed leaves"},                          // M17a
    {"imgZ", 0x13283, "Z - bolt of a door"},                         // O34
    {"img0", 0x13124, "0 - a heart and windpipe"},                   // F35
    {"img1", 0x133FA, "1 - one stroke"},                             // Z15
    {"img2", 0x133FB, "2 - two strokes"},                            // Z15a
    {"img3", 0x133FC, "3 - three strokes"},                          // Z15b
    {"img4", 0x133FD, "4 - four strokes"},                           // Z15c
    {"img5", 0x133FE, "5 - five strokes"},                           // Z15d
    {"img6", 0x133FF, "6 - six strokes"},                            // Z15e
    {"img7", 0x13400, "7 - seven strokes"},                          // Z15f
    {"img8", 0x13401, "8 - eight strokes"},                          // Z15g
    {"img9", 0x13402, "9 - nine strokes"},                           // Z15h
    {"imgComma", 0x133EF, "Comma - a slanting stroke"},              // Z5
    {"imgPeriod", 0x13212, "Full stop - a grain of sand"},           // N33
    {"Image1(0)", 0x0020, "Space - an empty square"},
};

} // namespace editor
