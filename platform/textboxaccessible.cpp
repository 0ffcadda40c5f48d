// SPDX-License-Identifier: GPL-3.0-or-later
#include "textboxaccessible.h"

#include "accessibletext.h"
#include "textbox.h"

namespace platform
{

// What assistive technology reads of the box: its text, caret and
// selection, as of a plain text editor.
class TextBoxAccessible : public AccessibleTextWidget<TextBox>
{
public:
    explicit TextBoxAccessible(TextBox *box) : AccessibleTextWidget(box, QAccessible::EditableText)
    {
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
        // The value is the whole text; name, description and the rest come from the widget's base
        // class.
        return t == QAccessible::Value ? box()->Text() : QAccessibleWidget::text(t);
    }

    // Reads m_caret itself, which TextBox opens to this class as a friend; SelStart() gives the
    // start of the selection instead.
    int cursorPosition() const override { return box()->m_caret; }
    QString text(int start, int end) const override
    {
        // The end is exclusive: text(2, 5) takes three characters, those at 2, 3 and 4.
        return box()->Text().mid(start, end - start);
    }
    int characterCount() const override { return int(box()->Text().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect r = box()->characterRect(offset);
        // The box answers in viewport coordinates, while accessibility expects screen ones; only
        // the corner is mapped, as the size stays the same.
        return QRect(box()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return box()->positionAt(box()->viewport()->mapFromGlobal(point));
    }
    // Works by moving the caret to start, which also drops the selection; the end is not used.
    void scrollToSubstring(int start, int) override { box()->setSelStart(start); }
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return QString();
    }
};

QAccessibleInterface *textBoxAccessible(const QString &, QObject *object)
{
    auto *box = dynamic_cast<TextBox *>(object);
    return box ? new TextBoxAccessible(box) : nullptr;
}

} // namespace platform
