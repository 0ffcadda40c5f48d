// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowframe.h"

#include "platform/system/xcbcalls.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace platform
{

namespace
{

// How long the window manager may take to answer a frame request. It
// answers within a millisecond; one that never answers costs this once.
constexpr int FrameAnswerMs = 500;

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr std::uint32_t MwmHintsFunctions = 1, MwmHintsDecorations = 2;
constexpr std::uint32_t MwmFuncMove = 4, MwmFuncClose = 32;
constexpr std::uint32_t MwmDecorBorder = 2, MwmDecorTitle = 8, MwmDecorMenu = 16;

using xcb::atom;
using xcb::connection;
using xcb::Reply;

xcb_window_t rootWindow(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

std::vector<std::uint32_t> property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name,
                                    xcb_atom_t type)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, false, window, name, type, 0, 1024), nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto *data = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

// Whether a window manager that keeps to the desktop's conventions runs.
bool windowManagerRuns(xcb_connection_t *c)
{
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<std::uint32_t> wm = property(c, rootWindow(c), check, XCB_ATOM_WINDOW);
    return !wm.empty() && property(c, wm.front(), check, XCB_ATOM_WINDOW) == wm;
}

// Whether such a window manager runs and says that it supports the given
// protocol.
bool windowManagerSupports(xcb_connection_t *c, const char *protocol)
{
    const xcb_window_t root = rootWindow(c);
    if (!windowManagerRuns(c))
        return false;
    const std::vector<std::uint32_t> supported =
        property(c, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    const xcb_atom_t wanted = atom(c, protocol);
    return std::find(supported.begin(), supported.end(), wanted) != supported.end();
}

// Writes the window's _NET_WM_STATE with or without skipTaskbar, keeping
// the other states it holds: what a window not yet shown says, and what
// stands in for the message under a window manager that does not take it.
void writeTaskbarState(xcb_connection_t *c, xcb_window_t id, xcb_atom_t state,
                       xcb_atom_t skipTaskbar, bool inTaskbar)
{
    std::vector<std::uint32_t> states = property(c, id, state, XCB_ATOM_ATOM);
    std::erase(states, skipTaskbar);
    if (!inTaskbar)
        states.push_back(skipTaskbar);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        std::uint32_t(states.size()), states.data());
    xcb_flush(c);
}

// The window's _NET_FRAME_EXTENTS (left, right, top, bottom) as margins.
std::optional<QMargins> frameExtents(xcb_connection_t *c, xcb_window_t id, xcb_atom_t extents)
{
    const std::vector<std::uint32_t> e = property(c, id, extents, XCB_ATOM_CARDINAL);
    if (e.size() != 4)
        return std::nullopt;
    return QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
}

} // namespace

QMargins requestFrameExtents(QWidget *window, bool *comesAfterMapping,
                             const std::function<void()> &createWindow)
{
    if (comesAfterMapping)
        *comesAfterMapping = false;
    xcb_connection_t *c = connection();
    if (!c || !windowManagerRuns(c))
        return {};
    if (!windowManagerSupports(c, "_NET_REQUEST_FRAME_EXTENTS")) {
        if (comesAfterMapping)
            *comesAfterMapping = true;
        return {};
    }
    if (createWindow)
        createWindow();
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");

    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(c, false, rootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(c);

    // The answer is a property on the window; each read is a round trip
    // that the window manager's answer overtakes.
    const QDeadlineTimer deadline(FrameAnswerMs);
    for (;;) {
        if (const std::optional<QMargins> e = frameExtents(c, id, extents))
            return *e;
        if (deadline.hasExpired())
            return {};
        QThread::msleep(1);
    }
}

std::optional<QMargins> FrameAnnouncements::take(QWidget *window, const QByteArray &eventType,
                                                 const void *message)
{
    xcb_connection_t *c = connection();
    if (!c || eventType != "xcb_generic_event_t" || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return std::nullopt;
    const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
    const auto id = xcb_window_t(window->winId());
    if (change->window != id || change->state != XCB_PROPERTY_NEW_VALUE)
        return std::nullopt;
    if (!m_extentsAtom)
        m_extentsAtom = atom(c, "_NET_FRAME_EXTENTS");
    if (change->atom != m_extentsAtom)
        return std::nullopt;
    return frameExtents(c, id, m_extentsAtom);
}

void declareDecorations(QWidget *window, const WindowDecorations &decorations)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const auto id = xcb_window_t(window->winId());

    const std::uint32_t motif[5] = {MwmHintsFunctions | MwmHintsDecorations,
                                    MwmFuncMove | MwmFuncClose,
                                    MwmDecorBorder | MwmDecorTitle | MwmDecorMenu, 0, 0};
    const xcb_atom_t motifHints = atom(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motifHints, motifHints, 32, 5, motif);

    // The state of a window not yet shown: the toolkit adds its own states
    // to these when it maps the window.
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    writeTaskbarState(c, id, state, skipTaskbar, decorations.inTaskbar);
}

void keepTaskbarState(QWidget *window, const WindowDecorations &decorations)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    if (!windowManagerSupports(c, "_NET_WM_STATE_SKIP_TASKBAR")) {
        writeTaskbarState(c, id, state, skipTaskbar, decorations.inTaskbar);
        return;
    }
    constexpr std::uint32_t Remove = 0, Add = 1, FromApplication = 1;
    xcb_client_message_event_t change{};
    change.response_type = XCB_CLIENT_MESSAGE;
    change.format = 32;
    change.window = id;
    change.type = state;
    change.data.data32[0] = decorations.inTaskbar ? Remove : Add;
    change.data.data32[1] = skipTaskbar;
    change.data.data32[3] = FromApplication;
    xcb_send_event(c, false, rootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&change));
    xcb_flush(c);
}

} // namespace platform
