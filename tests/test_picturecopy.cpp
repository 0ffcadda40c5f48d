// SPDX-License-Identifier: GPL-3.0-or-later
// The note copied as a picture, read by another X client (clip_read) as a
// paste into an image editor reads it: the PNG shows every cell of the
// lines that fit a picture viewers open, the SVG every cell of the note;
// a million glyphs go across with little memory while the program keeps
// answering its window manager.
#include "platform/document/picturecopy.h"
#include "support/clipreader.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QXmlStreamReader>
#include <malloc.h>

using namespace platform;

namespace
{

// The side of a picture in pixels at scale 1, and also the step between glyphs in the SVG,
// whatever the scale.
constexpr int Cell = 32;

// Distinct small pictures: a coloured bar whose place and colour tell them
// apart, on white.
QImage testPicture(int i)
{
    // The coloured bar's column repeats after 8 pictures and the black line then moves down 4
    // pixels. Picture 10 has its bar at x 8 with hue 370 % 360 = 10, and its line at y 4. Up to
    // picture 63 both stay inside the cell.
    QImage image(Cell, Cell, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(i % 8 * 4, 0, 4, Cell, QColor::fromHsv(i * 37 % 360, 255, 160));
    p.fillRect(0, i / 8 * 4, Cell, 3, Qt::black);
    return image;
}

// The sheet depends on nothing but the arguments, so a test can build it again later to compare
// with. The number of pictures must not be zero, as the cells are taken modulo it.
PictureSheet testSheet(int glyphs, int perLine, int pictures = 5)
{
    PictureSheet sheet;
    sheet.perLine = perLine;
    for (int i = 0; i < pictures; ++i)
        sheet.pictures.push_back(testPicture(i));
    sheet.cells.resize(size_t(glyphs));
    // The order shifts after every fifth glyph, so that lines differ and a glyph in a wrong place
    // shows. With 5 pictures the first five cells are 0, 2, 4, 1, 3, and the sixth is (35 + 1) % 5
    // = 1.
    for (int i = 0; i < glyphs; ++i)
        sheet.cells[size_t(i)] = std::uint32_t((i * 7 + i / 5) % pictures);
    return sheet;
}

// Kilobytes of the process's memory: "VmRSS" now, "VmHWM" the most since
// the last reset.
long memoryKiB(const char *field)
{
    // The field is passed with its colon. In a line such as "VmRSS:", a tab and "5120 kB", the
    // name and the tab are cut off, the padding is trimmed, and the first word gives 5120. A field
    // that is not found, or a file that cannot be opened, gives -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field)) + 1)
                .trimmed()
                .split(' ')
                .value(0)
                .toLong();
    return -1;
}
// Gives freed memory back first, so that what earlier tests freed does
// not hide what this one takes.
void resetPeakMemory()
{
    malloc_trim(0);
    // Writing 5 here makes Linux set the peak, VmHWM, back to the memory in use at this moment.
    // Where the file cannot be opened the old peak stays.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// One glyph as the SVG places it: the number from the symbol's id, x from the use itself, y from
// the group around it.
struct Use {
    int picture;
    qint64 x, y;
};
// The uses stay in the order of the file, so that the index of a use is compared with the glyph's
// position in the note. An empty error means the reading came to its end.
struct ReadSvg {
    QString error;
    QSize size;
    QHash<QString, QImage> symbols; // id -> the embedded picture
    std::vector<Use> uses;
};

// Reads the vector picture as a viewer does: symbols first, then each use
// at its group's height.
ReadSvg readSvg(QIODevice *device)
{
    ReadSvg svg;
    QXmlStreamReader xml(device);
    // Holds from one group to the next: the uses that follow a group's start take their height
    // from here.
    qint64 groupY = 0;
    QString symbol;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        const QStringView name = xml.name();
        if (name == u"svg") {
            svg.size = QSize(a.value(QLatin1String("width")).toInt(),
                             a.value(QLatin1String("height")).toInt());
        } else if (name == u"symbol") {
            // The image element inside does not repeat the id, so it is kept until that element
            // comes.
            symbol = a.value(QLatin1String("id")).toString();
        } else if (name == u"image") {
            const QString href =
                a.value(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("href"))
                    .toString();
            const QString prefix = QStringLiteral("data:image/png;base64,");
            // The prefix is cut off by its length alone. Data that does not decode as a PNG gives
            // a null image, which then fails the comparison with the sheet's picture.
            svg.symbols.insert(
                symbol, QImage::fromData(QByteArray::fromBase64(href.mid(prefix.size()).toLatin1()),
                                         "PNG"));
        } else if (name == u"g") {
            const QStringView t = a.value(QLatin1String("transform"));
            // Takes what stands between the first comma and the closing bracket: "translate(0,64)"
            // gives 64.
            groupY = t.mid(t.indexOf(u',') + 1).chopped(1).toLongLong();
        } else if (name == u"use") {
            const QString href =
                a.value(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("href"))
                    .toString();
            // Symbols have to come before their uses. A use of one not read so far ends the
            // reading at once, with the uses found up to then.
            if (!href.startsWith(u'#') || !svg.symbols.contains(href.mid(1))) {
                svg.error = QStringLiteral("a use of an unknown symbol: ") + href;
                return svg;
            }
            // The reference is a hash sign, one letter and the number, so the number starts at the
            // third character. The key in symbols keeps the letter, hence mid(1) above.
            svg.uses.push_back(
                {href.mid(2).toInt(), a.value(QLatin1String("x")).toLongLong(), groupY});
        }
    }
    // Malformed or cut-off XML also ends the loop, and only this tells it from a complete file.
    if (xml.hasError())
        svg.error = xml.errorString();
    return svg;
}

// Whether this program answers a window manager's ping of its window
// (wm_ping, beside the tests), the event loop running meanwhile.
bool pingAnswered(const QString &window)
{
    // The answer to the ping comes from this process's own event loop, so the wait must keep that
    // loop running; a blocking wait for the helper would hold back the very answer it waits for.
    // After 20 seconds without an end the result is false.
    QProcess ping;
    ping.start(QCoreApplication::applicationDirPath() + QStringLiteral("/wm_ping"), {window});
    return QTest::qWaitFor([&] { return ping.state() == QProcess::NotRunning; }, 20000) &&
           ping.exitStatus() == QProcess::NormalExit && ping.exitCode() == 0;
}

} // namespace

class PictureCopyTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    QString file(const QString &name) const { return dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The helper programs speak to an X server, so on another platform the clipboard and the
        // window would be out of their reach.
        QVERIFY2(QGuiApplication::platformName() == u"xcb", "the test needs an X server");
    }
    // Runs after each row too, so that a reader cannot be served the picture of the row before.
    void cleanup() { QGuiApplication::clipboard()->clear(); }

    // The rows of both the PNG and the SVG test. Qt Test does not run a slot whose name ends in
    // _data as a test of its own.
    void lines_data()
    {
        QTest::addColumn<int>("glyphs");
        QTest::addColumn<int>("perLine");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("pngLines"); // the lines the PNG shows

        // With 4 glyphs a line, limit * 4 glyphs fill the allowed height exactly, and one more
        // opens a line that the PNG leaves out. At scale 2 a line is twice as high, so limit * 2
        // glyphs, which make limit / 2 lines, fill it again.
        const int limit = PictureCopy::MaxPngHeight / Cell; // lines at scale 1
        QTest::newRow("one glyph") << 1 << 18 << 1 << 1;
        QTest::newRow("a short last line") << 40 << 18 << 1 << 3;
        QTest::newRow("as tall as viewers open") << limit * 4 << 4 << 1 << limit;
        QTest::newRow("a line taller") << limit * 4 + 1 << 4 << 1 << limit;
        QTest::newRow("twice the scale, half the lines") << limit * 2 << 4 << 2 << limit / 2;
    }

    // ---- PNG ----

    void thePngShowsTheLinesThatFit_data() { lines_data(); }
    void thePngShowsTheLinesThatFit()
    {
        QFETCH(int, glyphs);
        QFETCH(int, perLine);
        QFETCH(int, scale);
        QFETCH(int, pngLines);
        // The clipboard shares ownership of the copy, and the test keeps its own share to compare
        // with the sheet afterwards.
        const auto copy = std::make_shared<const PictureCopy>(testSheet(glyphs, perLine), scale);
        QCOMPARE(copy->pngLines(), pngLines);
        QCOMPARE(copy->pngIsCut(), pngLines < copy->lines());
        Clipboard::SetPicture(copy);

        ClipReader reader(QStringLiteral("image/png"), file(QStringLiteral("note.png")));
        QVERIFY2(reader.finish(), qPrintable(reader.output()));
        // Both sides are brought to one format, as images of different formats do not compare
        // equal even when they look the same.
        const QImage png =
            QImage(file(QStringLiteral("note.png")), "PNG").convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!png.isNull(), "the PNG does not open");
        const int cell = Cell * scale;
        // A note shorter than one line makes a narrower picture: one glyph at 18 a line is one
        // cell wide.
        QCOMPARE(png.size(), QSize(std::min(glyphs, perLine) * cell, pngLines * cell));
        QCOMPARE(reader.line(QStringLiteral("png ")),
                 QStringLiteral("png %1 %2").arg(png.width()).arg(png.height()));
        const PictureSheet &sheet = copy->sheet();
        // Runs over whole lines, past the last glyph, so that the blank rest of a short last line
        // is checked as well.
        for (int pos = 0; pos < pngLines * perLine; ++pos) {
            const QRect r(pos % perLine * cell, pos / perLine * cell, cell, cell);
            // In a note of one glyph the places 1 to 17 of its line lie to the right of the
            // picture and have nothing to compare.
            if (r.right() >= png.width())
                continue;
            QImage expected(cell, cell, QImage::Format_RGB32);
            // The test sheet has no vector signs, so at scale 2 the expected cell is the bitmap
            // itself, smoothly enlarged.
            if (pos < glyphs)
                expected = sheet.pictures[sheet.cells[size_t(pos)]]
                               .scaled(cell, cell, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_RGB32);
            else
                expected.fill(Qt::white); // after the last glyph
            QVERIFY2(png.copy(r) == expected, qPrintable(QStringLiteral("cell %1").arg(pos)));
        }
    }

    // ---- SVG ----

    void theSvgShowsTheWholeNote_data() { lines_data(); }
    void theSvgShowsTheWholeNote()
    {
        QFETCH(int, glyphs);
        QFETCH(int, perLine);
        QFETCH(int, scale);
        const auto copy = std::make_shared<const PictureCopy>(testSheet(glyphs, perLine), scale);
        Clipboard::SetPicture(copy);

        ClipReader reader(QStringLiteral("image/svg+xml"), file(QStringLiteral("note.svg")));
        QVERIFY2(reader.finish(), qPrintable(reader.output()));
        // This is the reader's own count of what arrived, taken apart from the parsing below.
        QCOMPARE(reader.line(QStringLiteral("svg ")), QStringLiteral("svg uses %1").arg(glyphs));
        QFile bytes(file(QStringLiteral("note.svg")));
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        const ReadSvg svg = readSvg(&bytes);
        QVERIFY2(svg.error.isEmpty(), qPrintable(svg.error));
        // Rounds up to whole lines: 40 glyphs at 18 a line give 57 / 18 = 3.
        const int lines = (glyphs + perLine - 1) / perLine;
        // The size stays in cells of 32 at every scale; a vector picture leaves enlarging to the
        // viewer.
        QCOMPARE(svg.size, QSize(std::min(glyphs, perLine) * Cell, lines * Cell));
        const PictureSheet &sheet = copy->sheet();
        QCOMPARE(int(svg.uses.size()), glyphs);
        // Glyph 20 at 18 a line, for example, must stand at x 64 and y 32.
        for (int pos = 0; pos < glyphs; ++pos) {
            const Use &u = svg.uses[size_t(pos)];
            QCOMPARE(u.x, qint64(pos % perLine * Cell));
            QCOMPARE(u.y, qint64(pos / perLine * Cell));
            QCOMPARE(u.picture, int(sheet.cells[size_t(pos)]));
        }
        // The embedded pictures must equal the sheet's, or right numbers in the uses would still
        // show wrong signs.
        for (auto s = svg.symbols.begin(); s != svg.symbols.end(); ++s)
            QVERIFY2(s.value().convertToFormat(QImage::Format_RGB32) ==
                         sheet.pictures[size_t(s.key().mid(1).toInt())],
                     qPrintable(s.key()));
    }

    // ---- Scale ----

    void atOtherScalesTheSignsAreDrawnFromTheirVectorForms_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<qreal>("scale");
        // The 9 characters skipped for the row's name are ":/glyphs/", which leaves "imgA.bmp at
        // 1.5".
        for (const char *picture : {":/glyphs/imgA.bmp", ":/glyphs/imgR.bmp", ":/glyphs/imgZ.bmp"})
            for (qreal scale : {1.0, 1.5, 2.0, 3.0})
                QTest::addRow("%s at %g", picture + 9, scale)
                    << QString::fromLatin1(picture) << scale;
    }
    void atOtherScalesTheSignsAreDrawnFromTheirVectorForms()
    {
        QFETCH(QString, picture);
        QFETCH(qreal, scale);
        PictureSheet sheet;
        sheet.pictures = {QImage(picture)};
        // Signs and pictures go together by index: cell value 0 stands for both the bitmap and its
        // vector form.
        sheet.signs = {VectorSign::forPicture(picture)};
        QVERIFY(!sheet.pictures[0].isNull() && !sheet.signs[0].isNull());
        // The same sign twice, so that the second cell shows whether a sign is also drawn right
        // away from the left edge.
        sheet.cells = {0, 0};
        sheet.perLine = 2;
        Clipboard::SetPicture(std::make_shared<const PictureCopy>(sheet, scale));

        ClipReader reader(QStringLiteral("image/png"), file(QStringLiteral("scaled.png")));
        QVERIFY2(reader.finish(), qPrintable(reader.output()));
        const QImage png =
            QImage(file(QStringLiteral("scaled.png")), "PNG").convertToFormat(QImage::Format_RGB32);
        // The cell is rounded to whole pixels: 32 at scale 1.5 gives 48.
        const int cell = int(std::lround(Cell * scale));
        QCOMPARE(png.size(), QSize(2 * cell, cell));
        const QImage bitmap = sheet.pictures[0].convertToFormat(QImage::Format_RGB32);
        QImage expected(cell, cell, QImage::Format_RGB32);
        // Scale 1 must give the bitmap untouched. At the other scales the sign is drawn on white
        // from its vector form, and the result must also differ from the plainly enlarged bitmap,
        // which would otherwise pass for it unnoticed.
        if (scale == 1) {
            expected = bitmap; // pixel for pixel
        } else {
            expected.fill(Qt::white);
            QPainter p(&expected);
            p.drawImage(0, 0, sheet.signs[0].render(cell));
            QVERIFY(png.copy(0, 0, cell, cell) != bitmap.scaled(cell, cell)); // not blocks
        }
        QVERIFY(png.copy(0, 0, cell, cell) == expected);
        QVERIFY(png.copy(cell, 0, cell, cell) == expected);
    }

    // ---- A million glyphs ----

    void aMillionGlyphsGoAcrossWhileTheProgramAnswers()
    {
        // A window of this program, as the editor's, for the window manager
        // to ping.
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString windowId = QString::number(window.winId());
        // A first ping while nothing else goes on shows that pinging works here, so a failure
        // later on is due to the transfer.
        QVERIFY(pingAnswered(windowId));

        constexpr int Glyphs = 1000000, PerLine = 18;
        resetPeakMemory();
        // Taken right after the peak was reset; the figures below are peaks less this value.
        const long before = memoryKiB("VmRSS:");
        QVERIFY(before > 0);
        {
            // The block ends the test's own share of the copy, which leaves the clipboard to keep
            // it alive.
            const auto copy = std::make_shared<const PictureCopy>(testSheet(Glyphs, PerLine, 39));
            Clipboard::SetPicture(copy);
        }

        // The vector picture, with the reader holding in mid-transfer while
        // the window manager pings.
        ClipReader svgReader(QStringLiteral("image/svg+xml"), file(QStringLiteral("big.svg")),
                             true);
        // The reader was told to stop partway and says so with this line; it goes on only after
        // release().
        QVERIFY2(svgReader.waitForLine(QStringLiteral("holding")), qPrintable(svgReader.output()));
        // The picture is made as it is read: so far only a piece or two of
        // its 30 MB exist.
        const long heldKiB = memoryKiB("VmHWM:") - before;
        // The glyph numbers alone take 4 bytes each, nearly 4 MiB for a million, so about 12 MiB
        // remain for everything else, far less than the whole SVG.
        QVERIFY2(heldKiB < 16 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(heldKiB)));
        QVERIFY2(pingAnswered(windowId), "no answer to the window manager's ping");
        // Had the transfer ended before, the answered ping would say nothing about a program busy
        // with it.
        QVERIFY(svgReader.running()); // the transfer is still going on
        svgReader.release();
        QVERIFY2(svgReader.finish(), qPrintable(svgReader.output()));
        QCOMPARE(svgReader.line(QStringLiteral("svg ")), QStringLiteral("svg uses 1000000"));
        // The reader reports that the data came by INCR, the X protocol's way of passing a large
        // selection piece by piece.
        QVERIFY(svgReader.line(QStringLiteral("incr")) == QStringLiteral("incr"));

        ClipReader pngReader(QStringLiteral("image/png"), file(QStringLiteral("big.png")));
        QVERIFY2(pngReader.finish(), qPrintable(pngReader.output()));
        // A million glyphs at 18 a line are 55556 lines, more than the PNG may show, so its height
        // is the limit itself. That is exact only while the limit is a multiple of the cell.
        QCOMPARE(pngReader.line(QStringLiteral("png ")),
                 QStringLiteral("png %1 %2").arg(PerLine * Cell).arg(PictureCopy::MaxPngHeight));

        // The peak was not reset between the two transfers and covers both. It has to be read
        // before the checks below, which load the results into this same process.
        const long extraKiB = memoryKiB("VmHWM:") - before;
        qInfo("memory at a million glyphs: %ld KiB before, %ld KiB extra at most", before,
              extraKiB);
        QVERIFY2(extraKiB < 100 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(extraKiB)));

        // What arrived is the note: every use in its place.
        QFile bytes(file(QStringLiteral("big.svg")));
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        const ReadSvg svg = readSvg(&bytes);
        QVERIFY2(svg.error.isEmpty(), qPrintable(svg.error));
        // Built again from the same arguments, it equals the sheet that was copied.
        const PictureSheet sheet = testSheet(Glyphs, PerLine, 39);
        QCOMPARE(int(svg.uses.size()), Glyphs);
        for (int pos = 0; pos < Glyphs; ++pos) {
            const Use &u = svg.uses[size_t(pos)];
            if (u.x != pos % PerLine * Cell || u.y != qint64(pos / PerLine) * Cell ||
                u.picture != int(sheet.cells[size_t(pos)]))
                QFAIL(qPrintable(QStringLiteral("glyph %1 is out of place").arg(pos)));
        }
        const QImage png(file(QStringLiteral("big.png")), "PNG");
        QVERIFY2(!png.isNull(), "the PNG does not open");
        // The last position of the last line shown, the bottom right cell. It is right only if the
        // picture was written through to its end.
        const int last = PictureCopy::MaxPngHeight / Cell * PerLine - 1;
        QCOMPARE(png.copy(last % PerLine * Cell, last / PerLine * Cell, Cell, Cell)
                     .convertToFormat(QImage::Format_RGB32),
                 sheet.pictures[sheet.cells[size_t(last)]]);
    }

    // ---- Readers that go away ----

    void aReaderThatGoesAwayLeavesTheNextOneServed()
    {
        // The note must be large enough that the first reader is still in the middle of it when it
        // goes.
        const auto copy = std::make_shared<const PictureCopy>(testSheet(200000, 18));
        Clipboard::SetPicture(copy);
        {
            ClipReader gone(QStringLiteral("image/svg+xml"), file(QStringLiteral("gone.svg")),
                            true);
            QVERIFY2(gone.waitForLine(QStringLiteral("holding")), qPrintable(gone.output()));
        } // killed in mid-transfer
        // The abandoned transfer must not spoil the next one: a second reader of the same
        // clipboard gets all 200000 glyphs.
        ClipReader next(QStringLiteral("image/svg+xml"), file(QStringLiteral("next.svg")));
        QVERIFY2(next.finish(), qPrintable(next.output()));
        QCOMPARE(next.line(QStringLiteral("svg ")), QStringLiteral("svg uses 200000"));
    }
};

QTEST_MAIN(PictureCopyTest)
#include "test_picturecopy.moc"
