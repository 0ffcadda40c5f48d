// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "blackbox.h"

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class frmNote;

// What the sections of the benchmark share: summing samples up, the
// machine's load, the editor window filled with a text, keys typed through
// the X server, and the least a key can cost there.
namespace bench
{

struct Figures {
    double median = 0;
    // The 99th percentile: the sample at rank ceil(0.99 n). Under 100
    // samples that is the maximum; print it as such (see p99Label).
    double p99 = 0;
    double max = 0;
    int samples = 0;
};

Figures summarise(std::vector<double> samples);
// "p99" where the samples give one, "max" where the 99th percentile of so
// few samples is their maximum.
const char *p99Label(const Figures &f);
// " median p99 (n) |" in fixed columns, with "max" for p99 under 100 samples.
void printFigures(const Figures &f);

// The first three fields of /proc/loadavg.
QString loadAverage();
// A field of /proc/self/status in KiB ("VmRSS:" now, "VmHWM:" the most
// since the last reset); -1 when it cannot be read.
long statusKiB(const char *field);
// One key typed into target and the repaint it causes, in milliseconds;
// the events it leaves (the clipboard's X events) are handled outside the
// figure.
double timeKey(QWidget *target, Qt::Key key);

// Brings the toolkit's idea of the X server's time up to now, so that the
// window can take the clipboard again after another program took it; the
// benchmark's programmatic sets have no input event of their own to carry a
// newer time.
void catchUpWithTheServerTime(QWidget &window);

// The editor window, shown (Forms::Get<frmNote>()).
frmNote &noteWindow();

// Gives the window the X focus and types samples character keys, each
// followed by Backspace, through the X server (see blackbox.h), while this
// thread runs the event loop that answers them. area is where the key must
// repaint, a child of window or window itself.
BlackBoxKeys throughServer(QWidget *window, QWidget *area, int samples);

// The least a key can cost through the server: a window that repaints one
// glyph cell on every key and does nothing else. Told to, it repaints a
// screenful of cells instead (18 by 8 pictures, alternating), as a key at
// the start of a note must.
class OneCell : public QWidget
{
public:
    OneCell();
    QRect cell() const;
    void setWholeScreen(bool whole) { m_wholeScreen = whole; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_dark = false;
    bool m_wholeScreen = false;
    std::vector<QPixmap> m_pictures;
};

// The floor: OneCell's figures through the server, keys and Backspace.
struct Floor {
    Figures type, backspace;
    QString load;
};

// A window's keys through the server (as throughServer) and the floor's,
// taken in turns of `block` key pairs, so that both meet the machine in the
// same states: its speed drifts from one second to the next. Before each of
// the floor's turns, finishWork ends whatever the window would go on doing
// once its keys pause, which would otherwise run beside the floor's keys.
struct BesideFloor {
    BlackBoxKeys keys;
    Floor floor;
};
BesideFloor throughServerBesideFloor(QWidget *window, QWidget *area, OneCell &floor, int samples,
                                     int block, const std::function<void()> &finishWork);

} // namespace bench
