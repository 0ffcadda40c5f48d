// SPDX-License-Identifier: GPL-3.0-or-later
// clip_read: another program that pastes a picture, as an image editor or a
// word processor does: it asks the owner of the X clipboard for one type,
// takes the answer whole or piece by piece (the incremental transfer, INCR),
// writes the bytes to a file and checks their form.
//
//   clip_read [--hold] TYPE FILE
//
//   --hold   once the owner has said it will send piece by piece, print
//            "holding" and take nothing until a line arrives on stdin
//
// Prints "incr" when the answer comes piece by piece, then at the end
// "bytes N pieces P" and what the check found: for image/png "png W H"
// (every chunk's checksum right, IHDR first, IEND last), for image/svg+xml
// "svg uses N" (an XML declaration, one svg element, N use elements).
// Exits 1 when the owner refuses, the bytes are not of their type, or no
// piece comes for ten seconds.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <array>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <poll.h>
#include <string>

namespace
{

bool waitForEvent(Display *display, Window window, int type, XEvent &event)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display)) {
            XNextEvent(display, &event);
            if (event.type == type && event.xany.window == window)
                return true;
        }
        pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 100);
    }
    return false;
}

// The property's whole value; false when there is none.
bool take(Display *display, Window window, Atom property, bool remove, Atom &type,
          std::string &bytes)
{
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, LONG_MAX / 4, remove ? True : False,
                           AnyPropertyType, &type, &format, &items, &after, &data) != Success)
        return false;
    bytes.clear();
    if (data) {
        const size_t unit = format == 32 ? sizeof(long) : size_t(format / 8);
        bytes.assign(reinterpret_cast<const char *>(data), items * unit);
        XFree(data);
    }
    return type != None;
}

std::uint32_t crc32(const unsigned char *p, size_t n)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t bigEndian(const unsigned char *p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool checkPng(const std::string &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    if (bytes.size() < 8 || std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) != 0) {
        std::printf("png without its signature\n");
        return false;
    }
    size_t at = 8;
    std::uint32_t width = 0, height = 0;
    std::string last;
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = bigEndian(p + at);
        if (at + 12 + length > bytes.size())
            break;
        const std::string type(bytes, at + 4, 4);
        if (last.empty() && type != "IHDR")
            break;
        if (crc32(p + at + 4, length + 4) != bigEndian(p + at + 8 + length)) {
            std::printf("png chunk %s at %zu has a wrong checksum\n", type.c_str(), at);
            return false;
        }
        if (type == "IHDR") {
            width = bigEndian(p + at + 8);
            height = bigEndian(p + at + 12);
        }
        last = type;
        at += 12 + length;
    }
    if (last != "IEND" || at != bytes.size()) {
        std::printf("png cut short or malformed at byte %zu\n", at);
        return false;
    }
    std::printf("png %u %u\n", width, height);
    return true;
}

bool checkSvg(const std::string &bytes)
{
    const std::string end = "</svg>\n";
    if (bytes.rfind("<?xml", 0) != 0 || bytes.find("<svg ") == std::string::npos ||
        bytes.size() < end.size() || bytes.compare(bytes.size() - end.size(), end.size(), end)) {
        std::printf("svg malformed\n");
        return false;
    }
    size_t uses = 0;
    for (size_t at = bytes.find("<use "); at != std::string::npos; at = bytes.find("<use ", at + 1))
        ++uses;
    std::printf("svg uses %zu\n", uses);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    bool hold = false;
    int arg = 1;
    if (arg < argc && std::strcmp(argv[arg], "--hold") == 0) {
        hold = true;
        ++arg;
    }
    if (argc - arg != 2) {
        std::fprintf(stderr, "usage: clip_read [--hold] TYPE FILE\n");
        return 2;
    }
    const std::string typeName = argv[arg];
    const char *file = argv[arg + 1];
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "clip_read: cannot open the display\n");
        return 1;
    }
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, window, PropertyChangeMask);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom target = XInternAtom(display, typeName.c_str(), False);
    const Atom property = XInternAtom(display, "CLIP_READ", False);
    const Atom incr = XInternAtom(display, "INCR", False);
    XConvertSelection(display, clipboard, target, property, window, CurrentTime);
    XFlush(display);

    XEvent event;
    if (!waitForEvent(display, window, SelectionNotify, event)) {
        std::printf("no answer\n");
        return 1;
    }
    if (event.xselection.property == None) {
        std::printf("refused\n");
        return 1;
    }
    Atom type = None;
    std::string bytes, piece;
    if (!take(display, window, property, false, type, piece)) {
        std::printf("no property\n");
        return 1;
    }
    int pieces = 1;
    if (type == incr) {
        std::printf("incr\n");
        if (hold) {
            std::printf("holding\n");
            std::string line;
            std::getline(std::cin, line);
        }
        pieces = 0;
        XDeleteProperty(display, window, property); // asks for the first piece
        XFlush(display);
        for (;;) {
            if (!waitForEvent(display, window, PropertyNotify, event)) {
                std::printf("timed out after %d pieces\n", pieces);
                return 1;
            }
            if (event.xproperty.atom != property || event.xproperty.state != PropertyNewValue)
                continue;
            // A notice of a value already taken finds no property.
            if (!take(display, window, property, true, type, piece))
                continue;
            XFlush(display);
            if (piece.empty())
                break;
            bytes += piece;
            ++pieces;
        }
    } else {
        bytes = piece;
        XDeleteProperty(display, window, property);
    }
    XCloseDisplay(display);

    if (FILE *out = std::fopen(file, "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    std::printf("bytes %zu pieces %d\n", bytes.size(), pieces);
    if (type != target) {
        std::printf("answered with another type\n");
        return 1;
    }
    bool good = true;
    if (typeName == "image/png")
        good = checkPng(bytes);
    else if (typeName == "image/svg+xml")
        good = checkSvg(bytes);
    return good ? 0 : 1;
}
