// SPDX-License-Identifier: GPL-3.0-or-later
// The entry box's own line layout: wrapping at the box's width, an edit
// laid out again only around it giving the same lines as laying out all of
// it, caret movement by lines, and the key protocol on a long text.
#include "platform/forms/fonts.h"
#include "platform/forms/keys.h"
#include "platform/text/textbox.h"

#include <QAccessible>
#include <QApplication>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>

using namespace platform;

class TextBoxLayoutTest : public QObject
{
    Q_OBJECT
    QWidget *host = nullptr;
    TextBox *box = nullptr;

    TextBox *makeBox(QWidget *parent)
    {
        auto *b = new TextBox(parent, QStringLiteral("txtEntry"));
        b->setFont(designFont(QStringLiteral("Arial"), 11.25, true));
        b->setGeometry(0, 0, 578, 75);
        return b;
    }
    // The start of every line.
    static QList<int> lineStarts(const TextBox *b)
    {
        QList<int> starts;
        int line = -1;
        for (int p = 0; p <= b->Text().size(); ++p) {
            if (b->lineOfPosition(p) != line) {
                line = b->lineOfPosition(p);
                starts << p;
            }
        }
        return starts;
    }

    // n characters of a text of one shape, as the note's entry takes them:
    // one word (a key held down), a sentence over and over, random words.
    static QString shapedText(const QString &shape, int n)
    {
        QString text;
        if (shape == QLatin1String("long word"))
            return QString(n, QLatin1Char('a'));
        QRandomGenerator rng(11);
        while (text.size() < n) {
            if (shape == QLatin1String("periodic")) {
                text += QStringLiteral("the quick brown fox jumps over the lazy dog ");
                continue;
            }
            const int length = 1 + rng.bounded(12);
            for (int i = 0; i < length; ++i)
                text += QChar(u'a' + rng.bounded(26));
            text += u' ';
        }
        text.truncate(n);
        return text;
    }

private slots:
    void init()
    {
        host = new QWidget;
        host->resize(600, 200);
        box = makeBox(host);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host));
    }
    void cleanup() { delete host; }

    void wrapsAtSpacesWithinTheBoxWidth()
    {
        box->setText(
            QString(QStringLiteral("the quick brown fox jumps over the lazy dog ")).repeated(5));
        QVERIFY(box->lineCount() > 2);
        for (int start : lineStarts(box).mid(1))
            QCOMPARE(box->Text()[start - 1], QLatin1Char(' '));
    }

    void aWordLongerThanALineBreaksAnywhere()
    {
        box->setText(QString(200, QLatin1Char('m')));
        QVERIFY(box->lineCount() >= 3);
        const QList<int> starts = lineStarts(box);
        QVERIFY(starts[1] > 10);
        QCOMPARE(starts[2] - starts[1], starts[1]); // full lines of equal characters
    }

    void editsLayOutAsTheWholeTextWould()
    {
        // Random edits anywhere in a long text; after each, the lines are
        // those of a box given the whole text at once.
        TextBox *fresh = makeBox(host);
        fresh->move(0, 100);
        fresh->show();
        const QString alphabet = QStringLiteral("abcdefghij klmnop qrstuvwxyz  0123456789.,");
        QRandomGenerator rng(7);
        QString start;
        for (int i = 0; i < 3000; ++i)
            start += alphabet[rng.bounded(int(alphabet.size()))];
        box->setText(start);
        for (int step = 0; step < 300; ++step) {
            box->setSelStart(rng.bounded(int(box->Text().size()) + 1));
            const int what = rng.bounded(10);
            if (what < 6) {
                const QChar c = alphabet[rng.bounded(int(alphabet.size()))];
                QTest::keyClick(box, c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_A,
                                Qt::NoModifier);
            } else if (what < 8) {
                QTest::keyClick(box, Qt::Key_Backspace);
            } else {
                QTest::keyClick(box, Qt::Key_Delete);
            }
            fresh->setText(box->Text());
            QCOMPARE(lineStarts(box), lineStarts(fresh));
        }
    }

    // Keys typed, deleted and corrected at the start, middle and end of
    // texts of every shape: after every key the lines around the caret are
    // those of the whole text laid out at once; once the keys pause, all
    // lines and the scroll range are.
    void keysAnywhereLayOutAsTheWholeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        constexpr int n = 20000;
        for (const char *shape : {"long word", "periodic", "random words"}) {
            const QString text = shapedText(QLatin1String(shape), n);
            QTest::addRow("%s, at the start", shape) << text << 0;
            QTest::addRow("%s, in the middle", shape) << text << n / 2;
            QTest::addRow("%s, at the end", shape) << text << n;
        }
    }
    void keysAnywhereLayOutAsTheWholeText()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        TextBox *fresh = makeBox(host);
        fresh->move(0, 100);
        fresh->show();
        box->setText(text);
        box->setSelStart(caret);
        const Qt::Key keys[] = {Qt::Key_X,      Qt::Key_X,         Qt::Key_Space,
                                Qt::Key_X,      Qt::Key_Backspace, Qt::Key_Backspace,
                                Qt::Key_Delete, Qt::Key_Delete,    Qt::Key_Z};
        for (Qt::Key key : keys) {
            QTest::keyClick(box, key);
            QApplication::processEvents(); // the repaint, which lays out the lines shown
            fresh->setText(box->Text());
            const int at = box->SelStart();
            const int size = int(box->Text().size());
            for (int p = std::max(0, at - 200); p <= std::min(size, at + 300); ++p)
                QCOMPARE(box->lineOfPosition(p), fresh->lineOfPosition(p));
        }
        QTRY_COMPARE(box->verticalScrollBar()->maximum(), fresh->verticalScrollBar()->maximum());
        QCOMPARE(lineStarts(box), lineStarts(fresh));
    }

    // Right after a key that moved every line behind it, what the scroll
    // bar, Ctrl+End and Down do is what they do on the whole layout.
    void scrollBarAndLineMovesAreExactWhenUsed()
    {
        const QString text = shapedText(QStringLiteral("long word"), 10000) +
                             shapedText(QStringLiteral("random words"), 10000);
        TextBox *fresh = makeBox(host);
        fresh->move(0, 100);
        fresh->show();
        fresh->setText(QLatin1Char('x') + text);
        const QList<int> starts = lineStarts(fresh);

        box->setText(text);
        box->setSelStart(0);
        QTest::keyClick(box, Qt::Key_X);
        QScrollBar *bar = box->verticalScrollBar();
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(bar->maximum(), fresh->verticalScrollBar()->maximum());
        QCOMPARE(bar->value(), fresh->verticalScrollBar()->maximum());

        box->setText(text);
        box->setSelStart(0);
        QTest::keyClick(box, Qt::Key_X);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->SelStart(), starts[1] + 1);
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(box->lineOfPosition(box->SelStart()), int(starts.size()) - 1);
        QCOMPARE(box->verticalScrollBar()->maximum(), fresh->verticalScrollBar()->maximum());
        QCOMPARE(box->lineCount(), int(starts.size()));
    }

    void homeEndUpAndDownMoveByLines()
    {
        box->setText(
            QString(QStringLiteral("the quick brown fox jumps over the lazy dog ")).repeated(4));
        const QList<int> starts = lineStarts(box);
        QVERIFY(starts.size() >= 3);
        box->setSelStart(starts[1] + 3);
        QTest::keyClick(box, Qt::Key_Home);
        QCOMPARE(box->SelStart(), starts[1]);
        QTest::keyClick(box, Qt::Key_End);
        QCOMPARE(box->SelStart(), starts[2] - 1); // before the space it wraps at
        box->setSelStart(starts[1] + 3);
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->lineOfPosition(box->SelStart()), 0);
        QTest::keyClick(box, Qt::Key_Up); // no line above: stays
        QCOMPARE(box->lineOfPosition(box->SelStart()), 0);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->SelStart(), starts[1] + 3); // back in its column
        QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(box->SelLength(), 1);
        QTest::keyClick(box, Qt::Key_Left); // a selection collapses to its start
        QCOMPARE(box->SelStart(), starts[1] + 3);
        QCOMPARE(box->SelLength(), 0);
    }

    void keyProtocolOnALongText()
    {
        box->setText(QString(QStringLiteral("abc ")).repeated(25000));
        QList<int> keyDowns, keyPresses;
        int changes = 0;
        box->KeyDown = [&](int &k, int) { keyDowns << k; };
        box->KeyPress = [&](int &k) {
            keyPresses << k;
            if (k == '!')
                k = 0;
        };
        box->Change = [&] { ++changes; };
        box->setSelStart(50000);
        QTest::keyClick(box, Qt::Key_X);
        QCOMPARE(box->Text().size(), 100001);
        QCOMPARE(box->Text()[50000], QLatin1Char('x'));
        QCOMPARE(box->SelStart(), 50001);
        QCOMPARE(changes, 1);
        QTest::keyClick(box, Qt::Key_Exclam, Qt::ShiftModifier); // withheld
        QCOMPARE(box->Text().size(), 100001);
        QCOMPARE(changes, 1);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->Text().size(), 100000);
        QCOMPARE(changes, 2);
        QCOMPARE(keyDowns.first(), int('X'));
        QVERIFY(keyDowns.contains(VK_BACK));
        QCOMPARE(keyPresses.last(), VK_BACK);
        // The caret's line is in view.
        const QRect caret = box->caretRect();
        QVERIFY(box->viewport()->rect().contains(caret.topLeft()));
    }

    void mouseSelectsButMiddleClickPastesNothing()
    {
        box->setText(QStringLiteral("hello world"));
        int changes = 0;
        box->Change = [&] { ++changes; };
        QTest::mousePress(box->viewport(), Qt::LeftButton, {}, QPoint(5, 10));
        QTest::mouseMove(box->viewport(), QPoint(200, 10));
        QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, QPoint(200, 10));
        QCOMPARE(box->SelStart(), 0);
        QCOMPARE(box->SelLength(), 11);
        QTest::mouseClick(box->viewport(), Qt::MiddleButton, {}, QPoint(20, 10));
        QCOMPARE(box->Text(), QStringLiteral("hello world"));
        QCOMPARE(changes, 0);
        QCOMPARE(box->contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(!box->acceptDrops());
    }

    void assistiveTechnologyReadsTextCaretAndSelection()
    {
        box->setAccessibleName(QStringLiteral("Entry"));
        box->setText(QStringLiteral("hello world"));
        box->setSelStart(6);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Entry"));
        QAccessibleTextInterface *text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 11);
        QCOMPARE(text->text(0, 5), QStringLiteral("hello"));
        QCOMPARE(text->cursorPosition(), 6);
        int start = 0, end = 0;
        QCOMPARE(text->textAtOffset(7, QAccessible::WordBoundary, &start, &end),
                 QStringLiteral("world"));
        text->setSelection(0, 0, 5);
        QCOMPARE(box->SelStart(), 0);
        QCOMPARE(box->SelLength(), 5);
    }
};

QTEST_MAIN(TextBoxLayoutTest)
#include "test_textbox_layout.moc"
