// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "plaincontrols.h"

#include <QString>
#include <cstdint>

// A window's design is written as tables of rows at the top of its .cpp, one
// row a control: places and sizes in twips relative to the control's
// container, captions, fonts and colours, as the design gives them. build()
// makes the control of one row; the window's setup…() steps build the rows
// in design order (a control built later lies over an earlier one) and keep
// the controls.
namespace platform
{

// No colour of the row's own: the container's.
constexpr std::uint32_t ContainerColor = 0xFFFFFFFF;

// Every row starts with the control's name and its place, then its caption
// or picture, then the rest of its design; a field the design leaves blank
// keeps its default and is left out of the row.

// Left, Top, Width x Height, in twips.
struct Place {
    float left, top, width, height;
};

// A point of a line, in twips.
struct Point {
    float x, y;
};

struct FontDesign {
    const char *family = nullptr; // none: the container's font
    double points = 0;
    bool bold = false;
    bool underline = false;
};

// A control that the window builds itself, at its design place.
struct PlaceDesign {
    const char *name;
    Place place;
};

struct LabelDesign {
    const char *name;
    Place place;
    QString caption = {};
    bool transparent = false;
    std::uint32_t foreColor = ContainerColor;
    FontDesign font = {};
    bool centred = false;
};

// A button's accessible name is its caption without the access-key mark.
struct ButtonDesign {
    const char *name;
    Place place;
    QString caption;
    FontDesign font = {};
    bool graphical = false; // the picture above the caption
};

struct ImageDesign {
    const char *name;
    Place place;
    const char *picture; // a resource
};

struct LineDesign {
    const char *name;
    Point from, to;
    std::uint32_t color;
    int widthPixels;
};

void place(QWidget *control, const Place &where);
void place(QWidget *control, const PlaceDesign &row);
Label *build(QWidget *container, const LabelDesign &row);
CommandButton *build(QWidget *container, const ButtonDesign &row);
ImageBox *build(QWidget *container, const ImageDesign &row);
Line *build(QWidget *container, const LineDesign &row);

} // namespace platform
