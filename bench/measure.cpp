// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure.h"

#include "editor/frmNote.h"
#include "platform/document/richtextbox.h"
#include "platform/forms/forms.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <X11/keysym.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>
#include <xcb/xcb.h>

namespace bench
{

// Brings the toolkit's idea of the X server's time up to now. The clipboard
// is taken with that time, and the server refuses a time older than the
// last change of owner: after another program (such as the benchmark's own
// children) took the clipboard, a program that has had no X event since
// cannot take it back. A property change on its window is such an event.
void catchUpWithTheServerTime(QWidget &window)
{
    // Null when Qt runs on a platform other than X11, where there is no such server time to fetch.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t *c = x11->connection();
    const char name[] = "_SCRIBALON_BENCH_TIME";
    // The length leaves out the closing zero byte, and false lets the server create the atom if it
    // does not exist yet. The reply is allocated by xcb and must be freed here.
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, false, sizeof name - 1, name), nullptr);
    if (!atom)
        return;
    struct Seen : QAbstractNativeEventFilter {
        xcb_window_t window;
        xcb_atom_t atom;
        bool seen = false;
        bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
        {
            auto *e = static_cast<xcb_generic_event_t *>(message);
            // The top bit only marks events sent by another client, so it is masked off before the
            // type is compared.
            if (type == "xcb_generic_event_t" && (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                auto *p = reinterpret_cast<xcb_property_notify_event_t *>(e);
                seen = seen || (p->window == window && p->atom == atom);
            }
            // False passes the event on to Qt, which has to see it to take over its time stamp.
            return false;
        }
    } filter;
    filter.window = xcb_window_t(window.winId());
    filter.atom = atom->atom;
    std::free(atom);
    // Installed before the property changes, so the answer cannot be missed. The filter lives on
    // the stack and must be removed before the function returns.
    QCoreApplication::instance()->installNativeEventFilter(&filter);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, filter.window, filter.atom, XCB_ATOM_STRING, 8, 1,
                        "x");
    xcb_flush(c);
    if (!QTest::qWaitFor([&] { return filter.seen; }, 5000))
        std::fprintf(stderr, "warning: the X server time did not come back\n");
    QCoreApplication::instance()->removeNativeEventFilter(&filter);
}

// Takes the samples by value because it sorts them. With no samples the count is 0, which
// printFigures shows as dashes.
Figures summarise(std::vector<double> samples)
{
    Figures f;
    f.samples = int(samples.size());
    if (samples.empty())
        return f;
    std::sort(samples.begin(), samples.end());
    f.median = samples[samples.size() / 2];
    // The nearest rank, counted from 1: 250 samples give 247.5, rounded up to rank 248, index 247.
    // With 50 samples, 49.5 becomes 50, the largest one.
    const size_t rank = size_t(std::ceil(0.99 * double(samples.size())));
    f.p99 = samples[std::clamp<size_t>(rank, 1, samples.size()) - 1];
    f.max = samples.back();
    return f;
}

// Uses the same limit of 100 samples as the star in printFigures; keep the two in step.
const char *p99Label(const Figures &f)
{
    return f.samples >= 100 ? "p99" : "max";
}

void printFigures(const Figures &f)
{
    if (f.samples == 0) {
        std::printf(" %7s %7s %6s |", "-", "-", "0");
        return;
    }
    // Under 100 samples the 99th percentile is the maximum: marked so.
    std::printf(" %7.2f %7.2f%s %5d |", f.median, f.p99, f.samples >= 100 ? " " : "*", f.samples);
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    const QList<QByteArray> fields = file.readAll().split(' ');
    return QString::fromLatin1(fields.mid(0, 3).join(' '));
}

// The field is given with its colon, as in "VmRSS:". From a line such as "VmRSS: 1234 kB" the
// result is 1234; it is -1 when the file or the field cannot be read.
long statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray name(field);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

double timeKey(QWidget *target, Qt::Key key)
{
    QElapsedTimer t;
    t.start();
    QTest::keyClick(target, key);
    // Delivers what the key press posted while the clock still runs, so that this work counts. The
    // events handled after the reading do not.
    QCoreApplication::sendPostedEvents();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    QCoreApplication::processEvents();
    return ms;
}

frmNote &noteWindow()
{
    auto &w = platform::Forms::Get<frmNote>();
    if (!w.isVisible()) {
        w.Show();
        if (!QTest::qWaitForWindowExposed(&w))
            std::fprintf(stderr, "warning: the editor window was not exposed\n");
    }
    return w;
}

BlackBoxKeys throughServer(QWidget *window, QWidget *area, int samples)
{
    window->activateWindow();
    QCoreApplication::processEvents();
    // Damage is reported relative to the window, so the area's corner is converted to the window's
    // coordinates.
    const QPoint at = area == window ? QPoint(0, 0) : area->mapTo(window, QPoint(0, 0));
    const Area inWindow{at.x(), at.y(), area->width(), area->height()};
    // Read here because the worker thread must not touch a Qt object; it gets only plain numbers.
    const unsigned long id = window->winId();
    BlackBoxKeys keys;
    QEventLoop loop;
    std::thread worker([&] {
        keys = typeThroughServer(id, inWindow, XK_a, samples);
        // Queued, so that a worker that finishes before exec starts still ends the loop; a direct
        // quit would be lost then.
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    // The worker writes keys and refers to loop, so it must have ended before either is read or
    // destroyed.
    worker.join();
    if (keys.timeouts)
        std::fprintf(stderr, "warning: %d keys repainted nothing within a second\n", keys.timeouts);
    return keys;
}

OneCell::OneCell()
{
    // Qt no longer clears the background, so paintEvent has to cover everything it is asked to
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (int i = 0; i < 30; ++i) {
        QImage picture(platform::RichTextBox::CellSize, platform::RichTextBox::CellSize,
                       QImage::Format_RGB32);
        // Hues run from 0 to 348 in steps of 12, giving 30 different pictures.
        picture.fill(QColor::fromHsv(i * 12, 200, 220));
        m_pictures.push_back(QPixmap::fromImage(picture));
    }
}

QRect OneCell::cell() const
{
    return QRect(2, 2, platform::RichTextBox::CellSize, platform::RichTextBox::CellSize);
}

namespace
{
constexpr int ScreenColumns = 18, ScreenLines = 8;
}

// Any key flips the state, so Backspace repaints just as the character key does. Only the cell, or
// the whole grid of cells, is marked for repainting.
void OneCell::keyPressEvent(QKeyEvent *event)
{
    m_dark = !m_dark;
    const int size = platform::RichTextBox::CellSize;
    update(m_wholeScreen ? QRect(cell().topLeft(), QSize(ScreenColumns * size, ScreenLines * size))
                         : cell());
    event->accept();
}

void OneCell::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (!m_wholeScreen) {
        p.fillRect(event->rect(), Qt::white);
        p.fillRect(cell() & event->rect(), m_dark ? Qt::black : Qt::gray);
        return;
    }
    // The paper only beside the cells, as the glyph document paints it.
    const QRect cells(cell().topLeft(),
                      QSize(ScreenColumns * cell().width(), ScreenLines * cell().height()));
    for (const QRect &bare : event->region() - cells)
        p.fillRect(bare, Qt::white);
    for (int line = 0; line < ScreenLines; ++line)
        for (int column = 0; column < ScreenColumns; ++column)
            p.drawPixmap(
                cell().translated(column * cell().width(), line * cell().height()),
                m_pictures[size_t(line * ScreenColumns + column + m_dark) % m_pictures.size()]);
}

namespace
{

// The floor's cell as a widget of its own, for its place only.
struct FloorArea : QWidget {
    // Stays hidden, since throughServer needs only its position and size within the floor.
    explicit FloorArea(OneCell &floor) : QWidget(&floor)
    {
        setGeometry(floor.cell());
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
};

// Pools the raw samples, so the median is taken over all blocks and not over the medians of
// blocks.
void append(BlackBoxKeys &to, const BlackBoxKeys &keys)
{
    to.type.insert(to.type.end(), keys.type.begin(), keys.type.end());
    to.backspace.insert(to.backspace.end(), keys.backspace.begin(), keys.backspace.end());
    to.timeouts += keys.timeouts;
}

} // namespace

// Alternates blocks of floor keys and window keys, so that a change in the machine's load affects
// both alike. With 100 samples and a block of 40 the blocks are 40, 40 and 20. The block size must
// be above zero, or the loop would not advance.
BesideFloor throughServerBesideFloor(QWidget *window, QWidget *area, OneCell &floor, int samples,
                                     int block, const std::function<void()> &finishWork)
{
    FloorArea floorArea(floor);
    // Remembered because the floor takes the focus for its own blocks; it is given back before the
    // window's keys are typed.
    QWidget *focus = window->focusWidget();
    BesideFloor result;
    result.floor.load = loadAverage();
    BlackBoxKeys floorKeys;
    for (int done = 0; done < samples; done += block) {
        const int n = std::min(block, samples - done);
        finishWork();
        floor.setFocus();
        append(floorKeys, throughServer(&floor, &floorArea, n));
        if (focus)
            focus->setFocus();
        append(result.keys, throughServer(window, area, n));
    }
    result.floor.type = summarise(floorKeys.type);
    result.floor.backspace = summarise(floorKeys.backspace);
    return result;
}

} // namespace bench
