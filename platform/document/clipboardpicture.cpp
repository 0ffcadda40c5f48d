// SPDX-License-Identifier: GPL-3.0-or-later
// The note as a picture on the clipboard.
//
// The toolkit owns the clipboard as for any other content and answers the
// questions that cost nothing (which types, since when). A request for the
// picture itself is taken out of the toolkit's event stream before the
// toolkit sees it and handed to a thread with an X connection of its own,
// which makes the picture while it sends it: a piece is drawn and encoded
// only when the reader has taken the one before (the X clipboard's
// incremental transfer). The GUI thread never draws, encodes or waits for
// the reader, and no more than a piece or two of any picture exists at once.
#include "picturecopy.h"
#include "platform/system/xcbcalls.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <chrono>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace platform
{

namespace
{

const QString PngType = QStringLiteral("image/png");
const QString SvgType = QStringLiteral("image/svg+xml");

class PictureCopyData : public QMimeData
{
public:
    explicit PictureCopyData(std::shared_ptr<const PictureCopy> copy) : m_copy(std::move(copy)) {}
    const std::shared_ptr<const PictureCopy> &copy() const { return m_copy; }
    QStringList formats() const override { return {PngType, SvgType}; }
    bool hasFormat(const QString &type) const override
    {
        return type == PngType || type == SvgType;
    }

protected:
    // Other programs under X are served by the transfer thread. This
    // serves a reader in this program, and desktops without X, where the
    // toolkit wants the bytes at once.
    QVariant retrieveData(const QString &type, QMetaType) const override
    {
        if (type == PngType)
            return PictureCopy::readAll(*m_copy->png());
        if (type == SvgType)
            return PictureCopy::readAll(*m_copy->svg());
        return QVariant();
    }

private:
    std::shared_ptr<const PictureCopy> m_copy;
};

using Clock = std::chrono::steady_clock;

// A reader that takes no piece for this long is given up.
constexpr auto ReaderPatience = std::chrono::seconds(30);

class PictureServer final : public QObject, public QAbstractNativeEventFilter
{
public:
    // The server of this program, started on first use; nullptr where
    // there is no X server or no second connection to it.
    static PictureServer *get()
    {
        xcb_connection_t *toolkit = xcb::connection();
        if (!toolkit)
            return nullptr;
        for (QObject *child : QCoreApplication::instance()->children())
            if (auto *server = dynamic_cast<PictureServer *>(child))
                return server;
        xcb_connection_t *own = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(own)) {
            xcb_disconnect(own);
            return nullptr;
        }
        return new PictureServer(toolkit, own);
    }

    ~PictureServer() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        wake();
        m_thread.join();
        ::close(m_wake[0]);
        ::close(m_wake[1]);
        xcb_disconnect(m_own);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST)
            return false;
        auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event);
        if (request->selection != m_clipboard ||
            (request->target != m_png && request->target != m_svg))
            return false;
        const auto *data =
            dynamic_cast<const PictureCopyData *>(QGuiApplication::clipboard()->mimeData());
        if (!data)
            return false; // not ours: the toolkit answers
        {
            const std::lock_guard lock(m_mutex);
            m_requests.push_back(
                {request->requestor, request->target,
                 request->property != XCB_ATOM_NONE ? request->property : request->target,
                 request->selection, request->time, data->copy()});
        }
        wake();
        return true;
    }

private:
    struct Request {
        xcb_window_t requestor;
        xcb_atom_t target;
        xcb_atom_t property;
        xcb_atom_t selection;
        xcb_timestamp_t time;
        std::shared_ptr<const PictureCopy> copy;
    };
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        std::unique_ptr<ByteStream> stream;
        QByteArray next; // made while the reader takes the piece before
        Clock::time_point lastTaken;
    };

    PictureServer(xcb_connection_t *toolkit, xcb_connection_t *own)
        : QObject(QCoreApplication::instance()), m_own(own)
    {
        m_clipboard = xcb::atom(toolkit, "CLIPBOARD");
        m_png = xcb::atom(toolkit, "image/png");
        m_svg = xcb::atom(toolkit, "image/svg+xml");
        m_incr = xcb::atom(toolkit, "INCR");
        // A piece fits one request, with room for the request's header.
        m_piece = std::min<qsizetype>(256 * 1024,
                                      qsizetype(xcb_get_maximum_request_length(own)) * 4 - 64);
        if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
            qFatal("the clipboard's picture server cannot make its pipe");
        m_thread = std::thread([this] { run(); });
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    void wake()
    {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &byte, 1);
    }

    // ---- the transfer thread ----

    void run()
    {
        std::vector<Transfer> transfers;
        for (;;) {
            pollfd fds[2] = {{xcb_get_file_descriptor(m_own), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            ::poll(fds, 2, transfers.empty() ? -1 : 1000);
            char drain[64];
            while (::read(m_wake[0], drain, sizeof drain) > 0) {
            }
            std::deque<Request> requests;
            {
                const std::lock_guard lock(m_mutex);
                if (m_stop)
                    return;
                requests.swap(m_requests);
            }
            for (Request &r : requests)
                start(transfers, r);
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_own)) {
                handle(transfers, event);
                std::free(event);
            }
            if (xcb_connection_has_error(m_own))
                return;
            const auto now = Clock::now();
            for (auto t = transfers.begin(); t != transfers.end();) {
                if (now - t->lastTaken > ReaderPatience)
                    t = finish(transfers, t);
                else
                    ++t;
            }
            xcb_flush(m_own);
        }
    }

    void notify(const Request &r, xcb_atom_t property)
    {
        xcb_selection_notify_event_t event{};
        event.response_type = XCB_SELECTION_NOTIFY;
        event.time = r.time;
        event.requestor = r.requestor;
        event.selection = r.selection;
        event.target = r.target;
        event.property = property;
        xcb_send_event(m_own, false, r.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&event));
    }

    void put(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const QByteArray &bytes)
    {
        xcb_change_property(m_own, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                            std::uint32_t(bytes.size()), bytes.constData());
    }

    void start(std::vector<Transfer> &transfers, const Request &r)
    {
        std::unique_ptr<ByteStream> stream = r.target == m_png ? r.copy->png() : r.copy->svg();
        QByteArray first;
        try {
            first = stream->next(m_piece);
        } catch (const std::exception &e) {
            qWarning("Copy as Picture: %s", e.what());
            notify(r, XCB_ATOM_NONE);
            return;
        }
        if (stream->atEnd()) {
            put(r.requestor, r.property, r.target, first);
            notify(r, r.property);
            return;
        }
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_own, r.requestor, XCB_CW_EVENT_MASK, &mask);
        const auto atLeast = std::uint32_t(first.size());
        xcb_change_property(m_own, XCB_PROP_MODE_REPLACE, r.requestor, r.property, m_incr, 32, 1,
                            &atLeast);
        notify(r, r.property);
        transfers.push_back(
            {r.requestor, r.property, r.target, std::move(stream), std::move(first), Clock::now()});
    }

    void handle(std::vector<Transfer> &transfers, xcb_generic_event_t *event)
    {
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            auto *e = reinterpret_cast<xcb_property_notify_event_t *>(event);
            if (e->state != XCB_PROPERTY_DELETE)
                return;
            const auto t = std::find_if(transfers.begin(), transfers.end(), [e](const Transfer &t) {
                return t.requestor == e->window && t.property == e->atom;
            });
            if (t == transfers.end())
                return;
            // The reader took the last piece: the next one goes, and the
            // one after it is made while the reader takes this one. An
            // empty piece ends the transfer.
            put(t->requestor, t->property, t->type, t->next);
            if (t->next.isEmpty()) {
                finish(transfers, t);
                return;
            }
            t->lastTaken = Clock::now();
            try {
                t->next = t->stream->next(m_piece);
            } catch (const std::exception &err) {
                qWarning("Copy as Picture: %s", err.what());
                t->next.clear();
            }
            return;
        }
        case XCB_DESTROY_NOTIFY: {
            auto *e = reinterpret_cast<xcb_destroy_notify_event_t *>(event);
            for (auto t = transfers.begin(); t != transfers.end();)
                t = t->requestor == e->window ? finish(transfers, t) : t + 1;
            return;
        }
        default:
            return; // errors about a reader's window that has gone, and the like
        }
    }

    std::vector<Transfer>::iterator finish(std::vector<Transfer> &transfers,
                                           std::vector<Transfer>::iterator t)
    {
        const xcb_window_t window = t->requestor;
        t = transfers.erase(t);
        const bool more =
            std::any_of(transfers.begin(), transfers.end(),
                        [window](const Transfer &o) { return o.requestor == window; });
        if (!more) {
            const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
            xcb_change_window_attributes(m_own, window, XCB_CW_EVENT_MASK, &none);
        }
        return t;
    }

    xcb_connection_t *m_own;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE, m_png = XCB_ATOM_NONE, m_svg = XCB_ATOM_NONE,
               m_incr = XCB_ATOM_NONE;
    qsizetype m_piece = 0;
    int m_wake[2] = {-1, -1};
    std::mutex m_mutex;
    std::deque<Request> m_requests;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace

namespace Clipboard
{

void SetPicture(std::shared_ptr<const PictureCopy> copy)
{
    // Ready before any other program can ask.
    PictureServer::get();
    QGuiApplication::clipboard()->setMimeData(new PictureCopyData(std::move(copy)));
}

} // namespace Clipboard
} // namespace platform
