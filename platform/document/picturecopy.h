// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/pictures/vectorsign.h"
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <cstdint>
#include <memory>
#include <vector>

// The glyph document copied out as a picture, in two forms: a PNG and a
// vector picture (SVG). Neither is ever held whole: each is made piece by
// piece while another program reads it, from a still copy of the document
// that takes four bytes a glyph, so a note of any length costs little
// memory and can be drawn off the GUI thread.
namespace platform
{

// The glyph document as it was when copied: the picture each position
// shows (an index into the distinct pictures) and the lines broken as on
// screen.
struct PictureSheet {
    std::vector<std::uint32_t> cells;
    // Each distinct picture at its size in the document, and its vector
    // form where it has one (a shorter list, or a null form: none).
    std::vector<QImage> pictures;
    std::vector<VectorSign> signs;
    int perLine = 1;
    // A cell's size in the document, in logical pixels.
    int cellSize = 32;
};

// Bytes made piece by piece: each call gives the next piece, at most the
// size asked and short only at the end; an empty piece after the last.
class ByteStream
{
public:
    virtual ~ByteStream() = default;
    QByteArray next(qsizetype atMost);
    bool atEnd() const { return m_done && m_pending.isEmpty(); }

protected:
    // Appends the next bytes; returns false once everything is written.
    virtual bool produce(QByteArray &out) = 0;

private:
    QByteArray m_pending;
    bool m_done = false;
};

class PictureCopy : public std::enable_shared_from_this<PictureCopy>
{
public:
    // The tallest PNG that common picture viewers open, in pixels.
    static constexpr int MaxPngHeight = 16384;

    // scale: device pixels a logical pixel in the PNG. At 1 the PNG shows
    // the pictures pixel for pixel; at any other scale each is drawn from
    // its vector form at that size (a picture without one is scaled
    // smoothly). The SVG carries each vector form as paths, a picture
    // without one as an embedded image.
    explicit PictureCopy(PictureSheet sheet, qreal scale = 1);

    int glyphs() const { return int(m_sheet.cells.size()); }
    int lines() const;
    qreal scale() const { return m_scale; }
    // The PNG shows whole lines only, as many as fit MaxPngHeight.
    int pngLines() const;
    int pngGlyphs() const;
    bool pngIsCut() const { return pngLines() < lines(); }
    QSize pngSize() const;
    // The height the whole note would take as one PNG.
    qint64 fullPngHeight() const;
    // The vector picture's size in its own units (logical pixels).
    QSize svgSize() const;

    // A new reading of each form, from the first byte. The copy stays
    // alive while a reading does.
    std::unique_ptr<ByteStream> png() const;
    std::unique_ptr<ByteStream> svg() const;
    // A whole form at once.
    static QByteArray readAll(ByteStream &stream);

    const PictureSheet &sheet() const { return m_sheet; }
    // A picture as the PNG shows it, at the PNG's cell size (drawn anew
    // at each call, by whoever makes the PNG).
    QImage cellImage(std::uint32_t picture) const;
    // A picture's SVG elements, in a cell of the sheet's cell size.
    QByteArray svgElements(std::uint32_t picture) const;
    int cellPixels() const { return m_cellPixels; }

private:
    PictureSheet m_sheet;
    qreal m_scale;
    int m_cellPixels;
};

namespace Clipboard
{
// Replaces the clipboard's content with the note as a picture, offered as
// PNG and SVG. Under X another program's request is answered by a thread
// of its own, which makes the picture while it sends it.
void SetPicture(std::shared_ptr<const PictureCopy> copy);
} // namespace Clipboard

} // namespace platform
