#include "pictureedit.h"

#include "editor/glyphs.h"
#include "platform/clipboard.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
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
}

void PictureEdit::setPictures(const QString &text)
{
    clear();
    for (size_t h = 0; h < m_glyphs.size(); ++h)
        document()->addResource(QTextDocument::ImageResource, QUrl(glyphName(int(h))), m_glyphs[h]);
    QString html;
    html.reserve(text.size() * 24);
    html += QStringLiteral("<p>");
    for (QChar c : text) {
        const int holder = editor::GlyphForCharacter(c.unicode());
        if (holder != editor::NoGlyph)
            html += QStringLiteral("<img src=\"%1\">").arg(glyphName(holder));
    }
    html += QStringLiteral("</p>");
    setHtml(html);
    for (size_t h = 0; h < m_glyphs.size(); ++h) // setHtml forgets them
        document()->addResource(QTextDocument::ImageResource, QUrl(glyphName(int(h))), m_glyphs[h]);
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
