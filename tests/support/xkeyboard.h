// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A keyboard on the X server for the tests: keys pressed through XTest, as a
// user's keyboard presses them, each followed by a mark (a property change
// on the target window) that tells when the program has had the key.
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// Sees a property change on one window: the mark that follows a key
// through the X server, so that the key has reached the program when the
// mark has.
class MarkFilter : public QAbstractNativeEventFilter
{
public:
    MarkFilter(xcb_window_t window, xcb_atom_t atom) : m_window(window), m_atom(atom) {}
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            auto *p = reinterpret_cast<xcb_property_notify_event_t *>(event);
            if (p->window == m_window && p->atom == m_atom)
                ++marks;
        }
        return false;
    }
    int marks = 0;

private:
    xcb_window_t m_window;
    xcb_atom_t m_atom;
};

// A keyboard on the X server: XTest key presses, each followed by a mark.
class Keyboard
{
public:
    explicit Keyboard(Window target) : m_display(XOpenDisplay(nullptr)), m_target(target)
    {
        if (m_display)
            m_mark = XInternAtom(m_display, "_SCRIBALON_TEST_MARK", False);
    }
    ~Keyboard()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool isOpen() const { return m_display != nullptr; }
    unsigned long markAtom() const { return m_mark; }

    // Presses the modifiers (keysym names such as "Control_L"), presses
    // and releases the key of the keysym, lets go of the modifiers, then
    // marks the window.
    bool chord(std::initializer_list<const char *> modifiers, const char *keysymName)
    {
        std::vector<KeyCode> held;
        for (const char *m : modifiers) {
            const KeyCode c = XKeysymToKeycode(m_display, XStringToKeysym(m));
            if (c == 0)
                return false;
            held.push_back(c);
        }
        const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keysymName));
        if (code == 0)
            return false;
        for (KeyCode c : held)
            XTestFakeKeyEvent(m_display, c, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        for (auto c = held.rbegin(); c != held.rend(); ++c)
            XTestFakeKeyEvent(m_display, *c, False, CurrentTime);
        mark();
        return true;
    }

    // Presses and releases the key of the keysym (with Shift when asked),
    // then marks the window.
    bool press(const char *keysymName, bool shift)
    {
        const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keysymName));
        const KeyCode shiftCode = XKeysymToKeycode(m_display, XStringToKeysym("Shift_L"));
        if (code == 0)
            return false;
        if (shift)
            XTestFakeKeyEvent(m_display, shiftCode, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(m_display, shiftCode, False, CurrentTime);
        mark();
        return true;
    }

    // Moves the pointer to a point of the screen and clicks the left button
    // twice there, as quickly as a double click is, then marks the window.
    bool doubleClick(int screenX, int screenY)
    {
        XTestFakeMotionEvent(m_display, -1, screenX, screenY, CurrentTime);
        for (int i = 0; i < 2; ++i) {
            XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
            XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        }
        mark();
        return true;
    }

private:
    void mark()
    {
        const unsigned char value = 1;
        XChangeProperty(m_display, m_target, m_mark, XA_CARDINAL_, 8, PropModeReplace, &value, 1);
        XSync(m_display, False);
    }

    static constexpr Atom XA_CARDINAL_ = 6;
    Display *m_display;
    Window m_target;
    Atom m_mark = None;
};

// A typist on the X server: types the keys (keysym names, no modifiers) on
// a connection and a thread of its own, each press held back paceMs by the
// X server itself (XTest's delay), so the program's event loop runs while
// they come; then marks the window as Keyboard does. Waits for the thread
// when destroyed.
class PacedTypist
{
public:
    PacedTypist(Window target, std::vector<std::string> keysyms, int paceMs)
        : m_thread([target, keysyms = std::move(keysyms), paceMs] {
              Display *display = XOpenDisplay(nullptr);
              if (!display)
                  return;
              for (const std::string &k : keysyms) {
                  const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(k.c_str()));
                  XTestFakeKeyEvent(display, code, True, (unsigned long)paceMs);
                  XTestFakeKeyEvent(display, code, False, CurrentTime);
              }
              const unsigned char value = 1;
              XChangeProperty(display, target, XInternAtom(display, "_SCRIBALON_TEST_MARK", False),
                              6, 8, PropModeReplace, &value, 1);
              XSync(display, False);
              XCloseDisplay(display);
          })
    {
    }
    ~PacedTypist() { m_thread.join(); }

private:
    std::thread m_thread;
};
