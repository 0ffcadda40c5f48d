// SPDX-License-Identifier: GPL-3.0-or-later
#include "design.h"

#include "fonts.h"

namespace platform
{

namespace
{
// Turns one row of a window's design into one live control. Each build() constructs the control in
// the container it is given. Labels, buttons and images are then placed and given what else the
// row asks for, while a line takes everything through its constructor. Both place() overloads end
// in the one that takes four separate numbers.
void applyFont(QWidget *control, const FontDesign &font)
{
    // The family decides for the whole font: without one, the points, bold and underline of the
    // row are not applied either.
    if (font.family)
        control->setFont(
            designFont(QString::fromLatin1(font.family), font.points, font.bold, font.underline));
}
} // namespace

void place(QWidget *control, const Place &where)
{
    place(control, where.left, where.top, where.width, where.height);
}

void place(QWidget *control, const PlaceDesign &row)
{
    place(control, row.place);
}

Label *build(QWidget *container, const LabelDesign &row)
{
    auto *label = new Label(container, QString::fromLatin1(row.name), row.caption);
    place(label, row.place);
    if (row.transparent)
        label->setTransparent(true);
    // ContainerColor is a marker, not a colour to draw with, so it must not reach setForeColor().
    if (row.foreColor != ContainerColor)
        label->setForeColor(row.foreColor);
    applyFont(label, row.font);
    if (row.centred)
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

CommandButton *build(QWidget *container, const ButtonDesign &row)
{
    auto *button =
        new CommandButton(container, QString::fromLatin1(row.name), row.caption, row.graphical);
    place(button, row.place);
    applyFont(button, row.font);
    // The mark is taken out of a copy: "E&xit" is announced as "Exit", while the button's caption
    // keeps its access key.
    button->setAccessibleName(QString(row.caption).remove(QLatin1Char('&')));
    return button;
}

ImageBox *build(QWidget *container, const ImageDesign &row)
{
    auto *image = new ImageBox(container, QString::fromLatin1(row.name));
    place(image, row.place);
    image->setPicture(LoadPicture(QString::fromLatin1(row.picture)));
    return image;
}

Line *build(QWidget *container, const LineDesign &row)
{
    return new Line(container, QString::fromLatin1(row.name), row.from.x, row.from.y, row.to.x,
                    row.to.y, row.color, row.widthPixels);
}

} // namespace platform
