// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "pdfsigntext.h"
#include "printsystem.h"

#include <QString>
#include <cstdint>
#include <functional>

class QObject;
class QPagedPaintDevice;

namespace platform
{

namespace Printers
{
// How many printers the system has: the print system's destinations. 0
// when there are none or the print system cannot be reached or does not
// answer.
int Count();
// Counts them on a thread of its own, however long the print system takes,
// and hands the count to then on the thread of context, unless context is
// gone by then.
void CountLater(QObject *context, std::function<void(int)> then);
} // namespace Printers

// The system's default printer.
namespace Printer
{
// Every request to the print system gives up after a few seconds whatever
// it does; a print system that is not running, does not answer or has no
// default destination is each reported as such. The requests and the
// writing of the document run on a thread of their own, while the windows
// repaint and answer (see runAside).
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
// What the pages just painted on a device context read as, line by line in
// the device's coordinates, one entry a page; they follow the pages given
// before. EndDoc lays the text out on the pages (see addSignText).
void addPageText(std::int32_t hDC, const QList<PrintedPage> &pages);
} // namespace Printer

} // namespace platform
