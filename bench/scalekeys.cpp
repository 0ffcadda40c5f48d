// SPDX-License-Identifier: GPL-3.0-or-later
#include "scalekeys.h"
#include "measure.h"

#include "app/windowlist.h"
#include "editor/frmNote.h"
#include "platform/forms/forms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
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
constexpr int Keys = 400;

int measure(const char *ratio)
{
    auto &w = platform::Forms::Get<frmNote>();
    w.Show();
    if (!QTest::qWaitForWindowExposed(&w))
        std::fprintf(stderr, "warning: the editor window was not exposed\n");
    // Every glyph appears, so each has been drawn at this ratio once
    // before the keys are timed.
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789,. ");
    for (int i = 0; i < Glyphs; ++i)
        QTest::keyClick(w.txtEntry, alphabet[i % alphabet.size()].toLatin1());
    QCoreApplication::processEvents();
    std::vector<double> type, back;
    for (int i = -20; i < Keys; ++i) {
        const double t = timeKey(w.txtEntry, Qt::Key_A);
        const double b = timeKey(w.txtEntry, Qt::Key_Backspace);
        if (i >= 0) {
            type.push_back(t);
            back.push_back(b);
        }
    }
    std::printf("  ratio %-4s (device %.2f)  type %.3f ms  Backspace %.3f ms  (median of %d, "
                "%d glyphs, load %s)\n",
                ratio, w.devicePixelRatioF(), summarise(type).median, summarise(back).median, Keys,
                Glyphs, qPrintable(loadAverage()));
    std::fflush(stdout);
    w.Unload();
    return 0;
}

} // namespace

int scaleKeys(int argc, char **argv)
{
    if (argc > 2 && QByteArray(argv[1]) == "--scale-keys") {
        app::registerWindows();
        return measure(argv[2]);
    }
    return -1;
}

void scaleKeysSection()
{
    std::printf("Typing at the end of a note at device pixel ratios 1 and 2 (screen at any "
                "scale):\n");
    std::fflush(stdout);
    for (const char *ratio : {"1", "2"}) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(ratio));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--scale-keys"), QString::fromLatin1(ratio)});
        if (!child.waitForFinished(600000) || child.exitCode() != 0)
            std::printf("  ratio %s: the measurement failed\n", ratio);
    }
}

} // namespace bench
