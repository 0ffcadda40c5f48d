// SPDX-License-Identifier: GPL-3.0-or-later
// clip_owner: another program that wants the clipboard, as clipboard
// managers, terminals and browsers on a desktop do now and then, only far
// more often. It takes the X clipboard selection on demand and serves it;
// or it only watches who owns the clipboard.
//
//   clip_owner [--every MS] [--retake] [--restore] [--delay MS]
//              (--text TEXT | --file PATH --type MIME)
//   clip_owner --watch [--damage WINDOW [--mark ATOM]]
//
//   --every MS   take the clipboard every MS milliseconds (default: once)
//   --retake     take it back the moment another client takes it
//   --restore    take it back the moment it becomes empty, as clipboard
//                managers do with the last text of their history
//   --delay MS   wait MS milliseconds before answering each request
//   --text TEXT  offer TEXT as UTF8_STRING and text/plain
//   --file PATH  offer the bytes of PATH (a picture, or broken bytes) as MIME
//   --watch      take nothing; print "owner ID" (0 for none) each time the
//                clipboard's owner is set, in the order the X server did it
//   --damage WINDOW  with --watch, also print "damage X Y W H" for each
//                area drawn into that window (decimal or 0x id), in the
//                same order as the owner lines
//   --mark ATOM  with --damage, also print "mark" each time the property
//                ATOM (its number) of that window changes
//
// Prints "ready" once it owns the clipboard (or watches), one line
// "request TARGET" for every request it is asked to answer, and on SIGTERM
// or SIGINT "takes N" before it ends.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace
{

volatile std::sig_atomic_t g_stop = 0;

void stop(int)
{
    g_stop = 1;
}

struct Offer {
    std::vector<Atom> types;
    std::string bytes;
};

void answer(Display *display, const XSelectionRequestEvent &request, const Offer &offer,
            Atom targets)
{
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = request.property != None ? request.property : request.target;
    if (request.target == targets) {
        std::vector<long> list{long(targets)};
        for (Atom t : offer.types)
            list.push_back(long(t));
        XChangeProperty(display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(list.data()), int(list.size()));
    } else {
        bool offered = false;
        for (Atom t : offer.types)
            offered = offered || t == request.target;
        if (offered)
            XChangeProperty(display, request.requestor, reply.property, request.target, 8,
                            PropModeReplace,
                            reinterpret_cast<const unsigned char *>(offer.bytes.data()),
                            int(offer.bytes.size()));
        else
            reply.property = None;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent *>(&reply));
    XFlush(display);
}

// Tells XFixes to report every setting of the clipboard's owner; false
// when the server has no XFixes.
bool watchOwner(Display *display, Atom clipboard, int *eventBase)
{
    int errorBase = 0;
    if (!XFixesQueryExtension(display, eventBase, &errorBase))
        return false;
    XFixesSelectSelectionInput(display, DefaultRootWindow(display), clipboard,
                               XFixesSetSelectionOwnerNotifyMask |
                                   XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
    return true;
}

// Prints the owner and drawing lines until SIGTERM or SIGINT.
int watch(Display *display, Atom clipboard, Window damaged, Atom mark)
{
    int fixesBase = 0;
    if (!watchOwner(display, clipboard, &fixesBase)) {
        std::fprintf(stderr, "clip_owner: the X server has no XFixes\n");
        return 1;
    }
    int damageBase = 0, errorBase = 0;
    if (damaged != None) {
        if (!XDamageQueryExtension(display, &damageBase, &errorBase)) {
            std::fprintf(stderr, "clip_owner: the X server has no DAMAGE\n");
            return 1;
        }
        XDamageCreate(display, damaged, XDamageReportRawRectangles);
        if (mark != None)
            XSelectInput(display, damaged, PropertyChangeMask);
    }
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    const int fd = ConnectionNumber(display);
    while (!g_stop) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == fixesBase + XFixesSelectionNotify) {
                const auto &e = reinterpret_cast<const XFixesSelectionNotifyEvent &>(event);
                std::printf("owner %lu\n", e.owner);
            } else if (damaged != None && event.type == damageBase + XDamageNotify) {
                const auto &e = reinterpret_cast<const XDamageNotifyEvent &>(event);
                std::printf("damage %d %d %d %d\n", e.area.x, e.area.y, e.area.width,
                            e.area.height);
            } else if (event.type == PropertyNotify && event.xproperty.window == damaged &&
                       event.xproperty.atom == mark) {
                std::printf("mark\n");
            }
        }
        std::fflush(stdout);
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, -1) < 0 && errno != EINTR)
            break;
    }
    XCloseDisplay(display);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    int everyMs = 0, delayMs = 0;
    bool retake = false, restore = false, watching = false;
    Window damaged = None;
    Atom mark = None;
    std::string text, file, type;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "clip_owner: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--every")
            everyMs = std::atoi(value().c_str());
        else if (a == "--delay")
            delayMs = std::atoi(value().c_str());
        else if (a == "--retake")
            retake = true;
        else if (a == "--restore")
            restore = true;
        else if (a == "--watch")
            watching = true;
        else if (a == "--mark")
            mark = Atom(std::strtoul(value().c_str(), nullptr, 0));
        else if (a == "--damage")
            damaged = Window(std::strtoul(value().c_str(), nullptr, 0));
        else if (a == "--text")
            text = value();
        else if (a == "--file")
            file = value();
        else if (a == "--type")
            type = value();
        else {
            std::fprintf(stderr, "clip_owner: unknown argument %s\n", a.c_str());
            return 2;
        }
    }

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "clip_owner: cannot open the display\n");
        return 1;
    }
    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    if (watching)
        return watch(display, clipboard, damaged, mark);
    int fixesBase = 0;
    if (restore && !watchOwner(display, clipboard, &fixesBase)) {
        std::fprintf(stderr, "clip_owner: the X server has no XFixes\n");
        return 1;
    }
    Offer offer;
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        if (!in || type.empty()) {
            std::fprintf(stderr, "clip_owner: cannot read %s, or no --type\n", file.c_str());
            return 2;
        }
        offer.bytes.assign(std::istreambuf_iterator<char>(in), {});
        offer.types.push_back(XInternAtom(display, type.c_str(), False));
    } else {
        offer.bytes = text;
        offer.types.push_back(XInternAtom(display, "UTF8_STRING", False));
        offer.types.push_back(XInternAtom(display, "text/plain", False));
    }
    const Atom targets = XInternAtom(display, "TARGETS", False);
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);

    long takes = 0;
    auto take = [&] {
        XSetSelectionOwner(display, clipboard, window, CurrentTime);
        XFlush(display);
        ++takes;
    };
    take();
    XSync(display, False);
    if (XGetSelectionOwner(display, clipboard) != window) {
        std::fprintf(stderr, "clip_owner: could not take the clipboard\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    using Clock = std::chrono::steady_clock;
    auto next = Clock::now() + std::chrono::milliseconds(everyMs);
    const int fd = ConnectionNumber(display);
    while (!g_stop) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == SelectionClear && retake) {
                take();
            } else if (restore && event.type == fixesBase + XFixesSelectionNotify &&
                       reinterpret_cast<const XFixesSelectionNotifyEvent &>(event).owner == None) {
                take();
            } else if (event.type == SelectionRequest) {
                char *name = XGetAtomName(display, event.xselectionrequest.target);
                std::printf("request %s\n", name ? name : "?");
                std::fflush(stdout);
                XFree(name);
                if (delayMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                answer(display, event.xselectionrequest, offer, targets);
            }
        }
        int timeout = -1;
        if (everyMs > 0) {
            const auto now = Clock::now();
            if (now >= next) {
                take();
                next = now + std::chrono::milliseconds(everyMs);
                continue;
            }
            timeout =
                int(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()) + 1;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeout) < 0 && errno != EINTR)
            break;
    }
    std::printf("takes %ld\n", takes);
    std::fflush(stdout);
    XCloseDisplay(display);
    return 0;
}
