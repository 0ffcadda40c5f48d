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

} // namespace platform
