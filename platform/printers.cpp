// SPDX-License-Identifier: GPL-3.0-or-later
#include "printers.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <cups/cups.h>
#include <memory>
#include <optional>

namespace platform
{

namespace
{

PrintError lastCupsError()
{
    return PrintError{int(cupsLastError()), QString::fromUtf8(cupsLastErrorString())};
}

// A connection to the print system on which every wait for an answer ends
// after AnswerSeconds of silence. libcups's own connection waits a minute
// for each answer and does not tell a silent daemon from a missing printer.
class Connection
{
public:
    // A local daemon answers within milliseconds and a print server across
    // a network within a second or two, so five seconds of silence means it
    // is stuck. libcups looks at the time once a second after the time it is
    // given, so it is given one second less.
    static constexpr int AnswerSeconds = 5;

    Connection()
    {
        // The server is taken from the environment each time (CUPS_SERVER
        // may change).
        cupsSetServer(nullptr);
        m_server = QString::fromLocal8Bit(cupsServer());
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              AnswerSeconds * 1000, nullptr);
        if (!m_http) {
            m_failure = PrintError{int(cupsLastError()),
                                   QStringLiteral("The print system at %1 is not running (%2).")
                                       .arg(m_server, QString::fromUtf8(cupsLastErrorString()))};
            return;
        }
        httpSetTimeout(m_http, AnswerSeconds - 1, &Connection::gaveUp, this);
    }
    ~Connection() { httpClose(m_http); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // The connection, or nullptr when there is none (see failure()).
    http_t *http() const { return m_http; }
    // What went wrong in the last request, or in connecting: the daemon not
    // running, not answering, or else what CUPS reported.
    PrintError failure() const
    {
        if (m_failure)
            return *m_failure;
        if (m_silent) {
            // CUPS has no number of its own for this: after the timeout it
            // reports an internal error with no text, or a missing printer.
            return PrintError{int(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE),
                              QStringLiteral("The print system at %1 does not answer: nothing came "
                                             "back within %2 seconds.")
                                  .arg(m_server)
                                  .arg(AnswerSeconds)};
        }
        return lastCupsError();
    }

private:
    static int gaveUp(http_t *, void *self)
    {
        static_cast<Connection *>(self)->m_silent = true;
        return 0; // stop waiting
    }

    QString m_server;
    http_t *m_http = nullptr;
    std::optional<PrintError> m_failure;
    bool m_silent = false;
};

// The default destination, freshly asked of the print system.
struct DefaultDestination {
    explicit DefaultDestination(const Connection &connection)
    {
        if (connection.http())
            dest = cupsGetNamedDest(connection.http(), nullptr, nullptr);
    }
    ~DefaultDestination() { cupsFreeDests(1, dest); }
    cups_dest_t *dest = nullptr;
};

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
    return PrintError{int(IPP_STATUS_ERROR_DOCUMENT_ACCESS),
                      QStringLiteral("The document for the printer %1: %2").arg(what, why)};
}

// A document being printed: the pages go into a PDF file, which EndDoc
// hands to the print system.
struct Document {
    DocumentFile file;
    std::unique_ptr<QPdfWriter> writer;
    QByteArray printerUri;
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

QByteArray printerUriOf(cups_dest_t *dest)
{
    if (const char *uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options))
        return uri;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", dest->name);
    return uri;
}

// Sends the finished file as one job. Returns the job's number, 0 when the
// print system did not take it.
int submit(const Connection &connection, const Document &doc)
{
    ipp_t *request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 doc.printerUri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                 "Scribalon document");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 "application/pdf");
    char resource[HTTP_MAX_URI] = "/";
    char scheme[32], user[256], host[256];
    int port = 0;
    httpSeparateURI(HTTP_URI_CODING_ALL, doc.printerUri.constData(), scheme, sizeof scheme, user,
                    sizeof user, host, sizeof host, &port, resource, sizeof resource);
    const QByteArray path = QFile::encodeName(doc.file.fileName());
    ipp_t *response = cupsDoFileRequest(connection.http(), request, resource, path.constData());
    int job = 0;
    if (response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING) {
        if (ipp_attribute_t *id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
            job = ippGetInteger(id, 0);
    }
    ippDelete(response);
    return job;
}

} // namespace

namespace Printers
{
int Count()
{
    const Connection connection;
    if (!connection.http())
        return 0;
    cups_dest_t *dests = nullptr;
    const int n = cupsGetDests2(connection.http(), &dests);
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
    const Connection connection;
    DefaultDestination d(connection);
    if (!d.dest)
        throw connection.failure();
    auto doc = std::make_unique<Document>();
    if (!doc->file.create())
        throw documentError(QStringLiteral("cannot be created"), doc->file.error());
    doc->writer = std::make_unique<QPdfWriter>(&doc->file);
    doc->writer->setCreator(QStringLiteral("Scribalon"));
    doc->writer->setTitle(QStringLiteral("Scribalon document"));
    doc->writer->setResolution(600);
    doc->writer->setPageSize(pageSizeFor(d.dest));
    doc->writer->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    doc->printerUri = printerUriOf(d.dest);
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
        const Connection connection;
        DefaultDestination d(connection);
        if (!d.dest)
            throw connection.failure();
        return;
    }
    std::unique_ptr<Document> doc = std::move(g_document);
    if (!doc->used) {
        QPainter blank(doc->writer.get()); // a document of one empty page
    }
    doc->writer.reset(); // writes the rest of the file
    if (!doc->file.finish())
        throw documentError(QStringLiteral("cannot be written"), doc->file.error());
    const Connection connection;
    if (!connection.http() || submit(connection, *doc) == 0)
        throw connection.failure();
}

} // namespace Printer
} // namespace platform
