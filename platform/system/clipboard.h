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
// Replaces the clipboard's content with the picture for the one step that
// the next Clear ends (a typed character). This program's reads have it at
// once, whoever owns the desktop's clipboard meanwhile; other programs are
// offered it by that Clear, which puts it on the desktop's clipboard and
// empties it again. Nothing here asks the X server anything, so what the
// step does in between (pasting and painting the picture) waits for no
// other program, and no other program can take the picture from it.
void Carry(const QImage &picture);
// Replaces the clipboard's content with the text.
void SetText(const QString &text);
// Empties the clipboard; a carried picture is put on the desktop's
// clipboard first.
void Clear();
// The picture this program put on the clipboard: the carried one until the
// next Clear; else the one SetData put there, if the clipboard still holds
// it at this moment. A null image when another program has taken the
// clipboard since, or it is empty. Never asks another program for its
// data.
QImage OwnPicture();

} // namespace Clipboard
} // namespace platform
