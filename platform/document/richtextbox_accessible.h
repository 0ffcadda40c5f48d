// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace platform
{

class RichTextBox;

// What assistive technology reads of the glyph document: its text (what
// each picture stands for, one character a picture), caret, selection and,
// as its description, the name of the picture before the caret. The box
// tells of each change of its content and caret through these calls, so
// that a screen reader hears of a glyph as it comes and goes.
namespace RichTextBoxAccessibility
{

// Makes the boxes readable; the box calls it once it is built.
void install();
// Whether anyone follows the changes (a screen reader on the bus): the box
// need not gather the text of a change otherwise.
bool listening();

// Text was inserted at a position, or removed from it.
void inserted(RichTextBox *box, int position, const QString &text);
void removed(RichTextBox *box, int position, const QString &text);
// The caret moved; the selection may have changed with it.
void caretMoved(RichTextBox *box, bool selectionChanged);

// What the box's announcer says: a picture was pasted at a position; the
// pictures from one position to another are about to be deleted; the last
// edit was taken back, so nothing of it is said; the document was emptied
// as a whole (a new note), which leaves nothing said.
void pasted(RichTextBox *box, int position);
void deleting(RichTextBox *box, int from, int to);
void takenBack(RichTextBox *box);
void emptied(RichTextBox *box);

} // namespace RichTextBoxAccessibility
} // namespace platform
