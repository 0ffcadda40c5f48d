// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace platform
{

// Hands a web address to the desktop's default handler for it. Only http
// and https addresses are opened: anything else (a file, a program, another
// scheme) could run something, so it is refused. Returns whether the
// address was handed on; callers that report nothing may ignore it.
bool OpenAddress(const QString &address);

// The host part of a web address ("scribalon.example"); empty if it has none.
QString hostOf(const QString &address);

// Whether OpenAddress would hand this address on.
bool IsWebAddress(const QString &address);

} // namespace platform
