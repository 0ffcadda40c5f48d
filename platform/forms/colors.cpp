// SPDX-License-Identifier: GPL-3.0-or-later
#include "colors.h"

#include "controls/olecolor.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QPointer>

namespace platform
{

QColor vbColor(std::uint32_t value)
{
    return controls::toQColor(value, QApplication::palette());
}

namespace
{

bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

// Qt's own light grey, with black text on white boxes. Not the style's
// standard palette: a desktop theme gives its own palette there too.
QPalette lightPalette()
{
    QPalette light(QColor(239, 239, 239));
    light.setColor(QPalette::Highlight, QColor(48, 140, 198));
    light.setColor(QPalette::HighlightedText, Qt::white);
    return light;
}

void lightenIfDark()
{
    if (isDark(QApplication::palette()))
        QApplication::setPalette(lightPalette());
}

// Puts the light palette back after each change of the desktop's.
class PaletteKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            lightenIfDark();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void KeepLightPalette()
{
    static QPointer<PaletteKeeper> keeper;
    if (!keeper) {
        keeper = new PaletteKeeper(qApp);
        qApp->installEventFilter(keeper);
    }
    lightenIfDark();
}

} // namespace platform
