// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconpixels.h"

#include <QtEndian>

namespace platform
{

std::optional<QList<int>> windowIconSizes(QByteArrayView pixels)
{
    QList<int> sizes;
    qsizetype at = 0;
    while (at < pixels.size()) {
        if (pixels.size() - at < 8)
            return std::nullopt;
        const quint32 width = qFromLittleEndian<quint32>(pixels.data() + at);
        const quint32 height = qFromLittleEndian<quint32>(pixels.data() + at + 4);
        at += 8;
        // Zero is ruled out before the division, and dividing the bytes left avoids an overflowing
        // product. Width 16 needs 1024 bytes: 1024 / 4 / 16 gives 16 and passes, 1023 gives 15 and
        // is refused.
        if (width == 0 || width != height || width > 4096 ||
            (pixels.size() - at) / 4 / width < height)
            return std::nullopt;
        sizes.append(int(width));
        at += qsizetype(width) * height * 4;
    }
    if (sizes.isEmpty())
        return std::nullopt;
    return sizes;
}

QList<QImage> windowIconRenderings(QByteArrayView pixels)
{
    QList<QImage> renderings;
    qsizetype at = 0;
    // Bytes that windowIconSizes refuses give an empty list, so the offsets below rely on sizes
    // already checked against the length.
    for (int size : windowIconSizes(pixels).value_or(QList<int>())) {
        at += 8;
        const auto *bits = reinterpret_cast<const uchar *>(pixels.data() + at);
        if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN && reinterpret_cast<quintptr>(bits) % 4 == 0) {
            // On a little-endian machine the stored values already are Format_ARGB32 pixels, so
            // this image points into the bytes without copying; otherwise each value is converted
            // into an image that owns its pixels.
            renderings.append(QImage(bits, size, size, size * 4, QImage::Format_ARGB32));
        } else {
            QImage own(size, size, QImage::Format_ARGB32);
            for (int y = 0; y < size; ++y) {
                auto *line = reinterpret_cast<QRgb *>(own.scanLine(y));
                for (int x = 0; x < size; ++x)
                    line[x] = qFromLittleEndian<quint32>(bits + (qsizetype(y) * size + x) * 4);
            }
            renderings.append(own);
        }
        at += qsizetype(size) * size * 4;
    }
    return renderings;
}

QList<int> programIconSizes()
{
    return {16, 22, 24, 48, 64, 128, 256};
}

} // namespace platform
