// SPDX-License-Identifier: GPL-3.0-or-later
#include "artwork.h"

#include "appicon.h"
#include "cursor.h"
#include "glyphs.h"
#include "palettes.h"
#include "signfont.h"
#include "toolbar.h"
#include "vectorsign.h"

#include "editor/toolbartable.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>

#include <map>

namespace artgen
{

namespace
{

void writeFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw std::runtime_error("cannot create the folder of " + path.toStdString());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
}

QByteArray qrc(const Artwork &art)
{
    QByteArray out = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    QStringList paths;
    for (const ArtFile &f : art.files)
        if (f.compiledIn)
            paths << f.path;
    paths.sort();
    for (const QString &path : paths)
        out += "    <file>" + path.toUtf8() + "</file>\n";
    out += "</qresource>\n</RCC>\n";
    return out;
}

QImage decode(const ArtFile &f)
{
    QBuffer buffer;
    buffer.setData(f.bytes);
    QImageReader reader(&buffer, QFileInfo(f.path).suffix().toLatin1());
    const QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error("Qt cannot read back " + f.path.toStdString() + ": " +
                                 reader.errorString().toStdString());
    return image;
}

// Palette form of a drawing that must keep every colour exactly.
IndexedImage exactly(const QImage &drawing, const QList<QRgb> &table, bool withMask,
                     const QString &what)
{
    IndexedImage out = quantise(drawing, table, withMask);
    const QImage back = out.toImage();
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x) {
            const QRgb want = drawing.pixel(x, y);
            if (qAlpha(want) >= 128 && back.pixel(x, y) != (want | 0xff000000u))
                throw std::runtime_error(what.toStdString() + " uses a colour outside its table");
        }
    return out;
}

QByteArray glyphFile(const GlyphDesign &design, const QImage &drawing)
{
    switch (design.storage) {
    case GlyphStorage::Rle4:
        return bitmapRle4(exactly(drawing, classic16(), false, design.holder));
    case GlyphStorage::Core8:
        return bitmapCore8(exactly(drawing, palette256(), false, design.holder));
    case GlyphStorage::Rgb24:
        return bitmap24(drawing);
    }
    throw std::logic_error("unknown glyph storage");
}

// The palette shows the glyph with its white background see-through.
QByteArray paletteIcon(const GlyphDesign &design, const QImage &drawing)
{
    QImage icon = drawing.convertToFormat(QImage::Format_ARGB32);
    const std::vector<bool> background = backgroundMask(drawing);
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (background[std::size_t(y * icon.width() + x)])
                icon.setPixel(x, y, 0);
    QList<QRgb> table = classic16();
    if (design.holder == "imgZ") {
        // The bolt's two shades take the places of two colours it does not use.
        table[Fuchsia] = boltShades().at(0);
        table[Aqua] = boltShades().at(1);
    }
    return iconFile(exactly(icon, table, true, "imgT" + QString(design.letter)), 4);
}

void addGlyphs(Artwork &art, const SignPainter &signs)
{
    // Each picture has its vector form beside it in signs/, named as the
    // picture is: the glyph on white, the palette icon on nothing. The
    // parts of every glyph are the glyphs of one font besides.
    QList<QPainterPath> parts;
    std::map<QString, char16_t> glyphOf;
    SignDrawing vSign;
    for (const GlyphDesign &design : glyphDesigns()) {
        const SignDrawing sign = drawSign(signs, design);
        const auto glyph = char16_t(0xE000 + parts.size());
        glyphOf[design.holder] = glyph;
        parts << sign.outline << sign.filled;
        const QImage drawing = rasterise(sign);
        art.files.append({"glyphs/" + design.holder + ".bmp", glyphFile(design, drawing)});
        art.files.append(
            {"signs/" + design.holder + ".svg", signSvg(sign, design.holder, true, glyph)});
        if (design.letter == 'V')
            vSign = sign;
        if (design.letter.isNull())
            continue;
        // V and W share one sign and one palette icon: the cord in V's navy.
        const bool likeV = design.letter == 'W';
        const SignDrawing &shown = likeV ? vSign : sign;
        const QString icon = "imgT" + QString(design.letter);
        art.files.append({"palette/" + icon + ".ico", paletteIcon(design, rasterise(shown))});
        art.files.append(
            {"signs/" + icon + ".svg",
             signSvg(shown, icon, false, likeV ? glyphOf.at(QStringLiteral("imgV")) : glyph)});
    }
    art.files.append({SignFontFile, signFont(parts, SignFontFamily, "ScribalonSigns")});
}

// Re-indexes a picture into a larger table that holds all its colours.
IndexedImage intoTable(const IndexedImage &image, const QList<QRgb> &table)
{
    IndexedImage out(image.width, image.height, table);
    out.clear = image.clear;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (!image.isClear(x, y))
                out.set(x, y, std::uint8_t(table.indexOf(image.table.at(image.index(x, y)))));
    return out;
}

void addToolbar(Artwork &art, const SignPainter &signs)
{
    // Each button's three pictures: its colour and black-and-white holders'
    // and its own, the black-and-white drawing once more in a file of its own.
    for (const editor::ToolbarButtonDesign &button : editor::toolbarButtons) {
        const QString caption = QString::fromLatin1(button.caption);
        const auto file = [](const char *control, const char *suffix) {
            return "toolbar/" + QString::fromLatin1(control) + suffix;
        };
        const QList<QRgb> &table = button.pictureBits == 8 ? palette256() : classic16();
        const ToolbarPicture colourPicture = drawToolbarPicture(signs, caption, Look::Colour);
        const ToolbarPicture bwPicture = drawToolbarPicture(signs, caption, Look::BlackAndWhite);
        const IndexedImage colour = quantise(colourPicture.image, table, true);
        const IndexedImage bw = intoTable(quantise(bwPicture.image, greysOf(table), true), table);
        const QByteArray bwFile = iconFile(bw, button.pictureBits);
        const QByteArray bwSvg = toolbarSvg(bwPicture.layers, caption);
        art.files.append({file(button.colorHolder, ".ico"), iconFile(colour, button.pictureBits)});
        art.files.append(
            {file(button.colorHolder, ".svg"), toolbarSvg(colourPicture.layers, caption)});
        art.files.append({file(button.bwHolder, ".ico"), bwFile});
        art.files.append({file(button.bwHolder, ".svg"), bwSvg});
        art.files.append({file(button.name, ".ico"), bwFile});
        art.files.append({file(button.name, ".svg"), bwSvg});
    }
}

// Appends one rendering to a window icon's pixels: its width, its height,
// then its pixels row by row as 32-bit ARGB values, every value
// little-endian. The pixels are those a toolkit pixmap of the picture gives
// back (kept premultiplied, read back unpremultiplied), which is what a
// window of the program offered the window system when it made its icon
// from the decoded pictures.
void appendWindowIconRendering(QByteArray &out, const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                             .convertToFormat(QImage::Format_ARGB32);
    const auto put = [&out](quint32 value) {
        for (int shift = 0; shift < 32; shift += 8)
            out.append(char((value >> shift) & 0xff));
    };
    put(quint32(image.width()));
    put(quint32(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            put(line[x]);
    }
}

void addProgramIcon(Artwork &art, const SignPainter &signs)
{
    const ArtFile icon{"app/scribalon.ico",
                       iconFile(quantise(drawProgramIcon(signs, 32), classic16(), true), 4)};
    art.files.append(icon);
    // Every window's icon, each size as the window system takes it, so that
    // nothing is decoded or converted when a window is made: first the icon
    // file's own picture, then the hicolor theme's sizes.
    QByteArray windowIcon;
    appendWindowIconRendering(windowIcon, decode(icon));
    for (int size : {16, 22, 24, 48, 64, 128, 256}) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!drawProgramIcon(signs, size).save(&buffer, "PNG"))
            throw std::runtime_error("cannot encode the program icon as PNG");
        const ArtFile rendering{"app/scribalon-" + QString::number(size) + ".png", png};
        appendWindowIconRendering(windowIcon, decode(rendering));
        art.files.append(rendering);
    }
    art.files.append({"app/scribalon-window.argb", windowIcon});
    // Installed for the desktop only, never loaded by the program.
    art.files.append({"app/scribalon.svg", programIconSvg(), false});
}

bool isPicture(const ArtFile &f)
{
    // Vector forms, the sign font and the window icon's raw pixels are not
    // files an image reader knows.
    return !f.path.endsWith(QLatin1String(".svg")) && !f.path.endsWith(QLatin1String(".ttf")) &&
           !f.path.endsWith(QLatin1String(".argb"));
}

} // namespace

Artwork drawArtwork()
{
    Artwork art;
    const SignPainter signs;
    addGlyphs(art, signs);
    addToolbar(art, signs);
    addProgramIcon(art, signs);
    art.files.append({"cursors/hand.cur", cursorFile(handCursor(), handHotSpot), false});
    return art;
}

void writeArtwork(const Artwork &art, const QString &folder)
{
    for (const ArtFile &f : art.files) {
        if (isPicture(f))
            decode(f); // never commit a file that Qt cannot read
        writeFile(folder + '/' + f.path, f.bytes);
    }
    writeFile(folder + "/resources.qrc", qrc(art));
}

void writeContactSheet(const Artwork &art, const QString &file)
{
    constexpr int scale = 4;
    constexpr int cell = 32 * scale + 16;
    constexpr int label = 14;
    constexpr int columns = 10;
    QList<std::pair<QString, QImage>> pictures;
    for (const ArtFile &f : art.files) {
        if (!isPicture(f))
            continue;
        const QImage image = decode(f);
        const int factor = std::max(1, scale * 32 / std::max(image.width(), image.height()));
        pictures.append(
            {QFileInfo(f.path).completeBaseName(),
             image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)});
    }
    const int rows = int((pictures.size() + columns - 1) / columns);
    QImage sheet(columns * cell, rows * (cell + label), QImage::Format_RGB32);
    sheet.fill(qRgb(150, 170, 170)); // not white, so see-through parts show
    QPainter p(&sheet);
    for (int i = 0; i < pictures.size(); ++i) {
        const QPoint at((i % columns) * cell + 8, (i / columns) * (cell + label) + 8);
        const QImage &image = pictures[i].second;
        p.drawImage(QRect(at, QSize(32 * scale, 32 * scale)), image);
        p.drawText(QRect(at.x(), at.y() + 32 * scale, cell, label + 4), Qt::AlignLeft,
                   pictures[i].first);
    }
    p.end();
    if (!sheet.save(file, "PNG"))
        throw std::runtime_error("cannot write the contact sheet " + file.toStdString());
}

} // namespace artgen
