// SPDX-License-Identifier: GPL-3.0-or-later
#include "textboxaccessible.h"

#include "textbox.h"

#include <QAccessibleWidget>

namespace platform
{

// What assistive technology reads of the box: its text, caret and
// selection, as of a plain text editor.
class TextBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TextBoxAccessible(TextBox *box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? box()->Text() : QAccessibleWidget::text(t);
    }

    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index == 0 && box()->SelLength()) {
            *start = box()->SelStart();
            *end = box()->SelStart() + box()->SelLength();
        }
    }
    int selectionCount() const override { return box()->SelLength() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            box()->setSelStart(box()->SelStart());
    }
    void setSelection(int index, int start, int end) override
    {
        if (index != 0)
            return;
        box()->setSelStart(start);
        box()->setSelLength(end - start);
    }
    int cursorPosition() const override { return box()->m_caret; }
    void setCursorPosition(int position) override { box()->setSelStart(position); }
    QString text(int start, int end) const override
    {
        return box()->Text().mid(start, end - start);
    }
    int characterCount() const override { return int(box()->Text().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect r = box()->characterRect(offset);
        return QRect(box()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return box()->positionAt(box()->viewport()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { box()->setSelStart(start); }
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return QString();
    }

private:
    TextBox *box() const { return static_cast<TextBox *>(widget()); }
};

QAccessibleInterface *textBoxAccessible(const QString &, QObject *object)
{
    auto *box = dynamic_cast<TextBox *>(object);
    return box ? new TextBoxAccessible(box) : nullptr;
}

} // namespace platform
