// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRgb>

#include <cstdint>
#include <vector>

namespace artgen
{

// A picture in palette form, the way the Windows bitmap, icon and cursor
// files store it: one colour-table index per pixel, top row first, and for
// icons and cursors the pixels that the AND mask leaves see-through.
struct IndexedImage {
    int width = 0;
    int height = 0;
    QList<QRgb> table;
    std::vector<std::uint8_t> pixels;
    std::vector<bool> clear;

    IndexedImage(int w, int h, QList<QRgb> colours);
    std::uint8_t index(int x, int y) const { return pixels[std::size_t(y * width + x)]; }
    bool isClear(int x, int y) const { return clear[std::size_t(y * width + x)]; }
    void set(int x, int y, std::uint8_t i) { pixels[std::size_t(y * width + x)] = i; }
    void setClear(int x, int y, bool c) { clear[std::size_t(y * width + x)] = c; }
    // The picture as the user sees it: clear pixels have alpha 0.
    QImage toImage() const;
};

// Maps every pixel to the nearest colour of the table (lowest index on a
// tie). With a mask, pixels with alpha below one half become clear.
IndexedImage quantise(const QImage &image, const QList<QRgb> &table, bool withMask);

// Windows bitmap files (with their 14-byte file header).
QByteArray bitmapRle4(const IndexedImage &image);  // 4 bpp, BI_RLE4, 16-colour table
QByteArray bitmapCore8(const IndexedImage &image); // 8 bpp, 12-byte core header
QByteArray bitmap24(const QImage &image);          // 24 bpp, uncompressed; alpha ignored

// A single-image icon file, 4 or 8 bits per pixel, with its AND mask.
QByteArray iconFile(const IndexedImage &image, int bitsPerPixel);

// A single-image cursor file, 1 bit per pixel (black and white) with mask.
QByteArray cursorFile(const IndexedImage &image, QPoint hotSpot);

} // namespace artgen
