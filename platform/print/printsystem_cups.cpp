// SPDX-License-Identifier: GPL-3.0-or-later
// The print system through libcups: the module modules/print.so.
#include "platform/system/module_entry.h"
#include "platform/system/modules.h"
#include "printsystem.h"
#include "version.h"

#include <QDeadlineTimer>
#include <QFile>
#include <cups/cups.h>
#include <optional>
#include <sys/ioctl.h>

namespace platform
{

static_assert(PrintStatus::DocumentAccessError == IPP_STATUS_ERROR_DOCUMENT_ACCESS);
static_assert(PrintStatus::InternalError == IPP_STATUS_ERROR_INTERNAL);
static_assert(PrintStatus::ServiceUnavailable == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE);

namespace
{

// One request on a connection of its own, which gives up RequestSeconds
// after it began, whatever the print system does: silent, dripping one
// byte at a time, or sending without end. libcups's own requests bound only
// each wait for more bytes, wait a minute for each, and read any answer to
// its end; so the request is written and its answer read here, with the
// library's pieces.
class Request
{
public:
    // A local daemon answers within milliseconds and a print server across
    // a network within a second or two: five seconds mean it is stuck.
    static constexpr int RequestSeconds = 5;
    // Far more than the answer about hundreds of printers.
    static constexpr qint64 MaxAnswerBytes = 16 * 1024 * 1024;

    Request() : m_deadline(RequestSeconds * 1000)
    {
        // The server is taken from the environment each time (CUPS_SERVER
        // may change).
        cupsSetServer(nullptr);
        m_server = QString::fromLocal8Bit(cupsServer());
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              RequestSeconds * 1000, nullptr);
        if (!m_http) {
            m_failure = PrintError{int(cupsLastError()),
                                   QStringLiteral("The print system at %1 is not running (%2).")
                                       .arg(m_server, QString::fromUtf8(cupsLastErrorString()))};
            return;
        }
        // Every wait for the print system looks at the request's deadline
        // this often.
        httpSetTimeout(m_http, 0.2, &Request::waited, this);
    }
    ~Request() { httpClose(m_http); }
    Request(const Request &) = delete;
    Request &operator=(const Request &) = delete;

    // Sends the request (and the file at path, when given) to resource and
    // reads the answer. The answer, which the caller frees, when the print
    // system gave one with a successful status; otherwise nullptr, and
    // failure() says what happened.
    ipp_t *send(ipp_t *request, const char *resource, const QByteArray &path = {})
    {
        ipp_t *answer = exchange(request, resource, path);
        ippDelete(request);
        if (!answer)
            return nullptr;
        const ipp_status_t status = ippGetStatusCode(answer);
        if (status >= IPP_STATUS_REDIRECTION_OTHER_SITE) {
            ipp_attribute_t *message = ippFindAttribute(answer, "status-message", IPP_TAG_TEXT);
            m_failure = PrintError{int(status),
                                   message ? QString::fromUtf8(ippGetString(message, 0, nullptr))
                                           : QString::fromUtf8(ippErrorString(status))};
            ippDelete(answer);
            return nullptr;
        }
        return answer;
    }

    // What went wrong: in connecting, in sending, in the answer, or what the
    // print system reported.
    PrintError failure() const { return m_failure.value_or(PrintError{0, QString()}); }

private:
    enum class Stage { Sending, Waiting };

    ipp_t *exchange(ipp_t *request, const char *resource, const QByteArray &path)
    {
        if (!m_http)
            return nullptr;
        m_job = !path.isEmpty();
        QFile document(QFile::decodeName(path));
        if (m_job && !document.open(QIODevice::ReadOnly)) {
            m_failure = PrintError{PrintStatus::DocumentAccessError,
                                   QStringLiteral("The document for the printer cannot be read: %1")
                                       .arg(document.errorString())};
            return nullptr;
        }
        httpClearFields(m_http);
        httpSetField(m_http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
        httpSetLength(m_http, size_t(ippLength(request)) + size_t(m_job ? document.size() : 0));
        if (httpPost(m_http, resource) != 0)
            return fail(Stage::Sending);
        ippSetState(request, IPP_STATE_IDLE);
        for (ipp_state_t state = IPP_STATE_IDLE; state != IPP_STATE_DATA;) {
            state = ippWrite(m_http, request);
            if (state == IPP_STATE_ERROR)
                return fail(Stage::Sending);
        }
        if (m_job) {
            QByteArray chunk(64 * 1024, Qt::Uninitialized);
            for (qint64 n; (n = document.read(chunk.data(), chunk.size())) > 0;) {
                if (httpWrite2(m_http, chunk.constData(), size_t(n)) < ssize_t(n))
                    return fail(Stage::Sending);
            }
        }
        if (httpFlushWrite(m_http) < 0)
            return fail(Stage::Sending);

        // The first byte of the answer, or the end of the connection: a
        // print system that closes without a word is told from one that
        // answers what cannot be read.
        while (!httpWait(m_http, 200)) {
            if (m_deadline.hasExpired()) {
                m_silent = true;
                return fail(Stage::Waiting);
            }
        }
        int waiting = 0;
        if (httpGetReady(m_http) == 0 &&
            (::ioctl(httpGetFd(m_http), FIONREAD, &waiting) != 0 || waiting == 0))
            return fail(Stage::Waiting);
        m_answered = true;

        http_status_t status;
        do
            status = httpUpdate(m_http);
        while (status == HTTP_STATUS_CONTINUE);
        if (status != HTTP_STATUS_OK) {
            if (status == HTTP_STATUS_ERROR)
                return fail(Stage::Waiting);
            m_failure = PrintError{PrintStatus::InternalError,
                                   QStringLiteral("The print system at %1 refused the request "
                                                  "(HTTP %2 %3).")
                                       .arg(m_server)
                                       .arg(int(status))
                                       .arg(QString::fromUtf8(httpStatus(status)))};
            return nullptr;
        }
        ipp_t *answer = ippNew();
        if (ippReadIO(this, &Request::readAnswer, 1, nullptr, answer) != IPP_STATE_DATA) {
            ippDelete(answer);
            return fail(Stage::Waiting);
        }
        return answer;
    }

    ipp_t *fail(Stage stage)
    {
        // A job sent in full may be printed whatever the answer.
        const QString mayPrint = m_job && stage == Stage::Waiting
                                     ? QStringLiteral(" The job was sent: it may still print.")
                                     : QString();
        QString what;
        int number = PrintStatus::ServiceUnavailable;
        if (m_silent && !m_answered) {
            what = QStringLiteral("does not answer: nothing came back within %1 seconds.")
                       .arg(RequestSeconds);
        } else if (m_silent) {
            what = QStringLiteral("does not answer in time: its answer was not complete "
                                  "within %1 seconds.")
                       .arg(RequestSeconds);
        } else if (m_answered) {
            number = PrintStatus::InternalError;
            what = QStringLiteral("gave an answer that cannot be read.");
        } else if (stage == Stage::Sending) {
            what = QStringLiteral("closed the connection while the request was being sent.");
        } else {
            what = QStringLiteral("closed the connection without an answer.");
        }
        m_failure = PrintError{
            number, QStringLiteral("The print system at %1 %2%3").arg(m_server, what, mayPrint)};
        return nullptr;
    }

    static int waited(http_t *, void *self)
    {
        auto *request = static_cast<Request *>(self);
        if (!request->m_deadline.hasExpired())
            return 1; // wait on
        request->m_silent = true;
        return 0;
    }

    // The IPP reader asks for exactly the bytes it needs next; the answer
    // comes in pieces (packets, chunks) of any size.
    static ssize_t readAnswer(void *self, ipp_uchar_t *buffer, size_t bytes)
    {
        auto *request = static_cast<Request *>(self);
        if (request->m_read + qint64(bytes) > MaxAnswerBytes)
            return -1;
        size_t done = 0;
        while (done < bytes) {
            if (request->m_deadline.hasExpired()) {
                request->m_silent = true;
                return -1;
            }
            const ssize_t n =
                httpRead2(request->m_http, reinterpret_cast<char *>(buffer) + done, bytes - done);
            if (n <= 0)
                return -1;
            done += size_t(n);
            request->m_read += n;
        }
        return ssize_t(done);
    }

    QDeadlineTimer m_deadline;
    QString m_server;
    http_t *m_http = nullptr;
    std::optional<PrintError> m_failure;
    bool m_job = false;
    bool m_answered = false; // bytes of an answer came
    bool m_silent = false;   // the deadline passed
    qint64 m_read = 0;
};

ipp_t *newRequest(ipp_op_t operation, const char *printerUri = nullptr)
{
    ipp_t *request = ippNewRequest(operation);
    if (printerUri)
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

// The default printer the user chose for CUPS programs: LPDEST or PRINTER
// in the environment, else the Default line of the user's lpoptions file,
// else of the system's. The name without an instance; empty when none.
QByteArray usersDefault()
{
    for (const char *variable : {"LPDEST", "PRINTER"}) {
        const QByteArray name = qgetenv(variable);
        if (!name.isEmpty() && !(qstrcmp(variable, "PRINTER") == 0 && name == "lp"))
            return name.left(name.indexOf('/') < 0 ? name.size() : name.indexOf('/'));
    }
    const QByteArray home = qgetenv("HOME");
    const QByteArray root = qEnvironmentVariableIsSet("CUPS_SERVERROOT")
                                ? qgetenv("CUPS_SERVERROOT")
                                : QByteArray("/etc/cups");
    for (const QByteArray &path :
         {home.isEmpty() ? QByteArray() : home + "/.cups/lpoptions", root + "/lpoptions"}) {
        QFile file(QFile::decodeName(path));
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            const QList<QByteArray> words = file.readLine().simplified().split(' ');
            if (words.size() >= 2 && words[0].compare("Default", Qt::CaseInsensitive) == 0)
                return words[1].left(words[1].indexOf('/') < 0 ? words[1].size()
                                                               : words[1].indexOf('/'));
        }
    }
    return {};
}

class CupsPrintSystem final : public PrintSystem
{
public:
    int destinationCount() const override
    {
        Request request;
        ipp_t *ask = newRequest(IPP_OP_CUPS_GET_PRINTERS);
        ippAddString(ask, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                     "printer-name");
        ipp_t *answer = request.send(ask, "/");
        int n = 0;
        for (ipp_attribute_t *a = ippFindAttribute(answer, "printer-name", IPP_TAG_NAME); a;
             a = ippFindNextAttribute(answer, "printer-name", IPP_TAG_NAME))
            ++n;
        ippDelete(answer);
        return n;
    }

    std::optional<PrintDestination> defaultDestination(PrintError *failure) const override
    {
        Request request;
        // The user's own choice first, as every CUPS program has it; else
        // the print system's default.
        const QByteArray chosen = usersDefault();
        ipp_t *ask = nullptr;
        if (chosen.isEmpty()) {
            ask = newRequest(IPP_OP_CUPS_GET_DEFAULT);
        } else {
            char uri[HTTP_MAX_URI];
            httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                             ippPort(), "/printers/%s", chosen.constData());
            ask = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, uri);
        }
        static const char *const wanted[] = {"printer-name", "printer-uri-supported",
                                             "media-default"};
        ippAddStrings(ask, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      int(std::size(wanted)), nullptr, wanted);
        ipp_t *answer = request.send(ask, "/");
        ipp_attribute_t *name =
            answer ? ippFindAttribute(answer, "printer-name", IPP_TAG_NAME) : nullptr;
        if (!name) {
            // The daemon's own words are "No default printer."; the
            // library's, which the program always gave, are kept.
            *failure = request.failure();
            if (answer || failure->number == IPP_STATUS_ERROR_NOT_FOUND)
                *failure = PrintError{int(IPP_STATUS_ERROR_NOT_FOUND),
                                      QStringLiteral("No default destination.")};
            ippDelete(answer);
            return std::nullopt;
        }
        PrintDestination found;
        if (ipp_attribute_t *uri = ippFindAttribute(answer, "printer-uri-supported", IPP_TAG_URI)) {
            found.uri = ippGetString(uri, 0, nullptr);
        } else {
            char assembled[HTTP_MAX_URI];
            httpAssembleURIf(HTTP_URI_CODING_ALL, assembled, sizeof assembled, "ipp", nullptr,
                             "localhost", ippPort(), "/printers/%s",
                             ippGetString(name, 0, nullptr));
            found.uri = assembled;
        }
        if (ipp_attribute_t *media = ippFindAttribute(answer, "media-default", IPP_TAG_ZERO))
            found.letter = QByteArray(ippGetString(media, 0, nullptr)).contains("letter");
        ippDelete(answer);
        return found;
    }

    bool submit(const PrintDestination &destination, const QByteArray &path,
                PrintError *failure) const override
    {
        Request request;
        ipp_t *job = newRequest(IPP_OP_PRINT_JOB, destination.uri.constData());
        ippAddString(job, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                     "Scribalon document");
        ippAddString(job, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                     "application/pdf");
        char resource[HTTP_MAX_URI] = "/";
        char scheme[32], user[256], host[256];
        int port = 0;
        httpSeparateURI(HTTP_URI_CODING_ALL, destination.uri.constData(), scheme, sizeof scheme,
                        user, sizeof user, host, sizeof host, &port, resource, sizeof resource);
        // Taken, with or without a job number: printing it again would print
        // it twice.
        if (ipp_t *answer = request.send(job, resource, path)) {
            ippDelete(answer);
            return true;
        }
        *failure = request.failure();
        return false;
    }
};

const CupsPrintSystem cups;

} // namespace
} // namespace platform

SCRIBALON_MODULE_ENTRY(platform::PrintSystemModule, const platform::PrintSystem, platform::cups)
