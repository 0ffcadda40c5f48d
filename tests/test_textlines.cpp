// SPDX-License-Identifier: GPL-3.0-or-later
// The entry box's line bookkeeping without a widget: where lines start at
// a width, what an edit changes, and positions and x on a line. A
// monospaced font makes every character one column wide, so the tables are
// written in columns.
#include "platform/text/textlines.h"

#include <QFontMetricsF>
#include <QTest>

using platform::TextLines;

namespace
{

constexpr int Columns = 10;

QFont monospace()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPixelSize(10);
    return font;
}

qreal column()
{
    return QFontMetricsF(monospace()).horizontalAdvance(QLatin1Char('m'));
}

// Lines of Columns characters (and a little room, so that exactly ten fit).
void setUp(TextLines &lines)
{
    lines.setFont(monospace());
    lines.setWidth(Columns * column() + column() / 4);
}

QList<int> starts(const TextLines &lines)
{
    QList<int> result;
    for (int line = 0; line < lines.lineCount(); ++line)
        result << lines.lineStart(line);
    return result;
}

QString a(int n)
{
    return QString(n, QLatin1Char('a'));
}

// n characters of a text of one shape: one word (a key held down), a
// sentence over and over, random words, or random words on short lines.
QString shapedText(const QString &shape, int n)
{
    QString text;
    if (shape == QLatin1String("long word"))
        return a(n);
    if (shape == QLatin1String("periodic")) {
        while (text.size() < n)
            text += QStringLiteral("the quick brown fox jumps over the lazy dog ");
    } else {
        const bool shortLines = shape == QLatin1String("short lines");
        quint32 seed = 12345;
        const auto next = [&seed](int below) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % quint32(below));
        };
        int words = 0;
        while (text.size() < n) {
            const int length = 1 + next(14); // some words longer than a line
            for (int i = 0; i < length; ++i)
                text += QChar(u'a' + next(26));
            text += shortLines && ++words % 3 == 0 ? u'\n' : u' ';
        }
    }
    text.truncate(n);
    return text;
}

// One key of a series typed into the lines at a caret: a character, '\b'
// for Backspace or '\x7f' for Delete. False when the key changes nothing.
bool typeKey(TextLines &lines, int &caret, QChar key)
{
    if (key == u'\b') {
        if (caret == 0)
            return false;
        lines.replace(caret - 1, caret, QString());
        --caret;
    } else if (key == u'\x7f') {
        if (caret == lines.text().size())
            return false;
        lines.replace(caret, caret + 1, QString());
    } else {
        lines.replace(caret, caret, QString(key));
        ++caret;
    }
    return true;
}

// Typing, a space, Backspace and Delete, as someone types and corrects.
const QString KeySeries = QStringLiteral("xxx xy\b\b\b\x7f\x7f\x7fz");

void addShapeAndPlaceRows(int n)
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    for (const char *shape : {"long word", "periodic", "random words", "short lines"}) {
        const QString text = shapedText(QLatin1String(shape), n);
        QTest::addRow("%s, at the start", shape) << text << 0;
        QTest::addRow("%s, in the middle", shape) << text << n / 2;
        QTest::addRow("%s, at the end", shape) << text << n;
    }
}

} // namespace

class TextLinesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QFontMetricsF(monospace()).horizontalAdvance(QLatin1Char('i')), column());
    }

    void linesAtTheWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("starts");
        QTest::newRow("empty text") << QString() << QList<int>{0};
        QTest::newRow("shorter than a line") << QStringLiteral("abc") << QList<int>{0};
        QTest::newRow("exactly the width") << a(10) << QList<int>{0};
        QTest::newRow("one character over, no space") << a(11) << QList<int>{0, 10};
        QTest::newRow("a long word breaks anywhere") << a(25) << QList<int>{0, 10, 20};
        QTest::newRow("wraps after a space")
            << QStringLiteral("aaaa bbbb cccc") << QList<int>{0, 10};
        QTest::newRow("a word that does not fit moves on whole")
            << QStringLiteral("aaaaaaa bbbbbbb") << QList<int>{0, 8};
        QTest::newRow("spaces run past the width")
            << a(10) + QStringLiteral("    b") << QList<int>{0, 14};
        QTest::newRow("the space after a full line stays on it")
            << a(10) + QStringLiteral(" bbb") << QList<int>{0, 11};
        QTest::newRow("a long word after a short one starts a line")
            << QStringLiteral("ab ") + a(15) << QList<int>{0, 3, 13};
        QTest::newRow("a line break") << QStringLiteral("ab\ncd") << QList<int>{0, 3};
        QTest::newRow("a line break at the end") << QStringLiteral("ab\n") << QList<int>{0, 3};
        QTest::newRow("empty lines") << QStringLiteral("\n\n") << QList<int>{0, 1, 2};
        QTest::newRow("a line break right at the width")
            << a(10) + QStringLiteral("\nb") << QList<int>{0, 11};
        // Spaces hang past the width: this line takes the whole first piece
        // shaped (64 characters), and the break right behind it still ends
        // the line.
        QTest::newRow("a line break right behind a piece of hanging spaces")
            << a(10) + QString(54, QLatin1Char(' ')) + QStringLiteral("\nb") << QList<int>{0, 65};
        QTest::newRow("a long paragraph is cut into pieces to shape")
            << QString(QStringLiteral("aaaa ")).repeated(60) << [] {
                   QList<int> s;
                   for (int i = 0; i < 30; ++i)
                       s << i * 10;
                   return s;
               }();
    }
    void linesAtTheWidth()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, starts);
        TextLines lines;
        setUp(lines);
        lines.setText(text);
        QCOMPARE(::starts(lines), starts);
        QCOMPARE(lines.text(), text);
    }

    void edits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QList<int>>("starts");
        // The lines the edit changed, and whether the lines behind moved.
        QTest::addColumn<int>("firstLine");
        QTest::addColumn<int>("lastLine");
        QTest::addColumn<bool>("linesMoved");
        const QString three = QStringLiteral("aaaa bbbb cccc");
        QTest::newRow("typing into an empty text")
            << QString() << 0 << 0 << QStringLiteral("a") << QList<int>{0} << 0 << 0 << false;
        QTest::newRow("insert at a line's end, the line grows past the width")
            << three << 9 << 0 << QStringLiteral("x") << QList<int>{0, 11} << 0 << 0 << false;
        QTest::newRow("insert at a line's start")
            << three << 10 << 0 << QStringLiteral("dd ") << QList<int>{0, 10} << 1 << 1 << false;
        QTest::newRow("insert at the text's end")
            << three << 14 << 0 << QStringLiteral("c") << QList<int>{0, 10} << 1 << 1 << false;
        QTest::newRow("insert at the start of the text")
            << three << 0 << 0 << QStringLiteral("x") << QList<int>{0, 11} << 0 << 0 << false;
        QTest::newRow("a word wraps on to a new line")
            << three << 14 << 0 << QStringLiteral(" dddddd") << QList<int>{0, 10, 15} << 1 << 2
            << true;
        QTest::newRow("remove at a line's end, the lines join")
            << three << 5 << 5 << QString() << QList<int>{0} << 0 << 0 << true;
        QTest::newRow("remove at a line's start, its word moves back to the line before")
            << QStringLiteral("aaaaaaa bbb cc") << 8 << 1 << QString() << QList<int>{0, 11} << 0
            << 1 << false;
        QTest::newRow("remove the last character of the first line's word")
            << three << 8 << 1 << QString() << QList<int>{0, 9} << 0 << 0 << false;
        QTest::newRow("remove the space a line wraps at, the words join and move on")
            << three << 9 << 1 << QString() << QList<int>{0, 5} << 0 << 1 << false;
        QTest::newRow("insert a line break")
            << QStringLiteral("aaaa bbbb") << 4 << 0 << QStringLiteral("\n") << QList<int>{0, 5}
            << 0 << 1 << true;
        QTest::newRow("remove a line break")
            << QStringLiteral("ab\ncd") << 2 << 1 << QString() << QList<int>{0} << 0 << 0 << true;
        QTest::newRow("remove everything")
            << three << 0 << 14 << QString() << QList<int>{0} << 0 << 0 << true;
        QTest::newRow("insert into a long word moves every line's characters")
            << a(25) << 0 << 0 << QStringLiteral("b") << QList<int>{0, 10, 20} << 0 << 2 << false;
        QTest::newRow("replace a selection across lines")
            << three << 2 << 10 << QStringLiteral("x") << QList<int>{0} << 0 << 0 << true;
        QTest::newRow("an edit far from the end leaves the lines behind")
            << QString(QStringLiteral("aaaa ")).repeated(20) << 12 << 0 << QStringLiteral("x") <<
            [] {
                QList<int> s;
                for (int i = 0; i < 10; ++i)
                    s << (i < 2 ? i * 10 : i * 10 + 1);
                return s;
            }()
            << 1 << 1 << false;
    }
    void edits()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, removed);
        QFETCH(QString, added);
        QFETCH(QList<int>, starts);
        QFETCH(int, firstLine);
        QFETCH(int, lastLine);
        QFETCH(bool, linesMoved);
        TextLines lines;
        setUp(lines);
        lines.setText(text);
        const TextLines::Change change = lines.replace(from, from + removed, added);
        QString edited = text;
        edited.replace(from, removed, added);
        QCOMPARE(lines.text(), edited);
        QCOMPARE(::starts(lines), starts);
        // Laying out the edited text from scratch gives the same lines.
        TextLines fresh;
        setUp(fresh);
        fresh.setText(edited);
        QCOMPARE(::starts(lines), ::starts(fresh));
        QCOMPARE(change.firstLine, firstLine);
        QCOMPARE(change.lastLine, lastLine);
        QCOMPARE(change.linesMoved, linesMoved);
    }

    // Every key of a series, at the start, middle or end of texts of every
    // shape: the lines known without laying out the rest (the caret's and
    // those behind it on a screenful) and, now and then, all of them are
    // those of the whole text laid out afresh.
    void keysLayOutAsTheWholeText_data() { addShapeAndPlaceRows(1200); }
    void keysLayOutAsTheWholeText()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        TextLines lines;
        setUp(lines);
        lines.setText(text);
        for (qsizetype k = 0; k < KeySeries.size(); ++k) {
            if (!typeKey(lines, caret, KeySeries[k]))
                continue;
            TextLines fresh;
            setUp(fresh);
            fresh.setText(lines.text());
            QCOMPARE(lines.lineOfPosition(caret), fresh.lineOfPosition(caret));
            const int caretLine = fresh.lineOfPosition(caret);
            for (int line = std::max(0, caretLine - 2); line < caretLine + 8; ++line) {
                QCOMPARE(lines.hasLine(line), fresh.hasLine(line));
                if (fresh.hasLine(line))
                    QCOMPARE(lines.lineStart(line), fresh.lineStart(line));
            }
            if (k % 4 == 3)
                QCOMPARE(starts(lines), starts(fresh));
        }
        TextLines fresh;
        setUp(fresh);
        fresh.setText(lines.text());
        QCOMPARE(starts(lines), starts(fresh));
    }

    // What a key costs, counted in lines shaped: the edit, the caret's line
    // and a screenful from it, whatever the text and wherever the caret.
    void linesShapedPerKeyAreBounded_data() { addShapeAndPlaceRows(20000); }
    void linesShapedPerKeyAreBounded()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        constexpr int ScreenLines = 8;
        constexpr quint64 Bound = 2 * ScreenLines;
        TextLines lines;
        setUp(lines);
        lines.setText(text);
        for (QChar key : KeySeries) {
            const quint64 before = lines.shapedLines();
            if (!typeKey(lines, caret, key))
                continue;
            const int caretLine = lines.lineOfPosition(caret);
            for (int line = caretLine; line < caretLine + ScreenLines && lines.hasLine(line);
                 ++line)
                lines.lineLayout(line);
            const quint64 shaped = lines.shapedLines() - before;
            QVERIFY2(shaped <= Bound,
                     qPrintable(
                         QStringLiteral("key %1 shaped %2 lines").arg(key.unicode()).arg(shaped)));
        }
    }

    // Lines an edit left for later are laid out in slices, and the count
    // until then is an estimate no smaller than the lines known.
    void slicesCompleteTheLinesLeftForLater()
    {
        TextLines lines;
        setUp(lines);
        lines.setText(a(5000));
        lines.replace(0, 0, QStringLiteral("b"));
        QVERIFY(!lines.isComplete());
        QVERIFY(lines.estimatedLineCount() >= 1);
        int slices = 0;
        while (!lines.layoutSome(16)) {
            QVERIFY(lines.estimatedLineCount() >= 2);
            QVERIFY(++slices < 1000);
        }
        QVERIFY(lines.isComplete());
        QCOMPARE(lines.estimatedLineCount(), 501);
        TextLines fresh;
        setUp(fresh);
        fresh.setText(QStringLiteral("b") + a(5000));
        QCOMPARE(starts(lines), starts(fresh));
        // An edit behind the lines known yet still lands where it should.
        lines.replace(0, 0, QStringLiteral("c"));
        lines.replace(4000, 4001, QString());
        fresh.setText(lines.text());
        QCOMPARE(lines.lineOfPosition(4500), fresh.lineOfPosition(4500));
        QCOMPARE(starts(lines), starts(fresh));
    }

    void positionsAndX_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<qreal>("x"); // in columns
        QTest::addColumn<int>("position");
        QTest::newRow("left of the text") << QStringLiteral("abcdef") << 0 << -5.0 << 0;
        QTest::newRow("nearer the left edge") << QStringLiteral("abcdef") << 0 << 2.4 << 2;
        QTest::newRow("nearer the right edge") << QStringLiteral("abcdef") << 0 << 2.6 << 3;
        QTest::newRow("past the last line's end") << QStringLiteral("abcdef") << 0 << 50.0 << 6;
        QTest::newRow("past a wrapped line's end: before its space")
            << QStringLiteral("aaaa bbbb cccc") << 0 << 50.0 << 9;
        QTest::newRow("past a line broken inside a word") << a(25) << 0 << 50.0 << 9;
        QTest::newRow("on the second line") << QStringLiteral("aaaa bbbb cccc") << 1 << 2.0 << 12;
        QTest::newRow("past the end of a line with a break: before the break")
            << QStringLiteral("ab\ncd") << 0 << 50.0 << 2;
        QTest::newRow("an empty line") << QStringLiteral("ab\n\ncd") << 1 << 3.0 << 3;
    }
    void positionsAndX()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(qreal, x);
        QFETCH(int, position);
        TextLines lines;
        setUp(lines);
        lines.setText(text);
        QCOMPARE(lines.positionAtX(line, x * column()), position);
        QCOMPARE(lines.lineOfPosition(position), line);
        const qreal expectedX = (position - lines.lineStart(line)) * column();
        QCOMPARE(lines.xOf(position), expectedX);
    }

    void widthAndFontLayAllOutAgain()
    {
        TextLines lines;
        setUp(lines);
        lines.setText(a(25));
        QCOMPARE(starts(lines), (QList<int>{0, 10, 20}));
        lines.setWidth(5 * column() + 1);
        QCOMPARE(starts(lines), (QList<int>{0, 5, 10, 15, 20}));
        QFont larger = monospace();
        larger.setPixelSize(20); // twice as wide: 2.5 columns of the old size
        lines.setFont(larger);
        QCOMPARE(starts(lines).mid(0, 3), (QList<int>{0, 2, 4}));
    }
};

QTEST_MAIN(TextLinesTest)
#include "test_textlines.moc"
