// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowicon.h"

namespace platform
{

QList<int> programIconSizes()
{
    return {16, 22, 24, 48, 64, 128, 256};
}

QIcon ProgramWindowIcon(const Picture &iconFilePicture)
{
    QIcon icon(iconFilePicture.pixmap());
    for (int size : programIconSizes())
        icon.addFile(QStringLiteral(":/app/scribalon-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace platform
