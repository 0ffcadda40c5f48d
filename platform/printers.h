// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "printsystem.h"

#include <QString>
#include <cstdint>

class QPagedPaintDevice;

namespace platform
{

namespace Printers
{
// How many printers the system has: the print system's destinations. 0
// when there are none or the print system cannot be reached or does not
// answer.
int Count();
} // namespace Printers

// The system's default printer.
namespace Printer
{
// Every request to the print system gives up after a few seconds without an
// answer; a print system that is not running, does not answer or has no
// default destination is each reported as such.
//
// The default printer's device context. The first call starts a document
// for the default destination; later calls give the same one until EndDoc.
// Throws PrintError when there is no default destination or the document's
// file cannot be created.
std::int32_t hDC();
// Ends the current document: the printed pages go to the default
// destination as one job. Throws PrintError when the document's file lost
// any of its writes (then nothing is sent), when the print system does not
// take the job, or when there is no default destination.
void EndDoc();
// The paint device behind a device context, or nullptr.
QPagedPaintDevice *device(std::int32_t hDC);
} // namespace Printer

} // namespace platform
