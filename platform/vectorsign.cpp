// SPDX-License-Identifier: GPL-3.0-or-later
#include "vectorsign.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QRawFont>
#include <QXmlStreamReader>

#include <optional>

namespace platform
{

// One parsed SVG. parse() fills it, and from then on it is shared as const through the cache, so
// signs loaded from the same path use one copy. What the SVG leaves out keeps its default.
struct VectorSign::Data {
    QByteArray svg;
    bool opaque = false;
    // 0 when the outline names no character; drawAsText() then paints the outline.
    char32_t codePoint = 0;
    QColor ink, fill;
    QPainterPath outline, filled;
    // Where the outline's glyph stands: the font, its pixel size and the
    // origin on its base line, in the square's units.
    QString fontFamily;
    qreal fontSize = 0;
    QPointF origin;
};

namespace
{

// Reads the path data this program's artwork generator writes: absolute
// M, L, C and Z, numbers separated by blanks.
std::optional<QPainterPath> parsePath(QStringView data, Qt::FillRule rule)
{
    QPainterPath path;
    path.setFillRule(rule);
    qsizetype i = 0;
    auto skip = [&] {
        while (i < data.size() && (data[i] == ' ' || data[i] == ',' || data[i] == '\n'))
            ++i;
    };
    auto number = [&](qreal &out) {
        skip();
        const qsizetype start = i;
        while (i < data.size() && (data[i].isDigit() || data[i] == '.' || data[i] == '-'))
            ++i;
        bool ok = false;
        out = data.mid(start, i - start).toDouble(&ok);
        return ok;
    };
    auto point = [&](QPointF &p) {
        qreal x, y;
        if (!number(x) || !number(y))
            return false;
        p = QPointF(x, y);
        return true;
    };
    // Skipping before each test lets trailing blanks end the loop. Each pass needs a command
    // letter: in "L 1 2 3 4" the 3 is taken for one, and the whole path is refused.
    for (skip(); i < data.size(); skip()) {
        const QChar command = data[i++];
        QPointF a, b, c;
        switch (command.unicode()) {
        case 'M':
            if (!point(a))
                return std::nullopt;
            path.moveTo(a);
            break;
        case 'L':
            if (!point(a))
                return std::nullopt;
            path.lineTo(a);
            break;
        case 'C':
            if (!point(a) || !point(b) || !point(c))
                return std::nullopt;
            path.cubicTo(a, b, c);
            break;
        case 'Z':
            path.closeSubpath();
            break;
        default:
            return std::nullopt;
        }
    }
    return path;
}

// Returns nullptr for broken XML or for a path element whose data parsePath() refuses, whatever
// its id; elements other than rect and path are passed over.
std::shared_ptr<const VectorSign::Data> parse(const QByteArray &svg)
{
    auto d = std::make_shared<VectorSign::Data>();
    d->svg = svg;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("rect")) {
            d->opaque = a.value("id") == QLatin1String("paper");
        } else if (xml.name() == QLatin1String("path")) {
            const Qt::FillRule rule = a.value("fill-rule") == QLatin1String("evenodd")
                                          ? Qt::OddEvenFill
                                          : Qt::WindingFill;
            const std::optional<QPainterPath> path = parsePath(a.value("d"), rule);
            if (!path)
                return nullptr;
            const QColor colour(a.value("fill").toString());
            if (a.value("id") == QLatin1String("fill")) {
                d->filled = *path;
                d->fill = colour;
            } else if (a.value("id") == QLatin1String("outline")) {
                d->outline = *path;
                d->ink = colour;
                // Hexadecimal: "13000" gives 77824. A missing or malformed value gives 0, which
                // means no character.
                d->codePoint = char32_t(a.value("data-codepoint").toUInt(nullptr, 16));
                d->fontFamily = a.value("data-font").toString();
                d->fontSize = a.value("data-font-size").toDouble();
                // Expects exactly one blank between the two numbers; any other number of parts
                // leaves the origin at (0, 0).
                const QList<QStringView> origin = a.value("data-origin").split(' ');
                if (origin.size() == 2)
                    d->origin = QPointF(origin[0].toDouble(), origin[1].toDouble());
            }
        }
    }
    // atEnd() is also true after an error, so this check keeps a half-read file from passing as a
    // sign.
    if (xml.hasError())
        return nullptr;
    return d;
}

QMutex cacheLock;
QHash<QString, std::shared_ptr<const VectorSign::Data>> &cache()
{
    static QHash<QString, std::shared_ptr<const VectorSign::Data>> forms;
    return forms;
}

// The hieroglyph font as the outline was drawn from it, or an invalid font
// when it is not installed.
QRawFont signFont(const QString &family)
{
    QFont font(family);
    font.setHintingPreference(QFont::PreferNoHinting);
    // fromFont() may answer with a substitute for a missing family, hence the comparison of names
    // below; a substitute's glyph need not match the outline.
    QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || raw.familyName() != family)
        return QRawFont();
    return raw;
}

} // namespace

VectorSign VectorSign::load(const QString &svgPath)
{
    // Held while the file is read and parsed, so a second thread asking for the same path waits
    // and then finds the entry.
    QMutexLocker lock(&cacheLock);
    const auto found = cache().constFind(svgPath);
    if (found != cache().cend())
        return VectorSign(*found);
    std::shared_ptr<const Data> data;
    QFile file(svgPath);
    if (file.open(QIODevice::ReadOnly))
        data = parse(file.readAll());
    // A failed load is stored as null as well: later calls return an empty sign without trying the
    // file again.
    cache().insert(svgPath, data);
    return VectorSign(data);
}

VectorSign VectorSign::forPicture(const QString &picturePath)
{
    // Only the last suffix goes: ":/x/a.b.png" leads to ":/signs/a.b.svg".
    const QString form = QStringLiteral(":/signs/") + QFileInfo(picturePath).completeBaseName() +
                         QStringLiteral(".svg");
    if (!picturePath.startsWith(QLatin1String(":/")) || !QFile::exists(form))
        return VectorSign();
    return load(form);
}

bool VectorSign::isOpaque() const
{
    return d && d->opaque;
}

char32_t VectorSign::codePoint() const
{
    return d ? d->codePoint : 0;
}

QColor VectorSign::ink() const
{
    return d ? d->ink : QColor();
}

QColor VectorSign::fillColor() const
{
    return d ? d->fill : QColor();
}

QPainterPath VectorSign::outline() const
{
    return d ? d->outline : QPainterPath();
}

QPainterPath VectorSign::fill() const
{
    return d ? d->filled : QPainterPath();
}

namespace
{

// Expects a painter already scaled to the units of the paths. The paper goes first, or it would
// cover the fill.
void drawBeneath(QPainter &painter, const VectorSign::Data &d, const QRectF &target)
{
    if (d.opaque)
        painter.fillRect(target, Qt::white);
    if (!d.filled.isEmpty())
        painter.fillPath(d.filled, d.fill);
}

} // namespace

void VectorSign::draw(QPainter &painter, const QRectF &target) const
{
    if (!d)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    // Scaling follows the move, so the target's corner is still taken in the caller's units. Width
    // and height scale separately: a target that is not square stretches the sign.
    painter.scale(target.width() / Side, target.height() / Side);
    drawBeneath(painter, *d, QRectF(0, 0, Side, Side));
    painter.fillPath(d->outline, d->ink);
    painter.restore();
}

void VectorSign::drawAsText(QPainter &painter, const QRectF &target) const
{
    if (!d)
        return;
    QRawFont font = d->codePoint ? signFont(d->fontFamily) : QRawFont();
    const QList<quint32> glyphs =
        font.isValid() ? font.glyphIndexesForString(QString::fromUcs4(&d->codePoint, 1))
                       : QList<quint32>();
    // Index 0 is the font's glyph for a missing character. Unless the character maps to exactly
    // one real glyph, the outline is painted instead.
    if (glyphs.size() != 1 || glyphs.first() == 0) {
        draw(painter, target);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    const qreal scale = target.width() / Side;
    // This inner save confines the square's scale to the layers beneath; the glyph needs the
    // painter's own units back.
    painter.save();
    painter.scale(scale, target.height() / Side);
    drawBeneath(painter, *d, QRectF(0, 0, Side, Side));
    painter.restore();
    // The glyph at its size in the painter's own units, not scaled by a
    // transform: a PDF then keeps the font's size and the text's place.
    font.setPixelSize(d->fontSize * scale);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    // drawGlyphRun() adds the base line point, so the glyph itself sits at zero. At a scale of 0.5
    // an origin of (10, 90) lands at (5, 45).
    run.setPositions({QPointF(0, 0)});
    painter.setPen(d->ink);
    painter.drawGlyphRun(d->origin * scale, run);
    painter.restore();
}

QImage VectorSign::render(int pixels) const
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this they would show around the sign.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter, QRectF(0, 0, pixels, pixels));
    painter.end();
    return image;
}

QByteArray VectorSign::svg() const
{
    return d ? d->svg : QByteArray();
}

} // namespace platform
