// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

// Small helpers for the platform code that speaks to the X server on the
// toolkit's own connection. Included by platform sources only.
namespace platform::xcb
{

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
// An xcb reply, freed when it goes.
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

// The toolkit's X connection, or nullptr when it runs on no X server.
inline xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The atom of a name (one round trip); XCB_ATOM_NONE when the question fails.
inline xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, false, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace platform::xcb
