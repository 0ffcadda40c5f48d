// SPDX-License-Identifier: GPL-3.0-or-later
#include "signfont.h"

#include <QPolygonF>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace artgen
{

namespace
{

// Builds a complete TrueType font in memory from painter paths. signFont() turns each path into
// integer contours with glyphOf(), packs them with glyphData(), and derives the metrics, character
// map and limits from the same glyph list, so glyph order must agree across the tables. Bytes
// writes the big-endian fields in the order the format fixes, and the table directory and
// checksums come last because they depend on the finished tables.
constexpr int UnitsPerEm = 2048;
// The cell is half the em: text extraction then reads a blank cell between
// two signs as a space between words on one line, not as a gap between
// columns.
constexpr int CellUnits = UnitsPerEm / 2;
constexpr int Cell = 32;
constexpr int FirstCode = 0xE000;

class Bytes
{
public:
    void u8(int v) { data.append(char(v)); }
    void u16(int v)
    {
        u8((v >> 8) & 0xff);
        u8(v & 0xff);
    }
    // Masking keeps the two's complement form: -1 is written as 0xFFFF.
    void i16(int v) { u16(v & 0xffff); }
    void u32(quint32 v)
    {
        u16(int(v >> 16));
        u16(int(v & 0xffff));
    }
    void tag(const char *t) { data.append(t, 4); }
    void pad4()
    {
        while (data.size() % 4)
            u8(0);
    }
    QByteArray data;
};

// Sums the table as big-endian 32-bit words, with zeros filling up the last word; the sum is meant
// to wrap around at 32 bits.
quint32 checksum(const QByteArray &table)
{
    QByteArray padded = table;
    while (padded.size() % 4)
        padded.append('\0');
    quint32 sum = 0;
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += qFromBigEndian<quint32>(padded.constData() + i);
    return sum;
}

struct Glyph {
    QList<QList<QPoint>> contours; // in font units, y up
    QRect bounds;
};

// Signed area by the shoelace formula: with y up it is positive for a counterclockwise contour.
// The triangle (0,0), (1,0), (0,1) gives +0.5.
double area(const QList<QPoint> &c)
{
    double a = 0;
    for (qsizetype i = 0; i < c.size(); ++i) {
        const QPoint p = c[i], q = c[(i + 1) % c.size()];
        a += double(p.x()) * q.y() - double(q.x()) * p.y();
    }
    return a / 2;
}

// The shape's contours in font units. TrueType fills by the non-zero rule:
// a contour inside an odd number of others is a hole and runs the other
// way round.
Glyph glyphOf(const QPainterPath &shape)
{
    Glyph g;
    const QList<QPolygonF> polygons = shape.toSubpathPolygons();
    for (const QPolygonF &polygon : polygons) {
        QList<QPoint> c;
        for (QPointF p : polygon) {
            // One pixel of the cell is 1024 / 32 = 32 units, and y is flipped: the cell's top left
            // (0, 0) becomes (0, 1024) and its bottom edge becomes the base line.
            const QPoint f(qRound(p.x() * CellUnits / Cell),
                           qRound((Cell - p.y()) * CellUnits / Cell));
            if (c.isEmpty() || c.back() != f)
                c.append(f);
        }
        // TrueType closes contours by itself, so the repeated end point of a closed polygon goes.
        // Rounding can also merge points, and what is left with fewer than three encloses nothing.
        while (c.size() > 1 && c.front() == c.back())
            c.removeLast();
        if (c.size() < 3)
            continue;
        // The first point stands for the whole contour, which holds as long as contours do not
        // cross each other.
        int depth = 0;
        for (const QPolygonF &other : polygons)
            if (&other != &polygon && other.containsPoint(polygon.first(), Qt::OddEvenFill))
                ++depth;
        // Clockwise (negative area with y up) for a filled part.
        const bool clockwise = area(c) < 0;
        if (clockwise != (depth % 2 == 0))
            std::reverse(c.begin(), c.end());
        // One-pixel rectangles make right() and bottom() the largest coordinates themselves, not
        // one past them. With y up, top() is the lowest y and bottom() the highest, which is the
        // order glyphData() writes them in.
        for (QPoint p : c)
            g.bounds |= QRect(p, QSize(1, 1));
        g.contours.append(c);
    }
    if (g.bounds.isNull())
        g.bounds = QRect(0, 0, 1, 1);
    return g;
}

QByteArray glyphData(const Glyph &g)
{
    // An empty glyph takes no bytes at all; its two neighbouring loca offsets are then equal,
    // which marks it as blank.
    if (g.contours.isEmpty())
        return {};
    Bytes b;
    b.i16(int(g.contours.size()));
    b.i16(g.bounds.left());
    b.i16(g.bounds.top());
    b.i16(g.bounds.right());
    b.i16(g.bounds.bottom());
    // The format wants the index of each contour's last point, counted through the whole glyph:
    // contours of 4 and 3 points give 3 and 6.
    int end = -1;
    for (const auto &c : g.contours) {
        end += int(c.size());
        b.u16(end);
    }
    b.u16(0); // no instructions
    for (const auto &c : g.contours)
        for (qsizetype i = 0; i < c.size(); ++i)
            b.u8(0x01); // on the curve, coordinates as 16-bit deltas
    // Each point is stored as the step from the one before, running on across contours, so `last`
    // is reset only between the x and the y pass.
    QPoint last(0, 0);
    for (const auto &c : g.contours)
        for (QPoint p : c) {
            b.i16(p.x() - last.x());
            last.setX(p.x());
        }
    last = QPoint(0, 0);
    for (const auto &c : g.contours)
        for (QPoint p : c) {
            b.i16(p.y() - last.y());
            last.setY(p.y());
        }
    b.pad4();
    return b.data;
}

QByteArray nameTable(const QString &family, const QString &postScriptName)
{
    // The map keeps the records sorted by name id, as the format requires.
    const std::map<int, QString> names = {{1, family},
                                          {2, QStringLiteral("Regular")},
                                          {3, family + QStringLiteral(" Regular")},
                                          {4, family},
                                          {6, postScriptName}};
    Bytes b, strings;
    b.u16(0);
    b.u16(int(names.size()));
    // Where the text starts, after the 6-byte header and the 12-byte records: 66 for five names.
    b.u16(6 + 12 * int(names.size()));
    for (const auto &[id, text] : names) {
        const int offset = int(strings.data.size());
        for (QChar ch : text)
            strings.u16(ch.unicode());
        b.u16(3); // Windows
        b.u16(1); // Unicode BMP
        b.u16(0x409);
        b.u16(id);
        // Length and offset count bytes, not characters, and the offset is taken from the start of
        // the text block.
        b.u16(int(strings.data.size()) - offset);
        b.u16(offset);
    }
    b.data += strings.data;
    return b.data;
}

} // namespace

QByteArray signFont(const QList<QPainterPath> &shapes, const QString &family,
                    const QString &postScriptName)
{
    // One more than the shapes, for .notdef. The limit keeps the last code at U+EFFE, inside the
    // private use area.
    const int count = int(shapes.size()) + 1;
    if (count > 0x1000)
        throw std::runtime_error("too many shapes for one sign font");
    std::vector<Glyph> glyphs(1);
    glyphs[0].bounds = QRect(0, 0, 1, 1);
    for (const QPainterPath &shape : shapes)
        glyphs.push_back(glyphOf(shape));

    QByteArray glyf;
    Bytes loca;
    QRect all;
    int maxPoints = 0, maxContours = 0;
    for (const Glyph &g : glyphs) {
        // Offsets are taken before each glyph is added. The extra one after the loop gives the end
        // of the last glyph, so loca holds count + 1 entries.
        loca.u32(quint32(glyf.size()));
        glyf += glyphData(g);
        if (!g.contours.isEmpty())
            all |= g.bounds;
        int points = 0;
        for (const auto &c : g.contours)
            points += int(c.size());
        maxPoints = std::max(maxPoints, points);
        maxContours = std::max(maxContours, int(g.contours.size()));
    }
    loca.u32(quint32(glyf.size()));

    Bytes head;
    head.u32(0x00010000);
    head.u32(0x00010000);
    head.u32(0); // checksum adjustment, set below
    head.u32(0x5F0F3CF5);
    head.u16(0x000B);
    head.u16(UnitsPerEm);
    for (int i = 0; i < 4; ++i)
        head.u32(0); // created, modified: none, so the bytes never change
    head.i16(all.left());
    head.i16(all.top());
    head.i16(all.right());
    head.i16(all.bottom());
    head.u16(0);
    head.u16(8);
    head.i16(2);
    head.i16(1); // long offsets in loca
    head.i16(0);

    Bytes hhea;
    hhea.u32(0x00010000);
    hhea.i16(CellUnits); // ascender: the whole cell stands above the base line
    hhea.i16(0);
    hhea.i16(0);
    hhea.u16(CellUnits);
    // Every glyph has the same advance, so the smallest side bearings follow directly from the
    // common bounds.
    hhea.i16(all.left());
    hhea.i16(CellUnits - all.right());
    hhea.i16(all.right());
    hhea.i16(1);
    hhea.i16(0);
    hhea.i16(0);
    for (int i = 0; i < 4; ++i)
        hhea.i16(0);
    hhea.i16(0);
    hhea.u16(count);

    Bytes maxp;
    maxp.u32(0x00010000);
    maxp.u16(count);
    maxp.u16(maxPoints);
    maxp.u16(maxContours);
    maxp.u16(0);
    maxp.u16(0);
    maxp.u16(2);
    for (int i = 0; i < 7; ++i)
        maxp.u16(0);
    maxp.u16(0);

    Bytes os2; // version 4; fsType 0: installable, so it may be embedded
    os2.u16(4);
    os2.i16(CellUnits);
    os2.u16(400);
    os2.u16(5);
    os2.u16(0);
    for (int i = 0; i < 10; ++i)
        os2.i16(0); // sub- and superscript, strikeout
    os2.i16(0);
    for (int i = 0; i < 10; ++i)
        os2.u8(0); // PANOSE
    for (int i = 0; i < 4; ++i)
        os2.u32(0);
    os2.tag("SCRB");
    os2.u16(0x40);
    os2.u16(FirstCode);
    // The last shape's code: three shapes make count 4 and end at U+E002.
    os2.u16(FirstCode + count - 2);
    // Ascent and descent repeat the values in hhea, so the line height is the same whichever table
    // a system reads.
    os2.i16(CellUnits);
    os2.i16(0);
    os2.i16(0);
    os2.u16(CellUnits);
    os2.u16(0);
    os2.u32(1);
    os2.u32(0);
    os2.i16(0);
    os2.i16(CellUnits);
    os2.u16(0);
    os2.u16(0x20);
    os2.u16(0);

    Bytes hmtx;
    for (const Glyph &g : glyphs) {
        hmtx.u16(CellUnits);
        hmtx.i16(g.contours.isEmpty() ? 0 : g.bounds.left());
    }

    // One segment from U+E000 to the last shape, glyph = code + delta.
    Bytes cmap;
    cmap.u16(0);
    cmap.u16(1);
    cmap.u16(3);
    cmap.u16(1);
    cmap.u32(12);
    const int last = FirstCode + count - 2;
    cmap.u16(4);
    // The subtable's length: 16 bytes of fixed fields and 8 for each of the two segments, 32 in
    // all.
    cmap.u16(16 + 8 * 2);
    cmap.u16(0);
    cmap.u16(2 * 2);
    cmap.u16(4);
    cmap.u16(1);
    cmap.u16(0);
    cmap.u16(last);
    // The format demands a closing segment at 0xFFFF; its delta of 1 wraps round to glyph 0.
    cmap.u16(0xFFFF);
    cmap.u16(0);
    cmap.u16(FirstCode);
    cmap.u16(0xFFFF);
    // The sum is taken modulo 65536: the delta is 0x2001, and 0xE000 + 0x2001 gives glyph 1.
    cmap.u16((1 - FirstCode) & 0xffff);
    cmap.u16(1);
    cmap.u16(0);
    cmap.u16(0);

    Bytes post;
    // Version 3 carries no glyph names.
    post.u32(0x00030000);
    for (int i = 0; i < 7; ++i)
        post.u32(0);

    // The directory must be sorted by tag, which the map's byte order provides, capitals first.
    std::map<QByteArray, QByteArray> tables = {
        {"OS/2", os2.data},  {"cmap", cmap.data}, {"glyf", glyf},
        {"head", head.data}, {"hhea", hhea.data}, {"hmtx", hmtx.data},
        {"loca", loca.data}, {"maxp", maxp.data}, {"name", nameTable(family, postScriptName)},
        {"post", post.data}};

    Bytes font;
    const int n = int(tables.size());
    // Search hints for the directory: ten tables give power 8 and log 3, so 128, 3 and 32 are
    // written.
    int power = 1, log = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log;
    }
    font.u32(0x00010000);
    font.u16(n);
    font.u16(power * 16);
    font.u16(log);
    font.u16(n * 16 - power * 16);
    quint32 offset = quint32(12 + 16 * n);
    qsizetype headAt = 0;
    QByteArray body;
    for (const auto &[tag, table] : tables) {
        font.tag(tag.constData());
        font.u32(checksum(table));
        font.u32(offset);
        // The directory records the length without padding, while `offset` moves on by the padded
        // size to keep each table on a 4-byte boundary.
        font.u32(quint32(table.size()));
        if (tag == "head")
            headAt = 12 + 16 * n + body.size();
        QByteArray padded = table;
        while (padded.size() % 4)
            padded.append('\0');
        body += padded;
        offset += quint32(padded.size());
    }
    QByteArray out = font.data + body;
    // Taken over the whole file while the adjustment field is still zero, so that the finished
    // font sums to 0xB1B0AFBA. The field lies 8 bytes into head.
    const quint32 adjustment = 0xB1B0AFBAu - checksum(out);
    qToBigEndian(adjustment, out.data() + headAt + 8);
    return out;
}

} // namespace artgen
