// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <stdexcept>

namespace artgen
{

// One file of resources/, as its bytes.
struct ArtFile {
    QString path; // relative to resources/, e.g. "glyphs/imgA.bmp"
    QByteArray bytes;
    bool compiledIn = true; // listed in resources.qrc
};

struct Artwork {
    QList<ArtFile> files;
};

class FontMissing : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

Artwork drawArtwork();

// Writes every file and resources.qrc under `folder`; throws on failure.
void writeArtwork(const Artwork &art, const QString &folder);

// Every picture enlarged four times, side by side with its name, as PNG.
void writeContactSheet(const Artwork &art, const QString &file);

} // namespace artgen
