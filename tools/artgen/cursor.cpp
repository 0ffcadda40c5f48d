// SPDX-License-Identifier: GPL-3.0-or-later
#include "cursor.h"

#include <initializer_list>
#include <utility>

namespace artgen
{

namespace
{

using Span = std::pair<int, int>; // first and last column, inclusive

struct HandRows {
    int firstRow;
    int lastRow;
    std::initializer_list<Span> black;
    std::initializer_list<Span> white;
};

// Row by row; every pixel not named is clear.
const HandRows handRows[] = {
    {9, 9, {{12, 13}}, {}},
    {10, 13, {{11, 11}, {14, 14}}, {{12, 13}}},
    {14, 14, {{11, 11}, {14, 16}, {18, 19}, {21, 22}}, {{12, 13}}},
    {15,
     15,
     {{11, 11}, {14, 14}, {17, 17}, {20, 20}, {23, 23}},
     {{12, 13}, {15, 16}, {18, 19}, {21, 22}}},
    {16,
     16,
     {{9, 11}, {14, 14}, {17, 17}, {20, 20}, {23, 23}},
     {{12, 13}, {15, 16}, {18, 19}, {21, 22}}},
    {17,
     18,
     {{8, 8}, {11, 11}, {14, 14}, {17, 17}, {20, 20}, {23, 23}},
     {{9, 10}, {12, 13}, {15, 16}, {18, 19}, {21, 22}}},
    {19, 19, {{8, 8}, {11, 11}, {23, 23}}, {{9, 10}, {12, 22}}},
    {20, 21, {{8, 8}, {23, 23}}, {{9, 22}}},
    {22, 22, {{9, 9}, {23, 23}}, {{10, 22}}},
    {23, 23, {{10, 10}, {23, 23}}, {{11, 22}}},
    {24, 26, {{10, 22}}, {}},
};

} // namespace

IndexedImage handCursor()
{
    constexpr int black = 0;
    constexpr int white = 1;
    IndexedImage image(32, 32, {qRgb(0, 0, 0), qRgb(255, 255, 255)});
    std::fill(image.clear.begin(), image.clear.end(), true);
    auto paint = [&](int y, Span span, int colour) {
        for (int x = span.first; x <= span.second; ++x) {
            image.setClear(x, y, false);
            image.set(x, y, std::uint8_t(colour));
        }
    };
    for (const HandRows &rows : handRows) {
        for (int y = rows.firstRow; y <= rows.lastRow; ++y) {
            for (Span s : rows.black)
                paint(y, s, black);
            for (Span s : rows.white)
                paint(y, s, white);
        }
    }
    return image;
}

} // namespace artgen
