// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform::Clipboard
{

namespace
{

// What this program puts on the clipboard. Other programs are served the
// picture as usual; this program reads it back from the object itself.
class PictureData : public QMimeData
{
public:
    explicit PictureData(const QImage &picture) : m_picture(picture) { setImageData(picture); }
    const QImage &picture() const { return m_picture; }

private:
    QImage m_picture;
};

} // namespace

void SetData(const QImage &picture)
{
    QGuiApplication::clipboard()->setMimeData(new PictureData(picture));
}

void SetText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void Clear()
{
    QGuiApplication::clipboard()->clear();
}

QImage OwnPicture()
{
    // mimeData() asks the X server who owns the clipboard now: this
    // program's own object when it is this program, a stand-in for the
    // other program's data otherwise. Only the type is looked at, so the
    // stand-in never fetches anything.
    const auto *own = dynamic_cast<const PictureData *>(QGuiApplication::clipboard()->mimeData());
    return own ? own->picture() : QImage();
}

} // namespace platform::Clipboard
