// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The promise of the editor's two boxes, as the tests check it.
#include "editor/frmNote.h"
#include "editor/glyphs.h"

#include <QString>

// Whether the glyph document holds exactly the glyph of each character of
// the entry text, in order, and shows no selection but the entry box's;
// says what differs otherwise.
inline QString outOfStep(frmNote &w)
{
    const QString text = w.txtEntry->Text();
    if (w.RchTxt->count() != text.size())
        return QStringLiteral("%1 glyphs for %2 characters \"%3\"")
            .arg(w.RchTxt->count())
            .arg(text.size())
            .arg(text);
    for (int i = 0; i < text.size(); ++i) {
        const int holder = editor::GlyphForCharacter(text[i].unicode());
        if (holder == editor::NoGlyph)
            return QStringLiteral("character %1 without a glyph in the entry text").arg(i);
        const qint64 expected = w.glyphHolder[size_t(holder)]->picture().image().cacheKey();
        if (w.RchTxt->pictureKeyAt(i) != expected)
            return QStringLiteral("position %1 does not show the glyph of '%2'")
                .arg(i)
                .arg(text[i]);
    }
    // The document shows no selection but the entry box's.
    if (w.RchTxt->SelLength() != 0 && (w.RchTxt->SelStart() != w.txtEntry->SelStart() ||
                                       w.RchTxt->SelLength() != w.txtEntry->SelLength()))
        return QStringLiteral("the document keeps a selection of its own at %1+%2")
            .arg(w.RchTxt->SelStart())
            .arg(w.RchTxt->SelLength());
    return QString();
}
