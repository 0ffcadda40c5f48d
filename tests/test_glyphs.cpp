// SPDX-License-Identifier: GPL-3.0-or-later
// The glyph alphabet: which holder each character code names.
#include "editor/glyphs.h"

#include <QSet>
#include <QTest>

using editor::GlyphForCharacter;
using editor::glyphHolderName;

// Pins GlyphForCharacter from three sides over the codes 0 to 65535. A table gives the holder name
// expected for each code that has a glyph, a count fixes how many such codes and distinct holders
// exist, and a sweep demands NoGlyph for the rest. Adding or dropping a glyph therefore means
// changing the table, both totals and the character list together.
class GlyphsTest : public QObject
{
    Q_OBJECT
private slots:
    void everyCodeWithAGlyph_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("holder");
        const char *letters[26] = {"imgA", "ImgB", "imgC", "imgD", "imgE", "imgF", "imgG",
                                   "imgH", "imgI", "imgJ", "imgK", "imgL", "imgM", "imgN",
                                   "imgO", "imgP", "imgQ", "imgR", "imgS", "imgT", "imgU",
                                   "imgV", "imgW", "ImgX", "imgY", "imgZ"};
        for (int i = 0; i < 26; ++i) {
            QTest::addRow("%c", 'A' + i) << int('A' + i) << QString::fromLatin1(letters[i]);
            QTest::addRow("%c", 'a' + i) << int('a' + i) << QString::fromLatin1(letters[i]);
        }
        for (int d = 0; d < 10; ++d)
            QTest::addRow("%d", d) << int('0' + d) << QStringLiteral("img%1").arg(d);
        QTest::newRow("comma") << 44 << QStringLiteral("imgComma");
        QTest::newRow("full stop") << 46 << QStringLiteral("imgPeriod");
        QTest::newRow("space") << 32 << QStringLiteral("Image1(0)");
    }
    void everyCodeWithAGlyph()
    {
        QFETCH(int, code);
        QFETCH(QString, holder);
        const int h = GlyphForCharacter(code);
        QVERIFY(h != editor::NoGlyph);
        QCOMPARE(glyphHolderName(h), holder);
    }

    void sixtyFiveCodesToThirtyNineHolders()
    {
        // The set drops repeats, because a capital and its small letter share a holder: 52
        // letters, 10 digits and 3 signs make 65 codes, but 26 + 10 + 3 = 39 holders.
        QSet<int> holders;
        int codes = 0;
        for (int code = 0; code <= 65535; ++code) {
            const int h = GlyphForCharacter(code);
            if (h == editor::NoGlyph)
                continue;
            ++codes;
            holders.insert(h);
        }
        QCOMPARE(codes, 65);
        QCOMPARE(holders.size(), 39);
    }

    void everyOtherCodeHasNoGlyph()
    {
        // The last character is a space, which has a glyph too; trimming this string would make
        // the sweep fail at code 32.
        const QString withGlyph =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789,. ");
        for (int code = 0; code <= 65535; ++code) {
            if (withGlyph.contains(QChar(char16_t(code))))
                continue;
            QVERIFY2(GlyphForCharacter(code) == editor::NoGlyph, qPrintable(QString::number(code)));
        }
        QCOMPARE(GlyphForCharacter(8), int(editor::NoGlyph)); // Backspace is no glyph
    }
};

QTEST_MAIN(GlyphsTest)
#include "test_glyphs.moc"
