// SPDX-License-Identifier: GPL-3.0-or-later
// What a keystroke, start-up, memory, painting and printing cost in the
// editor, measured through the real widgets, the real clipboard and the real
// X server. Prints tables; never fails on a figure.
//
//   scribalon_bench            everything (start it under an X server, with
//                              a default printer; scripts/bench.sh does)
//   scribalon_bench --memory   only the memory figures, in a process of
//                              their own (the main run starts it)
//   scribalon_bench --startup  only the start-up figures
//
// Keystrokes are measured twice: in process (QTest::keyClick straight into
// the entry box, up to the repaint), and through the X server (XTest keys to
// the editor window, up to the X server's damage notice of the repaint inside
// the glyph document; see blackbox.h). Beside them: QTextEdit pasting a
// picture per key, and a trivial widget that repaints one cell per key.
// Every keystroke table is measured in three runs, each with the machine's
// load average beside it: other programs on the machine move the figures.
#include "blackbox.h"
#include "copypicture.h"
#include "pictureedit.h"
#include "printstall.h"
#include "scalekeys.h"

#include "editor/frmNote.h"
#include "editor/glyphs.h"
#include "platform/clipboard.h"
#include "platform/forms.h"
#include "platform/messages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

extern char **environ;

using namespace platform;

namespace
{

constexpr int Sizes[] = {0, 1000, 10000, 100000};
constexpr int Runs = 3;
constexpr int Samples = 1000;
// The QTextEdit yardstick gets at most this long per series: at 100000
// pictures a key costs it hundreds of times more than the editor.
constexpr qint64 AnchorBudgetMs = 8000;

struct Figures {
    double median = 0, p99 = 0;
    int samples = 0;
};

Figures summarise(std::vector<double> samples)
{
    Figures f;
    f.samples = int(samples.size());
    if (samples.empty())
        return f;
    std::sort(samples.begin(), samples.end());
    f.median = samples[samples.size() / 2];
    const size_t rank = size_t(std::ceil(0.99 * double(samples.size())));
    f.p99 = samples[std::clamp<size_t>(rank, 1, samples.size()) - 1];
    return f;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    const QList<QByteArray> fields = file.readAll().split(' ');
    return QString::fromLatin1(fields.mid(0, 3).join(' '));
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
    Figures serverType, serverBackspace;
    QString load;
};

// Typing, Backspace and Delete at position `at`, each restoring the
// document: type (caret at+1), Backspace; type, Left, Delete.
void measureKeys(frmNote &w, KeyRow &row, int at)
{
    std::vector<double> type, back, del;
    for (int i = -10; i < Samples; ++i) {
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
    if (w.txtEntry->Text().size() != row.n || w.RchTxt->count() != row.n)
        std::fprintf(stderr, "warning: the document did not keep its length at %d\n", row.n);
    row.type = summarise(type);
    row.backspace = summarise(back);
    row.del = summarise(del);
}

// Runs the black-box measurement on a thread of its own while this one
// runs the event loop that answers the keys.
bench::BlackBoxKeys throughServer(QWidget *window, QWidget *area)
{
    window->activateWindow();
    QCoreApplication::processEvents();
    const QPoint at = area->mapTo(window, QPoint(0, 0));
    const bench::Area inWindow{at.x(), at.y(), area->width(), area->height()};
    const unsigned long id = window->winId();
    bench::BlackBoxKeys keys;
    QEventLoop loop;
    std::thread worker([&] {
        keys = bench::typeThroughServer(id, inWindow, XK_a, Samples);
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (keys.timeouts)
        std::fprintf(stderr, "warning: %d keys repainted nothing within a second\n", keys.timeouts);
    return keys;
}

void measureServerKeys(frmNote &w, KeyRow &row, int at)
{
    w.txtEntry->setSelStart(at);
    w.txtEntry->setFocus();
    QCoreApplication::processEvents();
    const bench::BlackBoxKeys keys = throughServer(&w, w.RchTxt->viewport());
    row.serverType = summarise(keys.type);
    row.serverBackspace = summarise(keys.backspace);
    if (w.txtEntry->Text().size() != row.n || w.RchTxt->count() != row.n)
        std::fprintf(stderr, "warning: the document did not keep its length at %d (%lld)\n", row.n,
                     qlonglong(w.RchTxt->count()));
}

// QTextEdit pasting a picture per key into one paragraph of n pictures.
Figures measureAnchor(bench::PictureEdit &edit, int at)
{
    std::vector<double> type;
    QElapsedTimer budget;
    budget.start();
    for (int i = -3; i < Samples && budget.elapsed() < AnchorBudgetMs; ++i) {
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

// The least a key can cost through the server: a widget that repaints one
// glyph cell on every key and does nothing else.
class OneCell : public QWidget
{
public:
    OneCell() { setAttribute(Qt::WA_OpaquePaintEvent); }
    QRect cell() const { return QRect(2, 2, RichTextBox::CellSize, RichTextBox::CellSize); }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        m_dark = !m_dark;
        update(cell());
        event->accept();
    }
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), Qt::white);
        p.fillRect(cell() & event->rect(), m_dark ? Qt::black : Qt::gray);
    }

private:
    bool m_dark = false;
};

struct Trivial {
    Figures type, backspace;
    QString load;
};

Trivial measureTrivial(OneCell &widget)
{
    QWidget area(&widget);
    area.setGeometry(widget.cell());
    area.setAttribute(Qt::WA_TransparentForMouseEvents);
    area.hide(); // only its place counts
    widget.setFocus();
    const QString load = loadAverage();
    const bench::BlackBoxKeys keys = throughServer(&widget, &area);
    return {summarise(keys.type), summarise(keys.backspace), load};
}

void printFigures(const Figures &f)
{
    std::printf(" %7.2f %7.2f |", f.median, f.p99);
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

// Starts the program and the yardstick in turn, so that both see the same
// load on the machine.
std::pair<Figures, Figures> startup(const char *program, const char *yardstick, int runs)
{
    std::vector<double> programSamples, yardstickSamples;
    for (int i = 0; i < runs; ++i) {
        if (const double ms = timeToFirstWindow(program); ms >= 0)
            programSamples.push_back(ms);
        if (const double ms = timeToFirstWindow(yardstick); ms >= 0)
            yardstickSamples.push_back(ms);
    }
    return {summarise(programSamples), summarise(yardstickSamples)};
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

void printStartup()
{
    std::printf("\nStart-up to the first mapped window (the start screen; the yardstick: an "
                "empty Qt window of the same size), 40 starts each, in turn, ms\n");
    for (int run = 0; run < Runs; ++run) {
        const QString load = loadAverage();
        const auto [program, empty] = startup(SCRIBALON_PROGRAM, SCRIBALON_EMPTY_WINDOW, 40);
        std::printf("  run %d: scribalon median %.1f p99 %.1f   empty window median %.1f p99 "
                    "%.1f   %.2f times   load %s\n",
                    run + 1, program.median, program.p99, empty.median, empty.p99,
                    empty.median > 0 ? program.median / empty.median : 0.0, qPrintable(load));
    }
}

} // namespace

int main(int argc, char **argv)
{
    XInitThreads(); // the black-box thread has an X connection of its own
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (const int status = bench::scaleKeys(argc, argv); status >= 0)
        return status;
    if (argc > 1 && QByteArray(argv[1]) == "--memory")
        return memoryMain();
    if (argc > 1 && QByteArray(argv[1]) == "--startup") {
        printStartup();
        return 0;
    }

    std::printf("Scribalon benchmark (%s, Qt %s), %d runs\n",
                qPrintable(QGuiApplication::platformName()), qVersion(), Runs);
    std::printf("Figures move with the machine's load (load average beside each row): other\n"
                "builds and tests on this machine make them noisy.\n");
    std::fflush(stdout);
    const bool blackBox = bench::blackBoxAvailable();
    if (!blackBox)
        std::printf("The X server has no XTest or Damage: no figures through the server.\n");

    auto &w = Forms::Get<frmNote>();
    w.Show();
    if (!QTest::qWaitForWindowExposed(&w))
        std::fprintf(stderr, "warning: the editor window was not exposed\n");

    std::vector<QImage> glyphs;
    for (int h = 0; h < editor::GlyphHolderCount; ++h)
        glyphs.push_back(w.glyphHolder[size_t(h)]->picture().image());
    bench::PictureEdit anchor(glyphs);
    anchor.setWindowTitle(QStringLiteral("anchor"));
    anchor.resize(w.RchTxt->size());
    anchor.move(w.geometry().right() + 20, w.geometry().top());
    anchor.show();
    if (!QTest::qWaitForWindowExposed(&anchor))
        std::fprintf(stderr, "warning: the QTextEdit window was not exposed\n");

    OneCell trivial;
    trivial.setWindowTitle(QStringLiteral("one cell"));
    trivial.resize(w.RchTxt->size());
    trivial.move(w.geometry().left(), w.geometry().bottom() + 40);
    trivial.show();
    if (!QTest::qWaitForWindowExposed(&trivial))
        std::fprintf(stderr, "warning: the one-cell window was not exposed\n");

    double printClick = -1, printFile = -1;
    double paintEntry = -1, paintDocument = -1;
    std::vector<std::vector<KeyRow>> runs;
    std::vector<Trivial> trivials;
    for (int run = 0; run < Runs; ++run) {
        std::vector<KeyRow> rows;
        for (int n : Sizes) {
            fillDocument(w, n);
            anchor.setPictures(sampleText(n));
            for (int middle = 0; middle < 2; ++middle) {
                if (n == 0 && middle)
                    continue;
                const int at = middle ? n / 2 : n;
                KeyRow row{n, middle ? "middle" : "end", {}, {}, {}, {}, {}, {}, loadAverage()};
                measureKeys(w, row, at);
                if (blackBox)
                    measureServerKeys(w, row, at);
                row.anchor = measureAnchor(anchor, at);
                rows.push_back(row);
                std::fprintf(stderr, "  run %d: measured %d glyphs at the %s\n", run + 1, n,
                             row.where);
            }
            if (run == 0 && n == 10000)
                measurePrint(w, printClick, printFile);
            if (run == 0 && n == 100000) {
                w.txtEntry->setSelStart(n / 2);
                w.RchTxt->setSelStart(n / 2);
                QCoreApplication::sendPostedEvents();
                paintEntry = medianPaint(w.txtEntry->viewport());
                paintDocument = medianPaint(w.RchTxt->viewport());
            }
        }
        runs.push_back(rows);
        if (blackBox)
            trivials.push_back(measureTrivial(trivial));
    }
    anchor.hide();
    anchor.clear();
    trivial.hide();
    bench::printPrintStall(w, fillDocument);
    fillDocument(w, 0);

    for (int run = 0; run < Runs; ++run) {
        std::printf("\nRun %d. Keystrokes, ms (median, p99; %d samples a series, QTextEdit as "
                    "many as fit in %lld s)\n",
                    run + 1, Samples, AnchorBudgetMs / 1000);
        std::printf("  in process: QTest key into txtEntry: key-down, character, clipboard, "
                    "paste, both change handlers, repaint\n");
        std::printf("  through the X server: XTest key to the editor window until the first "
                    "damage inside RchTxt\n");
        std::printf("%7s %-6s | %-15s | %-15s | %-15s | %-23s | %-15s | %-15s | %s\n", "", "",
                    "type a", "Backspace", "Delete", "QTextEdit pasting", "server: type a",
                    "server: Backsp.", "load average");
        std::printf("%7s %-6s | %7s %7s | %7s %7s | %7s %7s | %7s %7s %7s | %7s %7s | %7s "
                    "%7s |\n",
                    "glyphs", "caret", "median", "p99", "median", "p99", "median", "p99", "median",
                    "p99", "n", "median", "p99", "median", "p99");
        for (const KeyRow &r : runs[size_t(run)]) {
            std::printf("%7d %-6s |", r.n, r.where);
            printFigures(r.type);
            printFigures(r.backspace);
            printFigures(r.del);
            std::printf(" %7.2f %7.2f %7d |", r.anchor.median, r.anchor.p99, r.anchor.samples);
            printFigures(r.serverType);
            printFigures(r.serverBackspace);
            std::printf(" %s\n", qPrintable(r.load));
        }
        if (size_t(run) < trivials.size()) {
            const Trivial &t = trivials[size_t(run)];
            std::printf("  trivial widget repainting one cell, through the X server: key median "
                        "%.2f p99 %.2f, Backspace median %.2f p99 %.2f (load %s)\n",
                        t.type.median, t.type.p99, t.backspace.median, t.backspace.p99,
                        qPrintable(t.load));
            double worst = 0;
            for (const KeyRow &r : runs[size_t(run)])
                if (r.n == 100000)
                    worst = std::max({worst, r.serverType.p99, r.serverBackspace.p99});
            const double yardstick = std::max(t.type.p99, t.backspace.p99);
            std::printf("  worst through-the-server p99 at 100000 glyphs %.2f ms = %.2f times "
                        "the trivial widget's %.2f ms\n",
                        worst, yardstick > 0 ? worst / yardstick : 0.0, yardstick);
        }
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

    bench::printCopyAsPicture(w);
    printStartup();
    return 0;
}
