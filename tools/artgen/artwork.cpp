#include "artwork.h"

#include "cursor.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>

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
    for (const ArtFile &f : art.files)
        if (f.compiledIn)
            out += "    <file>" + f.path.toUtf8() + "</file>\n";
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

} // namespace

Artwork drawArtwork()
{
    Artwork art;
    art.files.append({"cursors/hand.cur", cursorFile(handCursor(), handHotSpot), false});
    return art;
}

void writeArtwork(const Artwork &art, const QString &folder)
{
    for (const ArtFile &f : art.files) {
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
        const QImage image = decode(f);
        const int factor = std::max(1, scale * 32 / std::max(image.width(), image.height()));
        pictures.append(
            {QFileInfo(f.path).completeBaseName(),
             image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)});
    }
    const int rows = int((pictures.size() + columns - 1) / columns);
    QImage sheet(columns * cell, rows * (cell + label), QImage::Format_RGB32);
    sheet.fill(qRgb(212, 208, 200));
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
