// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QIcon>
#include <QImage>
#include <QList>
#include <memory>
#include <optional>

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

// The window icon's pictures, every size the icon offers, in the order of
// the resource.
constexpr const char *ProgramIconPixelsResource = ":/app/scribalon-window.argb";

// The sizes of the renderings held in a window icon's pixels: one after the
// other, each its width, its height, then its pixels row by row as 32-bit
// ARGB values (not premultiplied), every value little-endian. Nothing when
// the bytes are not that, to their very end, or a rendering is not square.
std::optional<QList<int>> windowIconSizes(QByteArrayView pixels);
// Those renderings as images, of pixels that windowIconSizes() accepts. The
// images share the bytes where they are aligned for it, so the bytes must
// outlive them.
QList<QImage> windowIconRenderings(QByteArrayView pixels);

// The sizes of the program icon's renderings beside the icon file's own
// picture, as the hicolor theme has them (":/app/scribalon-<size>.png").
QList<int> programIconSizes();

} // namespace platform
