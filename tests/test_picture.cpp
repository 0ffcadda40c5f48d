// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up check of the program's pictures: every picture the windows
// load passes it, and a file that is missing, cut short or not what its
// name says stops it, without any picture being decoded.
#include "about/frmAbout.h"
#include "about/frmMarquee.h"
#include "app/frmSplash.h"
#include "editor/frmNote.h"
#include "platform/pictures/iconpixels.h"
#include "platform/pictures/picture.h"

#include <QFile>
#include <QImageReader>
#include <QResource>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

namespace
{

// A path that cannot be opened gives an empty array instead of an error, so the rows below check
// what they got before they cut or patch it.
QByteArray resource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Overwrites four bytes in place, lowest byte first, the order in which bitmap and icon files keep
// their fields. With at 4 and value 31, bytes 4 to 7 become 1f 00 00 00. All four places must
// already lie inside the array. Writing detaches a shared copy, so the array it was copied from
// keeps its bytes.
void put32(QByteArray &bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

// The two-byte form of put32, under the same rules: value 3 at 28 writes 03 to byte 28 and 00 to
// byte 29.
void put16(QByteArray &bytes, int at, quint16 value)
{
    bytes[at] = char(value & 0xff);
    bytes[at + 1] = char(value >> 8);
}

} // namespace

class PictureTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void everyPictureOfTheWindowsPasses()
    {
        const QStringList files = frmSplash::resourceFiles() + frmNote::resourceFiles() +
                                  frmAbout::resourceFiles() + frmMarquee::resourceFiles();
        // An empty or shortened list would let the loop below pass without having looked at much.
        QVERIFY(files.size() > 50);
        for (const QString &path : files)
            QVERIFY2(PictureFileIsWhole(path), qPrintable(path));
        // The same list once more through the call that throws MissingResource: it has to return
        // normally for all of the paths together.
        RequireResources(files);
    }

    // The check reads a header, which in a compressed resource would mean
    // inflating the whole picture first: the program's pictures are kept
    // as they are.
    void everyPictureIsKeptUncompressed()
    {
        const QStringList files = frmSplash::resourceFiles() + frmNote::resourceFiles() +
                                  frmAbout::resourceFiles() + frmMarquee::resourceFiles();
        for (const QString &path : files) {
            // QResource describes the entry as it is stored; reading it through QFile would
            // inflate it unseen and hide the compression.
            const QResource picture(path);
            QVERIFY2(picture.isValid(), qPrintable(path));
            QVERIFY2(picture.compressionAlgorithm() == QResource::NoCompression,
                     qPrintable(path + " is compressed"));
        }
    }

    // The rows start from whole files of the program and damage one thing at a time, so a row that
    // slips through points at the one rule that no longer holds.
    void aBadFileStopsTheCheck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray bitmap = resource(QStringLiteral(":/glyphs/imgA.bmp"));
        const QByteArray icon = resource(QStringLiteral(":/app/scribalon.ico"));
        // The patches below write inside these arrays, the furthest in the icon being bytes 18 to
        // 21, so a resource that was not found must stop the test here.
        QVERIFY(bitmap.startsWith("BM") && icon.size() > 22);

        QTest::newRow("empty bitmap") << "a.bmp" << QByteArray();
        QTest::newRow("bitmap cut short") << "a.bmp" << bitmap.left(bitmap.size() - 1);
        QTest::newRow("bitmap longer than it says") << "a.bmp" << bitmap + QByteArray(1, '\0');
        QByteArray magic = bitmap;
        magic[0] = 'X';
        QTest::newRow("no BM") << "a.bmp" << magic;
        QByteArray header = bitmap;
        // The file header of a bitmap takes 14 bytes; the header that follows begins with its own
        // size, which is set to zero here.
        put32(header, 14, 0);
        QTest::newRow("no header size") << "a.bmp" << header;
        QByteArray bits = bitmap;
        // The place of the bit count depends on that second header: in the old 12-byte form it
        // stands 10 bytes in, at 14 + 10 = 24, in the longer forms 14 bytes in, at 14 + 14 = 28.
        put16(bits, bitmap.size() > 30 && quint8(bitmap[14]) == 12 ? 24 : 28, 3);
        QTest::newRow("three bits a pixel") << "a.bmp" << bits;
        QByteArray pixels = bitmap;
        // Bytes 10 to 13 say where the pixels begin. The file's own size as that offset puts the
        // first pixel just behind the last byte.
        put32(pixels, 10, quint32(bitmap.size()));
        QTest::newRow("pixels behind the end") << "a.bmp" << pixels;
        QTest::newRow("only the header") << "a.bmp" << bitmap.left(14);

        QTest::newRow("empty icon") << "a.ico" << QByteArray();
        QTest::newRow("icon cut short") << "a.ico" << icon.left(icon.size() - 1);
        // An icon begins with a 6-byte header and 16 bytes for each image, so 10 bytes end within
        // the first entry.
        QTest::newRow("directory cut short") << "a.ico" << icon.left(10);
        QByteArray none = icon;
        // The number of images stands at byte 4, behind the reserved word and the type.
        put16(none, 4, 0);
        QTest::newRow("no image in the icon") << "a.ico" << none;
        QByteArray cursor = icon;
        // The type at byte 2 is 1 for an icon and 2 for a cursor; the rest of the layout is
        // shared, so only this word contradicts the name.
        put16(cursor, 2, 2);
        QTest::newRow("a cursor named as an icon") << "a.ico" << cursor;
        // The reverse case: the bytes are a whole icon, and nothing but the suffix is wrong.
        QTest::newRow("an icon named as a cursor") << "a.cur" << icon;
        QByteArray inside = icon;
        // Byte 18 is 6 + 12, the field of the first entry that says where its image starts. An
        // offset of 2 points back into the 6-byte header.
        put32(inside, 18, 2);
        QTest::newRow("image inside the directory") << "a.ico" << inside;
        QTest::newRow("a bitmap named as an icon") << "a.ico" << bitmap;
        QTest::newRow("not a picture at all") << "a.png" << QByteArray("hello");

        const QByteArray windowIcon = resource(QStringLiteral(":/app/scribalon-window.argb"));
        QVERIFY(windowIcon.size() > 8);
        QTest::newRow("empty window icon") << "a.argb" << QByteArray();
        QTest::newRow("window icon cut short")
            << "a.argb" << windowIcon.left(windowIcon.size() - 1);
        // Renderings follow one another, each behind an 8-byte header of width and height, so four
        // more bytes are half a header.
        QTest::newRow("window icon with a part of a header behind")
            << "a.argb" << windowIcon + QByteArray(4, '\0');
        QByteArray oblong = windowIcon;
        // The first rendering is 32 by 32; a height of 31 makes it oblong.
        put32(oblong, 4, 31);
        QTest::newRow("an oblong rendering") << "a.argb" << oblong;
        QByteArray huge = windowIcon;
        // At four bytes a pixel, 4096 by 4096 would need 64 MiB behind the header.
        put32(huge, 0, 4096);
        put32(huge, 4, 4096);
        QTest::newRow("a rendering larger than the file") << "a.argb" << huge;
        // No pixels are needed for a size of zero, so the length of these 8 bytes agrees with
        // their header, and only a rule about the size itself can refuse them.
        QByteArray nothing = windowIcon.left(8);
        put32(nothing, 0, 0);
        put32(nothing, 4, 0);
        QTest::newRow("a rendering of no size") << "a.argb" << nothing;
        QTest::newRow("only the first header") << "a.argb" << windowIcon.left(8);
    }
    void aBadFileStopsTheCheck()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        // The suffix of the name decides what the bytes are checked as. Rows share names, so the
        // file is truncated and written anew for each.
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        QVERIFY(!PictureFileIsWhole(path));
        // A good picture stands on both sides of the bad one, so the check must go past the first
        // entry, and the exception must name the one in the middle.
        const QString good = QStringLiteral(":/glyphs/imgA.bmp");
        try {
            RequireResources({good, path, good});
            QFAIL("no MissingResource");
        } catch (const MissingResource &missing) {
            QCOMPARE(missing.path, path);
        }
    }

    void aMissingFileStopsTheCheck()
    {
        QVERIFY(!PictureFileIsWhole(dir.filePath(QStringLiteral("gone.bmp"))));
        QVERIFY(!PictureFileIsWhole(QStringLiteral(":/glyphs/gone.bmp")));
        QVERIFY(!PictureFileIsWhole(QStringLiteral(":/app/gone.ico")));
    }

    void iconsReadAsTheToolkitReadsThem_data()
    {
        QTest::addColumn<QString>("path");
        const QStringList files = frmSplash::resourceFiles() + frmNote::resourceFiles() +
                                  frmAbout::resourceFiles() + frmMarquee::resourceFiles();
        // Several windows can list the same icon; each path becomes one row.
        QSet<QString> seen;
        for (const QString &path : files) {
            if (path.endsWith(QLatin1String(".ico")) && !seen.contains(path)) {
                seen.insert(path);
                QTest::newRow(qPrintable(path)) << path;
            }
        }
        QVERIFY(seen.size() > 20);
    }
    // The program reads its icons itself, pixel for pixel as the toolkit's
    // icon reader does.
    void iconsReadAsTheToolkitReadsThem()
    {
        QFETCH(QString, path);
        const QImage ours = readPalettedIcon(resource(path));
        // A null image means the icon is not of a form this reader takes, which for the program's
        // own icons is a failure.
        QVERIFY2(!ours.isNull(), "not read");
        const QImage toolkits = QImageReader(path).read();
        // The format is compared apart from the pixels, because pixel() converts to one common
        // form and would hide a difference.
        QCOMPARE(ours.format(), toolkits.format());
        QCOMPARE(ours.size(), toolkits.size());
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x)
                QVERIFY2(ours.pixel(x, y) == toolkits.pixel(x, y),
                         qPrintable(QString("at %1,%2: %3, the toolkit's %4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(ours.pixel(x, y), 8, 16)
                                        .arg(toolkits.pixel(x, y), 8, 16)));
        // LoadPicture has to hand out this same image, whichever reader it chose.
        QCOMPARE(LoadPicture(path).image(), ours);
    }

    // An icon of another form is read by the toolkit's reader.
    void otherIconsGoToTheToolkit()
    {
        // Half-transparent pixels in 32 bits, without a palette, are outside what readPalettedIcon
        // reads, so it answers with a null image and LoadPicture has to go on to the toolkit.
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(qRgba(10, 20, 30, 128));
        const QString path = dir.filePath(QStringLiteral("deep.ico"));
        QVERIFY(picture.save(path, "ICO"));
        QVERIFY(readPalettedIcon(resource(path)).isNull());
        const QImage loaded = LoadPicture(path).image();
        QVERIFY(!loaded.isNull());
        QCOMPARE(loaded, QImageReader(path).read());
    }

    // The window icon's renderings read alike from bytes aligned for
    // sharing and from bytes that are not, which are copied.
    void windowIconReadsAlikeFromAnyAddress()
    {
        const QByteArray pixels = resource(QStringLiteral(":/app/scribalon-window.argb"));
        // One byte in front moves the pixels off the 4-byte boundary. The views own nothing, and
        // shared images point into pixels, so both arrays must outlive what is made from them;
        // declared first, they are destroyed last.
        const QByteArray shifted = QByteArray(1, '\0') + pixels;
        const QByteArrayView aligned(pixels), unaligned = QByteArrayView(shifted).sliced(1);
        QVERIFY(quintptr(aligned.data()) % 4 == 0 && quintptr(unaligned.data()) % 4 != 0);
        // The sizes come in the order of the file, which starts with 32 and is not sorted.
        QCOMPARE(windowIconSizes(unaligned),
                 std::optional(QList<int>{32, 16, 22, 24, 48, 64, 128, 256}));
        const QList<QImage> shared = windowIconRenderings(aligned);
        const QList<QImage> copied = windowIconRenderings(unaligned);
        QCOMPARE(copied.size(), 8);
        QCOMPARE(copied, shared);
        // The first image's pixels begin 8 bytes in, behind width and height. The same address
        // proves sharing, a different one proves a copy.
        QVERIFY(shared.first().constBits() == reinterpret_cast<const uchar *>(aligned.data()) + 8);
        QVERIFY(copied.first().constBits() !=
                reinterpret_cast<const uchar *>(unaligned.data()) + 8);
    }

    void aWholeCopyPasses_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("4-bit bitmap") << QStringLiteral(":/glyphs/imgA.bmp");
        QTest::newRow("program icon") << QStringLiteral(":/app/scribalon.ico");
        QTest::newRow("toolbar icon") << QStringLiteral(":/toolbar/cmdNew.ico");
        QTest::newRow("window icon pixels") << QStringLiteral(":/app/scribalon-window.argb");
    }
    void aWholeCopyPasses()
    {
        QFETCH(QString, source);
        // The copy keeps the suffix of its source, since the check goes by the name.
        const QString path = dir.filePath(QStringLiteral("copy.") + source.section('.', -1));
        // QFile::copy does not overwrite, and two rows both make copy.ico in the one directory.
        QFile::remove(path);
        QVERIFY(QFile::copy(source, path));
        QVERIFY(PictureFileIsWhole(path));
    }
};

QTEST_MAIN(PictureTest)
#include "test_picture.moc"
