#include "textbox.h"

#include "colors.h"
#include "keys.h"
#include "twips.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace platform
{

TextBox::TextBox(QWidget *parent, const QString &name) : QPlainTextEdit(parent)
{
    setObjectName(name);
    setTabChangesFocus(true);
    setUndoRedoEnabled(false);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (removed || added)
            m_changed = true;
    });
}

void TextBox::setText(const QString &text)
{
    m_changed = false;
    setPlainText(text);
    raiseChangeIfChanged();
}

int TextBox::SelStart() const
{
    return textCursor().selectionStart();
}

void TextBox::setSelStart(int position)
{
    QTextCursor c = textCursor();
    c.setPosition(qBound(0, position, document()->characterCount() - 1));
    setTextCursor(c);
}

int TextBox::SelLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TextBox::setSelLength(int length)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    c.setPosition(qBound(0, start + length, document()->characterCount() - 1),
                  QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void TextBox::setForeColor(std::uint32_t color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Text, vbColor(color));
    setPalette(pal);
}

void TextBox::setBackColor(std::uint32_t color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, vbColor(color));
    setPalette(pal);
}

bool TextBox::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // Every key is the box's: no shortcut of the window takes one from it.
        auto *key = static_cast<QKeyEvent *>(e);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_F1)
            e->accept();
        return true;
    }
    return QPlainTextEdit::event(e);
}

void TextBox::keyPressEvent(QKeyEvent *e)
{
    const int shift = shiftState(e->modifiers());
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && !(shift & CtrlMask)) {
        // Tab moves the focus on, as between the controls of a dialog.
        focusNextPrevChild(e->key() == Qt::Key_Tab && !(shift & ShiftMask));
        return;
    }
    int keyCode = virtualKeyCode(e);
    if (keyCode == 0 && e->text().isEmpty()) {
        e->ignore();
        return;
    }
    if (KeyDown)
        KeyDown(keyCode, shift);
    if (keyCode != 0)
        keyDownAction(keyCode, shift);
    for (int code : characterCodes(e)) {
        int keyAscii = code;
        if (KeyPress)
            KeyPress(keyAscii);
        if (keyAscii != 0)
            typeCharacter(keyAscii);
    }
    e->accept();
}

void TextBox::keyReleaseEvent(QKeyEvent *e)
{
    e->accept();
}

void TextBox::keyDownAction(int keyCode, int shift)
{
    QTextCursor c = textCursor();
    const auto mode = (shift & ShiftMask) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    const bool ctrl = shift & CtrlMask;
    switch (keyCode) {
    case VK_LEFT:
        if (!c.hasSelection() || mode == QTextCursor::KeepAnchor)
            c.movePosition(ctrl ? QTextCursor::PreviousWord : QTextCursor::Left, mode);
        else
            c.setPosition(c.selectionStart());
        break;
    case VK_RIGHT:
        if (!c.hasSelection() || mode == QTextCursor::KeepAnchor)
            c.movePosition(ctrl ? QTextCursor::NextWord : QTextCursor::Right, mode);
        else
            c.setPosition(c.selectionEnd());
        break;
    case VK_UP:
        c.movePosition(QTextCursor::Up, mode);
        break;
    case VK_DOWN:
        c.movePosition(QTextCursor::Down, mode);
        break;
    case VK_HOME:
        c.movePosition(ctrl ? QTextCursor::Start : QTextCursor::StartOfLine, mode);
        break;
    case VK_END:
        c.movePosition(ctrl ? QTextCursor::End : QTextCursor::EndOfLine, mode);
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        const int lines = qMax(1, viewport()->height() / qMax(1, fontMetrics().lineSpacing()));
        c.movePosition(keyCode == VK_PRIOR ? QTextCursor::Up : QTextCursor::Down, mode, lines);
        break;
    }
    case VK_DELETE:
        m_changed = false;
        if (!c.hasSelection())
            c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        setTextCursor(c);
        raiseChangeIfChanged();
        return;
    default:
        return; // Insert and the rest: an edit control has nothing to do
    }
    setTextCursor(c);
}

void TextBox::typeCharacter(int keyAscii)
{
    QTextCursor c = textCursor();
    m_changed = false;
    if (keyAscii == VK_BACK) {
        if (!c.hasSelection())
            c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    } else if (keyAscii == VK_RETURN) {
        c.insertText(QStringLiteral("\n"));
    } else if (keyAscii == VK_TAB || keyAscii >= 0x20) {
        c.insertText(QString(QChar(char16_t(keyAscii))));
    } else {
        return; // other control characters type nothing
    }
    setTextCursor(c);
    raiseChangeIfChanged();
}

void TextBox::raiseChangeIfChanged()
{
    if (m_changed) {
        m_changed = false;
        ensureCursorVisible();
        if (Change)
            Change();
    }
}

void TextBox::inputMethodEvent(QInputMethodEvent *e)
{
    // Composition (preedit) text is not text yet; what the input method
    // commits is typed character by character.
    for (QChar ch : e->commitString()) {
        int keyAscii = ch.unicode();
        if (KeyPress)
            KeyPress(keyAscii);
        if (keyAscii != 0)
            typeCharacter(keyAscii);
    }
    e->accept();
}

void TextBox::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    QPlainTextEdit::mousePressEvent(e);
}

void TextBox::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(e);
}

void TextBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    QPlainTextEdit::mouseDoubleClickEvent(e);
}

void TextBox::mouseMoveEvent(QMouseEvent *e)
{
    if (MouseMove) {
        const QPointF p = viewport()->mapTo(this, e->position().toPoint());
        MouseMove(mouseButtonState(e->buttons()), shiftState(e->modifiers()),
                  float(p.x()) * twipsPerPixelX(), float(p.y()) * twipsPerPixelY());
    }
    QPlainTextEdit::mouseMoveEvent(e);
}

bool TextBox::canInsertFromMimeData(const QMimeData *) const
{
    return false;
}
void TextBox::insertFromMimeData(const QMimeData *) {}

} // namespace platform
