// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturecopy.h"

#include <QBuffer>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <zlib.h>

namespace platform
{

// Turns a sheet of glyph cells into a PNG or an SVG, handed over piece by piece. PictureCopy does
// the shared arithmetic of lines, sizes and scaled cells, and gives out a stream that holds a
// shared pointer back to it. A reader calls next(), which has the stream's produce() append bytes
// until the piece is full or the source ends. Each stream keeps its place in a line counter, so it
// can be read only once, from front to back. The PNG stops at a greatest height, the SVG does not.
QByteArray ByteStream::next(qsizetype atMost)
{
    // produce() may overshoot the size asked, and the surplus waits in m_pending. With 25 bytes
    // pending and 10 asked, the calls return 10, 10 and, once the source is done, 5.
    while (!m_done && m_pending.size() < atMost)
        m_done = !produce(m_pending);
    if (m_pending.size() <= atMost)
        return std::exchange(m_pending, QByteArray());
    QByteArray piece = m_pending.left(atMost);
    m_pending.remove(0, atMost);
    return piece;
}

// Reads from the stream's present position and uses it up, so the whole remainder is in memory at
// once.
QByteArray PictureCopy::readAll(ByteStream &stream)
{
    QByteArray all;
    while (!stream.atEnd())
        all += stream.next(1 << 20);
    return all;
}

namespace
{

// The list of signs may be shorter than the list of pictures, and a null entry counts as no sign.
// The pointer reaches into the sheet and lives no longer than it.
const VectorSign *signOf(const PictureSheet &sheet, size_t picture)
{
    return picture < sheet.signs.size() && !sheet.signs[picture].isNull() ? &sheet.signs[picture]
                                                                          : nullptr;
}

QImage cellPicture(const QImage &bitmap, const VectorSign *sign, int pixels)
{
    QImage cell(pixels, pixels, QImage::Format_RGB32);
    // A bitmap already at the wanted size wins over the sign, so nothing is resampled or redrawn.
    // The sign comes next, and smooth scaling is left for pictures without one.
    if (bitmap.size() == QSize(pixels, pixels)) {
        cell = bitmap.convertToFormat(QImage::Format_RGB32); // pixel for pixel
    } else if (sign) {
        // A new QImage has undefined pixels, so the ground must be laid before the sign is drawn
        // over it.
        cell.fill(Qt::white);
        QPainter p(&cell);
        p.drawImage(0, 0, sign->render(pixels));
    } else {
        cell = bitmap.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_RGB32);
    }
    return cell;
}

QByteArray number(qreal v)
{
    QByteArray n = QByteArray::number(v, 'f', 3);
    // Three decimals are always written, so this stops at the point at the latest: 100 becomes
    // "100.000", then "100." and "100", keeping its own zeros. -0.0004 ends as "-0", hence the
    // last test.
    while (n.endsWith('0'))
        n.chop(1);
    if (n.endsWith('.'))
        n.chop(1);
    return n == "-0" ? QByteArray("0") : n;
}

QByteArray pathData(const QPainterPath &path)
{
    QByteArray d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            d += 'M';
            break;
        case QPainterPath::LineToElement:
            d += 'L';
            break;
        // Qt stores a cubic curve as this element and two data elements. They come out as one
        // command with three points, such as "C1 2 3 4 5 6".
        case QPainterPath::CurveToElement:
            d += 'C';
            break;
        case QPainterPath::CurveToDataElement:
            d += ' ';
            break;
        }
        d += number(e.x) + ' ' + number(e.y);
    }
    return d;
}

QByteArray pathElement(const QPainterPath &path, const QColor &colour)
{
    return "<path fill=\"" + colour.name().toLatin1() + "\" fill-rule=\"" +
           (path.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero") + "\" d=\"" +
           pathData(path) + "\"/>";
}

} // namespace

PictureCopy::PictureCopy(PictureSheet sheet, qreal scale)
    : m_sheet(std::move(sheet)), m_scale(scale),
      m_cellPixels(std::max(1, int(std::lround(m_sheet.cellSize * scale))))
{
    // lines() divides by this, so zero or a negative number must not remain.
    m_sheet.perLine = std::max(1, m_sheet.perLine);
}

// The index is not checked: it must be below the number of pictures.
QImage PictureCopy::cellImage(std::uint32_t picture) const
{
    return cellPicture(m_sheet.pictures[picture], signOf(m_sheet, picture), m_cellPixels);
}

int PictureCopy::lines() const
{
    // Rounds up, so a partly filled last line counts: 70 glyphs at 32 a line give (70 + 31) / 32 =
    // 3.
    return (glyphs() + m_sheet.perLine - 1) / m_sheet.perLine;
}

int PictureCopy::pngLines() const
{
    // The division rounds down, so the cut falls between lines and no glyph is sliced.
    return std::min(lines(), MaxPngHeight / m_cellPixels);
}

int PictureCopy::pngGlyphs() const
{
    return std::min(glyphs(), pngLines() * m_sheet.perLine);
}

QSize PictureCopy::pngSize() const
{
    // A note shorter than one line narrows the picture: 5 glyphs of 16 pixels make it 80 wide,
    // whatever perLine is.
    return {std::min(glyphs(), m_sheet.perLine) * m_cellPixels, pngLines() * m_cellPixels};
}

qint64 PictureCopy::fullPngHeight() const
{
    return qint64(lines()) * m_cellPixels;
}

QSize PictureCopy::svgSize() const
{
    return {std::min(glyphs(), m_sheet.perLine) * m_sheet.cellSize, lines() * m_sheet.cellSize};
}

QByteArray PictureCopy::svgElements(std::uint32_t picture) const
{
    if (const VectorSign *sign = signOf(m_sheet, picture)) {
        // Signs are drawn on a square of VectorSign::Side units. Mapping the points themselves to
        // the cell's size spares each symbol a transform of its own.
        const qreal side = m_sheet.cellSize;
        QTransform toCell;
        toCell.scale(side / VectorSign::Side, side / VectorSign::Side);
        QByteArray elements;
        if (sign->isOpaque())
            elements += "<rect width=\"" + number(side) + "\" height=\"" + number(side) +
                        "\" fill=\"#ffffff\"/>";
        if (!sign->fill().isEmpty())
            elements += pathElement(toCell.map(sign->fill()), sign->fillColor());
        if (!sign->outline().isEmpty())
            elements += pathElement(toCell.map(sign->outline()), sign->ink());
        return elements;
    }
    // Without a sign the bitmap is embedded as base64, which keeps the SVG a single file.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    m_sheet.pictures[picture].save(&buffer, "PNG");
    const QSize size = m_sheet.pictures[picture].size();
    return "<image width=\"" + QByteArray::number(size.width()) + "\" height=\"" +
           QByteArray::number(size.height()) + "\" xlink:href=\"data:image/png;base64," +
           png.toBase64() + "\"/>";
}

namespace
{

// A PNG written a line of glyphs at a time: each line is painted into a
// band as high as a cell, filtered and deflated, and the band is used
// again for the next line.
class PngStream : public ByteStream
{
public:
    // A row takes three bytes a pixel and one in front for the filter type, so 2 pixels need 7.
    // m_above starts as zeros because PNG defines the row above the first as zero.
    explicit PngStream(std::shared_ptr<const PictureCopy> copy)
        : m_copy(std::move(copy)), m_size(m_copy->pngSize()),
          m_band(m_size.width(), m_copy->cellPixels(), QImage::Format_RGB32),
          m_row(size_t(m_size.width()) * 3 + 1), m_above(m_row.size(), 0),
          m_out(1 << 16, Qt::Uninitialized)
    {
        if (deflateInit(&m_z, Z_DEFAULT_COMPRESSION) != Z_OK)
            throw std::runtime_error("the PNG compressor cannot start");
        // Drawn here, by the thread that makes the PNG.
        for (std::uint32_t i = 0; i < m_copy->sheet().pictures.size(); ++i)
            m_cells.push_back(m_copy->cellImage(i));
    }
    ~PngStream() override { deflateEnd(&m_z); }

protected:
    // Each call does one stage: signature and header, then one line of glyphs, then the end of the
    // file. Only the last returns false, and it still appends bytes.
    bool produce(QByteArray &out) override
    {
        if (m_line == 0 && !m_started) {
            m_started = true;
            out.append("\x89PNG\r\n\x1a\n", 8);
            QByteArray header;
            appendBigEndian(header, std::uint32_t(m_size.width()));
            appendBigEndian(header, std::uint32_t(m_size.height()));
            header.append("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
            appendChunk(out, "IHDR", header);
            return true;
        }
        if (m_line < m_copy->pngLines()) {
            paintLine(m_line++);
            for (int y = 0; y < m_band.height(); ++y)
                deflateRow(out, y);
            return true;
        }
        finish(out);
        return false;
    }

private:
    static void appendBigEndian(QByteArray &out, std::uint32_t v)
    {
        const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        out.append(bytes, 4);
    }
    // The length counts the data alone, while the checksum covers the type and the data. The
    // pointer is taken after both appends, since they may move the buffer.
    static void appendChunk(QByteArray &out, const char *type, const QByteArray &data)
    {
        appendBigEndian(out, std::uint32_t(data.size()));
        const qsizetype start = out.size();
        out.append(type, 4);
        out.append(data);
        const auto *typed = reinterpret_cast<const Bytef *>(out.constData() + start);
        appendBigEndian(
            out, std::uint32_t(crc32(crc32(0, nullptr, 0), typed, uInt(out.size() - start))));
    }

    void paintLine(int line)
    {
        const PictureSheet &sheet = m_copy->sheet();
        const int cell = m_copy->cellPixels();
        m_band.fill(Qt::white); // after the last glyph
        QPainter p(&m_band);
        const size_t first = size_t(line) * size_t(sheet.perLine);
        const size_t end = std::min(sheet.cells.size(), first + size_t(sheet.perLine));
        // Each cell is an index into m_cells. A short last line ends early and leaves the white
        // ground to its right.
        for (size_t pos = first; pos < end; ++pos)
            p.drawImage(int(pos - first) * cell, 0, m_cells[sheet.cells[pos]]);
    }

    // One row with the "Up" filter: glyph rows repeat the row above them
    // in long runs, which then deflate to almost nothing.
    void deflateRow(QByteArray &out, int y)
    {
        const auto *pixels = reinterpret_cast<const QRgb *>(m_band.constScanLine(y));
        // Filter type 2 is "Up". m_above is kept from one band to the next, so the first row of a
        // line is compared with the last row of the line before.
        m_row[0] = 2;
        for (int x = 0; x < m_size.width(); ++x) {
            const QRgb c = pixels[x];
            unsigned char *rgb = &m_row[size_t(x) * 3 + 1];
            unsigned char *up = &m_above[size_t(x) * 3 + 1];
            const unsigned char now[3] = {uchar(qRed(c)), uchar(qGreen(c)), uchar(qBlue(c))};
            for (int k = 0; k < 3; ++k) {
                // The difference wraps at 256: 10 below 250 gives 16, and a decoder adds 250 + 16
                // to get 10 again. It must be taken before up[k] is overwritten.
                rgb[k] = uchar(now[k] - up[k]);
                up[k] = now[k];
            }
        }
        compress(out, m_row.data(), m_row.size(), Z_NO_FLUSH);
    }

    void compress(QByteArray &out, unsigned char *data, size_t size, int flush)
    {
        m_z.next_in = data;
        m_z.avail_in = uInt(size);
        int status = Z_OK;
        // An output buffer that is not full means deflate has taken the whole input, though it may
        // hold bytes back for later calls. Finishing must go on until Z_STREAM_END to get those
        // out. Z_BUF_ERROR is let through, since it only says that no progress was possible, as
        // after a buffer filled exactly.
        do {
            m_z.next_out = reinterpret_cast<Bytef *>(m_out.data());
            m_z.avail_out = uInt(m_out.size());
            status = deflate(&m_z, flush);
            if (status == Z_STREAM_ERROR)
                throw std::runtime_error("the PNG compressor failed");
            const qsizetype made = m_out.size() - qsizetype(m_z.avail_out);
            // The chunks together carry one zlib stream, so a chunk may end in the middle of a
            // row. Calls that yield nothing write no empty chunk.
            if (made > 0)
                appendChunk(out, "IDAT", m_out.left(made));
        } while (flush == Z_FINISH ? status != Z_STREAM_END : m_z.avail_out == 0);
    }

    void finish(QByteArray &out)
    {
        compress(out, nullptr, 0, Z_FINISH);
        appendChunk(out, "IEND", QByteArray());
    }

    std::shared_ptr<const PictureCopy> m_copy;
    QSize m_size;
    QImage m_band;
    std::vector<QImage> m_cells;        // each picture at the cell's size
    std::vector<unsigned char> m_row;   // the filtered row
    std::vector<unsigned char> m_above; // the row above, unfiltered
    QByteArray m_out;
    z_stream m_z{};
    int m_line = 0;
    bool m_started = false;
};

// The vector picture: one symbol per distinct picture, then per line of
// the note a group at its height with one use of a symbol per glyph.
class SvgStream : public ByteStream
{
public:
    explicit SvgStream(std::shared_ptr<const PictureCopy> copy) : m_copy(std::move(copy)) {}

protected:
    bool produce(QByteArray &out) override
    {
        const PictureSheet &sheet = m_copy->sheet();
        if (!m_started) {
            m_started = true;
            header(out);
            return true;
        }
        // A few lines at a time, so that a piece stays near the size asked.
        for (int i = 0; i < 16 && m_line < m_copy->lines(); ++i, ++m_line) {
            const size_t first = size_t(m_line) * size_t(sheet.perLine);
            const size_t end = std::min(sheet.cells.size(), first + size_t(sheet.perLine));
            out += "<g transform=\"translate(0," +
                   QByteArray::number(qint64(m_line) * sheet.cellSize) + ")\">";
            for (size_t pos = first; pos < end; ++pos) {
                out += "<use xlink:href=\"#g" + QByteArray::number(sheet.cells[pos]) + '"';
                // x defaults to 0 in SVG, so the first glyph of a line goes without it.
                if (pos > first)
                    out += " x=\"" + QByteArray::number(qint64(pos - first) * sheet.cellSize) + '"';
                out += "/>";
            }
            out += "</g>\n";
        }
        if (m_line < m_copy->lines())
            return true;
        out += "</svg>\n";
        return false;
    }

private:
    void header(QByteArray &out) const
    {
        const PictureSheet &sheet = m_copy->sheet();
        const QSize size = m_copy->svgSize();
        const QByteArray w = QByteArray::number(size.width());
        const QByteArray h = QByteArray::number(size.height());
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" "
               "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"" +
               w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + ' ' + h + "\">\n";
        out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n<defs>\n";
        // Marks the pictures that occur in the note, so unused ones are left out. The symbol's id
        // is the picture's index, the same number that produce() writes into its references.
        std::vector<bool> used(sheet.pictures.size(), false);
        for (std::uint32_t c : sheet.cells)
            used[c] = true;
        for (std::uint32_t i = 0; i < used.size(); ++i)
            if (used[i])
                out += "<symbol id=\"g" + QByteArray::number(i) + "\" overflow=\"visible\">" +
                       m_copy->svgElements(i) + "</symbol>\n";
        out += "</defs>\n";
    }

    std::shared_ptr<const PictureCopy> m_copy;
    int m_line = 0;
    bool m_started = false;
};

} // namespace

// shared_from_this() needs this object to be owned by a shared_ptr already. The stream then keeps
// the sheet alive even if the caller lets go of the copy.
std::unique_ptr<ByteStream> PictureCopy::png() const
{
    return std::make_unique<PngStream>(shared_from_this());
}

std::unique_ptr<ByteStream> PictureCopy::svg() const
{
    return std::make_unique<SvgStream>(shared_from_this());
}

} // namespace platform
