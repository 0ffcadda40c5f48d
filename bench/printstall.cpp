// SPDX-License-Identifier: GPL-3.0-or-later
#include "printstall.h"
#include "measure.h"

#include "editor/frmNote.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <X11/Xlib.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <thread>

namespace bench
{

namespace
{

// Pings a window from a connection of its own, one ping after the answer to
// the one before, as a window manager does, and keeps the longest wait.
class Pinger
{
public:
    // The thread starts in the constructor's body because loop() reads m_stop at once, and m_stop
    // is declared after m_thread. When no connection can be opened there is no thread, and the
    // figures stay at zero.
    explicit Pinger(unsigned long window) : m_window(window)
    {
        m_display = XOpenDisplay(nullptr);
        if (m_display)
            m_thread = std::thread([this] { loop(); });
    }
    ~Pinger() { stop(); }
    // Joins before closing, since loop() uses the connection until it returns. printPrintStall
    // calls this and the destructor calls it again: by then the thread is no longer joinable and
    // m_display is null, so the second call does nothing.
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_display)
            XCloseDisplay(m_display);
        m_display = nullptr;
    }
    double longestMs() const { return m_longest; }
    int answered() const { return m_answered; }
    int unanswered() const { return m_unanswered; }

private:
    void loop()
    {
        const Atom protocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
        const Atom ping = XInternAtom(m_display, "_NET_WM_PING", False);
        const Window root = DefaultRootWindow(m_display);
        XSelectInput(m_display, root, StructureNotifyMask);
        // The serial stands where the protocol carries a timestamp and serves here to match an
        // answer to its ping.
        for (long serial = 1; !m_stop; ++serial) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = m_window;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = long(ping);
            event.xclient.data.l[1] = serial;
            event.xclient.data.l[2] = long(m_window);
            const auto sent = std::chrono::steady_clock::now();
            // With an empty event mask the server hands the event to the client that created the
            // window, whatever events that client selected.
            XSendEvent(m_display, m_window, False, NoEventMask, &event);
            XFlush(m_display);
            bool answer = false;
            // There is no time limit: the wait ends with the answer or with stop(), so a long
            // stall is one long sample rather than many lost pings.
            while (!answer && !m_stop) {
                while (XPending(m_display)) {
                    XEvent e;
                    XNextEvent(m_display, &e);
                    // A client answers by sending the same message back with the window field
                    // changed to the root, so the type, root, atom and serial must all agree.
                    answer |= e.type == ClientMessage && e.xclient.window == root &&
                              Atom(e.xclient.data.l[0]) == ping && e.xclient.data.l[1] == serial;
                }
                if (!answer) {
                    // XPending has emptied Xlib's own queue first, as events already read from the
                    // socket would not wake poll. The 5 ms limit lets the loop notice m_stop when
                    // nothing arrives.
                    pollfd fd = {ConnectionNumber(m_display), POLLIN, 0};
                    poll(&fd, 1, 5);
                }
            }
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent)
                    .count();
            // A ping still unanswered when the print ended waited as long.
            m_longest = std::max(m_longest.load(), ms);
            // Only stop() ends a wait without an answer, and it ends the outer loop too, so
            // m_unanswered is at most 1.
            if (answer)
                ++m_answered;
            else
                ++m_unanswered;
            // A stall that begins during this pause is measured up to 10 ms short, because the
            // next ping goes out only afterwards.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    unsigned long m_window;
    Display *m_display = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    // loop() is the only writer, so its separate load and store of the maximum lose no update; the
    // atomics are for the readers on the other thread.
    std::atomic<double> m_longest{0};
    std::atomic<int> m_answered{0}, m_unanswered{0};
};

} // namespace

void printPrintStall(frmNote &w, const std::function<void(frmNote &, int)> &fill, int glyphs)
{
    std::printf("\nPrint of %d glyphs: how long the window stops answering (target: 100 ms at "
                "most)\n",
                glyphs);
    if (!w.cmdPrint->isEnabled()) {
        std::printf("  no printer: not measured\n");
        return;
    }
    fill(w, glyphs);
    const QString out = qEnvironmentVariable("SCRIBALON_PRINT_OUT");
    // Counted before the click, so that files of earlier jobs are not taken for this one.
    const int before = int(QDir(out).entryList({QStringLiteral("job_*.pdf")}, QDir::Files).size());
    const QString loadBefore = loadAverage();

    QElapsedTimer clock;
    qint64 last = 0, longestGap = 0;
    QTimer turns;
    turns.setTimerType(Qt::PreciseTimer);
    turns.setInterval(1);
    // Each tick measures the time since the one before. Ticks at 1, 2 and 52 ms give a longest gap
    // of 50 ms; the first gap counts from clock.start(), as last begins at 0.
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestGap = std::max(longestGap, now - last);
        last = now;
    });
    Pinger pinger(w.winId());
    clock.start();
    turns.start();
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    const qint64 clickEnd = clock.nsecsElapsed();
    // No tick records the stretch between the last one and the end of the click. If the timer
    // never fired, last is still 0 and the whole click counts as one gap.
    longestGap = std::max(longestGap, clickEnd - last);
    turns.stop();
    // Must come before the wait below, which sleeps on this thread without running the event loop:
    // pings sent then would report that wait as a stall.
    pinger.stop();

    bool arrived = false;
    // The 120 s count from clock.start(), so a click of 30 s leaves 90 s for the file. Without an
    // output directory the wait is skipped and the job is reported as not seen.
    while (!out.isEmpty() && clock.elapsed() < 120000 && !arrived) {
        arrived = QDir(out).entryList({QStringLiteral("job_*.pdf")}, QDir::Files).size() > before;
        if (!arrived)
            QThread::msleep(20);
    }
    std::printf(
        "  the click took %.0f ms; longest stall of the event loop %.1f ms; pings "
        "answered %d (unanswered at the end %d), longest wait for an answer %.1f ms; job %s; "
        "load %s -> %s\n",
        double(clickEnd) / 1e6, double(longestGap) / 1e6, pinger.answered(), pinger.unanswered(),
        pinger.longestMs(), arrived ? "printed" : "not seen", qPrintable(loadBefore),
        qPrintable(loadAverage()));
    std::fflush(stdout);
    fill(w, 0);
}

} // namespace bench
