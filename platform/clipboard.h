// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QImage>

namespace platform
{

// The desktop's clipboard as the editor uses it: hold one picture, clear.
//
// Under X another program can take the clipboard at any moment, also
// between two calls here, and reading what another program holds means
// asking that program for it and waiting. So the reads below decide by
// ownership first and only ever return what this program put there.
namespace Clipboard
{

// Replaces the clipboard's content with the picture.
void SetData(const QImage &picture);
// Replaces the clipboard's content with the text.
void SetText(const QString &text);
// Empties the clipboard.
void Clear();
// The picture this program put on the clipboard, if the clipboard still
// holds it at this moment; a null image when another program has taken
// the clipboard since, or it is empty. Never asks another program for its
// data.
QImage OwnPicture();

} // namespace Clipboard
} // namespace platform
