// SPDX-License-Identifier: GPL-3.0-or-later
#include "richtextbox_accessible.h"

#include "platform/text/accessibletext.h"
#include "platform/text/textboxaccessible.h"
#include "richtextbox.h"

#include <QAccessible>
#include <algorithm>

namespace platform
{

// Offsets are positions of the document, one picture each: assistive
// technology counts characters, and one picture reads as one character
// (an Egyptian hieroglyph lies beyond U+FFFF, two UTF-16 units).
class RichTextBoxAccessible : public AccessibleTextWidget<RichTextBox>
{
public:
    explicit RichTextBoxAccessible(RichTextBox *box)
        : AccessibleTextWidget(box, QAccessible::Document)
    {
    }

    // Qt asks its installed factories in turn, so null for an object of another class leaves that
    // object to the others. The cast is a dynamic_cast because RichTextBox has no Q_OBJECT macro,
    // which qobject_cast needs.
    static QAccessibleInterface *create(const QString &, QObject *object)
    {
        auto *box = dynamic_cast<RichTextBox *>(object);
        return box ? new RichTextBoxAccessible(box) : nullptr;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true; // its glyphs come from the entry box only
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }
    // One object to a reader: its viewport and scroll bar are no parts of
    // their own.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        // The value is the whole document read as text, whatever is selected; the description
        // follows the caret. Other kinds of text come from the widget itself.
        if (t == QAccessible::Value)
            return box()->textOf(0, box()->count());
        if (t == QAccessible::Description)
            return nameAtCaret(box());
        return QAccessibleWidget::text(t);
    }

    // The name of the glyph the caret stands behind, the one just typed
    // (at the start of the document the first one).
    static QString nameAtCaret(const RichTextBox *box)
    {
        // With the caret at 3 this names the picture at position 2.
        const int caret = box->m_caret;
        return box->nameAt(caret > 0 ? caret - 1 : 0);
    }
    static void tellNameAtCaret(RichTextBox *box)
    {
        // Sends the event only when the name differs from the one last told, so moving between two
        // pictures of the same name tells nothing new. The name is kept in the box, which the
        // insert, remove and caret paths share, so a change told by one of them is not told again
        // by the next.
        const QString name = nameAtCaret(box);
        if (name == box->m_toldName)
            return;
        box->m_toldName = name;
        QAccessibleEvent event(box, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }

    int cursorPosition() const override { return box()->m_caret; }
    QString text(int start, int end) const override { return box()->textOf(start, end); }
    int characterCount() const override { return box()->count(); }
    QRect characterRect(int offset) const override
    {
        // The box gives the cell in its own coordinates; only the corner needs mapping to the
        // screen, the size stays as it is.
        const QRect r = box()->characterRect(offset);
        return QRect(box()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        // positionAt takes viewport coordinates, not the box's. A point outside the viewport
        // belongs to no picture and gives -1.
        const QPoint p = box()->viewport()->mapFromGlobal(point);
        if (!box()->viewport()->rect().contains(p))
            return -1;
        return box()->positionAt(p);
    }
    void scrollToSubstring(int, int) override {}
    // No text attributes: the bus of this platform passes only the known
    // ones (fonts, colours), so the name at the caret is the description.
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = std::clamp(offset, 0, box()->count());
        return QString();
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                         int *end) const override
    {
        bounds(offset, type, start, end);
        return box()->textOf(*start, *end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                             int *end) const override
    {
        // Finds the piece around the offset, then the piece that holds the position just before
        // its start. With 10 pictures a line, offset 25 in a document of 30 lies in 20 to 30, so
        // position 19 is looked up and gives 10 to 20.
        int s, e;
        bounds(offset, type, &s, &e);
        if (s <= 0) {
            *start = *end = 0;
            return QString();
        }
        bounds(s - 1, type, start, end);
        return box()->textOf(*start, *end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                            int *end) const override
    {
        // The end of a piece is exclusive, so it is also the first position of the next piece.
        // When the piece reaches the end of the document, the result is an empty range there.
        int s, e;
        bounds(offset, type, &s, &e);
        if (e >= box()->count()) {
            *start = *end = box()->count();
            return QString();
        }
        bounds(e, type, start, end);
        return box()->textOf(*start, *end);
    }

private:
    // True only for a picture whose whole text is one space.
    bool isSpace(int position) const { return box()->textOf(position, position + 1) == u" "; }

    // The piece of the document around an offset: one picture, a word
    // (pictures between spaces), the line it stands in on screen, or all.
    void bounds(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
    {
        const int n = box()->count();
        // The end of the document is a valid offset too: the caret can stand behind the last
        // picture.
        offset = std::clamp(offset, 0, n);
        switch (type) {
        case QAccessible::CharBoundary:
            *start = offset;
            *end = std::min(offset + 1, n);
            return;
        case QAccessible::WordBoundary: {
            if (offset == n) {
                *start = *end = n;
                return;
            }
            // Spaces next to each other form a piece of their own. For pictures reading A, B,
            // space, space, C, offset 1 gives 0 to 2 and offset 3 gives 2 to 4.
            const bool space = isSpace(offset);
            int s = offset, e = offset + 1;
            while (s > 0 && isSpace(s - 1) == space)
                --s;
            while (e < n && isSpace(e) == space)
                ++e;
            *start = s;
            *end = e;
            return;
        }
        case QAccessible::LineBoundary: {
            const int per = box()->perLine();
            const int line =
                (offset == n && n > 0 && n % per == 0) ? offset / per - 1 : offset / per;
            *start = line * per;
            *end = std::min(n, (line + 1) * per);
            return;
        }
        // Sentences and paragraphs have no meaning here, so any other boundary takes the whole
        // document.
        default:
            *start = 0;
            *end = n;
            return;
        }
    }
};

namespace RichTextBoxAccessibility
{

void install()
{
    // A static local is initialised once, so further boxes do not install the factory again; the
    // comma expression only supplies its value.
    static const bool installed =
        (QAccessible::installFactory(&RichTextBoxAccessible::create), true);
    Q_UNUSED(installed);
}

bool listening()
{
    return QAccessible::isActive();
}

void inserted(RichTextBox *box, int position, const QString &text)
{
    if (!listening() || text.isEmpty())
        return;
    QAccessibleTextInsertEvent event(box, position, text);
    QAccessible::updateAccessibility(&event);
    // This reads the box's caret as it stands now, so the caret must already be where the edit
    // leaves it. The name before it can change even when the caret's number does not.
    RichTextBoxAccessible::tellNameAtCaret(box);
}

void removed(RichTextBox *box, int position, const QString &text)
{
    if (!listening() || text.isEmpty())
        return;
    QAccessibleTextRemoveEvent event(box, position, text);
    QAccessible::updateAccessibility(&event);
    RichTextBoxAccessible::tellNameAtCaret(box);
}

void caretMoved(RichTextBox *box, bool selectionChanged)
{
    if (!listening())
        return;
    // The query can give null, and the position is taken from the text interface, so both are
    // checked before any event is built.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
    if (!iface || !iface->textInterface())
        return;
    QAccessibleTextCursorEvent cursor(box, iface->textInterface()->cursorPosition());
    QAccessible::updateAccessibility(&cursor);
    RichTextBoxAccessible::tellNameAtCaret(box);
    if (selectionChanged) {
        // The range runs from the lower end to the higher, whichever end the caret is at: caret 2
        // and anchor 5 give 2 to 5, as do caret 5 and anchor 2.
        QAccessibleTextSelectionEvent selection(box, box->SelStart(),
                                                box->SelStart() + box->SelLength());
        QAccessible::updateAccessibility(&selection);
    }
}

void pasted(RichTextBox *box, int position)
{
    // The name is looked up in the document, so the picture must already be stored at the
    // position.
    if (listening() && box->announcer())
        TextBoxAccessibility::announce(box->announcer(), box->nameAt(position));
}

void deleting(RichTextBox *box, int from, int to)
{
    // Must run while the pictures are still in the document, since nameAt reads them there. An
    // empty range says nothing.
    if (!listening() || !box->announcer() || from >= to)
        return;
    // One picture is said by its name, several by their number: from 4 to 7 gives "deleted 3
    // glyphs".
    const QString what =
        to - from == 1 ? box->nameAt(from) : QStringLiteral("%1 glyphs").arg(to - from);
    // A single picture without a name gives an empty announcement instead of the word "deleted"
    // with nothing after it.
    TextBoxAccessibility::announce(box->announcer(),
                                   what.isEmpty() ? QString() : QStringLiteral("deleted ") + what);
}

void takenBack(RichTextBox *box)
{
    // Announces an empty string in place of a name, whereas emptied clears the announcement
    // through a call of its own.
    if (listening() && box->announcer())
        TextBoxAccessibility::announce(box->announcer(), QString());
}

void emptied(RichTextBox *box)
{
    if (listening() && box->announcer())
        TextBoxAccessibility::clearAnnouncement(box->announcer());
}

} // namespace RichTextBoxAccessibility
} // namespace platform
