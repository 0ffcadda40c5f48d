// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QMargins>

#include <cstdint>
#include <functional>
#include <optional>

class QByteArray;
class QWidget;

// What the desktop's window manager does around a program's windows: the
// frame it draws (title bar and borders) and the decorations and taskbar
// entry it offers. Under X11 these are window properties that the window
// manager reads and writes; elsewhere, and on an X server without a window
// manager, there is no frame and nothing to declare.
namespace platform
{

// The frame the window manager puts around window (left, top, right,
// bottom, in pixels). Asked for before the window is first shown, so that
// the outer size is known while it is placed; empty without a window
// manager. Empty as well under a window manager that gives a window its
// frame only after mapping it (it takes no frame request): comesAfterMapping,
// when given, says so, and the frame arrives as a change of the window's
// frame property once it is shown (FrameAnnouncements). The request needs
// the native window: createWindow, when given, creates it, where the
// request is made.
QMargins requestFrameExtents(QWidget *window, bool *comesAfterMapping = nullptr,
                             const std::function<void()> &createWindow = {});

// Picks the frame the window manager announces out of a window's native
// events (eventType and message as Qt hands them to QWidget::nativeEvent).
class FrameAnnouncements
{
public:
    // The frame the event announces; std::nullopt for any other event.
    // Costs no round trip to the X server unless the event is the frame's.
    std::optional<QMargins> take(QWidget *window, const QByteArray &eventType, const void *message);

private:
    std::uint32_t m_extentsAtom = 0; // asked for once
};

struct WindowDecorations {
    bool inTaskbar = true; // the window has a taskbar entry of its own
};

// Declares a fixed-size window with a title bar, a window menu and a close
// box but no minimise or maximise button and no resizing; shown in the
// taskbar or not. Called before every show: a window manager forgets the
// taskbar state of a window it no longer shows.
void declareDecorations(QWidget *window, const WindowDecorations &decorations);
// Once the window is shown: asks the window manager to keep the taskbar
// state (a shown window's state is the window manager's to change), or
// sets it where none runs.
void keepTaskbarState(QWidget *window, const WindowDecorations &decorations);

} // namespace platform
