// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QAccessibleInterface;
class QObject;

namespace platform
{

// The accessibility factory of TextBox: what assistive technology reads of
// the box (its text, caret and selection, as of a plain text editor), or
// nullptr for any other object.
QAccessibleInterface *textBoxAccessible(const QString &key, QObject *object);

class TextBox;

namespace TextBoxAccessibility
{

// Says a text to a screen reader that follows the box, as the box's
// accessible description: a reader speaks only of the object that has the
// keyboard, so what a key does elsewhere (the glyph it adds to another
// control) is said through the box the user types into. It is told once the
// event being handled is over, after the box's own text and caret changes of
// the same key, so that it comes last; of several texts said during one
// event the last one counts, and an empty one takes back what was to be
// said. The same text said again is told again.
void announce(TextBox *box, const QString &text);
// Leaves nothing said: the description is empty again (a reader that asks
// hears nothing stale), and nothing is to be said.
void clearAnnouncement(TextBox *box);

} // namespace TextBoxAccessibility

} // namespace platform
