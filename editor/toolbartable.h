// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's toolbar, one row a button, left to right: the button, its
// place in the toolbar frame, its caption and tool tip, and the two image
// controls that hold its pictures in colour (under the pointer) and in
// black and white (at rest). Each of the three names is also the name of a
// picture, toolbar/<name>.ico with its vector form toolbar/<name>.svg; the
// button's own, shown at start, is the black-and-white drawing once more.
// The editor builds its toolbar and hover highlighting from these rows and
// the artwork generator draws the pictures they name. Free of Qt, so that
// both can include it.
#include <cstddef>
#include <string_view>

namespace editor
{

struct ToolbarButtonDesign {
    struct Place {
        float left, top, width, height; // twips
    };
    const char *name;
    Place place;
    const char *caption;
    const char *toolTip;
    const char *colorHolder;
    const char *bwHolder;
    int pictureBits; // of each of its pictures: 8 (256 colours) or 4 (16)
};

inline constexpr ToolbarButtonDesign toolbarButtons[] = {
    {.name = "cmdNew",
     .place = {2310, 720, 735, 735},
     .caption = "New",
     .toolTip = "Clears text and starts new Scribalon",
     .colorHolder = "imgNewColor",
     .bwHolder = "imgNewBW",
     .pictureBits = 8},
    {.name = "cmdPrint",
     .place = {3180, 720, 735, 735},
     .caption = "Print",
     .toolTip = "Prints Scribalon document",
     .colorHolder = "imgPrintColor",
     .bwHolder = "imgPrintBW",
     .pictureBits = 8},
    {.name = "cmdHelp",
     .place = {4050, 720, 735, 735},
     .caption = "Help",
     .toolTip = "Displays Scribalon Help",
     .colorHolder = "imgHelpColor",
     .bwHolder = "imgHelpBW",
     .pictureBits = 8},
    {.name = "cmdAbout",
     .place = {4890, 720, 735, 735},
     .caption = "About",
     .toolTip = "About Scribalon",
     .colorHolder = "imgAboutColor",
     .bwHolder = "imgAboutBW",
     .pictureBits = 8},
    {.name = "cmdExit",
     .place = {5745, 720, 735, 735},
     .caption = "Exit",
     .toolTip = "Exits Scribalon",
     .colorHolder = "imgExitColor",
     .bwHolder = "imgExitBW",
     .pictureBits = 4},
};

inline constexpr std::size_t ToolbarButtonCount = std::size(toolbarButtons);

// The row of the button with this name; ToolbarButtonCount for none.
constexpr std::size_t toolbarButtonIndex(std::string_view name)
{
    for (std::size_t i = 0; i < ToolbarButtonCount; ++i)
        if (name == toolbarButtons[i].name)
            return i;
    return ToolbarButtonCount;
}

} // namespace editor
