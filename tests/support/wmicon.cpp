// SPDX-License-Identifier: GPL-3.0-or-later
// wm_icon WINDOW: writes the icon an X window offers the desktop (its
// _NET_WM_ICON, as a task bar or a window manager reads it) to standard
// output: each rendering's width, height and pixels as 32-bit values,
// little-endian. Writes nothing when the window has no such icon.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: wm_icon WINDOW\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "wm_icon: cannot open the display\n");
        return 1;
    }
    const Window window = Window(std::strtoul(argv[1], nullptr, 0));
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const int status =
        XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0,
                           1L << 24, False, XA_CARDINAL, &type, &format, &count, &after, &data);
    if (status == Success && type == XA_CARDINAL && format == 32) {
        // Xlib hands 32-bit values over as longs.
        const auto *values = reinterpret_cast<const unsigned long *>(data);
        std::vector<unsigned char> out;
        out.reserve(count * 4);
        for (unsigned long i = 0; i < count; ++i)
            for (int shift = 0; shift < 32; shift += 8)
                out.push_back((values[i] >> shift) & 0xff);
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return status == Success ? 0 : 1;
}
