// SPDX-License-Identifier: GPL-3.0-or-later
// What a keystroke, start-up, memory, painting and printing cost in the
// editor, measured through the real widgets, the real clipboard and the real
// X server. Prints a table; never fails on a figure.
//
//   scribalon_bench            everything (start it under an X server, with
//                              a default printer; scripts/bench.sh does)
//   scribalon_bench --memory   only the memory figures, in a process of
//                              their own (the main run starts it)
#include "editor/frmNote.h"
#include "editor/glyphs.h"
#include "platform/clipboard.h"
#include "platform/forms.h"
#include "platform/messages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>
#include <xcb/xcb.h>

extern char **environ;

using namespace platform;

namespace
{

constexpr int Sizes[] = {0, 1000, 10000, 100000};

struct Figures {
    double median = 0, p99 = 0;
};

Figures summarise(std::vector<double> samples)
{
    Figures f;
    if (samples.empty())
        return f;
    std::sort(samples.begin(), samples.end());
    f.median = samples[samples.size() / 2];
    const size_t rank = size_t(std::ceil(0.99 * double(samples.size())));
    f.p99 = samples[std::clamp<size_t>(rank, 1, samples.size()) - 1];
    return f;
}

QString sampleText(int n)
{
    static const QString pangram = QStringLiteral("the quick brown fox jumps over the lazy dog ");
    QString text;
    text.reserve(n);
    while (text.size() < n)
        text += pangram;
    text.truncate(n);
    return text;
}

// A fresh document of n glyphs under the entry text sampleText(n). The
// glyphs go in through the real paste message, one clipboard set per
// distinct glyph rather than per position: each glyph's positions are pasted
// in ascending order between the ones already there.
void fillDocument(frmNote &w, int n)
{
    w.cmdNew->click();
    if (n == 0)
        return;
    const QString text = sampleText(n);
    w.txtEntry->setText(text);
    std::vector<int> holderAt(static_cast<size_t>(n));
    std::vector<bool> used(editor::GlyphHolderCount, false);
    for (int i = 0; i < n; ++i) {
        holderAt[size_t(i)] = editor::GlyphForCharacter(text[i].unicode());
        used[size_t(holderAt[size_t(i)])] = true;
    }
    std::vector<char> placed(static_cast<size_t>(n), 0);
    const HWND document = w.RchTxt->hWnd();
    for (int h = 0; h < editor::GlyphHolderCount; ++h) {
        if (!used[size_t(h)])
            continue;
        Clipboard::SetData(w.glyphHolder[size_t(h)]->picture().image());
        int before = 0;
        for (int i = 0; i < n; ++i) {
            if (placed[size_t(i)]) {
                ++before;
            } else if (holderAt[size_t(i)] == h) {
                w.RchTxt->setSelStart(before);
                SendMessage(document, WM_PASTE, 0, 0);
                placed[size_t(i)] = 1;
                ++before;
            }
        }
    }
    Clipboard::Clear();
    w.txtEntry->setSelStart(n);
    w.RchTxt->setSelStart(n);
    QCoreApplication::processEvents();
}

// One key through the whole path, with the repaint it causes.
double timeKey(QWidget *target, Qt::Key key)
{
    QElapsedTimer t;
    t.start();
    QTest::keyClick(target, key);
    QCoreApplication::sendPostedEvents();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    QCoreApplication::processEvents(); // the X events of the clipboard, outside the figure
    return ms;
}

struct KeyRow {
    int n;
    const char *where;
    Figures type, backspace, del, anchor;
};

int samplesFor(int n)
{
    return n >= 100000 ? 150 : 300;
}

// Typing, Backspace and Delete at position `at`, each restoring the
// document: type (caret at+1), Backspace; type, Left, Delete.
KeyRow measureKeys(frmNote &w, int n, int at, const char *where)
{
    KeyRow row{n, where, {}, {}, {}, {}};
    std::vector<double> type, back, del;
    const int samples = samplesFor(n);
    for (int i = -10; i < samples; ++i) {
        w.txtEntry->setSelStart(at);
        const double t1 = timeKey(w.txtEntry, Qt::Key_A);
        const double b = timeKey(w.txtEntry, Qt::Key_Backspace);
        const double t2 = timeKey(w.txtEntry, Qt::Key_A);
        timeKey(w.txtEntry, Qt::Key_Left);
        const double d = timeKey(w.txtEntry, Qt::Key_Delete);
        if (i < 0)
            continue; // warming up
        type.push_back(t1);
        type.push_back(t2);
        back.push_back(b);
        del.push_back(d);
    }
    if (w.txtEntry->Text().size() != n || w.RchTxt->count() != n)
        std::fprintf(stderr, "warning: the document did not keep its length at %d\n", n);
    row.type = summarise(type);
    row.backspace = summarise(back);
    row.del = summarise(del);
    return row;
}

// The toolkit's own rich text box typing one plain character into one
// paragraph of n characters.
Figures measureAnchor(QTextEdit &edit, int n, int at)
{
    std::vector<double> type;
    const int samples = samplesFor(n);
    for (int i = -10; i < samples; ++i) {
        QTextCursor c = edit.textCursor();
        c.setPosition(at);
        edit.setTextCursor(c);
        const double t = timeKey(&edit, Qt::Key_A);
        timeKey(&edit, Qt::Key_Backspace);
        if (i >= 0)
            type.push_back(t);
    }
    return summarise(type);
}

double medianPaint(QWidget *viewport)
{
    std::vector<double> samples;
    for (int i = 0; i < 60; ++i) {
        QElapsedTimer t;
        t.start();
        viewport->repaint();
        samples.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return summarise(samples).median;
}

long vmRssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// ---- start-up -------------------------------------------------------------

// Milliseconds from starting the program to the map of its first window, as
// the X server reports it; -1 when none came within ten seconds.
double timeToFirstWindow(const char *program)
{
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x))
        return -1;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    const char *pidName = "_NET_WM_PID";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 0, uint16_t(strlen(pidName)), pidName), nullptr);
    const xcb_atom_t pidAtom = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(atom);
    free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr)); // the mask is set

    QElapsedTimer t;
    t.start();
    pid_t child = 0;
    char *argv[] = {const_cast<char *>(program), nullptr};
    if (posix_spawn(&child, program, nullptr, nullptr, argv, environ) != 0) {
        xcb_disconnect(x);
        return -1;
    }
    double result = -1;
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    while (result < 0 && t.elapsed() < 10000) {
        xcb_generic_event_t *event = xcb_poll_for_event(x);
        if (!event) {
            poll(&fd, 1, 50);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const double at = double(t.nsecsElapsed()) / 1e6;
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            xcb_get_property_reply_t *p = xcb_get_property_reply(
                x, xcb_get_property(x, 0, map->window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            if (p && xcb_get_property_value_length(p) == 4 &&
                *static_cast<uint32_t *>(xcb_get_property_value(p)) == uint32_t(child))
                result = at;
            free(p);
        }
        free(event);
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    xcb_disconnect(x);
    return result;
}

Figures startup(const char *program, int runs)
{
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        const double ms = timeToFirstWindow(program);
        if (ms >= 0)
            samples.push_back(ms);
    }
    return summarise(samples);
}

// ---- memory, in a process of its own --------------------------------------

int memoryMain()
{
    auto &w = Forms::Get<frmNote>();
    w.Show();
    QCoreApplication::processEvents();
    const long empty = vmRssKiB();
    fillDocument(w, 100000);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const long full = vmRssKiB();
    std::printf("%ld %ld\n", empty, full);
    return 0;
}

// ---- printing -------------------------------------------------------------

QStringList printedJobs(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("job_*.pdf")}, QDir::Files);
}

void measurePrint(frmNote &w, double &clickMs, double &fileMs)
{
    clickMs = fileMs = -1;
    const QString out = qEnvironmentVariable("SCRIBALON_PRINT_OUT");
    const QStringList before = printedJobs(out);
    if (!w.cmdPrint->isEnabled())
        return;
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    clickMs = double(t.nsecsElapsed()) / 1e6;
    if (out.isEmpty())
        return;
    while (t.elapsed() < 20000) {
        if (printedJobs(out).size() > before.size()) {
            fileMs = double(t.nsecsElapsed()) / 1e6;
            return;
        }
        QThread::msleep(5);
    }
}

void printFigures(const char *label, const Figures &f)
{
    std::printf(" %7.2f %7.2f |", f.median, f.p99);
    Q_UNUSED(label);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc > 1 && QByteArray(argv[1]) == "--memory")
        return memoryMain();

    std::printf("Scribalon benchmark (%s, Qt %s)\n", qPrintable(QGuiApplication::platformName()),
                qVersion());
    std::fflush(stdout);

    auto &w = Forms::Get<frmNote>();
    w.Show();
    if (!QTest::qWaitForWindowExposed(&w))
        std::fprintf(stderr, "warning: the editor window was not exposed\n");

    QTextEdit anchor;
    anchor.setWindowTitle(QStringLiteral("anchor"));
    anchor.setFont(w.txtEntry->font());
    anchor.resize(w.txtEntry->size());
    anchor.move(w.geometry().right() + 20, w.geometry().top());
    anchor.setUndoRedoEnabled(false);
    anchor.show();
    if (!QTest::qWaitForWindowExposed(&anchor))
        std::fprintf(stderr, "warning: the QTextEdit window was not exposed\n");

    std::vector<KeyRow> rows;
    double printClick = -1, printFile = -1;
    double paintEntry = -1, paintDocument = -1;
    for (int n : Sizes) {
        fillDocument(w, n);
        anchor.setPlainText(sampleText(n));
        for (int middle = 0; middle < 2; ++middle) {
            if (n == 0 && middle)
                continue;
            const int at = middle ? n / 2 : n;
            KeyRow row = measureKeys(w, n, at, middle ? "middle" : "end");
            row.anchor = measureAnchor(anchor, n, at);
            rows.push_back(row);
            std::fprintf(stderr, "  measured %d glyphs at the %s\n", n, row.where);
        }
        if (n == 10000)
            measurePrint(w, printClick, printFile);
        if (n == 100000) {
            w.txtEntry->setSelStart(n / 2);
            w.RchTxt->setSelStart(n / 2);
            QCoreApplication::sendPostedEvents();
            paintEntry = medianPaint(w.txtEntry->viewport());
            paintDocument = medianPaint(w.RchTxt->viewport());
        }
    }
    anchor.hide();
    anchor.clear();
    fillDocument(w, 0);

    std::printf("\nKeystrokes through txtEntry (key-down, character, clipboard, paste, both "
                "change handlers, repaint), ms\n");
    std::printf("%7s %-6s | %-15s | %-15s | %-15s | %-15s\n", "", "", "type a", "Backspace",
                "Delete", "QTextEdit type a");
    std::printf("%7s %-6s | %7s %7s | %7s %7s | %7s %7s | %7s %7s |\n", "glyphs", "caret", "median",
                "p99", "median", "p99", "median", "p99", "median", "p99");
    for (const KeyRow &r : rows) {
        std::printf("%7d %-6s |", r.n, r.where);
        printFigures("type", r.type);
        printFigures("back", r.backspace);
        printFigures("del", r.del);
        printFigures("anchor", r.anchor);
        std::printf("\n");
    }

    std::printf("\nPainting one screenful at 100000 glyphs (median of 60 repaints), ms\n");
    std::printf("  txtEntry %.3f   RchTxt %.3f\n", paintEntry, paintDocument);

    std::printf("\nPrinting 10000 glyphs, ms\n");
    std::printf("  cmdPrint click to job submitted %.1f   to the job's file on the queue %.1f\n",
                printClick, printFile);

    // Memory in a fresh process, so that the figures above leave no trace.
    QProcess memory;
    memory.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory")});
    memory.waitForFinished(120000);
    const QList<QByteArray> kib = memory.readAllStandardOutput().trimmed().split(' ');
    if (kib.size() == 2) {
        const long empty = kib[0].toLong(), full = kib[1].toLong();
        std::printf("\nResident memory (VmRSS)\n");
        std::printf("  empty document %ld KiB   100000 glyphs %ld KiB   %.0f bytes a glyph\n",
                    empty, full, double(full - empty) * 1024.0 / 100000.0);
    } else {
        std::printf("\nResident memory: the measuring process gave nothing\n");
    }

    const Figures program = startup(SCRIBALON_PROGRAM, 10);
    const Figures empty = startup(SCRIBALON_EMPTY_WINDOW, 10);
    std::printf("\nStart-up to the first mapped window (10 runs), ms\n");
    std::printf("  scribalon median %.1f  p99 %.1f    empty Qt window median %.1f  p99 %.1f\n",
                program.median, program.p99, empty.median, empty.p99);

    // Targets of the keystroke path, read off the table above.
    auto p99 = [&rows](int n, const char *where, Figures KeyRow::*series) {
        for (const KeyRow &r : rows)
            if (r.n == n && QByteArray(r.where) == where)
                return (r.*series).p99;
        return -1.0;
    };
    double worst1k = 0, worst10k = 0, worst100k = 0;
    for (const char *where : {"end", "middle"}) {
        for (auto series : {&KeyRow::type, &KeyRow::backspace, &KeyRow::del}) {
            worst1k = std::max(worst1k, p99(1000, where, series));
            worst10k = std::max(worst10k, p99(10000, where, series));
            worst100k = std::max(worst100k, p99(100000, where, series));
        }
    }
    std::printf("\nWorst p99 keystroke: 1000 glyphs %.2f ms, 10000 glyphs %.2f ms, 100000 glyphs "
                "%.2f ms (%.2f times 1000)\n",
                worst1k, worst10k, worst100k, worst1k > 0 ? worst100k / worst1k : 0.0);
    return 0;
}
