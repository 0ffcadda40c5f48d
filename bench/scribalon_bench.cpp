// SPDX-License-Identifier: GPL-3.0-or-later
// What a keystroke, start-up, memory, painting and printing cost in the
// editor, measured through the real widgets, the real clipboard and the real
// X server. Prints tables; never fails on a figure.
//
//   scribalon_bench                 every section in turn (start it under an
//                                   X server with a default printer, inside a
//                                   D-Bus session; scripts/bench.sh does)
//   scribalon_bench --only A,B      only the sections named (see the list
//                                   in main)
//   scribalon_bench --list          the sections' names
//   scribalon_bench --sizes 1000,5000
//                                   other document sizes for the keystrokes
//   scribalon_bench --rows periodic:start,long word
//                                   only the keystroke rows of these text
//                                   shapes, or shapes at caret places
//   scribalon_bench --screen-floor  the floor repaints a screenful of cells
//                                   a key, as a key at a note's start must
//   scribalon_bench --memory        the memory figures of a fresh process
//                                   (the memory section starts it)
//
// Keystrokes are measured twice: in process (QTest::keyClick straight into
// the entry box, up to the repaint), and through the X server (XTest keys to
// the editor window, up to the X server's damage notice of the repaint inside
// the glyph document; see blackbox.h). Beside them: QTextEdit pasting a
// picture per key, and a trivial widget that repaints one cell per key.
#include "copypicture.h"
#include "measure.h"
#include "pictureedit.h"
#include "printstall.h"
#include "scalekeys.h"
#include "sections.h"

#include "editor/frmNote.h"
#include "editor/glyphs.h"
#include "platform/forms/forms.h"
#include "platform/forms/messages.h"
#include "platform/system/clipboard.h"
#include "platform/system/random.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <X11/Xlib.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>
#include <xcb/xcb.h>

extern char **environ;

using namespace platform;
using bench::catchUpWithTheServerTime;
using bench::Figures;
using bench::printFigures;
using bench::statusKiB;
using bench::summarise;
using bench::timeKey;

namespace
{

// The document sizes of the keystroke table; --sizes picks others.
std::vector<int> keystrokeSizes = {1000, 100000, 1000000};
// The keystroke rows to measure, as "shape" or "shape:caret"; --rows picks
// them, and all are measured when it is empty.
QStringList keystrokeRows;
// Whether the floor repaints a screenful of cells a key (--screen-floor).
bool screenFloor = false;
constexpr int ServerSamples = 1000;
// The row's keys and the floor's take turns of this many key pairs: the
// machine's speed drifts over seconds, and both should meet the same.
constexpr int ServerSamplesInTurn = 100;
// Longer than the entry box's pause before it lays out in slices.
constexpr int LayoutSlicesAfterMs = 80;
constexpr int InProcessSamples = 300;
// The QTextEdit anchor gets at most this long per series: at 100,000
// pictures a key costs it hundreds of times more than the editor.
constexpr qint64 AnchorBudgetMs = 8000;
// Filling the QTextEdit anchor with a million pictures takes minutes: it is
// measured up to this size.
constexpr int AnchorLargest = 100000;

// ---- the texts ------------------------------------------------------------

enum class Shape { LongWord, Periodic, RandomWords };
constexpr Shape Shapes[] = {Shape::LongWord, Shape::Periodic, Shape::RandomWords};

const char *shapeName(Shape shape)
{
    switch (shape) {
    case Shape::LongWord:
        return "long word";
    case Shape::Periodic:
        return "periodic";
    case Shape::RandomWords:
        return "random words";
    }
    return "?";
}

bool rowWanted(Shape shape, const char *where)
{
    const QString name = QLatin1String(shapeName(shape));
    return keystrokeRows.isEmpty() || keystrokeRows.contains(name) ||
           keystrokeRows.contains(name + u':' + QLatin1String(where));
}

// n characters that all have a glyph: one word of one letter (a key held
// down), a pangram over and over, or words of 1 to 12 random letters.
QString sampleText(Shape shape, int n)
{
    QString text;
    text.reserve(n);
    switch (shape) {
    case Shape::LongWord:
        text.fill(u'a', n);
        break;
    case Shape::Periodic: {
        static const QString pangram =
            QStringLiteral("the quick brown fox jumps over the lazy dog ");
        while (text.size() < n)
            text += pangram;
        break;
    }
    case Shape::RandomWords: {
        UniformRandom random; // the same words every run
        while (text.size() < n) {
            const int length = 1 + int(random.next() * 12.0f);
            for (int i = 0; i < length; ++i)
                text += QChar(u'a' + int(random.next() * 26.0f));
            text += u' ';
        }
        break;
    }
    }
    text.truncate(n);
    return text;
}

// A fresh document under the entry text. The glyph document gets the same
// glyphs through the real paste message, grouped by picture (one clipboard
// set a picture, each paste at the end): every cell costs the same to draw
// and to move, so the order does not change what a key costs.
void fillDocument(frmNote &w, const QString &text)
{
    w.cmdNew->click();
    if (text.isEmpty())
        return;
    catchUpWithTheServerTime(w);
    const int n = int(text.size());
    w.txtEntry->setText(text);
    std::vector<int> perHolder(editor::GlyphHolderCount, 0);
    for (QChar c : text)
        ++perHolder[size_t(editor::GlyphForCharacter(c.unicode()))];
    const HWND document = w.RchTxt->hWnd();
    for (int h = 0; h < editor::GlyphHolderCount; ++h) {
        if (perHolder[size_t(h)] == 0)
            continue;
        Clipboard::SetData(w.glyphHolder[size_t(h)]->picture().image());
        for (int i = 0; i < perHolder[size_t(h)]; ++i)
            SendMessage(document, WM_PASTE, 0, 0);
    }
    Clipboard::Clear();
    // A paste takes only a picture this program holds on the clipboard: one
    // set that the X server refused leaves the document short.
    if (w.RchTxt->count() != n)
        std::fprintf(stderr, "warning: the document took %d of %d glyphs\n", w.RchTxt->count(), n);
    w.txtEntry->setSelStart(n);
    w.RchTxt->setSelStart(n);
    QCoreApplication::processEvents();
}

// ---- keystrokes -----------------------------------------------------------

struct KeyRow {
    Shape shape;
    int n;
    const char *where;
    Figures type, backspace, del;
    Figures serverType, serverBackspace;
    Figures anchor;
    QString load;
};

// Typing, Backspace and Delete at position `at`, each restoring the
// document: type (caret at+1), Backspace; type, Left, Delete.
void measureKeys(frmNote &w, KeyRow &row, int at)
{
    std::vector<double> type, back, del;
    for (int i = -10; i < InProcessSamples; ++i) {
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

// The row's keys through the server, in turns with the floor's; gives the
// floor's figures.
bench::Floor measureServerKeys(frmNote &w, KeyRow &row, int at, bench::OneCell &floor)
{
    w.txtEntry->setSelStart(at);
    w.txtEntry->setFocus();
    QCoreApplication::processEvents();
    // The entry box lays out in slices, once its keys pause, the lines an
    // edit left unlaid: all of them now, and the slices' timer is let run.
    const auto finishLayout = [&w] {
        w.txtEntry->lineCount();
        QTest::qWait(LayoutSlicesAfterMs);
    };
    const bench::BesideFloor keys = bench::throughServerBesideFloor(
        &w, w.RchTxt->viewport(), floor, ServerSamples, ServerSamplesInTurn, finishLayout);
    row.serverType = summarise(keys.keys.type);
    row.serverBackspace = summarise(keys.keys.backspace);
    if (w.txtEntry->Text().size() != row.n || w.RchTxt->count() != row.n)
        std::fprintf(stderr, "warning: the document did not keep its length at %d (%lld)\n", row.n,
                     qlonglong(w.RchTxt->count()));
    return keys.floor;
}

// QTextEdit pasting a picture per key into one paragraph of n pictures.
Figures measureAnchor(bench::PictureEdit &edit, int at)
{
    std::vector<double> type;
    QElapsedTimer budget;
    budget.start();
    for (int i = -3; i < ServerSamples && budget.elapsed() < AnchorBudgetMs; ++i) {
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

void printKeyHeader()
{
    std::printf("%-12s %7s %-6s | %-21s | %-21s | %-21s | %-21s | %-21s | %-21s | %6s | %s\n", "",
                "", "", "type a", "Backspace", "Delete", "server: type a", "server: Backsp.",
                "QTextEdit pasting", "server", "");
    std::printf("%-12s %7s %-6s |", "text", "glyphs", "caret");
    for (int i = 0; i < 6; ++i)
        std::printf(" %7s %7s %5s |", "median", "p99", "n");
    std::printf(" %6s | %s\n", "/floor", "load average");
}

// Prints the floor's line; gives its worse p99.
double printFloor(const bench::Floor &floor)
{
    std::printf("%-12s %7s %-6s |", screenFloor ? "screen floor" : "floor", "", "");
    std::printf("%s", QByteArray(3 * 24, ' ').constData());
    printFigures(floor.type);
    printFigures(floor.backspace);
    std::printf(" %21s | %6s | %s\n", "", "", qPrintable(floor.load));
    return std::max(floor.type.p99, floor.backspace.p99);
}

void printKeyRow(const KeyRow &r, double floorP99)
{
    std::printf("%-12s %7d %-6s |", shapeName(r.shape), r.n, r.where);
    printFigures(r.type);
    printFigures(r.backspace);
    printFigures(r.del);
    printFigures(r.serverType);
    printFigures(r.serverBackspace);
    printFigures(r.anchor);
    const double worst = std::max(r.serverType.p99, r.serverBackspace.p99);
    if (floorP99 > 0 && worst > 0)
        std::printf(" %6.2f |", worst / floorP99);
    else
        std::printf(" %6s |", "-");
    std::printf(" %s\n", qPrintable(r.load));
    std::fflush(stdout);
}

} // namespace

namespace bench
{

void keystrokes()
{
    frmNote &w = noteWindow();
    const bool blackBox = blackBoxAvailable();
    if (!blackBox)
        std::printf("The X server has no XTest or Damage: no figures through the server.\n");

    std::vector<QImage> glyphs;
    for (int h = 0; h < editor::GlyphHolderCount; ++h)
        glyphs.push_back(w.glyphHolder[size_t(h)]->picture().image());
    PictureEdit anchor(glyphs);
    anchor.setWindowTitle(QStringLiteral("anchor"));
    anchor.resize(w.RchTxt->size());
    anchor.move(w.geometry().right() + 20, w.geometry().top());
    anchor.show();
    if (!QTest::qWaitForWindowExposed(&anchor))
        std::fprintf(stderr, "warning: the QTextEdit window was not exposed\n");

    OneCell floorWidget;
    floorWidget.setWholeScreen(screenFloor);
    floorWidget.setWindowTitle(screenFloor ? QStringLiteral("screenful of cells")
                                           : QStringLiteral("one cell"));
    floorWidget.resize(w.RchTxt->size());
    floorWidget.move(w.geometry().left(), w.geometry().bottom() + 40);
    floorWidget.show();
    if (!QTest::qWaitForWindowExposed(&floorWidget))
        std::fprintf(stderr, "warning: the one-cell window was not exposed\n");

    std::printf("\nKeystrokes, ms: median, p99 and the number of samples n of each series ('*': "
                "fewer than 100 samples, the figure is their maximum)\n");
    std::printf("  in process: QTest key into txtEntry: key-down, character, clipboard, paste, "
                "both change handlers, repaint\n");
    std::printf("  server: XTest key to the editor window until the first damage inside RchTxt "
                "(%d samples a series)\n",
                ServerSamples);
    std::printf("  QTextEdit pasting a picture per key, in process, one paragraph of the same "
                "number of pictures: as many keys as fit in %lld s, up to %d pictures\n",
                AnchorBudgetMs / 1000, AnchorLargest);
    std::printf("  /floor: the row's worse server p99 over the worse p99 of the floor line above "
                "it, whose keys took turns with the row's, %d key pairs each\n",
                ServerSamplesInTurn);
    printKeyHeader();
    std::fflush(stdout);

    for (int n : keystrokeSizes) {
        bool anchorFilled = false;
        for (Shape shape : Shapes) {
            if (!rowWanted(shape, "start") && !rowWanted(shape, "middle") &&
                !rowWanted(shape, "end"))
                continue;
            const QString text = sampleText(shape, n);
            fillDocument(w, text);
            for (const char *where : {"start", "middle", "end"}) {
                if (!rowWanted(shape, where))
                    continue;
                const int at = where[0] == 's' ? 0 : where[0] == 'm' ? n / 2 : n;
                KeyRow row{shape, n, where, {}, {}, {}, {}, {}, {}, loadAverage()};
                measureKeys(w, row, at);
                double floorP99 = 0;
                if (blackBox)
                    floorP99 = printFloor(measureServerKeys(w, row, at, floorWidget));
                // The anchor's pictures do not wrap as words: one text shape
                // is enough for it.
                if (shape == Shape::Periodic && n <= AnchorLargest) {
                    if (!anchorFilled)
                        anchor.setPictures(text);
                    anchorFilled = true;
                    row.anchor = measureAnchor(anchor, at);
                }
                printKeyRow(row, floorP99);
            }
        }
        anchor.clear();
    }
    anchor.hide();
    floorWidget.hide();
    fillDocument(w, QString());
}

namespace
{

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

QStringList printedJobs(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("job_*.pdf")}, QDir::Files);
}

} // namespace

// The memory figures of this process: empty, then with 100,000 glyphs.
// What the program holds of the heap now: the resident size also counts
// memory that was freed and that the allocator keeps for later.
long heapInUseKiB()
{
    const struct mallinfo2 heap = mallinfo2();
    return long((heap.uordblks + heap.hblkhd) / 1024);
}

int memoryMain()
{
    frmNote &w = noteWindow();
    QCoreApplication::processEvents();
    const long empty = statusKiB("VmRSS:");
    const long emptyHeap = heapInUseKiB();
    fillDocument(w, sampleText(Shape::Periodic, 100000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const long full = statusKiB("VmRSS:");
    const long fullHeap = heapInUseKiB();
    std::printf("%ld %ld %ld %ld\n", empty, full, emptyHeap, fullHeap);
    return 0;
}

void painting()
{
    frmNote &w = noteWindow();
    const int n = 100000;
    fillDocument(w, sampleText(Shape::Periodic, n));
    w.txtEntry->setSelStart(n / 2);
    w.RchTxt->setSelStart(n / 2);
    QCoreApplication::sendPostedEvents();
    const double entry = medianPaint(w.txtEntry->viewport());
    const double document = medianPaint(w.RchTxt->viewport());
    std::printf("\nPainting one screenful at 100000 glyphs (median of 60 repaints), ms, load %s\n",
                qPrintable(loadAverage()));
    std::printf("  txtEntry %.3f   RchTxt %.3f\n", entry, document);
    fillDocument(w, QString());
}

void printing()
{
    frmNote &w = noteWindow();
    fillDocument(w, sampleText(Shape::Periodic, 10000));
    double clickMs = -1, fileMs = -1;
    const QString out = qEnvironmentVariable("SCRIBALON_PRINT_OUT");
    const QStringList before = printedJobs(out);
    if (w.cmdPrint->isEnabled()) {
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
        clickMs = double(t.nsecsElapsed()) / 1e6;
        while (!out.isEmpty() && t.elapsed() < 20000) {
            if (printedJobs(out).size() > before.size()) {
                fileMs = double(t.nsecsElapsed()) / 1e6;
                break;
            }
            QThread::msleep(5);
        }
    }
    std::printf("\nPrinting 10000 glyphs, ms, load %s\n", qPrintable(loadAverage()));
    std::printf("  cmdPrint click to job submitted %.1f   to the job's file on the queue %.1f\n",
                clickMs, fileMs);
    fillDocument(w, QString());
}

void memory()
{
    // In a fresh process, so that the other sections leave no trace.
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory")});
    process.waitForFinished(120000);
    const QList<QByteArray> kib = process.readAllStandardOutput().trimmed().split(' ');
    if (kib.size() != 4) {
        std::printf("\nResident memory: the measuring process gave nothing\n");
        return;
    }
    const long empty = kib[0].toLong(), full = kib[1].toLong();
    const long emptyHeap = kib[2].toLong(), fullHeap = kib[3].toLong();
    std::printf("\nResident memory (VmRSS), and the heap in use (malloc's)\n");
    std::printf("  resident: empty document %ld KiB   100000 glyphs %ld KiB   %.0f bytes a glyph\n",
                empty, full, double(full - empty) * 1024.0 / 100000.0);
    std::printf("  heap:     empty document %ld KiB   100000 glyphs %ld KiB   %.0f bytes a glyph\n",
                emptyHeap, fullHeap, double(fullHeap - emptyHeap) * 1024.0 / 100000.0);
}

void startup()
{
    constexpr int Starts = 100;
    constexpr int StartupRuns = 3;
    std::printf("\nStart-up to the first mapped window (the start screen; the yardstick: an "
                "empty Qt window of the same size), %d starts each, in turn, ms\n",
                Starts);
    for (int run = 0; run < StartupRuns; ++run) {
        const QString load = loadAverage();
        std::vector<double> programSamples, emptySamples;
        // In turn, so that both see the same load on the machine.
        for (int i = 0; i < Starts; ++i) {
            if (const double ms = timeToFirstWindow(SCRIBALON_PROGRAM); ms >= 0)
                programSamples.push_back(ms);
            if (const double ms = timeToFirstWindow(SCRIBALON_EMPTY_WINDOW); ms >= 0)
                emptySamples.push_back(ms);
        }
        const Figures program = summarise(programSamples), empty = summarise(emptySamples);
        std::printf("  run %d: scribalon median %.1f %s %.1f (n %d)   empty window median %.1f "
                    "%s %.1f (n %d)   %.2f times   load %s\n",
                    run + 1, program.median, p99Label(program), program.p99, program.samples,
                    empty.median, p99Label(empty), empty.p99, empty.samples,
                    empty.median > 0 ? program.median / empty.median : 0.0, qPrintable(load));
        std::fflush(stdout);
    }
}

} // namespace bench

namespace bench
{

void printStall()
{
    frmNote &w = noteWindow();
    printPrintStall(w, [](frmNote &note, int n) {
        fillDocument(note, n > 0 ? sampleText(Shape::Periodic, n) : QString());
    });
    fillDocument(w, QString());
}

void copyPicture()
{
    frmNote &w = noteWindow();
    printCopyAsPicture(w);
    fillDocument(w, QString());
}

} // namespace bench

int main(int argc, char **argv)
{
    XInitThreads(); // the black-box thread has an X connection of its own
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (const int status = bench::scaleKeys(argc, argv); status >= 0)
        return status;

    // The sections, in the order they run. A new one is one line here.
    const bench::Section sections[] = {
        {"keystrokes", bench::keystrokes},      {"painting", bench::painting},
        {"printing", bench::printing},          {"memory", bench::memory},
        {"printstall", bench::printStall},      {"copypicture", bench::copyPicture},
        {"scalekeys", bench::scaleKeysSection}, {"startup", bench::startup},
    };

    QStringList only;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--memory")
            return bench::memoryMain();
        if (arg == "--list") {
            for (const bench::Section &s : sections)
                std::printf("%s\n", s.name);
            return 0;
        }
        if (arg == "--sizes" && i + 1 < argc) {
            keystrokeSizes.clear();
            for (const QByteArray &n : QByteArray(argv[++i]).split(','))
                keystrokeSizes.push_back(n.toInt());
        } else if (arg == "--rows" && i + 1 < argc) {
            keystrokeRows = QString::fromLocal8Bit(argv[++i]).split(u',', Qt::SkipEmptyParts);
        } else if (arg == "--screen-floor") {
            screenFloor = true;
        } else if (arg == "--only" && i + 1 < argc)
            only = QString::fromLocal8Bit(argv[++i]).split(u',', Qt::SkipEmptyParts);
        else if (arg == "--startup")
            only = {QStringLiteral("startup")};
    }

    std::printf("Scribalon benchmark (%s, Qt %s), accessibility bridge %s\n",
                qPrintable(QGuiApplication::platformName()), qVersion(),
                qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") ? "on"
                                                                              : "as Qt decides");
    std::printf("Figures move with the machine's load (load average beside each row): other\n"
                "builds and tests on this machine make them noisy.\n");
    std::fflush(stdout);
    for (const bench::Section &s : sections) {
        if (!only.isEmpty() && !only.contains(QLatin1String(s.name)))
            continue;
        QElapsedTimer t;
        t.start();
        s.run();
        std::printf("  (section %s took %.0f s)\n", s.name, double(t.elapsed()) / 1000.0);
        std::fflush(stdout);
    }
    return 0;
}
