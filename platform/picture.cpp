// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

#include <QImageReader>

namespace platform
{

Picture LoadPicture(const QString &resourcePath)
{
    QImageReader reader(resourcePath);
    const QImage image = reader.read();
    if (image.isNull())
        throw MissingResource{resourcePath};
    return Picture(image);
}

void RequireResources(const QStringList &resourcePaths)
{
    for (const QString &path : resourcePaths) {
        QImageReader reader(path);
        if (!reader.canRead())
            throw MissingResource{path};
    }
}

} // namespace platform
