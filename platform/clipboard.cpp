#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform::Clipboard
{

void SetData(const QImage &picture)
{
    QGuiApplication::clipboard()->setImage(picture);
}

void SetText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void Clear()
{
    QGuiApplication::clipboard()->clear();
}

QImage GetData()
{
    // After a clear Qt may give no mime data at all.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return QImage();
    return qvariant_cast<QImage>(data->imageData());
}

bool HoldsOwn(const QImage &picture)
{
    QClipboard *cb = QGuiApplication::clipboard();
    if (!cb->ownsClipboard())
        return false;
    const QMimeData *data = cb->mimeData();
    if (!data || !data->hasImage())
        return false;
    return qvariant_cast<QImage>(data->imageData()).cacheKey() == picture.cacheKey();
}

bool IsEmpty()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return !data || data->formats().isEmpty();
}

} // namespace platform::Clipboard
