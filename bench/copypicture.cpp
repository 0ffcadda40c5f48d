// SPDX-License-Identifier: GPL-3.0-or-later
#include "copypicture.h"
#include "measure.h"

#include "editor/frmNote.h"
#include "platform/forms/messages.h"
#include "platform/system/clipboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <malloc.h>

using namespace platform;

namespace bench
{

namespace
{

// A note of n glyphs in runs of a hundred of one letter: the runs keep the
// clipboard sets few, and every glyph goes in through the paste message at
// the end of the document.
void fillNote(frmNote &w, int n)
{
    w.cmdNew->click();
    // Other programs may have owned the clipboard since this one last had an X event; without
    // this, the first SetData below could be refused.
    catchUpWithTheServerTime(w);
    const QString letters = QStringLiteral("thequickbrownfoxjumpsoverthelazydog");
    QString text(n, QLatin1Char(' '));
    // Glyph 250 gets letter 250 / 100 = 2, an "e"; after 35 runs, at glyph 3500, the letters start
    // again.
    for (int i = 0; i < n; ++i)
        text[i] = letters[(i / 100) % letters.size()];
    w.txtEntry->setText(text);
    const HWND document = w.RchTxt->hWnd();
    for (int i = 0; i < n; ++i) {
        // The picture is set once per run and pasted a hundred times, so 100,000 glyphs need 1,000
        // clipboard sets.
        if (i % 100 == 0)
            Clipboard::SetData(w.glyphHolder[size_t(editor::GlyphForCharacter(text[i].unicode()))]
                                   ->picture()
                                   .image());
        // Position i is the end of the document as long as each earlier paste added exactly one
        // glyph. The caller compares the count afterwards.
        w.RchTxt->setSelStart(i);
        SendMessage(document, WM_PASTE, 0, 0);
    }
    Clipboard::Clear();
    QCoreApplication::processEvents();
}

// The longest time between two turns of the GUI thread's event loop while
// it runs.
class StallWatch
{
public:
    StallWatch()
    {
        // A timer of interval 0 fires whenever the loop has no other events left, so the gap
        // between two timeouts shows how long the loop was held up: ticks at 10 ms and 250 ms give
        // 240 ms.
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }
    double longestMs() const { return double(m_longest) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// The figures stay at -1 when the reader did not finish or reported no size.
struct Reading {
    double ms = -1;
    qint64 bytes = -1;
    QString check;
};

// Starts clip_read as a separate process and waits up to five minutes for it. The time includes
// starting that process.
Reading read(const QString &type, const QString &file)
{
    Reading r;
    QProcess reader;
    QElapsedTimer t;
    t.start();
    reader.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../tests/clip_read"),
                 {type, file});
    // The wait must keep the event loop turning: this process owns the clipboard and answers the
    // reader's requests from that loop. A blocking wait would leave both sides waiting for each
    // other.
    if (!QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 300000))
        return r;
    r.ms = double(t.nsecsElapsed()) / 1e6;
    for (const QByteArray &line : reader.readAllStandardOutput().split('\n')) {
        if (line.startsWith("bytes "))
            r.bytes = line.split(' ').value(1).toLongLong();
        else if (line.startsWith("png ") || line.startsWith("svg "))
            r.check = QString::fromLatin1(line);
    }
    if (reader.exitCode() != 0)
        r.check = QStringLiteral("failed: ") + r.check;
    return r;
}

} // namespace

void printCopyAsPicture(frmNote &w)
{
    std::printf("\nCopy as Picture, read by another X client (clip_read): ms, KiB\n");
    std::printf("%8s | %8s | %9s %9s | %9s %9s | %9s | %9s | %s\n", "glyphs", "menu", "PNG",
                "bytes", "SVG", "bytes", "extra mem", "GUI stall", "load average");
    std::fflush(stdout);
    QTemporaryDir dir;
    for (int n : {100000, 1000000}) {
        std::fprintf(stderr, "  filling %d glyphs for Copy as Picture\n", n);
        fillNote(w, n);
        if (w.RchTxt->count() != n) {
            std::printf("%8d | the note could not be filled (%d glyphs went in)\n", n,
                        w.RchTxt->count());
            continue;
        }
        // Gives freed heap memory back to the system, so that what is left over from filling the
        // note does not inflate the starting figure.
        malloc_trim(0);
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        // Resets the peak resident size. Otherwise a higher peak reached while filling would be
        // taken for memory used by the copy.
        if (refs.open(QIODevice::WriteOnly))
            refs.write("5"); // VmHWM from now on
        refs.close();
        const long before = statusKiB("VmRSS:");
        const QString load = loadAverage();

        // The message box of a note too tall for one PNG is answered as
        // soon as it shows; the menu's time ends there.
        QElapsedTimer t;
        double menuMs = -1;
        QTimer answer;
        answer.setInterval(1);
        // A modal box runs its own event loop inside Click, which does not return until the box
        // closes. This timer fires in that loop and closes it, so the run needs nobody at the
        // screen.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                if (menuMs < 0)
                    menuMs = double(t.nsecsElapsed()) / 1e6;
                box->close();
            }
        });
        answer.start();
        Reading png, svg;
        double stall = -1;
        {
            t.start();
            w.mnuCopyPicture->Click();
            // No box appeared, so the time is that of the whole click.
            if (menuMs < 0)
                menuMs = double(t.nsecsElapsed()) / 1e6;
            answer.stop();
            // Created after the click, so the menu item's own work does not count as a stall; only
            // the two readings do.
            StallWatch watch;
            png = read(QStringLiteral("image/png"), dir.filePath(QStringLiteral("n.png")));
            svg = read(QStringLiteral("image/svg+xml"), dir.filePath(QStringLiteral("n.svg")));
            stall = watch.longestMs();
        }
        const long extra = statusKiB("VmHWM:") - before;
        std::printf("%8d | %8.1f | %9.1f %9lld | %9.1f %9lld | %9ld | %9.1f | %s\n", n, menuMs,
                    png.ms, png.bytes, svg.ms, svg.bytes, extra, stall, qPrintable(load));
        std::printf("%8s   PNG: %s   SVG: %s\n", "", qPrintable(png.check), qPrintable(svg.check));
        std::fflush(stdout);
    }
    w.cmdNew->click();
    Clipboard::Clear();
}

} // namespace bench
