// SPDX-License-Identifier: GPL-3.0-or-later
#include "design.h"

#include "fonts.h"

namespace platform
{

namespace
{
void applyFont(QWidget *control, const FontDesign &font)
{
    if (font.family)
        control->setFont(
            designFont(QString::fromLatin1(font.family), font.points, font.bold, font.underline));
}
} // namespace

void place(QWidget *control, const PlaceDesign &row)
{
    place(control, row.left, row.top, row.width, row.height);
}

Label *build(QWidget *container, const LabelDesign &row)
{
    auto *label = new Label(container, QString::fromLatin1(row.name), row.caption);
    place(label, row.left, row.top, row.width, row.height);
    if (row.transparent)
        label->setTransparent(true);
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
    place(button, row.left, row.top, row.width, row.height);
    applyFont(button, row.font);
    button->setAccessibleName(QString(row.caption).remove(QLatin1Char('&')));
    return button;
}

ImageBox *build(QWidget *container, const ImageDesign &row)
{
    auto *image = new ImageBox(container, QString::fromLatin1(row.name));
    place(image, row.left, row.top, row.width, row.height);
    image->setPicture(LoadPicture(QString::fromLatin1(row.picture)));
    return image;
}

Line *build(QWidget *container, const LineDesign &row)
{
    return new Line(container, QString::fromLatin1(row.name), row.x1, row.y1, row.x2, row.y2,
                    row.color, row.widthPixels);
}

} // namespace platform
