// SPDX-License-Identifier: GPL-3.0-or-later
// The glyph document box: pasted pictures, forwarded keys, its events; and
// the cells it keeps, which edits at one place move only there.
#include "platform/document/cellbuffer.h"
#include "platform/document/richtextbox.h"
#include "platform/forms/keys.h"
#include "platform/forms/messages.h"
#include "platform/system/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace platform;

namespace
{
// Plain 32 by 32 pictures differ in every pixel, so contents() can tell them apart with QImage's
// own comparison.
QImage square(QColor c)
{
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(c);
    return img;
}
} // namespace

// Every test runs on a fresh box that init() puts in a shown window. Most of them paste coloured
// squares, send the box a message, then read the document back as numbers. The CellBuffer tests
// leave the box alone and work on a buffer of their own.
class RichTextBoxTest : public QObject
{
    Q_OBJECT
    QWidget *host = nullptr;
    RichTextBox *box = nullptr;
    QImage red = square(Qt::red), blue = square(Qt::blue), green = square(Qt::green);

    // Goes through Clipboard::SetData because the box takes no picture put on the clipboard
    // another way. SendMessage returns only once the message is handled, so the document can be
    // checked right after the call.
    void paste(const QImage &img)
    {
        Clipboard::SetData(img);
        SendMessage(box->hWnd(), WM_PASTE, 0, 0);
    }
    // The document as one number per position: 1 red, 2 blue, 3 green, and 0 for a picture that
    // matches none of them. Red, green, blue thus reads {1, 3, 2}, and an altered picture shows up
    // as a 0.
    QList<qint64> contents() const
    {
        QList<qint64> keys;
        for (int i = 0; i < box->count(); ++i) {
            const QImage p = box->pictureAt(i);
            keys << (p == red ? 1 : p == blue ? 2 : p == green ? 3 : 0);
        }
        return keys;
    }

private slots:
    void init()
    {
        host = new QWidget;
        host->resize(400, 300);
        box = new RichTextBox(host, QStringLiteral("RchTxt"));
        box->setGeometry(0, 0, 400, 300);
        host->show();
        // The click and the line tests depend on real geometry, so no test starts before the
        // window is on screen. A failure here makes Qt Test skip the test function.
        QVERIFY(QTest::qWaitForWindowExposed(host));
    }
    // Runs after each test, failed ones too. The clipboard outlives the window, so it is emptied
    // to keep one test's picture out of the next.
    void cleanup()
    {
        delete host;
        Clipboard::Clear();
    }

    // Edits as keys make them (a cell typed, Backspace, Delete) at one
    // place of a document, and jumps to other places: the cells read as a
    // plain sequence edited alike would after every edit.
    void cellsReadAsTheSequenceEdited_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("places"); // where each burst of keys is made
        QTest::newRow("at the start") << 500 << QList<int>{0};
        QTest::newRow("in the middle") << 500 << QList<int>{250};
        QTest::newRow("at the end") << 500 << QList<int>{500};
        QTest::newRow("an empty document") << 0 << QList<int>{0};
        QTest::newRow("jumping back and forth") << 500 << QList<int>{400, 3, 499, 0, 250, 251};
    }
    // Makes every edit twice, in the buffer and in a std::vector that serves as the model, and
    // compares the two after each key, so a failure points to the first edit that went wrong.
    void cellsReadAsTheSequenceEdited()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, places);
        CellBuffer cells;
        std::vector<CellBuffer::Cell> model;
        for (int i = 0; i < size; ++i) {
            cells.insert(cells.size(), CellBuffer::Cell(i));
            model.push_back(CellBuffer::Cell(i));
        }
        // Typed cells count up from 100000, clear of the 0 to 499 the document starts with. No
        // value occurs twice, so a cell that is misplaced, lost or doubled cannot pass for
        // another.
        CellBuffer::Cell next = 100000;
        for (int place : places) {
            // A place beyond the end is pulled back to it, since model.begin() + caret must stay
            // within the vector.
            int caret = std::min(place, int(model.size()));
            // Type three, Backspace one, Delete two, type one.
            for (const char key : {'t', 't', 't', 'b', 'd', 'd', 't'}) {
                if (key == 't') {
                    // The buffer gets next before the model's insert increments it, so both
                    // receive the same value.
                    cells.insert(size_t(caret), next);
                    model.insert(model.begin() + caret, next++);
                    ++caret;
                } else if (key == 'b' && caret > 0) {
                    // The range is half open: with the caret at 3, Backspace erases [2, 3) and the
                    // caret steps back to 2. Delete erases [3, 4) and leaves the caret where it
                    // is. At the start or the end the guards turn the key into no edit in either
                    // sequence.
                    cells.erase(size_t(caret) - 1, size_t(caret));
                    model.erase(model.begin() + caret - 1);
                    --caret;
                } else if (key == 'd' && caret < int(model.size())) {
                    cells.erase(size_t(caret), size_t(caret) + 1);
                    model.erase(model.begin() + caret);
                }
                QCOMPARE(cells.size(), model.size());
                QCOMPARE(cells.copy(0, cells.size()), model);
            }
        }
        // A range put back whole, as undo does.
        const std::vector<CellBuffer::Cell> taken =
            cells.copy(0, std::min<size_t>(5, cells.size()));
        // In the row that starts empty only three cells are left by now: three typed, one taken
        // back, Delete finding nothing, one typed. The range is therefore 3 cells there and 5 in
        // the other rows.
        cells.erase(0, taken.size());
        cells.insert(0, taken.data(), taken.data() + taken.size());
        QCOMPARE(cells.copy(0, cells.size()), model);
    }

    // Keys at one place of a long document move the cells behind it at
    // most once (to bring the gap there, or to grow), not once a key.
    void keysAtOnePlaceMoveTheCellsOnce_data()
    {
        QTest::addColumn<int>("place");
        QTest::newRow("at the start") << 0;
        QTest::newRow("in the middle") << 50000;
        QTest::newRow("at the end") << 100000;
    }
    void keysAtOnePlaceMoveTheCellsOnce()
    {
        QFETCH(int, place);
        constexpr size_t Size = 100000;
        CellBuffer cells;
        for (size_t i = 0; i < Size; ++i)
            cells.insert(i, CellBuffer::Cell(i % 26));
        size_t caret = size_t(place);
        cells.insert(caret++, 99); // brings the gap here
        // Read after the first insertion, so that bringing the gap to the place is not counted.
        // What the limit below still has to allow for is one growth of the buffer.
        const size_t before = cells.cellsMoved();
        for (int key = 0; key < 300; ++key) {
            // Two cells typed, then one taken back, 100 times over. A Backspace always follows two
            // insertions, so caret - 1 never falls below zero.
            if (key % 3 == 2) {
                cells.erase(caret - 1, caret); // Backspace
                --caret;
            } else {
                cells.insert(caret++, CellBuffer::Cell(key));
            }
        }
        // The limit is 101000 cells. Moving the 100000 cells behind the caret at each of the 300
        // keys would come to about 30 million.
        QVERIFY2(cells.cellsMoved() - before <= Size + 1000,
                 qPrintable(QStringLiteral("%1 cells moved").arg(cells.cellsMoved() - before)));
        // The first cell typed, plus 200 typed and 100 taken back in the loop: 100101 cells.
        QCOMPARE(cells.size(), Size + 1 + 100);
    }

    void pastedPictureTakesOnePositionAndChangeRunsInsideTheSend()
    {
        // The caret starts at -1, a value no document gives, so the check below also fails if
        // Change never ran.
        int changes = 0, caretSeenInChange = -1;
        box->Change = [&] {
            ++changes;
            caretSeenInChange = box->SelStart();
        };
        paste(red);
        QCOMPARE(changes, 1); // before SendMessage returned
        QCOMPARE(box->count(), 1);
        QCOMPARE(box->SelStart(), 1);
        QCOMPARE(caretSeenInChange, 1);
        // In the text a picture is one U+FFFC, the object replacement character, so text positions
        // and picture positions agree.
        QCOMPARE(box->Text(), QString(QChar(0xFFFC)));
        paste(blue);
        // Caret between red and blue: green goes in there, giving {1, 3, 2}, and the caret ends up
        // behind it at 2.
        box->setSelStart(1);
        paste(green);
        QCOMPARE(contents(), (QList<qint64>{1, 3, 2}));
        QCOMPARE(box->SelStart(), 2);
    }

    void emptyClipboardPastesNothing()
    {
        int changes = 0;
        box->Change = [&] { ++changes; };
        Clipboard::Clear();
        SendMessage(box->hWnd(), WM_PASTE, 0, 0);
        QCOMPARE(box->count(), 0);
        QCOMPARE(changes, 0);
    }

    void onlyThisProgramsOwnPictureIsPasted()
    {
        // Put there other than through Clipboard::SetData, as another
        // program's picture is: the document takes none of it.
        int changes = 0;
        box->Change = [&] { ++changes; };
        // The same pixels that paste(red) would put in, so the refusal rests on how the picture
        // got to the clipboard and not on what it shows.
        QGuiApplication::clipboard()->setImage(red);
        SendMessage(box->hWnd(), WM_PASTE, 0, 0);
        QGuiApplication::clipboard()->setText(QStringLiteral("text"));
        SendMessage(box->hWnd(), WM_PASTE, 0, 0);
        QCOMPARE(box->count(), 0);
        QCOMPARE(changes, 0);
        // The box still takes a picture of the program's own after the two refusals.
        paste(blue);
        QCOMPARE(contents(), (QList<qint64>{2}));
    }

    void undoTakesBackTheLastPasteOrDeletion_data()
    {
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        // One column holds two kinds of value: WM_PASTE is sent as a message itself, while a VK_
        // code travels as the parameter of WM_KEYDOWN. The test tells them apart by comparing with
        // WM_PASTE.
        QTest::addColumn<int>("message"); // after the three pictures: paste green, or a key
        QTest::addColumn<QList<qint64>>("changed");
        // Each row starts from red, blue, red, that is {1, 2, 1}. Green at caret 1 gives {1, 3, 2,
        // 1}; over the two pictures selected from 1 it gives {1, 3}.
        QTest::newRow("paste at the caret") << 1 << 0 << int(WM_PASTE) << QList<qint64>{1, 3, 2, 1};
        QTest::newRow("paste over a selection") << 1 << 2 << int(WM_PASTE) << QList<qint64>{1, 3};
        QTest::newRow("backspace") << 2 << 0 << int(VK_BACK) << QList<qint64>{1, 1};
        QTest::newRow("delete of a selection") << 0 << 2 << int(VK_DELETE) << QList<qint64>{1};
    }
    void undoTakesBackTheLastPasteOrDeletion()
    {
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(int, message);
        QFETCH(QList<qint64>, changed);
        paste(red);
        paste(blue);
        paste(red);
        const QList<qint64> before{1, 2, 1};
        box->setSelStart(selStart);
        box->setSelLength(selLength);
        if (message == WM_PASTE)
            paste(green);
        else
            SendMessage(box->hWnd(), WM_KEYDOWN, std::uintptr_t(message), 0);
        QCOMPARE(contents(), changed);
        // Counting starts after the edit, so the 1 expected below is the undo's own Change.
        int changes = 0;
        box->Change = [&] { ++changes; };
        SendMessage(box->hWnd(), WM_UNDO, 0, 0);
        QCOMPARE(contents(), before);
        QCOMPARE(changes, 1);
        // Once only; an emptied undo buffer takes back nothing.
        SendMessage(box->hWnd(), WM_UNDO, 0, 0);
        QCOMPARE(contents(), before);
        // Three pictures are back, so this paste makes four, and they stay four because the undo
        // after the emptied buffer does nothing. The two changes are the first undo and this
        // paste; the undos without effect raised none.
        box->setSelStart(3);
        paste(green);
        SendMessage(box->hWnd(), EM_EMPTYUNDOBUFFER, 0, 0);
        SendMessage(box->hWnd(), WM_UNDO, 0, 0);
        QCOMPARE(box->count(), 4);
        QCOMPARE(changes, 2);
    }

    void copiesOfOnePictureShareOneStoredPicture()
    {
        for (int i = 0; i < 500; ++i)
            paste(red);
        paste(blue);
        QCOMPARE(box->count(), 501);
        // 501 positions but only two different pictures, so storage grows with the distinct
        // pictures and not with the pastes.
        QCOMPARE(box->storedPictures(), 2);
    }

    void forwardedKeys_data()
    {
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<qint64>>("after");
        QTest::addColumn<int>("caretAfter");
        // How many Change events the key raises: one for a key that removes a picture, none for a
        // caret move or a key that finds nothing to remove.
        QTest::addColumn<int>("changes");
        const QList<qint64> all{1, 2, 3};
        QTest::newRow("backspace in the middle")
            << 2 << int(VK_BACK) << QList<qint64>{1, 3} << 1 << 1;
        QTest::newRow("backspace at the start") << 0 << int(VK_BACK) << all << 0 << 0;
        QTest::newRow("delete in the middle")
            << 1 << int(VK_DELETE) << QList<qint64>{1, 3} << 1 << 1;
        QTest::newRow("delete at the end") << 3 << int(VK_DELETE) << all << 3 << 0;
        QTest::newRow("left") << 2 << int(VK_LEFT) << all << 1 << 0;
        QTest::newRow("left at the start") << 0 << int(VK_LEFT) << all << 0 << 0;
        QTest::newRow("right") << 1 << int(VK_RIGHT) << all << 2 << 0;
        QTest::newRow("right at the end") << 3 << int(VK_RIGHT) << all << 3 << 0;
        QTest::newRow("insert changes nothing") << 1 << int(VK_INSERT) << all << 1 << 0;
    }
    void forwardedKeys()
    {
        QFETCH(int, caret);
        QFETCH(int, key);
        QFETCH(QList<qint64>, after);
        QFETCH(int, caretAfter);
        QFETCH(int, changes);
        paste(red);
        paste(blue);
        paste(green);
        int seen = 0;
        // Set after the three pastes, which are not to be counted, but before the caret is placed,
        // so placing it must raise no Change either.
        box->Change = [&] { ++seen; };
        box->setSelStart(caret);
        SendMessage(box->hWnd(), WM_KEYDOWN, std::uintptr_t(key), 0);
        QCOMPARE(contents(), after);
        QCOMPARE(box->SelStart(), caretAfter);
        QCOMPARE(seen, changes);
    }

    void upAndDownMoveByTheBoxsOwnLines()
    {
        for (int i = 0; i < 30; ++i)
            paste(red);
        const int per = box->perLine();
        // Up and Down have something to do only if the 30 pictures fill more than one line, and
        // column 2 needs a line longer than one picture.
        QVERIFY(per > 1 && per < 30);
        // With 12 pictures to a line, for instance, the caret starts at 14, goes up to 2, stays
        // there on the second Up, and comes back down to 14.
        box->setSelStart(per + 2);
        SendMessage(box->hWnd(), WM_KEYDOWN, VK_UP, 0);
        QCOMPARE(box->SelStart(), 2);
        SendMessage(box->hWnd(), WM_KEYDOWN, VK_UP, 0);
        QCOMPARE(box->SelStart(), 2); // no line above
        SendMessage(box->hWnd(), WM_KEYDOWN, VK_DOWN, 0);
        QCOMPARE(box->SelStart(), per + 2);
    }

    void pasteAndDeleteReplaceTheSelection()
    {
        paste(red);
        paste(blue);
        paste(green);
        box->setSelStart(1);
        // Blue and green are selected; the red pasted over them leaves {1, 1}. Backspace on a
        // selection then takes both pictures at once, not just the one before the caret.
        box->setSelLength(2);
        paste(red);
        QCOMPARE(contents(), (QList<qint64>{1, 1}));
        box->setSelStart(0);
        box->setSelLength(2);
        SendMessage(box->hWnd(), WM_KEYDOWN, VK_BACK, 0);
        QCOMPARE(box->count(), 0);
    }

    void emptyingTheTextEmptiesTheDocument()
    {
        paste(red);
        paste(blue);
        int changes = 0;
        box->Change = [&] { ++changes; };
        box->setText(QString());
        QCOMPARE(box->count(), 0);
        QCOMPARE(box->SelStart(), 0);
        // Emptying is one change however many pictures go, and none of them stays in storage.
        QCOMPARE(changes, 1);
        QCOMPARE(box->storedPictures(), 0);
    }

    void clickPlacesTheCaretAndRaisesClick()
    {
        for (int i = 0; i < 5; ++i)
            paste(red);
        // The click lands at x = 2 + 64 + 3 = 69, three pixels into the third picture when the
        // first begins at 2. The nearest boundary is the one before that picture, so the caret
        // goes to 2.
        int clicks = 0;
        box->Click = [&] { ++clicks; };
        // Between the second and third picture of the first line.
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(2 + 2 * 32 + 3, 10));
        QCOMPARE(box->SelStart(), 2);
        QCOMPARE(clicks, 1);
    }

    void isNoTabStop() { QCOMPARE(box->focusPolicy(), Qt::ClickFocus); }
};

QTEST_MAIN(RichTextBoxTest)
#include "test_richtextbox.moc"
