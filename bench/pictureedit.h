// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QImage>
#include <QTextEdit>
#include <vector>

// The yardstick: the toolkit's own rich text box used as an older design of
// the program used its rich text control. Each typed glyph character puts
// the glyph's picture on the real clipboard, pastes it (an inline image of
// the document, one character position) and clears the clipboard; the
// document is one paragraph of pictures.
namespace bench
{

class PictureEdit : public QTextEdit
{
public:
    // The pictures by glyph holder (editor::GlyphForCharacter).
    explicit PictureEdit(std::vector<QImage> glyphs);

    // A fresh document of n pictures, those of the characters of text.
    void setPictures(const QString &text);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::vector<QImage> m_glyphs;
};

} // namespace bench
