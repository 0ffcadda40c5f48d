// SPDX-License-Identifier: GPL-3.0-or-later
#include "blackbox.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <chrono>
#include <poll.h>

namespace bench
{

namespace
{

using Clock = std::chrono::steady_clock;
// The sampling loop counts up from minus this number, so the first 20 key pairs are typed and
// timed but neither recorded nor counted as timeouts.
constexpr int WarmUp = 20;
// After a key's repaint, the events it still causes (the release, the
// clipboard's) are let through until the window is quiet this long.
constexpr auto Quiet = std::chrono::milliseconds(3);
// Counted from the press of the key, not from the latest event: unrelated events cannot prolong
// the wait.
constexpr auto GiveUp = std::chrono::seconds(1);

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Owns one connection to the X server. It cannot be copied, since two owners would close the same
// display twice. The display is null when the server could not be reached, so callers check it
// first.
class Connection
{
public:
    Connection() : m_display(XOpenDisplay(nullptr)) {}
    ~Connection()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    Display *display() const { return m_display; }

private:
    Display *m_display;
};

// Edges are half-open: an area with x 2 and width 32 ends at 34, and damage starting at x 34 does
// not touch it.
bool overlaps(const XRectangle &r, const Area &a)
{
    return r.x < a.x + a.width && a.x < r.x + r.width && r.y < a.y + a.height &&
           a.y < r.y + r.height;
}

// Waits for the next event until the deadline; false when none came.
bool nextEvent(Display *d, XEvent &event, Clock::time_point deadline)
{
    // XPending comes before poll because Xlib may already have read events into its own queue,
    // where poll on the socket would not see them.
    while (!XPending(d)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0)
            return false;
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        // The cast above cuts fractions off, so 0.4 ms left becomes 0; the extra millisecond makes
        // poll sleep instead of spinning.
        poll(&fd, 1, int(left.count()) + 1);
    }
    XNextEvent(d, &event);
    return true;
}

void waitUntilQuiet(Display *d)
{
    XEvent event;
    while (nextEvent(d, event, Clock::now() + Quiet)) {
    }
}

// One key, press and release; the time to the first damage inside area, or
// -1 when none came.
double timeKey(Display *d, KeyCode code, int damageEvent, const Area &area)
{
    const auto start = Clock::now();
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
    XEvent event;
    double ms = -1;
    while (ms < 0 && nextEvent(d, event, start + GiveUp)) {
        if (event.type != damageEvent + XDamageNotify)
            continue;
        const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
        if (overlaps(damage.area, area))
            ms = msSince(start);
    }
    // Late damage from this key would otherwise be taken for the next key's repaint and give a
    // time far too short.
    waitUntilQuiet(d);
    return ms;
}

} // namespace

bool blackBoxAvailable()
{
    Connection x;
    if (!x.display())
        return false;
    int event = 0, error = 0, major = 0, minor = 0;
    return XDamageQueryExtension(x.display(), &event, &error) &&
           XTestQueryExtension(x.display(), &event, &error, &major, &minor);
}

BlackBoxKeys typeThroughServer(unsigned long window, Area area, unsigned long keysym, int samples)
{
    BlackBoxKeys result;
    Connection x;
    Display *d = x.display();
    int damageEvent = 0, damageError = 0;
    if (!d || !XDamageQueryExtension(d, &damageEvent, &damageError))
        return result;
    // At the raw level the server reports damage as it happens, with no need to subtract it
    // between keys.
    const Damage damage = XDamageCreate(d, window, XDamageReportRawRectangles);
    XSetInputFocus(d, window, RevertToParent, CurrentTime);
    const KeyCode character = XKeysymToKeycode(d, keysym);
    const KeyCode backspace = XKeysymToKeycode(d, XK_BackSpace);
    XSync(d, False);
    waitUntilQuiet(d);
    result.type.reserve(size_t(samples));
    result.backspace.reserve(size_t(samples));
    for (int i = -WarmUp; i < samples; ++i) {
        const double t = timeKey(d, character, damageEvent, area);
        const double b = timeKey(d, backspace, damageEvent, area);
        if (i < 0)
            continue;
        // A pair counts only when both keys repainted, which keeps the two lists equally long.
        if (t < 0 || b < 0) {
            if (++result.timeouts >= 5)
                break; // the keys go elsewhere: no figures rather than wrong ones
            continue;
        }
        result.type.push_back(t);
        result.backspace.push_back(b);
    }
    XDamageDestroy(d, damage);
    XSync(d, False);
    return result;
}

} // namespace bench
