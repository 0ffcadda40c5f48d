// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

#include "iconpixels.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

namespace platform
{

namespace
{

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
    const QByteArray head = file.read(30);
    if (head.size() < 26 || !head.startsWith("BM") || le32(head, 2) != file.size() ||
        le32(head, 10) >= file.size())
        return false;
    const quint32 header = le32(head, 14);
    if (header == 12)
        return le16(head, 18) && le16(head, 20) && QList<int>{1, 4, 8, 24}.contains(le16(head, 24));
    if (header < 40 || head.size() < 30)
        return false;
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
        const qint64 bytes = le32(entries, 16 * i + 8), offset = le32(entries, 16 * i + 12);
        if (bytes == 0 || offset < 6 + 16 * count || offset + bytes > file.size())
            return false;
    }
    return true;
}

} // namespace

QImage readPalettedIcon(const QByteArray &file)
{
    // The directory of one image, its bitmap header (info form, twice the
    // height for the colour bits and the mask), its colour table, the
    // colour bits and the mask, rows bottom up, each padded to four bytes.
    if (file.size() < 22 || le16(file, 0) != 0 || le16(file, 2) != 1 || le16(file, 4) != 1)
        return {};
    const qint64 bytes = le32(file, 14), at = le32(file, 18);
    if (at < 22 || bytes < 40 || at + bytes > file.size() || le32(file, int(at)) != 40)
        return {};
    const int header = int(at);
    const qint32 width = qint32(le32(file, header + 4)), doubled = qint32(le32(file, header + 8));
    const int bits = le16(file, header + 14);
    if (width <= 0 || width > 256 || doubled <= 0 || doubled % 2 || doubled / 2 > 256 ||
        le16(file, header + 12) != 1 || (bits != 1 && bits != 4 && bits != 8) ||
        le32(file, header + 16) != 0)
        return {};
    const int height = doubled / 2;
    const quint32 used = le32(file, header + 32);
    const int colours = used ? int(used) : 1 << bits;
    if (colours > 1 << bits)
        return {};
    const qint64 table = header + 40;
    const qint64 colourRow = (qint64(width) * bits + 31) / 32 * 4, maskRow = (width + 31) / 32 * 4;
    const qint64 colourBits = table + 4 * qint64(colours),
                 maskBits = colourBits + colourRow * height;
    if (maskBits + maskRow * height > at + bytes)
        return {};
    const auto *data = reinterpret_cast<const uchar *>(file.constData());
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        const uchar *colourLine = data + colourBits + colourRow * (height - 1 - y);
        const uchar *maskLine = data + maskBits + maskRow * (height - 1 - y);
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (maskLine[x / 8] & (0x80 >> (x % 8))) {
                line[x] = 0; // clear
                continue;
            }
            const int bit = x * bits;
            const int index = (colourLine[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
            if (index >= colours)
                return {};
            const uchar *entry = data + table + 4 * index; // blue, green, red, unused
            line[x] = qRgb(entry[2], entry[1], entry[0]);
        }
    }
    return image;
}

Picture LoadPicture(const QString &resourcePath)
{
    // The artwork's icons are read here, without the toolkit's icon reader:
    // finding that reader among the image plugins (each plugin file opened
    // and its description read) costs more than the first window's other
    // pictures together. Any other form still goes to the toolkit.
    QImage image;
    if (resourcePath.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive)) {
        QFile file(resourcePath);
        if (file.open(QIODevice::ReadOnly))
            image = readPalettedIcon(file.readAll());
    }
    if (image.isNull())
        image = QImageReader(resourcePath).read();
    if (image.isNull())
        throw MissingResource{resourcePath};
    return Picture(image, VectorSign::forPicture(resourcePath));
}

QPixmap vectorPixmap(const VectorSign &vector, QSize logicalSize, qreal devicePixelRatio)
{
    const QSize pixels = (QSizeF(logicalSize) * devicePixelRatio).toSize();
    // A sign on paper of its own is drawn without an alpha channel: such a
    // pixmap is copied onto the window, not blended.
    QImage image(pixels,
                 vector.isOpaque() ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(vector.isOpaque() ? Qt::white : Qt::transparent);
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
        return pixels && windowIconSizes(QByteArrayView(pixels, file.size()));
    }
    if (suffix == QLatin1String("bmp"))
        return bitmapHeaderIsWhole(file);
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
