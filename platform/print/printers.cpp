// SPDX-License-Identifier: GPL-3.0-or-later
#include "printers.h"

#include "pdfsigntext.h"
#include "platform/system/aside.h"
#include "platform/system/modules.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <QTransform>
#include <memory>
#include <optional>

namespace platform
{

namespace
{

// The print system, or why it cannot be used.
const PrintSystem &requirePrintSystem()
{
    PrintError failure{};
    if (const PrintSystem *system = printSystem(&failure))
        return *system;
    throw failure;
}

// The folder the user asks temporary files to go to. Qt's tempPath() is
// empty for a folder that is not there, which would put the file elsewhere.
QString temporaryFolder()
{
    const QString asked = qEnvironmentVariable("TMPDIR");
    return asked.isEmpty() ? QDir::tempPath() : asked;
}

// The file the pages are written to. It remembers the first write that
// failed: the PDF writer does not look at the results of its writes, and a
// file that lost some of them must not reach the printer. It gathers the
// writer's many small pieces into large writes of its own, so that each
// failure comes back with the system's reason.
class DocumentFile final : public QIODevice
{
public:
    bool create()
    {
        // Unbuffered: every write reaches the system and reports its error.
        if (!static_cast<QFile &>(m_file).open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
            m_error = m_file.errorString();
            return false;
        }
        return open(QIODevice::WriteOnly);
    }
    QString fileName() const { return m_file.fileName(); }
    // Writes out what is still gathered and closes the file. false when
    // anything written to it was lost; error() says why.
    bool finish()
    {
        close();
        writeGathered();
        m_file.close();
        if (m_error.isEmpty() && m_file.error() != QFileDevice::NoError)
            m_error = m_file.errorString();
        return m_error.isEmpty();
    }
    QString error() const { return m_error; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        m_gathered.append(data, length);
        if (m_gathered.size() >= GatherBytes && !writeGathered())
            return -1;
        return m_error.isEmpty() ? length : -1;
    }

private:
    static constexpr qsizetype GatherBytes = 256 * 1024;

    bool writeGathered()
    {
        // A write that fills the disk writes part and fails only when
        // asked again, with the reason.
        qsizetype done = 0;
        while (m_error.isEmpty() && done < m_gathered.size()) {
            const qint64 n = m_file.write(m_gathered.constData() + done, m_gathered.size() - done);
            if (n <= 0)
                m_error = m_file.errorString();
            else
                done += n;
        }
        m_gathered.clear();
        return m_error.isEmpty();
    }

    QTemporaryFile m_file{temporaryFolder() + QStringLiteral("/scribalon-XXXXXX.pdf")};
    QByteArray m_gathered;
    QString m_error;
};

// CUPS reports a document file that it cannot read as a document access
// error; a document that cannot be written is the same failure seen from
// this side.
PrintError documentError(const QString &what, const QString &why)
{
    return PrintError{PrintStatus::DocumentAccessError,
                      QStringLiteral("The document for the printer %1: %2").arg(what, why)};
}

// A document being printed: the pages go into a PDF file, which EndDoc
// hands to the print system.
struct Document {
    DocumentFile file;
    std::unique_ptr<QPdfWriter> writer;
    PrintDestination destination;
    std::int32_t handle = 0;
    bool used = false;
    QList<PrintedPage> text;
};

std::unique_ptr<Document> g_document;
std::int32_t g_nextHandle = 0x4000;

} // namespace

namespace Printers
{
int Count()
{
    PrintError failure{};
    const PrintSystem *system = printSystem(&failure);
    if (!system) {
        qWarning("%s", qPrintable(failure.description));
        return 0;
    }
    return system->destinationCount();
}

void CountLater(QObject *context, std::function<void(int)> then)
{
    runAsideThen(context, &Count, std::move(then));
}
} // namespace Printers

namespace Printer
{

std::int32_t hDC()
{
    if (g_document)
        return g_document->handle;
    std::optional<PrintDestination> destination;
    runAside([&] {
        PrintError failure{};
        destination = requirePrintSystem().defaultDestination(&failure);
        if (!destination)
            throw failure;
    });
    auto doc = std::make_unique<Document>();
    if (!doc->file.create())
        throw documentError(QStringLiteral("cannot be created"), doc->file.error());
    doc->writer = std::make_unique<QPdfWriter>(&doc->file);
    doc->writer->setCreator(QStringLiteral("Scribalon"));
    doc->writer->setTitle(QStringLiteral("Scribalon document"));
    doc->writer->setResolution(600);
    doc->writer->setPageSize(QPageSize(destination->letter ? QPageSize::Letter : QPageSize::A4));
    doc->writer->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    doc->destination = std::move(*destination);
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

void addPageText(std::int32_t hDC, const QList<PrintedPage> &pages)
{
    if (g_document && g_document->handle == hDC)
        g_document->text += pages;
}

void EndDoc()
{
    if (!g_document) {
        // Nothing was started; without a default printer that is a failure
        // in its own right.
        runAside([] {
            PrintError failure{};
            if (!requirePrintSystem().defaultDestination(&failure))
                throw failure;
        });
        return;
    }
    std::unique_ptr<Document> doc = std::move(g_document);
    runAside([&doc] {
        if (!doc->used) {
            QPainter blank(doc->writer.get()); // a document of one empty page
        }
        // The writer's painted area in its pixels, to the PDF's points from
        // the bottom left of the page, as it places what it draws.
        const QPageLayout layout = doc->writer->pageLayout();
        const int resolution = doc->writer->resolution();
        const QRect painted = layout.paintRectPixels(resolution);
        QTransform toPoints;
        toPoints.translate(0, layout.fullRectPoints().height());
        toPoints.scale(72.0 / resolution, -72.0 / resolution);
        toPoints.translate(painted.left(), painted.top());
        doc->writer.reset(); // writes the rest of the file
        if (!doc->file.finish())
            throw documentError(QStringLiteral("cannot be written"), doc->file.error());
        if (!addSignText(doc->file.fileName(), doc->text, toPoints))
            throw documentError(QStringLiteral("cannot be written"), doc->file.fileName());
        PrintError failure{};
        if (!requirePrintSystem().submit(doc->destination, QFile::encodeName(doc->file.fileName()),
                                         &failure))
            throw failure;
    });
}

} // namespace Printer

const PrintSystem *printSystem(PrintError *failure)
{
    QString problem;
    if (auto *system =
            static_cast<const PrintSystem *>(moduleInterface(PrintSystemModule, &problem)))
        return system;
    *failure = PrintError{PrintStatus::ServiceUnavailable,
                          QStringLiteral("Printing is not available: %1.").arg(problem)};
    return nullptr;
}

} // namespace platform
