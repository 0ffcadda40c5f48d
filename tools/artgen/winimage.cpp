// SPDX-License-Identifier: GPL-3.0-or-later
#include "winimage.h"

#include <limits>
#include <stdexcept>

namespace artgen
{

namespace
{

// Turns pictures into the bytes of Windows bitmap, icon and cursor files. Palette pictures come in
// as an IndexedImage, which quantise builds from a QImage by nearest colour; bitmap24 takes a
// QImage directly. The encoders check the palette, pack or compress the rows bottom-up, and put
// the headers in front through Writer. Pixel data is made before the header that states its size.
// Input that breaks a format's rules throws std::invalid_argument, so no partial file is returned.
enum Compression : std::uint32_t { BiRgb = 0, BiRle4 = 2 };

// Appends integers low byte first, the order these formats use: u16(0x1234) gives 34 12. Bits
// above the written width are dropped without an error, so callers must pass values that fit.
class Writer
{
public:
    void u8(std::uint32_t v) { m_bytes.append(char(v & 0xff)); }
    void u16(std::uint32_t v)
    {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v)
    {
        u16(v);
        u16(v >> 16);
    }
    void bytes(const QByteArray &b) { m_bytes.append(b); }
    qsizetype size() const { return m_bytes.size(); }
    const QByteArray &data() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

void require(bool condition, const char *what)
{
    if (!condition)
        throw std::invalid_argument(what);
}

// The table must be exactly full because the headers carry no colour count of their own: a reader
// derives the table's length from the bit depth. The index check also keeps packedRows from
// spilling a pixel's bits into its neighbour.
void requireTable(const IndexedImage &image, int size)
{
    require(image.table.size() == size, "colour table has the wrong number of entries");
    for (auto p : image.pixels)
        require(p < size, "pixel index outside the colour table");
}

// Bytes in a row, rounded up to a multiple of four: 33 pixels at 1 bit give (33 + 31) / 32 * 4 =
// 8.
int strideBytes(int width, int bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// Rows bottom-up, each padded to 32 bits, pixels packed high bits first.
QByteArray packedRows(const IndexedImage &image, int bitsPerPixel)
{
    const int stride = strideBytes(image.width, bitsPerPixel);
    QByteArray out(qsizetype(stride) * image.height, '\0');
    for (int y = 0; y < image.height; ++y) {
        auto *row = reinterpret_cast<std::uint8_t *>(out.data()) + (image.height - 1 - y) * stride;
        for (int x = 0; x < image.width; ++x) {
            const int bit = x * bitsPerPixel;
            // At 4 bits, pixel 2 starts at bit 8 and shifts by 4 into the high half of byte 1;
            // pixel 3 starts at bit 12 and shifts by 0 into the low half.
            const int shift = 8 - bitsPerPixel - bit % 8;
            // OR-ing works because the buffer starts as zeros and each index fits its bit field.
            row[bit / 8] |= std::uint8_t(image.index(x, y) << shift);
        }
    }
    return out;
}

// One bit a pixel, set where the picture is see-through, in the same bottom-up order as the colour
// bits but with its own stride. Pixel 10 sets 0x20 in byte 1.
QByteArray andMask(const IndexedImage &image)
{
    const int stride = strideBytes(image.width, 1);
    QByteArray out(qsizetype(stride) * image.height, '\0');
    for (int y = 0; y < image.height; ++y) {
        auto *row = reinterpret_cast<std::uint8_t *>(out.data()) + (image.height - 1 - y) * stride;
        for (int x = 0; x < image.width; ++x)
            if (image.isClear(x, y))
                row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
    }
    return out;
}

// Entries are blue, green, red and a reserved zero; the alpha of the table's colours is not
// written.
void quadTable(Writer &w, const QList<QRgb> &table)
{
    for (QRgb c : table) {
        w.u8(qBlue(c));
        w.u8(qGreen(c));
        w.u8(qRed(c));
        w.u8(0);
    }
}

// The 40-byte info header. A positive height tells readers that the rows run bottom-up, which is
// how the packers lay them out.
void infoHeader(Writer &w, int width, int height, int bitsPerPixel, std::uint32_t compression,
                std::uint32_t imageSize)
{
    w.u32(40);
    w.u32(std::uint32_t(width));
    w.u32(std::uint32_t(height));
    w.u16(1);
    w.u16(std::uint32_t(bitsPerPixel));
    w.u32(compression);
    w.u32(imageSize);
    w.u32(0); // no preferred resolution
    w.u32(0);
    w.u32(0); // colours used: the whole table
    w.u32(0); // all colours important
}

// Prepends the 14-byte file header with the total size and the offset of the pixels. With a
// 40-byte header and 16 four-byte colours the offset is 14 + 40 + 64 = 118.
QByteArray withFileHeader(const QByteArray &headerAndTable, const QByteArray &bits)
{
    Writer w;
    w.u8('B');
    w.u8('M');
    w.u32(std::uint32_t(14 + headerAndTable.size() + bits.size()));
    w.u32(0);
    w.u32(std::uint32_t(14 + headerAndTable.size()));
    w.bytes(headerAndTable);
    w.bytes(bits);
    return w.data();
}

// One row in the 4-bit run-length code: runs of three or more equal pixels
// as encoded runs, other stretches of three or more as absolute runs, the
// rest as short encoded runs.
void rle4Row(QByteArray &out, const IndexedImage &image, int y)
{
    const int w = image.width;
    auto px = [&](int x) { return image.index(x, y); };
    // Length of the run of equal pixels starting at x, capped at 255 because the count is stored
    // in one byte.
    auto runAt = [&](int x) {
        int n = 1;
        while (x + n < w && n < 255 && px(x + n) == px(x))
            ++n;
        return n;
    };
    // A run alternates between the two halves of its colour byte, so both hold the same colour.
    auto encoded = [&](int count, std::uint8_t colour) {
        out.append(char(count));
        out.append(char((colour << 4) | colour));
    };
    int x = 0;
    while (x < w) {
        const int run = runAt(x);
        if (run >= 3) {
            encoded(run, px(x));
            x += run;
            continue;
        }
        // Gathers neighbouring runs of one or two pixels until a longer run begins. Adding a run
        // of two at 254 reaches 256, so the end is cut back to 255 and the leftover pixel starts
        // the next stretch.
        int end = x;
        while (end < w && end - x < 255 && runAt(end) < 3)
            end += runAt(end);
        end = std::min(end, x + 255);
        const int length = end - x;
        // After a zero byte, the values 0, 1 and 2 mean end of line, end of bitmap and a move, so
        // an absolute run cannot be shorter than three.
        if (length < 3) {
            for (int i = x; i < end;) {
                const int r = std::min(runAt(i), end - i);
                encoded(r, px(i));
                i += r;
            }
        } else {
            out.append('\0');
            out.append(char(length));
            QByteArray packed;
            // Two pixels share a byte, and an odd last one gets a zero low half: colours 1 2 3 4 5
            // become 12 34 50, then one padding byte.
            for (int i = 0; i < length; i += 2) {
                const std::uint8_t hi = px(x + i);
                const std::uint8_t lo = i + 1 < length ? px(x + i + 1) : 0;
                packed.append(char((hi << 4) | lo));
            }
            if (packed.size() % 2)
                packed.append('\0'); // absolute runs end on a 16-bit boundary
            out.append(packed);
        }
        x = end;
    }
}

} // namespace

IndexedImage::IndexedImage(int w, int h, QList<QRgb> colours)
    : width(w), height(h), table(std::move(colours)), pixels(std::size_t(w * h), 0),
      clear(std::size_t(w * h), false)
{
}

// Clear pixels become fully transparent; the others are made opaque whatever alpha their table
// entry has.
QImage IndexedImage::toImage() const
{
    QImage out(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.setPixel(x, y, isClear(x, y) ? 0u : (table.at(index(x, y)) | 0xff000000u));
    return out;
}

// Picks the table entry with the smallest squared distance in red, green and blue. With a mask,
// alpha below 128 becomes clear and anything higher counts as opaque; without one, any alpha below
// 255 throws.
IndexedImage quantise(const QImage &source, const QList<QRgb> &table, bool withMask)
{
    require(!table.isEmpty(), "empty colour table");
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    IndexedImage out(image.width(), image.height(), table);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (withMask && qAlpha(c) < 128) {
                out.setClear(x, y, true);
                continue;
            }
            require(withMask || qAlpha(c) == 255, "opaque picture with see-through pixels");
            int best = 0;
            int bestDistance = std::numeric_limits<int>::max();
            for (int i = 0; i < table.size(); ++i) {
                const int dr = qRed(c) - qRed(table[i]);
                const int dg = qGreen(c) - qGreen(table[i]);
                const int db = qBlue(c) - qBlue(table[i]);
                const int d = dr * dr + dg * dg + db * db;
                // The strict comparison lets the first of equally near entries win, so the table's
                // order matters.
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            out.set(x, y, std::uint8_t(best));
        }
    }
    return out;
}

// Rows are separated by an end-of-line code, and the last one is closed by the end-of-bitmap code
// alone. The compressed size varies with the picture, so the header is written afterwards.
QByteArray bitmapRle4(const IndexedImage &image)
{
    requireTable(image, 16);
    QByteArray bits;
    for (int y = image.height - 1; y >= 0; --y) {
        rle4Row(bits, image, y);
        if (y > 0) {
            bits.append('\0'); // end of line
            bits.append('\0');
        }
    }
    bits.append('\0'); // end of bitmap
    bits.append('\1');
    Writer header;
    infoHeader(header, image.width, image.height, 4, BiRle4, std::uint32_t(bits.size()));
    quadTable(header, image.table);
    return withFileHeader(header.data(), bits);
}

// Uses the older 12-byte header, whose sizes are 16-bit and which has no field for a colour count,
// hence the fixed 256 entries. The pixels start at 14 + 12 + 768 = 794.
QByteArray bitmapCore8(const IndexedImage &image)
{
    requireTable(image, 256);
    Writer header;
    header.u32(12);
    header.u16(std::uint32_t(image.width));
    header.u16(std::uint32_t(image.height));
    header.u16(1);
    header.u16(8);
    for (QRgb c : image.table) { // the core header's table holds 3-byte entries
        header.u8(qBlue(c));
        header.u8(qGreen(c));
        header.u8(qRed(c));
    }
    return withFileHeader(header.data(), packedRows(image, 8));
}

// Alpha is dropped by the conversion, and there is no colour table. A row of 3 pixels uses 9 bytes
// of a 12-byte stride; the rest stay zero.
QByteArray bitmap24(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int stride = strideBytes(image.width(), 24);
    QByteArray bits(qsizetype(stride) * image.height(), '\0');
    for (int y = 0; y < image.height(); ++y) {
        auto *row =
            reinterpret_cast<std::uint8_t *>(bits.data()) + (image.height() - 1 - y) * stride;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            row[x * 3] = std::uint8_t(qBlue(c));
            row[x * 3 + 1] = std::uint8_t(qGreen(c));
            row[x * 3 + 2] = std::uint8_t(qRed(c));
        }
    }
    Writer header;
    infoHeader(header, image.width(), image.height(), 24, BiRgb, std::uint32_t(bits.size()));
    return withFileHeader(header.data(), bits);
}

namespace
{

// ICONDIR with one entry, then the image: an info header of twice the
// height (colour bits plus mask), the colour table, colour bits, AND mask.
// Icons and cursors differ only in the type and in the meaning of two
// fields of the entry (planes and bit count, or the hot spot).
QByteArray iconResource(const IndexedImage &image, int bitsPerPixel, int type, std::uint32_t field1,
                        std::uint32_t field2)
{
    // The directory entry has one byte for each side, with 0 standing for 256.
    require(image.width <= 256 && image.height <= 256, "icon larger than 256 pixels");
    requireTable(image, 1 << bitsPerPixel);
    // Where the mask is set, the colour bits are combined with the screen by XOR, so a stray
    // colour there could show through.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            require(!image.isClear(x, y) || image.index(x, y) == 0,
                    "see-through pixel must have colour index 0");
    const QByteArray colourBits = packedRows(image, bitsPerPixel);
    const QByteArray mask = andMask(image);
    Writer body;
    infoHeader(body, image.width, image.height * 2, bitsPerPixel, BiRgb,
               std::uint32_t(colourBits.size() + mask.size()));
    quadTable(body, image.table);
    body.bytes(colourBits);
    body.bytes(mask);

    Writer w;
    w.u16(0);
    w.u16(std::uint32_t(type));
    w.u16(1);
    w.u8(std::uint32_t(image.width % 256));
    w.u8(std::uint32_t(image.height % 256));
    // The colour count is one byte too: 16 for 4 bits, 2 for 1 bit, and 0 for 8 bits, as 256 does
    // not fit.
    w.u8(bitsPerPixel < 8 ? (1u << bitsPerPixel) : 0u);
    w.u8(0);
    w.u16(field1);
    w.u16(field2);
    w.u32(std::uint32_t(body.size()));
    // The image follows the 6-byte directory and its single 16-byte entry.
    w.u32(6 + 16);
    w.bytes(body.data());
    return w.data();
}

} // namespace

QByteArray iconFile(const IndexedImage &image, int bitsPerPixel)
{
    require(bitsPerPixel == 4 || bitsPerPixel == 8, "icons are written with 4 or 8 bits per pixel");
    return iconResource(image, bitsPerPixel, 1, 1, std::uint32_t(bitsPerPixel));
}

// Cursors are written at 1 bit a pixel, so the table must hold exactly two colours. The hot spot
// counts from the top left pixel and takes the place of an icon's planes and bit count.
QByteArray cursorFile(const IndexedImage &image, QPoint hotSpot)
{
    require(hotSpot.x() >= 0 && hotSpot.x() < image.width && hotSpot.y() >= 0 &&
                hotSpot.y() < image.height,
            "hot spot outside the cursor");
    return iconResource(image, 1, 2, std::uint32_t(hotSpot.x()), std::uint32_t(hotSpot.y()));
}

} // namespace artgen
