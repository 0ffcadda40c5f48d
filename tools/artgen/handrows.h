// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pointing hand of the hyperlink label, pixel by pixel: what the
// generator draws into the cursor file, and what the tests read back from it.
#include <QPoint>

#include <initializer_list>
#include <utility>

namespace artgen
{

using Span = std::pair<int, int>; // first and last column, inclusive

struct HandRows {
    int firstRow;
    int lastRow;
    std::initializer_list<Span> black;
    std::initializer_list<Span> white;
};

// 32x32, row by row; every pixel not named is clear.
inline const HandRows handRows[] = {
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

// The hot spot: the tip of the raised index finger.
inline constexpr QPoint handHotSpot{12, 9};

} // namespace artgen
