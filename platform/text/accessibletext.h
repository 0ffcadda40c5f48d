// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QAccessibleWidget>

namespace platform
{

// The part of a box's text interface that the entry box and the glyph
// document have in common: the one selection and the caret, read and set
// through the box's own SelStart, SelLength, setSelStart and setSelLength.
// Offsets are therefore in the box's own positions (the entry box counts
// UTF-16 characters, the glyph document one glyph a character). Where the
// caret stands is each box's own (cursorPosition), as are the text and the
// places of its characters.
template <typename Box>
class AccessibleTextWidget : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    AccessibleTextWidget(Box *box, QAccessible::Role role) : QAccessibleWidget(box, role) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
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
    void setCursorPosition(int position) override { box()->setSelStart(position); }

protected:
    Box *box() const { return static_cast<Box *>(widget()); }
};

} // namespace platform
