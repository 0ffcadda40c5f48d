// SPDX-License-Identifier: GPL-3.0-or-later
#include "popupmenu.h"

namespace platform
{

// Builds a context menu from items that add themselves to the menu that owns them and, when
// triggered, call the handler Click holds at that moment, if any.
MenuItem::MenuItem(QMenu *menu, const QString &name, const QString &caption)
    : QAction(caption, menu)
{
    setObjectName(name);
    menu->addAction(this);
    connect(this, &QAction::triggered, this, [this] {
        if (Click)
            Click();
    });
}

PopupMenu::PopupMenu(QWidget *window, const QString &name) : QMenu(window)
{
    setObjectName(name);
}

void PopupMenu::PopupAt(QWidget *control, QPoint point)
{
    popup(control->mapToGlobal(point));
}

} // namespace platform
