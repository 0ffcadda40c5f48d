// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include "vectorsign.h"

#include <memory>

namespace platform
{

// A picture loaded with its window and shared by reference: copies of a
// Picture are the same picture object, with the same handle. Two pictures
// are the same exactly when their handles are equal; pixels never count.
class Picture
{
public:
    Picture() = default;
    explicit Picture(const QImage &image, const VectorSign &vector = VectorSign())
        : m_image(image), m_pixmap(QPixmap::fromImage(image)),
          m_shown(std::make_shared<Shown>(vector))
    {
    }

    bool isNull() const { return m_pixmap.isNull(); }
    // The picture object's identity; 0 for no picture.
    qint64 handle() const { return m_pixmap.isNull() ? 0 : m_pixmap.cacheKey(); }
    const QPixmap &pixmap() const { return m_pixmap; }
    // The same picture as an image, as the clipboard carries it.
    const QImage &image() const { return m_image; }
    // The drawing it was rendered from, if the artwork has one.
    VectorSign vector() const { return m_shown ? m_shown->vector : VectorSign(); }
    // The picture as a screen of this device pixel ratio shows it: at 1 the
    // bitmap itself, at any other ratio its vector form rendered at the
    // screen's resolution (once per ratio, then kept), or the bitmap for a
    // picture without one. For the GUI thread.
    QPixmap pixmapAt(qreal devicePixelRatio) const;

private:
    struct Shown {
        explicit Shown(const VectorSign &v) : vector(v) {}
        VectorSign vector;
        qreal ratio = 1;
        QPixmap pixmap;
    };
    QImage m_image;
    QPixmap m_pixmap;
    std::shared_ptr<Shown> m_shown;
};

// The vector form of a picture at a device pixel ratio other than 1, as a
// pixmap of that ratio whose logical size is the picture's.
QPixmap vectorPixmap(const VectorSign &vector, QSize logicalSize, qreal devicePixelRatio);

// Loads a picture from the program's resources (":/glyphs/imgA.bmp"), with
// its vector form where the artwork has one (VectorSign::forPicture). A
// missing or unreadable file is a fault of the build: it throws
// MissingResource naming the file.
Picture LoadPicture(const QString &resourcePath);

// An icon file's picture as the toolkit's icon reader gives it (ARGB,
// premultiplied, clear where its mask is set), for a file of one picture of
// 1, 4 or 8 bits a pixel with a colour table and a mask, the forms of the
// program's artwork; a null image for any other file.
QImage readPalettedIcon(const QByteArray &file);

struct MissingResource {
    QString path;
};

// Whether a picture file is there and whole as far as its header tells,
// without decoding it: bitmaps, icons and cursors by their headers (the
// sizes they state fit the file), a window icon's pixels (".argb") by the
// sizes of its renderings, other formats by asking Qt's reader.
bool PictureFileIsWhole(const QString &path);

// Checks that every one of these resources is there and whole, so that a
// missing one stops the program at start-up rather than in the middle of
// its work. Reads headers only: decoding every picture waits until its
// window loads it. Throws MissingResource naming the first bad file.
void RequireResources(const QStringList &resourcePaths);

} // namespace platform
