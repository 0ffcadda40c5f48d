// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <cstdint>

class QPagedPaintDevice;

namespace platform
{

// A failure of the print system, with its number and description as the
// print system reports them.
struct PrintError {
    int number;
    QString description;
};

namespace Printers
{
// How many printers the system has: the print system's destinations. 0
// when there are none or the print system cannot be reached.
int Count();
} // namespace Printers

// The system's default printer.
namespace Printer
{
// The default printer's device context. The first call starts a document
// for the default destination; later calls give the same one until EndDoc.
// Throws PrintError when there is no default destination.
std::int32_t hDC();
// Ends the current document: the printed pages go to the default
// destination as one job. Throws PrintError when the print system does not
// take the job, or when there is no default destination.
void EndDoc();
// The paint device behind a device context, or nullptr.
QPagedPaintDevice *device(std::int32_t hDC);
} // namespace Printer

} // namespace platform
