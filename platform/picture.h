// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace platform
{

// A picture loaded with its window and shared by reference: copies of a
// Picture are the same picture object, with the same handle. Two pictures
// are the same exactly when their handles are equal; pixels never count.
class Picture
{
public:
    Picture() = default;
    explicit Picture(const QImage &image) : m_image(image), m_pixmap(QPixmap::fromImage(image)) {}

    bool isNull() const { return m_pixmap.isNull(); }
    // The picture object's identity; 0 for no picture.
    qint64 handle() const { return m_pixmap.isNull() ? 0 : m_pixmap.cacheKey(); }
    const QPixmap &pixmap() const { return m_pixmap; }
    // The same picture as an image, as the clipboard carries it.
    const QImage &image() const { return m_image; }

private:
    QImage m_image;
    QPixmap m_pixmap;
};

// Loads a picture from the program's resources (":/glyphs/imgA.bmp"). A
// missing or unreadable file is a fault of the build: it throws
// MissingResource naming the file.
Picture LoadPicture(const QString &resourcePath);

struct MissingResource {
    QString path;
};

// Whether a picture file is there and whole as far as its header tells,
// without decoding it: bitmaps, icons and cursors by their headers (the
// sizes they state fit the file), other formats by asking Qt's reader.
bool PictureFileIsWhole(const QString &path);

// Checks that every one of these resources is there and whole, so that a
// missing one stops the program at start-up rather than in the middle of
// its work. Reads headers only: decoding every picture waits until its
// window loads it. Throws MissingResource naming the first bad file.
void RequireResources(const QStringList &resourcePaths);

} // namespace platform
