// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QStringList>

// The program's windows. Each part of the program refers to the windows of
// the other parts by name through the window registry; this is the one
// place that knows every window class.
namespace app
{

// Makes every window class of the program known to the registry by its
// name. Call once, before the first window is loaded.
void registerWindows();

// Every resource that the windows load, for the start-up check.
QStringList windowResourceFiles();

} // namespace app
