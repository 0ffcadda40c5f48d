// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

#include "windowicon.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

namespace platform
{

namespace
{

// Reads at any alignment but does not check the length: callers make sure first that at + 4 bytes
// are there.
quint32 le32(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 le16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// A bitmap: "BM", the file's own size, the pixels inside the file, a core
// (12-byte) or info header with a size and a known bit count.
bool bitmapHeaderIsWhole(QFile &file)
{
    // Thirty bytes reach just past an info header's bit count at 28; a core header's bit count at
    // 24 ends at byte 26, hence the smaller minimum below.
    const QByteArray head = file.read(30);
    if (head.size() < 26 || !head.startsWith("BM") || le32(head, 2) != file.size() ||
        le32(head, 10) >= file.size())
        return false;
    const quint32 header = le32(head, 14);
    if (header == 12)
        return le16(head, 18) && le16(head, 20) && QList<int>{1, 4, 8, 24}.contains(le16(head, 24));
    if (header < 40 || head.size() < 30)
        return false;
    // Width and height need only be non-zero. A negative height, which marks rows stored top down,
    // reads as a large unsigned number and passes.
    return le32(head, 18) && le32(head, 22) &&
           QList<int>{1, 4, 8, 16, 24, 32}.contains(le16(head, 28));
}

// An icon (type 1) or cursor (type 2): a directory of at least one image,
// each of them inside the file, behind the directory.
bool iconHeaderIsWhole(QFile &file, int type)
{
    const QByteArray head = file.read(6);
    if (head.size() < 6 || le16(head, 0) != 0 || le16(head, 2) != type || le16(head, 4) == 0)
        return false;
    const int count = le16(head, 4);
    const QByteArray entries = file.read(16 * count);
    if (entries.size() < 16 * count)
        return false;
    for (int i = 0; i < count; ++i) {
        // Held in 64 bits so that the sum of two large 32-bit values cannot wrap round. With two
        // images the directory ends at 6 + 32 = 38; in a file of 1000 bytes an image at 38 may
        // then have up to 962 bytes.
        const qint64 bytes = le32(entries, 16 * i + 8), offset = le32(entries, 16 * i + 12);
        if (bytes == 0 || offset < 6 + 16 * count || offset + bytes > file.size())
            return false;
    }
    return true;
}

} // namespace

Picture LoadPicture(const QString &resourcePath)
{
    QImageReader reader(resourcePath);
    const QImage image = reader.read();
    if (image.isNull())
        throw MissingResource{resourcePath};
    return Picture(image, VectorSign::forPicture(resourcePath));
}

QPixmap vectorPixmap(const VectorSign &vector, QSize logicalSize, qreal devicePixelRatio)
{
    // A 32 by 32 picture at ratio 1.5 is drawn on 48 by 48 pixels; setting the ratio on the pixmap
    // afterwards makes it take up 32 by 32 logical units again.
    const QSize pixels = (QSizeF(logicalSize) * devicePixelRatio).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    vector.draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QPixmap Picture::pixmapAt(qreal devicePixelRatio) const
{
    if (devicePixelRatio == 1 || !m_shown || m_shown->vector.isNull())
        return m_pixmap;
    // One rendering is kept, for the last ratio asked for, so alternating between two ratios other
    // than 1 draws the vector anew each time.
    if (m_shown->ratio != devicePixelRatio || m_shown->pixmap.isNull()) {
        m_shown->pixmap = vectorPixmap(m_shown->vector, m_image.size(), devicePixelRatio);
        m_shown->ratio = devicePixelRatio;
    }
    return m_shown->pixmap;
}

bool PictureFileIsWhole(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("bmp") && suffix != QLatin1String("ico") &&
        suffix != QLatin1String("cur") && suffix != QLatin1String("argb"))
        return QImageReader(path).canRead();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (suffix == QLatin1String("argb")) {
        // A window icon's pixels, by the sizes their headers state.
        const uchar *pixels = file.size() > 0 ? file.map(0, file.size()) : nullptr;
        // The mapping lasts until file is destroyed on return, which is enough because only the
        // yes or no leaves here. An empty file is never mapped and fails.
        return pixels && windowIconSizes(QByteArrayView(pixels, file.size()));
    }
    if (suffix == QLatin1String("bmp"))
        return bitmapHeaderIsWhole(file);
    // The type stated in the header must agree with the suffix: an icon renamed to .cur is
    // refused.
    return iconHeaderIsWhole(file, suffix == QLatin1String("ico") ? 1 : 2);
}

void RequireResources(const QStringList &resourcePaths)
{
    for (const QString &path : resourcePaths) {
        if (!PictureFileIsWhole(path))
            throw MissingResource{path};
    }
}

} // namespace platform
