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

struct FontDesign {
    const char *family = nullptr; // none: the container's font
    double points = 0;
    bool bold = false;
    bool underline = false;
};

// A control that the window builds itself, at its design place.
struct PlaceDesign {
    const char *name;
    float left, top, width, height;
};

struct LabelDesign {
    const char *name;
    float left, top, width, height;
    QString caption;
    FontDesign font = {};
    std::uint32_t foreColor = ContainerColor;
    bool transparent = false;
    bool centred = false;
};

// A button's accessible name is its caption without the access-key mark.
struct ButtonDesign {
    const char *name;
    QString caption;
    float left, top, width, height;
    FontDesign font = {};
    bool graphical = false;
};

struct ImageDesign {
    const char *name;
    float left, top, width, height;
    const char *picture; // a resource
};

struct LineDesign {
    const char *name;
    float x1, y1, x2, y2;
    std::uint32_t color;
    int widthPixels;
};

void place(QWidget *control, const PlaceDesign &row);
Label *build(QWidget *container, const LabelDesign &row);
CommandButton *build(QWidget *container, const ButtonDesign &row);
ImageBox *build(QWidget *container, const ImageDesign &row);
Line *build(QWidget *container, const LineDesign &row);

} // namespace platform
