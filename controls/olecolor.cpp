// SPDX-License-Identifier: GPL-3.0-or-later
#include "olecolor.h"

#include <array>
#include <utility>

namespace controls
{

namespace
{

using Role = std::pair<QPalette::ColorGroup, QPalette::ColorRole>;

// The Windows system colour indices 0..24, each taken to the palette entry
// that plays its part in Qt.
constexpr std::array<Role, 25> systemColors = {{
    {QPalette::Active, QPalette::Button},          // 0 scroll bar
    {QPalette::Active, QPalette::Dark},            // 1 desktop
    {QPalette::Active, QPalette::Highlight},       // 2 active caption
    {QPalette::Inactive, QPalette::Mid},           // 3 inactive caption
    {QPalette::Active, QPalette::Window},          // 4 menu background
    {QPalette::Active, QPalette::Base},            // 5 window background
    {QPalette::Active, QPalette::Shadow},          // 6 window frame
    {QPalette::Active, QPalette::WindowText},      // 7 menu text
    {QPalette::Active, QPalette::Text},            // 8 window text
    {QPalette::Active, QPalette::HighlightedText}, // 9 caption text
    {QPalette::Active, QPalette::Window},          // 10 active border
    {QPalette::Inactive, QPalette::Window},        // 11 inactive border (see below)
    {QPalette::Active, QPalette::Dark},            // 12 application workspace
    {QPalette::Active, QPalette::Highlight},       // 13 highlight
    {QPalette::Active, QPalette::HighlightedText}, // 14 highlighted text
    {QPalette::Active, QPalette::Button},          // 15 button face
    {QPalette::Active, QPalette::Dark},            // 16 button shadow
    {QPalette::Disabled, QPalette::Text},          // 17 grey text
    {QPalette::Active, QPalette::ButtonText},      // 18 button text
    {QPalette::Disabled, QPalette::WindowText},    // 19 inactive caption text
    {QPalette::Active, QPalette::Light},           // 20 button highlight
    {QPalette::Active, QPalette::Shadow},          // 21 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},        // 22 3-D light
    {QPalette::Active, QPalette::ToolTipText},     // 23 tooltip text
    {QPalette::Active, QPalette::ToolTipBase},     // 24 tooltip background
}};

} // namespace

QColor toQColor(OleColor color, const QPalette &palette)
{
    if (isSystemColor(color)) {
        const OleColor index = color & 0x00ffffffu;
        if (index >= systemColors.size())
            return QColor(Qt::black);
        // No desktop on this side names an inactive border colour: the
        // classic one, as the program's own windows take it.
        if (index == 11)
            return QColor(212, 208, 200);
        const auto [group, role] = systemColors[index];
        return palette.color(group, role);
    }
    return QColor(int(color & 0xff), int(color >> 8 & 0xff), int(color >> 16 & 0xff));
}

OleColor toOleColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return oleRgb(rgb.red(), rgb.green(), rgb.blue());
}

} // namespace controls
