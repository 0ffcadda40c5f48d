// SPDX-License-Identifier: GPL-3.0-or-later
// wm_ping WINDOW: returns once the program that owns an X window has handled
// every event the X server queued for it before, as a window manager finds
// out whether a program still responds (_NET_WM_PING). The program answers
// a ping from its event loop, after the events ahead of it; the second ping
// goes out once the first is answered, so its answer also means that the
// loop went on past whatever the first turn delivered. Exits 1 when no
// answer comes within ten seconds.
#include <X11/Xlib.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>

namespace
{

bool ping(Display *display, Window window, long serial)
{
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom netWmPing = XInternAtom(display, "_NET_WM_PING", False);
    const Window root = DefaultRootWindow(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(netWmPing);
    event.xclient.data.l[1] = serial; // a time stamp field, echoed back
    event.xclient.data.l[2] = long(window);
    if (!XSendEvent(display, window, False, NoEventMask, &event))
        return false;
    XFlush(display);

    // The answer goes to the root window.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display)) {
            XEvent answer;
            XNextEvent(display, &answer);
            if (answer.type == ClientMessage && answer.xclient.window == root &&
                answer.xclient.message_type == protocols &&
                Atom(answer.xclient.data.l[0]) == netWmPing && answer.xclient.data.l[1] == serial &&
                Window(answer.xclient.data.l[2]) == window)
                return true;
        }
        pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 100);
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: wm_ping WINDOW\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "wm_ping: cannot open the display\n");
        return 1;
    }
    const Window window = Window(std::strtoul(argv[1], nullptr, 0));
    XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask);
    const bool answered = ping(display, window, 1) && ping(display, window, 2);
    XCloseDisplay(display);
    if (!answered)
        std::fprintf(stderr, "wm_ping: window %s did not answer\n", argv[1]);
    return answered ? 0 : 1;
}
