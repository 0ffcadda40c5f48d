// SPDX-License-Identifier: GPL-3.0-or-later
#include "scalekeys.h"
#include "measure.h"

#include "app/windowlist.h"
#include "editor/frmNote.h"
#include "platform/forms/forms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench
{

namespace
{

constexpr int Glyphs = 1000;
// Timed key pairs in a round. The child records this many and readRound refuses a round whose key
// or Backspace series has another length, so both sides depend on it.
constexpr int Keys = 400;
// Each ratio measured this many times, the two in turn, so that a change
// of the machine's load falls on both alike.
constexpr int Rounds = 3;

// The device pixels the editor's widgets are asked to paint.
class PaintCounter : public QObject
{
public:
    // Adds up until measure() sets it back to 0 before each key pair.
    qint64 pixels = 0;

protected:
    // Sums the rectangles of each paint event's region after scaling them: 10 by 20 logical pixels
    // count as 200 at ratio 1 and 800 at ratio 2. An area painted by two widgets counts twice.
    // Returning false lets the event go on to its receiver, so the painting still happens.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const qreal ratio = static_cast<QWidget *>(object)->devicePixelRatioF();
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                pixels += qint64(qRound(r.width() * ratio)) * qRound(r.height() * ratio);
        }
        return false;
    }
};

// One round at the ratio this process runs at: the samples, one a line,
// for the main process to read.
int measure()
{
    auto &w = platform::Forms::Get<frmNote>();
    w.Show();
    // Goes to stderr, which the main process passes through, because stdout carries the samples.
    // The round is measured all the same.
    if (!QTest::qWaitForWindowExposed(&w))
        std::fprintf(stderr, "warning: the editor window was not exposed\n");
    // Every glyph appears, so each has been drawn at this ratio once
    // before the keys are timed.
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789,. ");
    // The 39 characters repeat, so 1000 keys type each of them at least 25 times. Typing also
    // leaves the caret at the end of the note, where the timed keys go.
    for (int i = 0; i < Glyphs; ++i)
        QTest::keyClick(w.txtEntry, alphabet[i % alphabet.size()].toLatin1());
    QCoreApplication::processEvents();
    PaintCounter painted;
    std::vector<double> type, back, pixels;
    // The 20 rounds below zero warm up and are not recorded. Backspace takes back the letter just
    // typed, so each pair starts from the same text.
    for (int i = -20; i < Keys; ++i) {
        // Installed on the application, the filter sees the paint events of all its widgets, and
        // it is in place only while a pair runs. One count covers the key and its Backspace
        // together.
        QCoreApplication::instance()->installEventFilter(&painted);
        painted.pixels = 0;
        const double t = timeKey(w.txtEntry, Qt::Key_A);
        const double b = timeKey(w.txtEntry, Qt::Key_Backspace);
        QCoreApplication::instance()->removeEventFilter(&painted);
        if (i >= 0) {
            type.push_back(t);
            back.push_back(b);
            pixels.push_back(double(painted.pixels));
        }
    }
    std::printf("ratio %.2f\n", w.devicePixelRatioF());
    std::printf("size %d %d\n", w.size().width(), w.size().height());
    for (const auto &[name, samples] :
         {std::pair{"type", &type}, std::pair{"back", &back}, std::pair{"pixels", &pixels}}) {
        // A line is a name followed by its values, each after one space; readRound splits on
        // exactly that.
        std::printf("%s", name);
        for (double s : *samples)
            std::printf(" %.6f", s);
        std::printf("\n");
    }
    std::fflush(stdout);
    w.Unload();
    return 0;
}

// What one child process reported, as read back by readRound.
struct Round {
    qreal device = 0;
    QSize size;
    std::vector<double> type, back, pixels;
};

// Fills round from a child's output and returns false when the key or Backspace samples are not
// complete. The number of pixel samples is not checked.
bool readRound(const QByteArray &output, Round &round)
{
    for (const QByteArray &line : output.split('\n')) {
        QList<QByteArray> fields = line.split(' ');
        // Splitting an empty line still gives one empty field, so takeFirst() is valid for the
        // piece after the last newline too.
        const QByteArray name = fields.takeFirst();
        std::vector<double> *samples = name == "type"     ? &round.type
                                       : name == "back"   ? &round.back
                                       : name == "pixels" ? &round.pixels
                                                          : nullptr;
        // A line with an unknown name matches no branch and is ignored.
        if (samples)
            for (const QByteArray &f : fields)
                samples->push_back(f.toDouble());
        else if (name == "ratio" && !fields.isEmpty())
            round.device = fields[0].toDouble();
        else if (name == "size" && fields.size() == 2)
            round.size = QSize(fields[0].toInt(), fields[1].toInt());
    }
    return int(round.type.size()) == Keys && int(round.back.size()) == Keys;
}

} // namespace

int scaleKeys(int argc, char **argv)
{
    // The ratio must be present but is not read here: QT_SCALE_FACTOR, set by the parent, is what
    // takes effect.
    if (argc > 2 && QByteArray(argv[1]) == "--scale-keys") {
        app::registerWindows();
        return measure();
    }
    // main takes a negative value as leave to go on with the sections.
    return -1;
}

void scaleKeysSection()
{
    std::printf("Typing at the end of a note at device pixel ratios 1 and 2 (screen at any "
                "scale; %d rounds of each in turn):\n",
                Rounds);
    std::fflush(stdout);
    const char *ratios[] = {"1", "2"};
    // These pool the samples of all rounds, 3 times 400 a ratio, for the final medians. roundType
    // keeps each round's own median beside them, to show how far the rounds differ.
    std::vector<double> type[2], back[2], pixels[2];
    std::vector<double> roundType[2];
    qreal device[2] = {0, 0};
    QSize size[2];
    for (int round = 0; round < Rounds; ++round) {
        for (int r = 0; r < 2; ++r) {
            QProcess child;
            // A copy of this process's environment with one variable set, so the child reaches the
            // same X server.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(ratios[r]));
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--scale-keys"), QString::fromLatin1(ratios[r])});
            Round figures;
            // The order matters: the exit code counts only once the child has finished, and its
            // output is read only after success. One failed round, or one over ten minutes, ends
            // the section without figures, even those of earlier rounds.
            if (!child.waitForFinished(600000) || child.exitCode() != 0 ||
                !readRound(child.readAllStandardOutput(), figures)) {
                std::printf("  ratio %s: the measurement failed\n", ratios[r]);
                return;
            }
            // Overwritten in each round, so the table shows the last round's ratio and window
            // size.
            device[r] = figures.device;
            size[r] = figures.size;
            roundType[r].push_back(summarise(figures.type).median);
            type[r].insert(type[r].end(), figures.type.begin(), figures.type.end());
            back[r].insert(back[r].end(), figures.back.begin(), figures.back.end());
            pixels[r].insert(pixels[r].end(), figures.pixels.begin(), figures.pixels.end());
        }
    }
    for (int r = 0; r < 2; ++r) {
        std::printf("  ratio %-4s (device %.2f, window %dx%d)  type %.3f ms  Backspace %.3f ms  "
                    "(median of %d, %d glyphs; rounds",
                    ratios[r], device[r], size[r].width(), size[r].height(),
                    summarise(type[r]).median, summarise(back[r]).median, int(type[r].size()),
                    Glyphs);
        for (double m : roundType[r])
            std::printf(" %.3f", m);
        std::printf(")  painted %.0f device px a key and its Backspace  (load %s)\n",
                    summarise(pixels[r]).median, qPrintable(loadAverage()));
    }
    // Quotients of the pooled medians: 1.5 ms at ratio 2 against 1.0 ms at ratio 1 prints 1.50x.
    // readRound has refused incomplete rounds, so no median here comes from an empty series.
    std::printf("  ratio 2 against 1: type %.2fx, Backspace %.2fx  (load %s)\n",
                summarise(type[1]).median / summarise(type[0]).median,
                summarise(back[1]).median / summarise(back[0]).median, qPrintable(loadAverage()));
    std::fflush(stdout);
}

} // namespace bench
