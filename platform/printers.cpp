// SPDX-License-Identifier: GPL-3.0-or-later
#include "printers.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <cups/cups.h>
#include <memory>

namespace platform
{

namespace
{

PrintError lastCupsError()
{
    return PrintError{int(cupsLastError()), QString::fromUtf8(cupsLastErrorString())};
}

// The default destination, freshly asked of the print system; the server
// is taken from the environment each time (CUPS_SERVER may change).
struct DefaultDestination {
    DefaultDestination()
    {
        cupsSetServer(nullptr);
        dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    }
    ~DefaultDestination() { cupsFreeDests(1, dest); }
    cups_dest_t *dest = nullptr;
};

// A document being printed: the pages go into a PDF file, which EndDoc
// hands to the print system.
struct Document {
    QTemporaryFile file{QDir::tempPath() + QStringLiteral("/scribalon-XXXXXX.pdf")};
    std::unique_ptr<QPdfWriter> writer;
    QString destination;
    std::int32_t handle = 0;
    bool used = false;
};

std::unique_ptr<Document> g_document;
std::int32_t g_nextHandle = 0x4000;

QPageSize pageSizeFor(cups_dest_t *dest)
{
    const char *media = cupsGetOption("media", dest->num_options, dest->options);
    if (media && QByteArray(media).contains("letter"))
        return QPageSize(QPageSize::Letter);
    return QPageSize(QPageSize::A4);
}

} // namespace

namespace Printers
{
int Count()
{
    cupsSetServer(nullptr);
    cups_dest_t *dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    cupsFreeDests(n, dests);
    return n;
}
} // namespace Printers

namespace Printer
{

std::int32_t hDC()
{
    if (g_document)
        return g_document->handle;
    DefaultDestination d;
    if (!d.dest)
        throw lastCupsError();
    auto doc = std::make_unique<Document>();
    if (!doc->file.open())
        throw PrintError{482, QStringLiteral("Printer error: ") + doc->file.errorString()};
    doc->file.close();
    doc->writer = std::make_unique<QPdfWriter>(doc->file.fileName());
    doc->writer->setCreator(QStringLiteral("Scribalon"));
    doc->writer->setTitle(QStringLiteral("Scribalon document"));
    doc->writer->setResolution(600);
    doc->writer->setPageSize(pageSizeFor(d.dest));
    doc->writer->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    doc->destination = QString::fromUtf8(d.dest->name);
    doc->handle = g_nextHandle++;
    g_document = std::move(doc);
    return g_document->handle;
}

QPagedPaintDevice *device(std::int32_t hDC)
{
    if (!g_document || g_document->handle != hDC)
        return nullptr;
    g_document->used = true;
    return g_document->writer.get();
}

void EndDoc()
{
    if (!g_document) {
        // Nothing was started; without a default printer that is a failure
        // in its own right.
        DefaultDestination d;
        if (!d.dest)
            throw lastCupsError();
        return;
    }
    std::unique_ptr<Document> doc = std::move(g_document);
    if (!doc->used) {
        QPainter blank(doc->writer.get()); // a document of one empty page
    }
    doc->writer.reset(); // completes the file
    const QByteArray destination = doc->destination.toUtf8();
    const QByteArray path = QFile::encodeName(doc->file.fileName());
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, destination.constData(), path.constData(),
                                   "Scribalon document", 0, nullptr);
    if (job == 0)
        throw lastCupsError();
}

} // namespace Printer
} // namespace platform
