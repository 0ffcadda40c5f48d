// SPDX-License-Identifier: GPL-3.0-or-later
// The print system through libcups: the module modules/print.so.
#include "module_entry.h"
#include "printsystem.h"

#include <cups/cups.h>
#include <optional>

namespace platform
{

static_assert(PrintStatus::DocumentAccessError == IPP_STATUS_ERROR_DOCUMENT_ACCESS);
static_assert(PrintStatus::ServiceUnavailable == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE);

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

QByteArray printerUriOf(cups_dest_t *dest)
{
    if (const char *uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options))
        return uri;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", dest->name);
    return uri;
}

// Sends the file as one job. Returns the job's number, 0 when the print
// system did not take it.
int submitJob(const Connection &connection, const QByteArray &printerUri, const QByteArray &path)
{
    ipp_t *request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                 "Scribalon document");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 "application/pdf");
    char resource[HTTP_MAX_URI] = "/";
    char scheme[32], user[256], host[256];
    int port = 0;
    httpSeparateURI(HTTP_URI_CODING_ALL, printerUri.constData(), scheme, sizeof scheme, user,
                    sizeof user, host, sizeof host, &port, resource, sizeof resource);
    ipp_t *response = cupsDoFileRequest(connection.http(), request, resource, path.constData());
    int job = 0;
    if (response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING) {
        if (ipp_attribute_t *id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
            job = ippGetInteger(id, 0);
    }
    ippDelete(response);
    return job;
}

class CupsPrintSystem final : public PrintSystem
{
public:
    int destinationCount() const override
    {
        const Connection connection;
        if (!connection.http())
            return 0;
        cups_dest_t *dests = nullptr;
        const int n = cupsGetDests2(connection.http(), &dests);
        cupsFreeDests(n, dests);
        return n;
    }

    std::optional<PrintDestination> defaultDestination(PrintError *failure) const override
    {
        const Connection connection;
        cups_dest_t *dest =
            connection.http() ? cupsGetNamedDest(connection.http(), nullptr, nullptr) : nullptr;
        if (!dest) {
            *failure = connection.failure();
            return std::nullopt;
        }
        const char *media = cupsGetOption("media", dest->num_options, dest->options);
        PrintDestination found{printerUriOf(dest), media && QByteArray(media).contains("letter")};
        cupsFreeDests(1, dest);
        return found;
    }

    bool submit(const PrintDestination &destination, const QByteArray &path,
                PrintError *failure) const override
    {
        const Connection connection;
        if (connection.http() && submitJob(connection, destination.uri, path) != 0)
            return true;
        *failure = connection.failure();
        return false;
    }
};

const CupsPrintSystem cups;

} // namespace
} // namespace platform

SCRIBALON_MODULE_INTERFACE(const platform::PrintSystem, platform::cups)
