// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing large stored descriptions: a file of 40,000 keys laid
// out three ways (one block of many keys, many small blocks, blocks with
// font sub-blocks), read from a file, written back to text, and read again.
// Prints the median of a few rounds (5, or the number given as the only
// argument); never fails on a figure.
#include "controls/formdescription.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).trimmed();
}

// keys keys in blocks of perBlock; with fonts, every block starts with a
// Font block of seven lines (counted as one key).
QString makeText(int keys, int perBlock, bool fonts)
{
    QString text;
    QTextStream out(&text);
    int block = 0;
    for (int k = 0; k < keys; ++block) {
        out << "[lnk" << block << "]\n";
        int inBlock = 0;
        if (fonts && k < keys) {
            out << "Font = {\n    Family = \"Liberation Sans\"\n    PointSize = 10\n"
                   "    Weight = 400\n    Italic = False\n    Underline = False\n"
                   "    StrikeOut = False\n}\n";
            ++k;
            ++inBlock;
        }
        for (; inBlock < perBlock && k < keys; ++inBlock, ++k)
            out << "Key" << inBlock << " = \"value " << k << "\"\n";
        out << "\n";
    }
    out.flush();
    return text;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    struct Shape {
        const char *name;
        int perBlock;
        bool fonts;
    };
    const Shape shapes[] = {{"one block", 40000, false},
                            {"blocks of 4 keys", 4, false},
                            {"blocks of 10 with a font", 10, true}};
    constexpr int keys = 40000;
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    QTemporaryDir dir;
    std::printf("stored descriptions, %d keys, median of %d rounds (load %s)\n", keys, rounds,
                qPrintable(loadAverage()));
    std::printf("%-26s %10s %10s %10s %10s\n", "layout", "bytes", "load ms", "toText ms",
                "reread ms");
    for (const Shape &shape : shapes) {
        const QString text = makeText(keys, shape.perBlock, shape.fonts);
        const QString path = dir.filePath(QStringLiteral("form.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        const QByteArray bytes = text.toUtf8();
        file.write(bytes);
        file.close();
        std::vector<double> loadMs, writeMs, rereadMs;
        for (int round = 0; round < rounds; ++round) {
            QString error;
            QElapsedTimer timer;
            timer.start();
            const auto description = controls::FormDescription::load(path, &error);
            loadMs.push_back(timer.nsecsElapsed() / 1e6);
            if (!description)
                qFatal("%s", qPrintable(error));
            timer.restart();
            const QString written = description->toText();
            writeMs.push_back(timer.nsecsElapsed() / 1e6);
            if (written != text)
                qFatal("%s: the text written back differs", shape.name);
            timer.restart();
            const auto again = controls::FormDescription::fromText(written, &error);
            rereadMs.push_back(timer.nsecsElapsed() / 1e6);
            if (!again || !(*again == *description))
                qFatal("%s: read back differently", shape.name);
        }
        std::printf("%-26s %10lld %10.1f %10.1f %10.1f\n", shape.name,
                    static_cast<long long>(bytes.size()), median(loadMs), median(writeMs),
                    median(rereadMs));
    }
    std::printf("load after: %s\n", qPrintable(loadAverage()));
    return 0;
}
