// SPDX-License-Identifier: GPL-3.0-or-later
#include "vectorsign.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QRawFont>
#include <QXmlStreamReader>

#include <cerrno>
#include <optional>
#include <sys/mman.h>
#include <unistd.h>

namespace platform
{

struct VectorSign::Data {
    QByteArray svg;
    bool opaque = false;
    char32_t codePoint = 0;
    QColor ink, fill;
    QPainterPath outline, filled;
    // Every <path> in the file's order, bottom first: a sign's fill and
    // outline, or the coloured shapes of a toolbar picture.
    struct Layer {
        QPainterPath path;
        QColor colour;
    };
    QList<Layer> layers;
    // The parts as glyphs of the sign font (0 for none): its em is the
    // square, its base line the square's bottom edge.
    char16_t outlineGlyph = 0, fillGlyph = 0;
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
            if (!colour.isValid())
                return nullptr;
            d->layers.append({*path, colour});
            if (a.value("id") == QLatin1String("fill")) {
                d->filled = *path;
                d->fill = colour;
            } else if (a.value("id") == QLatin1String("outline")) {
                d->outline = *path;
                d->ink = colour;
                d->codePoint = char32_t(a.value("data-codepoint").toUInt(nullptr, 16));
                if (d->codePoint == U' ')
                    d->codePoint = 0;
            }
            const auto glyph = char16_t(a.value("data-glyph").toUInt(nullptr, 16));
            (a.value("id") == QLatin1String("fill") ? d->fillGlyph : d->outlineGlyph) = glyph;
        }
    }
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

// The sign font, from a file of its own. A PDF embeds only a font that the
// font database has from a file (one loaded from memory is drawn as
// paths), so the resource is copied into a file for as long as the program
// runs and added to the program's fonts. The file lives in memory and has
// no name in any folder (a memfd, reached as /proc/self/fd/N), so that it
// goes with the program however the program ends.
QString signFontFamily()
{
    static const QString family = []() -> QString {
        QFile resource(QStringLiteral(":/signs/signs.ttf"));
        if (!resource.open(QIODevice::ReadOnly))
            return {};
        const QByteArray data = resource.readAll();
        const int fd = memfd_create("scribalon-signs.ttf", MFD_CLOEXEC);
        if (fd < 0)
            return {};
        qint64 written = 0;
        while (written < data.size()) {
            const ssize_t n =
                ::write(fd, data.constData() + written, size_t(data.size() - written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ::close(fd);
                return {};
            }
            written += n;
        }
        // The descriptor stays open while the program runs: the font
        // database reads the file by this name whenever it needs it.
        const QStringList families = QFontDatabase::applicationFontFamilies(
            QFontDatabase::addApplicationFont(QStringLiteral("/proc/self/fd/%1").arg(fd)));
        return families.value(0);
    }();
    return family;
}

// The sign font at a pixel size, for this thread: a font object is not to
// be shared between threads, and making one for every cell would be slow.
QRawFont signFontAt(qreal pixelSize)
{
    thread_local QRawFont font;
    if (!font.isValid()) {
        const QString family = signFontFamily();
        if (family.isEmpty())
            return font;
        QFont f(family);
        f.setPixelSize(qMax(1, qRound(pixelSize)));
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setStyleStrategy(QFont::NoFontMerging);
        font = QRawFont::fromFont(f);
        if (font.familyName() != family)
            font = QRawFont();
    }
    if (font.isValid() && font.pixelSize() != pixelSize)
        font.setPixelSize(pixelSize);
    return font;
}

} // namespace

VectorSign VectorSign::load(const QString &svgPath)
{
    QMutexLocker lock(&cacheLock);
    const auto found = cache().constFind(svgPath);
    if (found != cache().cend())
        return VectorSign(*found);
    std::shared_ptr<const Data> data;
    QFile file(svgPath);
    if (file.open(QIODevice::ReadOnly))
        data = parse(file.readAll());
    cache().insert(svgPath, data);
    return VectorSign(data);
}

VectorSign VectorSign::forPicture(const QString &picturePath)
{
    if (!picturePath.startsWith(QLatin1String(":/")))
        return VectorSign();
    const QFileInfo picture(picturePath);
    const QString name = picture.completeBaseName() + QStringLiteral(".svg");
    const QString beside = picture.path() + QLatin1Char('/') + name;
    if (QFile::exists(beside))
        return load(beside);
    const QString sign = QStringLiteral(":/signs/") + name;
    if (QFile::exists(sign))
        return load(sign);
    return VectorSign();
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

} // namespace

void VectorSign::draw(QPainter &painter, const QRectF &target) const
{
    if (!d)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / Side, target.height() / Side);
    if (d->opaque)
        painter.fillRect(QRectF(0, 0, Side, Side), Qt::white);
    for (const Data::Layer &layer : d->layers)
        painter.fillPath(layer.path, layer.colour);
    painter.restore();
}

void VectorSign::drawAsText(QPainter &painter, const QRectF &target) const
{
    if (!d)
        return;
    // The font's em is twice the square.
    const QRawFont font = d->outlineGlyph ? signFontAt(2 * target.height()) : QRawFont();
    auto glyphOf = [&font](char16_t code) {
        const QList<quint32> glyphs = font.glyphIndexesForString(QString(QChar(code)));
        return glyphs.size() == 1 ? glyphs.first() : 0;
    };
    const quint32 outline = font.isValid() ? glyphOf(d->outlineGlyph) : 0;
    const quint32 fill = d->fillGlyph && font.isValid() ? glyphOf(d->fillGlyph) : 0;
    if (!outline || (d->fillGlyph && !fill)) {
        draw(painter, target);
        return;
    }
    // White paper needs no white square; each part is one glyph, which a
    // PDF keeps once in its font however often the page shows it.
    auto drawPart = [&](quint32 glyph, const QColor &colour) {
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes({glyph});
        run.setPositions({QPointF(0, 0)});
        painter.setPen(colour);
        painter.drawGlyphRun(target.bottomLeft(), run);
    };
    painter.save();
    if (fill)
        drawPart(fill, d->fill);
    drawPart(outline, d->ink);
    painter.restore();
}

QHash<char16_t, QString> VectorSign::glyphTexts()
{
    static const QHash<char16_t, QString> texts = [] {
        QHash<char16_t, QString> t;
        for (const QFileInfo &file :
             QDir(QStringLiteral(":/signs")).entryInfoList({QStringLiteral("*.svg")})) {
            const VectorSign sign = load(file.filePath());
            if (sign.isNull() || !sign.d->outlineGlyph)
                continue;
            const char32_t c = sign.codePoint() ? sign.codePoint() : U' ';
            t.insert(sign.d->outlineGlyph, QString::fromUcs4(&c, 1));
            if (sign.d->fillGlyph)
                t.insert(sign.d->fillGlyph, QString());
        }
        return t;
    }();
    return texts;
}

QImage VectorSign::render(int pixels) const
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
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
