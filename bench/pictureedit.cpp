// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictureedit.h"

#include "editor/glyphs.h"
#include "platform/system/clipboard.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

namespace bench
{

namespace
{

QString glyphName(int holder)
{
    return QStringLiteral("glyph:%1").arg(holder);
}

} // namespace

PictureEdit::PictureEdit(std::vector<QImage> glyphs) : m_glyphs(std::move(glyphs))
{
    setUndoRedoEnabled(false);
    setPictures(QString());
}

// Built in a document of its own, in one edit block and before any layout
// sees it: inserting pictures one by one into a shown paragraph (or through
// setHtml, which moves a cursor over the paragraph per picture) costs the
// square of their number.
void PictureEdit::setPictures(const QString &text)
{
    auto *fresh = new QTextDocument(this);
    fresh->setUndoRedoEnabled(false);
    for (size_t h = 0; h < m_glyphs.size(); ++h)
        fresh->addResource(QTextDocument::ImageResource, QUrl(glyphName(int(h))), m_glyphs[h]);
    QTextCursor cursor(fresh);
    cursor.beginEditBlock();
    for (QChar c : text) {
        const int holder = editor::GlyphForCharacter(c.unicode());
        if (holder == editor::NoGlyph)
            continue;
        QTextImageFormat picture;
        picture.setName(glyphName(holder));
        cursor.insertImage(picture);
    }
    cursor.endEditBlock();
    // The control deletes its own first document; those made here go here.
    QPointer<QTextDocument> old = document();
    setDocument(fresh);
    if (old && old->parent() == this)
        delete old;
}

bool PictureEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

// QTextEdit::paste() inserts no image by itself: the picture becomes a
// resource of the document and is inserted as an inline image.
void PictureEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasImage()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    const QImage image = qvariant_cast<QImage>(source->imageData());
    const QString name = QStringLiteral("pasted:%1").arg(image.cacheKey());
    document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    textCursor().insertImage(name);
}

void PictureEdit::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const int holder =
        text.size() == 1 ? editor::GlyphForCharacter(text[0].unicode()) : int(editor::NoGlyph);
    if (holder == editor::NoGlyph) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    platform::Clipboard::SetData(m_glyphs[size_t(holder)]);
    paste();
    platform::Clipboard::Clear();
    event->accept();
}

} // namespace bench
