// SPDX-License-Identifier: GPL-3.0-or-later
// The artwork as the windows load it: every file's stated form (read from
// its own header), and what its pixels must show.

#include "about/frmAbout.h"
#include "about/frmMarquee.h"
#include "app/frmSplash.h"
#include "artgen/handrows.h"
#include "editor/frmNote.h"
#include "editor/toolbartable.h"
#include "platform/forms/forms.h"
#include "platform/pictures/iconpixels.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QtEndian>

namespace
{

// What a file's header says about it.
struct Form {
    QByteArray kind; // "bmp", "ico", "cur"
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int compression = 0; // 0 none, 2 4-bit run-length
    int headerSize = 0;  // of the bitmap header: 12 core, 40 info
    int tableSize = 0;   // colour-table entries
    bool mask = false;   // an AND mask follows the colour bits
    int iconType = 0;    // ICONDIR type: 1 icon, 2 cursor
    int entryField1 = 0; // icon: planes; cursor: hot spot x
    int entryField2 = 0; // icon: bit count; cursor: hot spot y
    int entryColours = 0;
};

quint16 u16(const QByteArray &b, qsizetype at)
{
    if (at + 2 > b.size())
        throw std::out_of_range("file too short");
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray &b, qsizetype at)
{
    if (at + 4 > b.size())
        throw std::out_of_range("file too short");
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// A bitmap header, core (12 bytes) or info (40 bytes), at `at`.
void readBitmapHeader(const QByteArray &b, qsizetype at, Form &f)
{
    f.headerSize = int(u32(b, at));
    if (f.headerSize == 12) {
        f.width = u16(b, at + 4);
        f.height = u16(b, at + 6);
        f.bitsPerPixel = u16(b, at + 10);
    } else if (f.headerSize == 40) {
        f.width = int(u32(b, at + 4));
        f.height = int(u32(b, at + 8));
        f.bitsPerPixel = u16(b, at + 14);
        f.compression = int(u32(b, at + 16));
        const int used = int(u32(b, at + 32));
        f.tableSize = used ? used : (f.bitsPerPixel <= 8 ? 1 << f.bitsPerPixel : 0);
    } else {
        throw std::runtime_error("unknown bitmap header size");
    }
}

Form readForm(const QByteArray &b)
{
    Form f;
    if (b.startsWith("BM")) {
        f.kind = "bmp";
        if (u32(b, 2) != quint32(b.size()))
            throw std::runtime_error("file size field is wrong");
        readBitmapHeader(b, 14, f);
        const int offset = int(u32(b, 10));
        const int entrySize = f.headerSize == 12 ? 3 : 4;
        const int tableBytes = offset - 14 - f.headerSize;
        if (tableBytes % entrySize)
            throw std::runtime_error("colour table of odd size");
        if (f.headerSize == 12)
            f.tableSize = tableBytes / entrySize;
        else if (f.tableSize != tableBytes / entrySize)
            throw std::runtime_error("colour table size disagrees with the header");
        return f;
    }
    f.iconType = u16(b, 2);
    f.kind = f.iconType == 1 ? "ico" : f.iconType == 2 ? "cur" : "?";
    if (u16(b, 0) != 0 || u16(b, 4) != 1)
        throw std::runtime_error("not a single-image icon directory");
    f.entryColours = quint8(b.at(8));
    f.entryField1 = u16(b, 10);
    f.entryField2 = u16(b, 12);
    const qsizetype bytes = u32(b, 14);
    const qsizetype at = u32(b, 18);
    if (at + bytes != b.size())
        throw std::runtime_error("icon image does not end the file");
    readBitmapHeader(b, at, f);
    if (f.height != 2 * int(quint8(b.at(7))) || f.width != quint8(b.at(6)))
        throw std::runtime_error("icon header disagrees with its directory entry");
    f.height /= 2;
    const qsizetype colourBits = qsizetype((f.width * f.bitsPerPixel + 31) / 32 * 4) * f.height;
    const qsizetype maskBits = qsizetype((f.width + 31) / 32 * 4) * f.height;
    const qsizetype before = f.headerSize + qsizetype(f.tableSize) * 4 + colourBits;
    if (bytes == before + maskBits)
        f.mask = true;
    else if (bytes != before)
        throw std::runtime_error("icon image of unexpected size");
    return f;
}

QByteArray readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString sourceFile(const QString &relative)
{
    const QByteArray root = qgetenv("SCRIBALON_SOURCE_DIR");
    return root.isEmpty() ? QString() : QString::fromLocal8Bit(root) + '/' + relative;
}

const QList<QRgb> classic16 = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};
constexpr QRgb white = 0xffffffff;

const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

QString letterHolder(QChar letter)
{
    return (letter == 'B' || letter == 'X' ? "Img" : "img") + QString(letter);
}

QStringList glyphHolders()
{
    QStringList holders;
    for (QChar l : letters)
        holders << letterHolder(l);
    for (int d = 0; d <= 9; ++d)
        holders << "img" + QString::number(d);
    holders << "imgComma"
            << "imgPeriod"
            << "Image1_0";
    return holders;
}

const QStringList toolbarButtons = {"New", "Print", "Help", "About", "Exit"};

QImage load(const QString &path)
{
    QImage image(path);
    if (image.isNull())
        throw std::runtime_error("cannot load " + path.toStdString());
    return image.convertToFormat(QImage::Format_ARGB32);
}

QSet<QRgb> coloursOf(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

// The program icon's pictures as the toolkit gives them to the window
// system from the decoded files (a pixmap of each, read back): the icon
// file's picture, then every rendering. Each its width, its height and its
// pixels, 32-bit values, little-endian.
QByteArray iconFromTheDecodedFiles()
{
    QStringList files{QStringLiteral(":/app/scribalon.ico")};
    for (int size : platform::programIconSizes())
        files << QString(":/app/scribalon-%1.png").arg(size);
    QByteArray out;
    const auto put = [&out](quint32 value) {
        const quint32 little = qToLittleEndian(value);
        out.append(reinterpret_cast<const char *>(&little), 4);
    };
    for (const QString &file : files) {
        const QImage image =
            QPixmap::fromImage(QImage(file)).toImage().convertToFormat(QImage::Format_ARGB32);
        put(quint32(image.width()));
        put(quint32(image.height()));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                put(image.pixel(x, y));
    }
    return out;
}

// The icon a window offers the desktop, read by another program as a task
// bar reads it (wm_icon, beside the test executables).
QByteArray offeredIcon(WId window)
{
    QProcess reader;
    reader.start(QCoreApplication::applicationDirPath() + QStringLiteral("/wm_icon"),
                 {QString::number(window)});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return "(wm_icon failed)";
    return reader.readAllStandardOutput();
}

platform::Form &formNamed(const QString &window)
{
    if (window == "frmSplash")
        return platform::Forms::Get<frmSplash>();
    if (window == "frmNote")
        return platform::Forms::Get<frmNote>();
    if (window == "frmAbout")
        return platform::Forms::Get<frmAbout>();
    return platform::Forms::Get<frmMarquee>();
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void fileForm_data();
    void fileForm();
    void glyphPicture_data();
    void glyphPicture();
    void spaceIsBlankWhite();
    void vAndWShareTheirShape();
    void paletteIconShowsItsGlyph_data();
    void paletteIconShowsItsGlyph();
    void paletteVAndWAreIdentical();
    void toolbarPictures_data();
    void toolbarPictures();
    void toolbarFilesFollowTheTable_data();
    void toolbarFilesFollowTheTable();
    void programIconRenderings_data();
    void programIconRenderings();
    void windowIconHasEverySize_data();
    void windowIconHasEverySize();
    void desktopGetsEveryIconSize_data();
    void desktopGetsEveryIconSize();
    void handCursor();
};

void TestResources::fileForm_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<int>("bitsPerPixel");
    QTest::addColumn<int>("compression");
    QTest::addColumn<int>("headerSize");
    QTest::addColumn<int>("tableSize");
    QTest::addColumn<bool>("mask");

    auto row = [](const QString &path, const char *kind, int bpp, int compression, int header,
                  int table, bool mask) {
        QTest::newRow(qPrintable(path))
            << path << QByteArray(kind) << bpp << compression << header << table << mask;
    };
    for (const QString &holder : glyphHolders()) {
        const QString path = ":/glyphs/" + holder + ".bmp";
        if (holder == "imgA")
            row(path, "bmp", 8, 0, 12, 256, false);
        else if (holder == "imgS" || holder == "imgZ" || holder == "Image1_0")
            row(path, "bmp", 24, 0, 40, 0, false);
        else
            row(path, "bmp", 4, 2, 40, 16, false);
    }
    for (QChar l : letters)
        row(":/palette/imgT" + QString(l) + ".ico", "ico", 4, 0, 40, 16, true);
    for (const QString &b : toolbarButtons) {
        const int bpp = b == "Exit" ? 4 : 8;
        for (const QString &file : {"img" + b + "Color", "img" + b + "BW", "cmd" + b})
            row(":/toolbar/" + file + ".ico", "ico", bpp, 0, 40, 1 << bpp, true);
    }
    row(":/app/scribalon.ico", "ico", 4, 0, 40, 16, true);
    row(sourceFile("resources/cursors/hand.cur"), "cur", 1, 0, 40, 2, true);
}

void TestResources::fileForm()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, kind);
    QFETCH(int, bitsPerPixel);
    QFETCH(int, compression);
    QFETCH(int, headerSize);
    QFETCH(int, tableSize);
    QFETCH(bool, mask);

    const QByteArray bytes = readResource(path);
    QVERIFY2(!bytes.isEmpty(), qPrintable("missing or empty: " + path));
    Form f;
    try {
        f = readForm(bytes);
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
    QCOMPARE(f.kind, kind);
    QCOMPARE(f.width, 32);
    QCOMPARE(f.height, 32);
    QCOMPARE(f.bitsPerPixel, bitsPerPixel);
    QCOMPARE(f.compression, compression);
    QCOMPARE(f.headerSize, headerSize);
    QCOMPARE(f.tableSize, tableSize);
    QCOMPARE(f.mask, mask);
    if (kind == "ico") {
        QCOMPARE(f.entryColours, bitsPerPixel < 8 ? 1 << bitsPerPixel : 0);
        QCOMPARE(f.entryField1, 1);
        QCOMPARE(f.entryField2, bitsPerPixel);
    }
    // Qt reads it, as the windows will.
    const QImage image = QImage::fromData(bytes, kind);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(32, 32));
}

void TestResources::glyphPicture_data()
{
    QTest::addColumn<QString>("holder");
    for (const QString &holder : glyphHolders())
        if (holder != "Image1_0")
            QTest::newRow(qPrintable(holder)) << holder;
}

void TestResources::glyphPicture()
{
    QFETCH(QString, holder);
    const QImage image = load(":/glyphs/" + holder + ".bmp");
    QSet<QRgb> colours = coloursOf(image);
    for (QRgb c : colours)
        QCOMPARE(qAlpha(c), 255);
    for (QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        QCOMPARE(image.pixel(corner), white);
    QVERIFY2(colours.remove(white), "no white background");
    QVERIFY2(!colours.isEmpty(), "no drawing on the white");
    QVERIFY2(colours.size() <= 4, qPrintable(QString("%1 colours").arg(colours.size())));
    for (QRgb c : colours) {
        // The door bolt keeps to shades just off the palette, all others on it.
        if (holder == "imgZ")
            QVERIFY(!classic16.contains(c));
        else
            QVERIFY2(classic16.contains(c),
                     qPrintable(QString::number(c, 16) + " is not a classic colour"));
    }
}

void TestResources::spaceIsBlankWhite()
{
    const QImage image = load(":/glyphs/Image1_0.bmp");
    QCOMPARE(image.size(), QSize(32, 32));
    QCOMPARE(coloursOf(image), QSet<QRgb>{white});
    // A 24-bit picture unlike the two drawings of the same depth.
    QVERIFY(image != load(":/glyphs/imgS.bmp"));
    QVERIFY(image != load(":/glyphs/imgZ.bmp"));
}

void TestResources::vAndWShareTheirShape()
{
    const QImage v = load(":/glyphs/imgV.bmp");
    const QImage w = load(":/glyphs/imgW.bmp");
    const QRgb navy = qRgb(0, 0, 128), green = qRgb(0, 128, 0);
    int inked = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inV = v.pixel(x, y) != white;
            QCOMPARE(w.pixel(x, y) != white, inV);
            if (inV) {
                ++inked;
                QCOMPARE(v.pixel(x, y), navy);
                QCOMPARE(w.pixel(x, y), green);
            }
        }
    QVERIFY(inked > 20);
}

void TestResources::paletteIconShowsItsGlyph_data()
{
    QTest::addColumn<QChar>("letter");
    for (QChar l : letters)
        QTest::newRow(qPrintable(QString(l))) << l;
}

void TestResources::paletteIconShowsItsGlyph()
{
    QFETCH(QChar, letter);
    const QImage icon = load(":/palette/imgT" + QString(letter) + ".ico");
    // V and W share one icon: the cord of V, which has W's shape in navy.
    const QImage glyph = load(":/glyphs/" + letterHolder(letter == 'W' ? 'V' : letter) + ".bmp");
    int clear = 0, opaque = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb c = icon.pixel(x, y);
            if (qAlpha(c) == 0) {
                ++clear;
                QCOMPARE(glyph.pixel(x, y), white); // only the white shows through
            } else {
                ++opaque;
                QCOMPARE(qAlpha(c), 255);
                QCOMPARE(c, glyph.pixel(x, y));
            }
        }
    QVERIFY(clear > 0);
    QVERIFY(opaque > 0);
    // The whole white background is see-through: every edge pixel that is
    // white in the glyph is clear in the icon.
    for (int i = 0; i < 32; ++i)
        for (QPoint p : {QPoint(i, 0), QPoint(i, 31), QPoint(0, i), QPoint(31, i)})
            if (glyph.pixel(p) == white)
                QCOMPARE(qAlpha(icon.pixel(p)), 0);
}

void TestResources::paletteVAndWAreIdentical()
{
    const QByteArray v = readResource(":/palette/imgTV.ico");
    QVERIFY(!v.isEmpty());
    QCOMPARE(readResource(":/palette/imgTW.ico"), v);
}

void TestResources::toolbarPictures_data()
{
    QTest::addColumn<QString>("button");
    for (const QString &b : toolbarButtons)
        QTest::newRow(qPrintable(b)) << b;
}

void TestResources::toolbarPictures()
{
    QFETCH(QString, button);
    const QImage colour = load(":/toolbar/img" + button + "Color.ico");
    const QImage bw = load(":/toolbar/img" + button + "BW.ico");
    const QImage design = load(":/toolbar/cmd" + button + ".ico");

    QCOMPARE(design, bw); // the same drawing, held as a picture of its own
    int opaque = 0, coloured = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb g = bw.pixel(x, y), c = colour.pixel(x, y);
            QVERIFY(qAlpha(g) == 0 || qAlpha(g) == 255);
            // The same drawing: what is clear in one look is clear in the other.
            QCOMPARE(qAlpha(c), qAlpha(g));
            if (qAlpha(g) == 0)
                continue;
            ++opaque;
            QVERIFY2(qRed(g) == qGreen(g) && qGreen(g) == qBlue(g),
                     qPrintable(QString("not grey at %1,%2").arg(x).arg(y)));
            if (!(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)))
                ++coloured;
        }
    // Mostly drawn, with a see-through margin.
    QVERIFY(opaque > 200);
    QVERIFY(opaque < 32 * 32);
    QVERIFY(coloured > opaque / 4);
}

// The toolbar's pictures, in the resources the program is built with (the
// list in resources.qrc) and in the artwork folder the generator writes:
// each button's and each of its holders' picture and vector form, and
// nothing else.
void TestResources::toolbarFilesFollowTheTable_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("resource list") << QStringLiteral(":/toolbar");
    QTest::newRow("artwork folder") << sourceFile("resources/toolbar");
}

void TestResources::toolbarFilesFollowTheTable()
{
    QFETCH(QString, folder);
    QStringList expected;
    for (const editor::ToolbarButtonDesign &b : editor::toolbarButtons)
        for (const char *control : {b.name, b.colorHolder, b.bwHolder})
            for (const char *suffix : {".ico", ".svg"})
                expected << QString::fromLatin1(control) + QString::fromLatin1(suffix);
    expected.sort();
    const QDir dir(folder);
    QVERIFY2(dir.exists(), qPrintable(folder));
    QCOMPARE(dir.entryList(QDir::Files, QDir::Name), expected);
}

void TestResources::programIconRenderings_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    QTest::newRow("ico") << ":/app/scribalon.ico" << 32;
    for (int size : platform::programIconSizes())
        QTest::newRow(qPrintable(QString::number(size)))
            << QString(":/app/scribalon-%1.png").arg(size) << size;
}

void TestResources::programIconRenderings()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    const QImage image = load(path);
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // clear round the rounded tile
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    // The same design at every size: the small icon brought up to this
    // size differs from the rendering by little on average.
    const QImage small = load(":/app/scribalon.ico")
                             .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    qint64 difference = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb a = small.pixel(x, y), b = image.pixel(x, y);
            difference += qAbs(qGray(a) * qAlpha(a) / 255 - qGray(b) * qAlpha(b) / 255);
        }
    QVERIFY2(difference / (size * size) < 40,
             qPrintable(QString("mean difference %1").arg(difference / (size * size))));
}

void TestResources::windowIconHasEverySize_data()
{
    QTest::addColumn<QString>("window");
    for (const char *name : {"frmSplash", "frmNote", "frmAbout", "frmMarquee"})
        QTest::newRow(name) << name;
}

// Each window's icon offers the program icon at every size, each its own
// rendering, so that the desktop scales none.
void TestResources::windowIconHasEverySize()
{
    QFETCH(QString, window);
    platform::Form *form = &formNamed(window);
    const QIcon icon = form->windowIcon();
    form->Unload();
    QList<int> expected = platform::programIconSizes() << 32;
    std::sort(expected.begin(), expected.end());
    QList<int> offered;
    for (QSize s : icon.availableSizes()) {
        QCOMPARE(s.width(), s.height());
        offered << s.width();
    }
    std::sort(offered.begin(), offered.end());
    QCOMPARE(offered, expected);
    for (int size : expected)
        QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
}

void TestResources::desktopGetsEveryIconSize_data()
{
    windowIconHasEverySize_data();
}

// Once a window is shown, the desktop finds the program icon in every size,
// pixel for pixel as the toolkit gives it from the decoded pictures.
void TestResources::desktopGetsEveryIconSize()
{
    QFETCH(QString, window);
    static const QByteArray expected = iconFromTheDecodedFiles();
    QCOMPARE(expected.size(), (8 * 2 + 90660) * 4);
    platform::Form &form = formNamed(window);
    form.Show();
    const WId id = form.winId();
    QTRY_COMPARE_WITH_TIMEOUT(offeredIcon(id).size(), expected.size(), 20000);
    const bool same = offeredIcon(id) == expected;
    form.Unload();
    QVERIFY2(same, "the icon's pixels differ from the decoded pictures'");
}

void TestResources::handCursor()
{
    const QString path = sourceFile("resources/cursors/hand.cur");
    if (path.isEmpty())
        QSKIP("SCRIBALON_SOURCE_DIR is not set");
    const QByteArray bytes = readResource(path);
    QVERIFY2(!bytes.isEmpty(), qPrintable("cannot read " + path));
    const Form f = readForm(bytes);
    QCOMPARE(f.iconType, 2);
    QCOMPARE(QPoint(f.entryField1, f.entryField2), artgen::handHotSpot);

    QImage expected(32, 32, QImage::Format_ARGB32);
    expected.fill(0);
    // The generator's own table of the hand.
    for (const artgen::HandRows &r : artgen::handRows)
        for (int y = r.firstRow; y <= r.lastRow; ++y) {
            for (auto [a, b] : r.black)
                for (int x = a; x <= b; ++x)
                    expected.setPixel(x, y, qRgb(0, 0, 0));
            for (auto [a, b] : r.white)
                for (int x = a; x <= b; ++x)
                    expected.setPixel(x, y, white);
        }
    const QImage image = QImage::fromData(bytes, "cur").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb got = image.pixel(x, y), want = expected.pixel(x, y);
            if (qAlpha(want) == 0)
                QVERIFY2(qAlpha(got) == 0, qPrintable(QString("%1,%2 not clear").arg(x).arg(y)));
            else
                QVERIFY2(
                    got == want,
                    qPrintable(QString("%1,%2 is %3").arg(x).arg(y).arg(QString::number(got, 16))));
        }
    // The hot spot is the finger tip: the top black pixel.
    QCOMPARE(image.pixel(artgen::handHotSpot), qRgb(0, 0, 0));
    QCOMPARE(qAlpha(image.pixel(artgen::handHotSpot - QPoint(0, 1))), 0);
}

QTEST_MAIN(TestResources)
#include "test_resources.moc"
