// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program icon's renderings, stored as the window system takes them.

#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <optional>

namespace platform
{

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
