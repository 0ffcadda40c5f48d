#pragma once
#include <QImage>

namespace platform
{

// The desktop's clipboard as the editor uses it: hold one picture, clear.
namespace Clipboard
{

// Replaces the clipboard's content with the picture.
void SetData(const QImage &picture);
// Replaces the clipboard's content with the text.
void SetText(const QString &text);
// Empties the clipboard.
void Clear();
// The picture the clipboard holds, or a null image. Text and other content
// give a null image too.
QImage GetData();
// Whether the clipboard holds exactly this picture, put there by this
// program and not replaced since (the same image object, not equal pixels).
bool HoldsOwn(const QImage &picture);
// Whether the clipboard holds anything at all.
bool IsEmpty();

} // namespace Clipboard
} // namespace platform
