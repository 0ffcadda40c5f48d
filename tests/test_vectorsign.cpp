// SPDX-License-Identifier: GPL-3.0-or-later
// The vector forms of the glyph pictures and palette icons: one beside each
// picture, showing the same sign, readable on any thread.
#include "editor/glyphs.h"
#include "platform/pictures/vectorsign.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

using platform::VectorSign;

namespace
{

// How much two drawings on white cover the same pixels: the pixels drawn
// in both over the pixels drawn in either (1 for the same drawing).
double overlap(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    auto drawn = [](QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) < 3 * 255 - 160; };
    int both = 0, either = 0;
    for (int py = 0; py < x.height(); ++py)
        for (int px = 0; px < x.width(); ++px) {
            const bool p = drawn(x.pixel(px, py)), q = drawn(y.pixel(px, py));
            both += p && q;
            either += p || q;
        }
    return either ? double(both) / either : 1.0;
}

QImage onWhite(const QImage &image)
{
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    return out;
}

} // namespace

class VectorSignTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_temporary;

private slots:
    // Before any sign is drawn as text: the sign font is loaded once, on
    // first use.
    void initTestCase()
    {
        QVERIFY(m_temporary.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_temporary.path()));
    }

    // Drawn as text, a sign is drawn with the program's sign font, which
    // lives in a file of no folder: a program that is killed leaves no copy
    // of it behind in the temporary folder.
    void theSignFontLeavesNoFileBehind()
    {
        QImage blank(64, 64, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QImage image = blank;
        {
            QPainter painter(&image);
            VectorSign::forPicture(QStringLiteral(":/glyphs/imgF.bmp"))
                .drawAsText(painter, QRectF(0, 0, 64, 64));
        }
        QVERIFY(image != blank);
        QCOMPARE(QDir(m_temporary.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }

    void everyPictureHasItsForm_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("holder");
        QTest::addColumn<bool>("opaque");
        for (int h = 0; h < editor::GlyphHolderCount; ++h)
            QTest::newRow(qPrintable(editor::glyphHolderName(h)))
                << editor::glyphResource(h) << h << true;
        for (int i = 0; i < 26; ++i) {
            const QString icon = QStringLiteral("imgT") + QChar('A' + i);
            QTest::newRow(qPrintable(icon))
                << QStringLiteral(":/palette/%1.ico").arg(icon) << editor::HolderA + i << false;
        }
    }
    // The form draws the picture's sign: the same character, on white for
    // a glyph and on nothing for an icon, and rendered at the picture's
    // size it covers the same pixels but for its smooth edges.
    void everyPictureHasItsForm()
    {
        QFETCH(QString, picture);
        QFETCH(int, holder);
        QFETCH(bool, opaque);
        const VectorSign form = VectorSign::forPicture(picture);
        QVERIFY(!form.isNull());
        QCOMPARE(form.isOpaque(), opaque);
        const char32_t sign = editor::glyphCodePoint(holder);
        QCOMPARE(form.codePoint(), sign == U' ' ? 0 : sign);
        QCOMPARE(form.outline().isEmpty(), sign == U' ');
        const QImage bitmap = QImageReader(picture).read();
        QVERIFY(!bitmap.isNull());
        const QImage drawn = onWhite(form.render(32));
        const double own = overlap(drawn, onWhite(bitmap));
        QVERIFY2(own > 0.3, qPrintable(QStringLiteral("only %1 of the pixels agree").arg(own)));
        // Drawn in the picture's colours: its ink and its fill (a fill that
        // the ink of 32 pixels leaves no room for shows only larger).
        QSet<QRgb> colours;
        const QImage pixels = onWhite(bitmap);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                colours.insert(pixels.pixel(x, y) | 0xff000000u);
        colours.remove(qRgb(255, 255, 255));
        QSet<QRgb> formColours;
        if (!form.outline().isEmpty())
            formColours << form.ink().rgb();
        if (!form.fill().isEmpty())
            formColours << form.fillColor().rgb();
        QVERIFY2(formColours.contains(colours), "the picture has a colour the form lacks");
        if (!form.outline().isEmpty())
            QVERIFY(colours.contains(form.ink().rgb()));
    }

    // Each toolbar picture's form is the drawing of its bitmap, in its
    // look's colours: greys only for black and white.
    void toolbarPicturesHaveTheirForms_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("grey");
        for (const char *button : {"New", "Print", "Help", "About", "Exit"}) {
            QTest::addRow("img%sColor", button)
                << QStringLiteral(":/toolbar/img%1Color.ico").arg(button) << false;
            QTest::addRow("img%sBW", button)
                << QStringLiteral(":/toolbar/img%1BW.ico").arg(button) << true;
            QTest::addRow("cmd%s", button)
                << QStringLiteral(":/toolbar/cmd%1.ico").arg(button) << true;
        }
    }
    void toolbarPicturesHaveTheirForms()
    {
        QFETCH(QString, picture);
        QFETCH(bool, grey);
        const VectorSign form = VectorSign::forPicture(picture);
        QVERIFY(!form.isNull());
        QVERIFY(!form.isOpaque());
        const QImage bitmap = QImageReader(picture).read();
        QVERIFY(!bitmap.isNull());
        const QImage drawn = onWhite(form.render(32));
        const double own = overlap(drawn, onWhite(bitmap));
        QVERIFY2(own > 0.6, qPrintable(QStringLiteral("only %1 of the pixels agree").arg(own)));
        bool allGrey = true;
        const QImage large = onWhite(form.render(128));
        for (int y = 0; y < large.height(); ++y)
            for (int x = 0; x < large.width(); ++x) {
                const QRgb p = large.pixel(x, y);
                allGrey = allGrey && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
            }
        QCOMPARE(allGrey, grey);
    }

    void aPictureWithoutFormHasNone_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::newRow("program icon") << QStringLiteral(":/app/scribalon.ico");
        QTest::newRow("outside the resources") << QStringLiteral("/tmp/imgA.bmp");
        QTest::newRow("no such picture") << QStringLiteral(":/glyphs/imgAA.bmp");
    }
    void aPictureWithoutFormHasNone()
    {
        QFETCH(QString, picture);
        QVERIFY(VectorSign::forPicture(picture).isNull());
    }

    // The SVG text is the file's, and copies share one loaded form.
    void theSvgIsTheFile()
    {
        QFile file(QStringLiteral(":/signs/imgF.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const VectorSign form = VectorSign::forPicture(QStringLiteral(":/glyphs/imgF.bmp"));
        QCOMPARE(form.svg(), file.readAll());
        QVERIFY(form.svg().contains("<svg"));
        QVERIFY(!form.fill().isEmpty());
        QCOMPARE(form.fillColor(), QColor(128, 128, 0));
        QCOMPARE(form.ink(), QColor(Qt::black));
    }

    // Many threads load and render the forms at once, none on the GUI
    // thread, and all get the same pictures as the GUI thread does.
    void formsServeManyThreadsAtOnce()
    {
        std::vector<QImage> expected;
        for (int h = 0; h < editor::GlyphHolderCount; ++h)
            expected.push_back(VectorSign::forPicture(editor::glyphResource(h)).render(64));
        std::atomic<int> wrong = 0;
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&, t] {
                for (int round = 0; round < 5; ++round)
                    for (int i = 0; i < editor::GlyphHolderCount; ++i) {
                        const int h = (i + t * 5) % editor::GlyphHolderCount;
                        if (VectorSign::forPicture(editor::glyphResource(h)).render(64) !=
                            expected[size_t(h)])
                            ++wrong;
                    }
            });
        for (std::thread &t : threads)
            t.join();
        QCOMPARE(wrong.load(), 0);
    }
};

QTEST_MAIN(VectorSignTest)
#include "test_vectorsign.moc"
