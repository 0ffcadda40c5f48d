// SPDX-License-Identifier: GPL-3.0-or-later
#include "cursor.h"

#include <algorithm>

namespace artgen
{

IndexedImage handCursor()
{
    constexpr int black = 0;
    constexpr int white = 1;
    IndexedImage image(32, 32, {qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Every pixel starts out clear, and only those that paint() touches become opaque.
    std::fill(image.clear.begin(), image.clear.end(), true);
    // Both ends of a span are included, so a span from 5 to 5 paints one pixel.
    auto paint = [&](int y, Span span, int colour) {
        for (int x = span.first; x <= span.second; ++x) {
            image.setClear(x, y, false);
            image.set(x, y, std::uint8_t(colour));
        }
    };
    for (const HandRows &rows : handRows) {
        for (int y = rows.firstRow; y <= rows.lastRow; ++y) {
            // Black goes first, so white wins wherever the two overlap in a row.
            for (Span s : rows.black)
                paint(y, s, black);
            for (Span s : rows.white)
                paint(y, s, white);
        }
    }
    return image;
}

} // namespace artgen
