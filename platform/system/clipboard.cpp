// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipboard.h"

#include "xcbcalls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <utility>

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

// Whether some program owns the clipboard at this moment, asked on the
// toolkit's own X connection: one round trip. True where there is no X
// server to ask (Wayland, offscreen) or the question fails: the toolkit's
// clear then decides as it always does.
bool someoneOwnsTheClipboard()
{
    xcb_connection_t *c = xcb::connection();
    if (!c)
        return true;
    static xcb_connection_t *atomConnection = nullptr;
    static xcb_atom_t clipboardAtom = XCB_ATOM_NONE;
    if (atomConnection != c) {
        clipboardAtom = xcb::atom(c, "CLIPBOARD");
        if (clipboardAtom == XCB_ATOM_NONE)
            return true;
        atomConnection = c;
    }
    const xcb::Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboardAtom), nullptr));
    return !owner || owner->owner != XCB_WINDOW_NONE;
}

// The picture of the step under way (Carry), not yet on the desktop's
// clipboard. The clipboard is one for the whole program, and so is this.
QImage &carried()
{
    static QImage picture;
    return picture;
}

} // namespace

void SetData(const QImage &picture)
{
    carried() = QImage();
    QGuiApplication::clipboard()->setMimeData(new PictureData(picture));
}

void Carry(const QImage &picture)
{
    carried() = picture;
}

void SetText(const QString &text)
{
    carried() = QImage();
    QGuiApplication::clipboard()->setText(text);
}

void Clear()
{
    // Clearing an empty clipboard is the common case: after every character
    // the clipboard is empty again, and a key that writes no glyph (such as
    // Backspace) clears it once more. The toolkit's clear finds that out
    // with two round trips to the X server (who owns it; is it empty); one
    // question answers it here. The toolkit holds content only while this
    // program owns the clipboard or has not yet heard that another program
    // took it; then, and when some program owns it, its clear goes ahead as
    // it always does.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (const QImage picture = std::exchange(carried(), QImage()); !picture.isNull()) {
        // Other programs see the clipboard hold the picture and then empty,
        // as if it had been there all through the step. When another
        // program took the clipboard after the key that began the step,
        // the X server keeps that program's newer claim over both calls.
        clipboard->setMimeData(new PictureData(picture));
        clipboard->clear();
        return;
    }
    if (!clipboard->ownsClipboard() && !someoneOwnsTheClipboard())
        return;
    clipboard->clear();
}

QImage OwnPicture()
{
    if (!carried().isNull())
        return carried();
    // mimeData() asks the X server who owns the clipboard now: this
    // program's own object when it is this program, a stand-in for the
    // other program's data otherwise. Only the type is looked at, so the
    // stand-in never fetches anything.
    const auto *own = dynamic_cast<const PictureData *>(QGuiApplication::clipboard()->mimeData());
    return own ? own->picture() : QImage();
}

} // namespace platform::Clipboard
