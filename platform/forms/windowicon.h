// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <memory>

class QWidget;

namespace platform
{

// What a window's program icon offers at a moment. While the window system
// creates a window, its icon offers only its small sizes (32 px and below:
// those of title bars and task bars), so that creating and mapping the
// window waits for a few kilobytes of pixels, not for some 350; the window
// then gives the window system every size (offerEveryIconSize).
struct WindowIconOffer {
    bool smallOnly = false;
};

// A window's icon: the program icon file's picture (32 px) and the program
// icon's other sizes, so that the title bar, the task bar and the window
// switcher each find their size. Its pictures are read when first asked
// for (at the latest when the window is created) from the resource
// ProgramIconPixelsResource, which holds them as the window system takes
// them, so that nothing is decoded or scaled; that throws MissingResource
// when the resource cannot be read. Offers every size unless `offer` says
// otherwise.
QIcon ProgramWindowIcon(std::shared_ptr<const WindowIconOffer> offer = {});

// Whether a window created with only the small sizes of its icon can be
// given every size afterwards (offerEveryIconSize): an X11 window can.
bool windowIconCanGrow();
// Gives the window system every size of the program icon for the window,
// once its window exists, straight from the stored pixels: the same pixels
// the toolkit gives it from ProgramWindowIcon(). Only an X11 window takes
// them so (its _NET_WM_ICON); elsewhere the toolkit has given the icon.
void offerEveryIconSize(QWidget *window);

} // namespace platform
