// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QAction>
#include <QMenu>
#include <functional>

// A window's context menu: items with captions, each running its Click
// handler; shown at a place of a control and gone again once an item is
// chosen or the menu is left.
namespace platform
{

class MenuItem : public QAction
{
public:
    MenuItem(QMenu *menu, const QString &name, const QString &caption);
    std::function<void()> Click;
};

class PopupMenu : public QMenu
{
public:
    PopupMenu(QWidget *window, const QString &name);
    // Shows the menu at a point of a control (in its own pixels) and
    // returns at once; the menu gives the keyboard back to the control that
    // had it when it closes.
    void PopupAt(QWidget *control, QPoint point);
};

} // namespace platform
