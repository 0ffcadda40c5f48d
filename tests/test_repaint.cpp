// SPDX-License-Identifier: GPL-3.0-or-later
// What a keystroke repaints in the editor: the glyph document only the
// cells from the edit on (and the caret's, while it shows), the entry box
// only the lines the key changed, and on the caret's line only from the
// edit on; and what is on the screen after many keys is what a repaint of
// everything would show. Run at device pixel ratios 1 and 2.
#include "platform/document/richtextbox.h"
#include "platform/forms/keys.h"
#include "platform/forms/messages.h"
#include "platform/system/clipboard.h"
#include "platform/text/textbox.h"
#include "support/editorwindow.h"

#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <memory>

using namespace platform;

namespace
{

// Collects the areas a widget is asked to paint.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintRecorder() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    void clear()
    {
        painted = QRegion();
        mostRects = 0;
    }
    QRegion painted;
    // The most rectangles one paint was asked for.
    int mostRects = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const QRegion region = static_cast<QPaintEvent *>(event)->region();
            painted += region;
            mostRects = std::max(mostRects, region.rectCount());
        }
        return false;
    }

private:
    QPointer<QWidget> m_widget;
};

// Lets every pending repaint happen.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QImage onScreen(QWidget *widget)
{
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    return widget->screen()
        ->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage repainted(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class RepaintTest : public QObject
{
    Q_OBJECT
    frmNote *w = nullptr;
    static constexpr int Cell = RichTextBox::CellSize;

    int lineHeight() const { return w->txtEntry->caretRect().height(); }
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(w->txtEntry, c.toLatin1());
    }

private slots:
    void initTestCase()
    {
        // A caret that does not blink is painted the same on the screen
        // and in a fresh repaint.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
    void init() { QVERIFY(showEditor(w)); }
    void cleanup() { QVERIFY(unloadEditor(w)); }

    void aKeyRepaintsOnlyWhatChanged_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        // Whether the key changes only what stands at the caret: the end of
        // the text, or a caret that moves.
        QTest::addColumn<bool>("atCaret");
        QTest::newRow("type at the end") << 300 << 300 << int(Qt::Key_A) << true;
        QTest::newRow("type at the end of a short text") << 5 << 5 << int(Qt::Key_A) << true;
        // Here the last line, one letter, goes.
        QTest::newRow("Backspace at the end") << 300 << 300 << int(Qt::Key_Backspace) << false;
        QTest::newRow("Backspace at the end of a short text")
            << 5 << 5 << int(Qt::Key_Backspace) << true;
        QTest::newRow("type in the middle") << 300 << 150 << int(Qt::Key_A) << false;
        QTest::newRow("Delete in the middle") << 300 << 150 << int(Qt::Key_Delete) << false;
        QTest::newRow("type at the start") << 300 << 0 << int(Qt::Key_A) << false;
        QTest::newRow("Right in the middle") << 300 << 150 << int(Qt::Key_Right) << true;
    }
    void aKeyRepaintsOnlyWhatChanged()
    {
        QFETCH(int, length);
        QFETCH(int, caret);
        QFETCH(int, key);
        QFETCH(bool, atCaret);
        const QString text =
            QString(QStringLiteral("the quick brown fox jumps over the lazy dog ")).repeated(10);
        type(text.left(length));
        QCOMPARE(w->RchTxt->count(), length);
        w->txtEntry->setSelStart(caret);
        w->RchTxt->setSelStart(caret);
        // A key and its undoing first, each answered as a user's would be,
        // so that both boxes stand as typing leaves them (scrolled to the
        // caret).
        for (Qt::Key k : {Qt::Key_X, Qt::Key_Backspace}) {
            QTest::keyClick(w->txtEntry, k);
            settle();
        }
        QWidget *document = w->RchTxt->viewport(), *entry = w->txtEntry->viewport();
        PaintRecorder documentPaint(document), entryPaint(entry);

        QTest::keyClick(w->txtEntry, Qt::Key(key));
        settle();

        // The document: nothing above the line of the cell before the edit;
        // when the edit is at the end, only that line and the next, and on
        // its line no further than the caret's place behind the last cell.
        // Its caret shows only while it has the keyboard: a caret moved in
        // it, with no selection, repaints nothing.
        const int per = w->RchTxt->perLine();
        const int first = std::max(0, std::min(caret, w->RchTxt->SelStart()) - 1);
        const int scrolled = w->RchTxt->verticalScrollBar()->value();
        const QRect documentArea = documentPaint.painted.boundingRect();
        if (key == Qt::Key_Right) {
            QVERIFY(!w->RchTxt->hasFocus());
            QVERIFY2(
                documentPaint.painted.isEmpty(),
                qPrintable(
                    QStringLiteral("document repainted %1 px wide").arg(documentArea.width())));
        } else {
            QVERIFY(!documentPaint.painted.isEmpty());
            if (atCaret)
                QVERIFY2(
                    documentArea.width() <= 2 * Cell + 1,
                    qPrintable(
                        QStringLiteral("document repainted %1 px wide").arg(documentArea.width())));
        }
        QVERIFY2(
            documentPaint.painted.isEmpty() ||
                documentArea.top() >= 2 + (first / per) * Cell - scrolled - 1,
            qPrintable(QStringLiteral("document repainted from y %1").arg(documentArea.top())));
        if (caret >= length - 1)
            QVERIFY2(
                documentArea.height() <= 2 * Cell,
                qPrintable(
                    QStringLiteral("document repainted %1 px high").arg(documentArea.height())));
        QVERIFY(documentArea.height() < document->height() || caret < per);
        // Each of its paints one rectangle: glyphs are copied into any other
        // shape through a mask, much slower.
        QVERIFY2(documentPaint.mostRects <= 1,
                 qPrintable(QStringLiteral("document asked to paint %1 rectangles at once")
                                .arg(documentPaint.mostRects)));

        // The entry box: only the caret's line and what the key rewrapped,
        // never the whole box unless its lines moved; on its line only from
        // the edit on, so at the caret only a few letters' width.
        const QRect entryArea = entryPaint.painted.boundingRect();
        QVERIFY(!entryPaint.painted.isEmpty());
        QVERIFY2(entryArea.height() <= 2 * lineHeight() + 1 ||
                     (caret < length - 1 && key != Qt::Key_Right),
                 qPrintable(QStringLiteral("entry box repainted %1 px high, lines %2 px")
                                .arg(entryArea.height())
                                .arg(lineHeight())));
        QVERIFY(entryArea.contains(w->txtEntry->caretRect()));
        if (atCaret)
            QVERIFY2(entryArea.width() < entry->width() / 4,
                     qPrintable(QStringLiteral("entry box repainted %1 px wide of %2")
                                    .arg(entryArea.width())
                                    .arg(entry->width())));
    }

    // A key that moves the cells behind it by one place moves their pixels
    // and paints only the cells that come in: one at the edit and one at
    // each line's end or start, not every cell in view. With a selection
    // or the document's own caret showing, it paints them all.
    void aKeyThatMovesTheCellsPaintsOnlyThoseThatComeIn_data()
    {
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("moves");
        QTest::newRow("type at the start") << 0 << int(Qt::Key_A) << 0 << false << true;
        QTest::newRow("Backspace at the start")
            << 1 << int(Qt::Key_Backspace) << 0 << false << true;
        QTest::newRow("Delete at the start") << 0 << int(Qt::Key_Delete) << 0 << false << true;
        QTest::newRow("type in a line") << 5 << int(Qt::Key_A) << 0 << false << true;
        QTest::newRow("Backspace at a line's start")
            << -1 << int(Qt::Key_Backspace) << 0 << false << true;
        QTest::newRow("type over a selection") << 0 << int(Qt::Key_A) << 3 << false << false;
        // The document deletes at its own caret when told to (its keys
        // only move it).
        QTest::newRow("Delete with the document's caret showing")
            << 0 << int(Qt::Key_Delete) << 0 << true << false;
    }
    void aKeyThatMovesTheCellsPaintsOnlyThoseThatComeIn()
    {
        QFETCH(int, caret);
        QFETCH(int, key);
        QFETCH(int, selected);
        QFETCH(bool, focused);
        QFETCH(bool, moves);
        RichTextBox *document = w->RchTxt;
        const QString text =
            QString(QStringLiteral("the quick brown fox jumps over the lazy dog ")).repeated(10);
        type(text.left(300));
        if (caret < 0)
            caret = document->perLine(); // the second line's start
        w->txtEntry->setSelStart(caret);
        document->setSelStart(caret);
        for (Qt::Key k : {Qt::Key_X, Qt::Key_Backspace}) {
            QTest::keyClick(w->txtEntry, k);
            settle();
        }
        document->verticalScrollBar()->setValue(0);
        settle();
        if (focused) {
            document->setFocus();
            QTRY_VERIFY(document->hasFocus());
            settle();
        }
        if (selected > 0) {
            w->txtEntry->setSelStart(caret);
            w->txtEntry->setSelLength(selected);
            document->setSelStart(caret);
            document->setSelLength(selected);
            settle();
        }
        const int inView = (document->viewport()->height() + Cell - 1) / Cell + 1;
        const int cellsInView = inView * document->perLine();
        const qint64 before = document->cellsPainted();
        if (focused)
            SendMessage(document->hWnd(), WM_KEYDOWN, VK_DELETE, 0);
        else
            QTest::keyClick(w->txtEntry, Qt::Key(key));
        settle();
        const qint64 painted = document->cellsPainted() - before;
        if (moves)
            QVERIFY2(
                painted <= inView + 1,
                qPrintable(
                    QStringLiteral("%1 cells painted, %2 lines in view").arg(painted).arg(inView)));
        else
            QVERIFY2(painted >= cellsInView / 2,
                     qPrintable(QStringLiteral("only %1 cells painted").arg(painted)));
        const QImage screen = onScreen(document->viewport()),
                     fresh = repainted(document->viewport());
        if (screen != fresh) {
            screen.save(QStringLiteral("moves-screen.png"));
            fresh.save(QStringLiteral("moves-fresh.png"));
            QFAIL("the document on the screen differs from a fresh repaint (moves-*.png)");
        }
    }

    // The document's caret (shown while it has the keyboard) and its
    // selection, moved: the screen shows what a repaint of everything would.
    void documentCaretAndSelection_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QList<QPoint>>("selections"); // start, length
        const QList<QPoint> carets{{3, 0}, {10, 0}, {4, 0}, {25, 0}, {40, 0}, {0, 0}};
        const QList<QPoint> selections{{3, 0}, {3, 5}, {6, 0}, {2, 20}, {30, 0}, {29, 1}, {0, 0}};
        QTest::newRow("caret, with the keyboard") << true << carets;
        QTest::newRow("caret, without it") << false << carets;
        QTest::newRow("selection, with the keyboard") << true << selections;
        QTest::newRow("selection, without it") << false << selections;
    }
    void documentCaretAndSelection()
    {
        QFETCH(bool, focused);
        QFETCH(QList<QPoint>, selections);
        type(QStringLiteral("the glyphs of a note on two lines or more"));
        RichTextBox *document = w->RchTxt;
        if (focused) {
            document->setFocus();
            QTRY_VERIFY(document->hasFocus());
        }
        settle();
        for (const QPoint &selection : selections) {
            document->setSelStart(selection.x());
            document->setSelLength(selection.y());
            settle();
            QCOMPARE(document->hasFocus(), focused);
            const QImage screen = onScreen(document->viewport()),
                         fresh = repainted(document->viewport());
            if (screen != fresh) {
                screen.save(QStringLiteral("repaint-screen.png"));
                fresh.save(QStringLiteral("repaint-fresh.png"));
                QFAIL(qPrintable(QStringLiteral("at %1, %2 the document on the screen differs "
                                                "from a fresh repaint (repaint-*.png)")
                                     .arg(selection.x())
                                     .arg(selection.y())));
            }
        }
    }

    // The document paints its own paper and lays it only where no glyph
    // stands: a picture with clear parts, pasted where a glyph stood, shows
    // the paper through them, not the glyph that was painted there before.
    void aPictureWithClearPartsShowsThePaperBehindIt()
    {
        type(QStringLiteral("xy"));
        settle();
        RichTextBox *document = w->RchTxt;
        QImage clear(Cell, Cell, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        clear.setPixel(Cell / 2, Cell / 2, qRgb(0, 0, 0));
        document->setSelStart(0);
        Clipboard::Carry(clear);
        SendMessage(document->hWnd(), WM_PASTE, 0, 0);
        Clipboard::Clear();
        settle();
        QCOMPARE(document->count(), 3);
        // In the viewport's own pixels, and the screen's at any ratio.
        const QRect cell = document->characterRect(0).translated(-document->viewport()->pos());
        const QImage all = onScreen(document->viewport());
        const int ratio = all.width() / document->viewport()->width();
        const QImage screen = all.copy(QRect(cell.topLeft() * ratio, cell.size() * ratio));
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) {
                if (x / ratio == Cell / 2 && y / ratio == Cell / 2)
                    continue;
                if (screen.pixel(x, y) != qRgb(255, 255, 255)) {
                    screen.save(QStringLiteral("clear-parts.png"));
                    QFAIL(qPrintable(QStringLiteral("at %1, %2 the cell shows %3, not the paper "
                                                    "(clear-parts.png)")
                                         .arg(x)
                                         .arg(y)
                                         .arg(screen.pixel(x, y), 8, 16)));
                }
            }
    }

    // A key changes glyphs before the caret where letters join (a
    // ligature forms or parts), where ink reaches past a letter's place
    // (italics), and anywhere on a right-to-left line: the screen still
    // shows what a repaint of everything would, after every key.
    void glyphsThatAKeyChangesBeforeTheCaret_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keys");
        const QString sans = QStringLiteral("DejaVu Sans"), serif = QStringLiteral("DejaVu Serif");
        QTest::newRow("letters join") << sans << false << QString() << QStringLiteral("ofi ffi fl");
        QTest::newRow("letters part")
            << sans << false << QStringLiteral("of fi ffi") << QStringLiteral("\b\b\b\b\b\b");
        QTest::newRow("a kerned pair") << sans << false << QString() << QStringLiteral("To\bo");
        QTest::newRow("italic ink past the end")
            << serif << true << QStringLiteral("wolf") << QStringLiteral("\bf\bff\b\b");
        const QString hebrew = QStringLiteral("\u05e9\u05dc\u05d5\u05dd");
        QTest::newRow("right to left")
            << sans << false << hebrew + QLatin1Char(' ') << QStringLiteral("ab\bc");
        QTest::newRow("both directions")
            << sans << false << hebrew + QStringLiteral(" abc ") + hebrew + QStringLiteral(" de")
            << QStringLiteral("<<<<x\b<<<y<<z\b\b");
    }
    void glyphsThatAKeyChangesBeforeTheCaret()
    {
        QFETCH(QString, family);
        QFETCH(bool, italic);
        QFETCH(QString, text);
        QFETCH(QString, keys);
        QFont font(family, 14);
        font.setItalic(italic);
        QCOMPARE(QFontInfo(font).family(), family);
        TextBox *entry = w->txtEntry;
        entry->setFont(font);
        entry->setText(text);
        entry->setSelStart(int(text.size()));
        settle();
        for (QChar key : keys) {
            // '<' stands for the Left key.
            if (key == QLatin1Char('<'))
                QTest::keyClick(entry, Qt::Key_Left);
            else
                QTest::keyClick(entry, key.toLatin1());
            settle();
            const QImage screen = onScreen(entry->viewport()), fresh = repainted(entry->viewport());
            if (screen != fresh) {
                screen.save(QStringLiteral("repaint-screen.png"));
                fresh.save(QStringLiteral("repaint-fresh.png"));
                QFAIL(qPrintable(QStringLiteral("after %1 the entry box on the screen differs "
                                                "from a fresh repaint (repaint-*.png)")
                                     .arg(entry->Text())));
            }
        }
    }

    // Edits that move the cells behind them by one place, one or several
    // before a paint: what the screen shows must be exactly a repaint of
    // everything. Places are a line and a column (-1: the line's last); the
    // edits, in turn: a typed x (x), Backspace (B), Delete (D) through the
    // entry box, each painted at once, or straight to the document with no
    // paint between them: a paste (p), Backspace (b), Delete (d); and
    // between those, with no paint either: a picture of the document taken
    // aside (g), the document scrolled on by a pixel (s), made a cell
    // narrower (n), hidden and shown again (h). With o, a widget
    // of the window lies over part of the document's first line all along.
    void editsShowWhatARepaintOfEverythingWould_data()
    {
        QTest::addColumn<int>("lines"); // the document's full lines
        QTest::addColumn<int>("extra"); // and the cells on the line after
        QTest::addColumn<int>("line");  // the caret's place
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("scroll"); // the document scrolled so far, px; -1 as typing left it
        QTest::addColumn<QString>("edits");
        QTest::newRow("type at the start") << 6 << 5 << 0 << 0 << -1 << "x";
        QTest::newRow("Backspace at the start") << 6 << 5 << 0 << 1 << -1 << "B";
        QTest::newRow("Delete at the start") << 6 << 5 << 0 << 0 << -1 << "D";
        QTest::newRow("type in the middle") << 6 << 5 << 3 << 4 << -1 << "x";
        QTest::newRow("Delete in the middle") << 6 << 5 << 3 << 4 << -1 << "D";
        QTest::newRow("type at the end") << 6 << 5 << 6 << 5 << -1 << "x";
        QTest::newRow("type at a line's last cell") << 6 << 5 << 2 << -1 << -1 << "x";
        QTest::newRow("type at a line's start") << 6 << 5 << 3 << 0 << -1 << "x";
        QTest::newRow("Backspace at a line's start") << 6 << 5 << 3 << 0 << -1 << "B";
        QTest::newRow("Delete at a line's last cell") << 6 << 5 << 2 << -1 << -1 << "D";
        QTest::newRow("type onto a new line") << 6 << 0 << 1 << 3 << -1 << "x";
        QTest::newRow("Backspace empties the last line") << 6 << 1 << 2 << 3 << -1 << "B";
        QTest::newRow("type, Backspace, Delete in turn") << 6 << 5 << 1 << 7 << -1 << "xxBxBDD";
        QTest::newRow("three pastes before a paint") << 6 << 5 << 0 << 2 << -1 << "ppp";
        QTest::newRow("paste, Backspace, Delete before a paint")
            << 6 << 5 << 1 << 3 << -1 << "pbpdd";
        QTest::newRow("Backspaces before a paint, over a line's start")
            << 6 << 5 << 2 << 1 << -1 << "bbbb";
        QTest::newRow("scrolled, type below a line cut at the top")
            << 30 << 5 << 12 << 3 << 11 * Cell + 15 << "x";
        QTest::newRow("scrolled, Delete below the first line")
            << 30 << 5 << 13 << 3 << 11 * Cell + 15 << "Dd";
        QTest::newRow("scrolled, pastes before a paint")
            << 30 << 5 << 13 << 0 << 11 * Cell + 15 << "pppp";
        QTest::newRow("paste, a picture taken, paste") << 6 << 5 << 0 << 2 << -1 << "pgp";
        // The paste asks for the whole box: its line is the first in view.
        QTest::newRow("scrolled, paste, scrolled on")
            << 30 << 5 << 12 << 1 << 12 * Cell + 2 << "ps";
        QTest::newRow("scrolled, paste, made narrower")
            << 30 << 5 << 12 << 1 << 12 * Cell + 2 << "pn";
        QTest::newRow("scrolled, paste, hidden and shown")
            << 30 << 5 << 12 << 1 << 12 * Cell + 2 << "ph";
        QTest::newRow("typing beside a widget over the document")
            << 6 << 5 << 0 << 1 << -1 << "oxxBD";
        QTest::newRow("typing at the bottom scrolls")
            << 30 << 5 << 99 << 0 << -1 << QString(40, u'x');
    }
    void editsShowWhatARepaintOfEverythingWould()
    {
        QFETCH(int, lines);
        QFETCH(int, extra);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(int, scroll);
        QFETCH(QString, edits);
        RichTextBox *document = w->RchTxt;
        const QString pangram = QStringLiteral("the quick brown fox jumps over the lazy dog ");
        const int length = lines * document->perLine() + extra;
        type(pangram.repeated(length / int(pangram.size()) + 1).left(length));
        QCOMPARE(document->count(), length);
        // A long document has a scroll bar, and fewer cells a line.
        const int per = document->perLine();
        const int caret = std::min(length, line * per + (column < 0 ? per - 1 : column));
        w->txtEntry->setSelStart(caret);
        document->setSelStart(caret);
        // A key and its undoing first, as in a user's typing.
        for (Qt::Key k : {Qt::Key_X, Qt::Key_Backspace}) {
            QTest::keyClick(w->txtEntry, k);
            settle();
        }
        if (scroll >= 0)
            document->verticalScrollBar()->setValue(scroll);
        settle();
        const QImage picture = w->glyphHolder[5]->picture().image();
        // The cover: red letters on no ground of their own, so that the
        // document is painted under them too, over the second to fourth
        // cells of the first line.
        std::unique_ptr<QLabel> cover;
        QRect covered;
        if (edits.contains(u'o')) {
            cover = std::make_unique<QLabel>(QStringLiteral("cover"), w);
            QPalette red = cover->palette();
            red.setColor(QPalette::WindowText, Qt::red);
            cover->setPalette(red);
            QFont bold = cover->font();
            bold.setBold(true);
            cover->setFont(bold);
            covered = QRect(document->characterRect(1).topLeft(), QSize(3 * Cell, Cell / 2));
            cover->setGeometry(QRect(document->mapTo(w, covered.topLeft()), covered.size()));
            covered.translate(-document->viewport()->pos());
            cover->show();
            cover->raise();
            settle();
        }
        for (QChar edit : edits) {
            switch (edit.unicode()) {
            case 'g':
                document->viewport()->grab();
                break;
            case 'n':
                document->resize(document->width() - Cell, document->height());
                break;
            case 'h':
                // The window is painted without it in between.
                document->hide();
                QCoreApplication::sendPostedEvents(w, QEvent::UpdateRequest);
                document->show();
                break;
            case 's':
                document->verticalScrollBar()->setValue(document->verticalScrollBar()->value() + 1);
                break;
            case 'x':
                QTest::keyClick(w->txtEntry, Qt::Key_X);
                break;
            case 'B':
                QTest::keyClick(w->txtEntry, Qt::Key_Backspace);
                break;
            case 'D':
                QTest::keyClick(w->txtEntry, Qt::Key_Delete);
                break;
            case 'p':
                Clipboard::Carry(picture);
                SendMessage(document->hWnd(), WM_PASTE, 0, 0);
                Clipboard::Clear();
                break;
            case 'b':
                SendMessage(document->hWnd(), WM_KEYDOWN, VK_BACK, 0);
                break;
            case 'd':
                SendMessage(document->hWnd(), WM_KEYDOWN, VK_DELETE, 0);
                break;
            }
        }
        settle();
        QImage screen = onScreen(document->viewport()), fresh = repainted(document->viewport());
        if (cover) {
            // The cover on the screen, the document's own cells in a repaint.
            const int ratio = screen.width() / document->viewport()->width();
            const QRect mask(covered.topLeft() * ratio, covered.size() * ratio);
            for (QImage *image : {&screen, &fresh}) {
                image->setDevicePixelRatio(1);
                QPainter p(image);
                p.fillRect(mask, Qt::black);
            }
        }
        if (screen != fresh) {
            screen.save(QStringLiteral("edits-screen.png"));
            fresh.save(QStringLiteral("edits-fresh.png"));
            QFAIL("the document on the screen differs from a fresh repaint (edits-*.png)");
        }
    }

    void theScreenShowsWhatARepaintOfEverythingWould()
    {
        // Letters, spaces, Backspace, Delete, caret moves and selections,
        // many of them wrapping lines in both boxes; after each key
        // both boxes on the screen equal a fresh repaint of all of them.
        QRandomGenerator rng(20);
        const QString letters = QStringLiteral("abcdefghij klmnop qrstuvwxyz  .,");
        type(QString(QStringLiteral("hieroglyphs on a long line ")).repeated(8));
        for (int step = 1; step <= 400; ++step) {
            const int what = rng.bounded(20);
            if (what < 12)
                QTest::keyClick(w->txtEntry, letters[rng.bounded(int(letters.size()))].toLatin1());
            else if (what < 14)
                QTest::keyClick(w->txtEntry, Qt::Key_Backspace);
            else if (what < 15)
                QTest::keyClick(w->txtEntry, Qt::Key_Delete);
            else if (what < 17)
                QTest::keyClick(w->txtEntry, what == 15 ? Qt::Key_Left : Qt::Key_Right);
            else if (what < 18)
                QTest::keyClick(w->txtEntry, Qt::Key_Right, Qt::ShiftModifier);
            else
                QTest::keyClick(w->txtEntry, rng.bounded(2) ? Qt::Key_Up : Qt::Key_Down);
            settle();
            for (QWidget *box : {w->txtEntry->viewport(), w->RchTxt->viewport()}) {
                const QImage screen = onScreen(box), fresh = repainted(box);
                if (screen != fresh) {
                    screen.save(QStringLiteral("repaint-screen.png"));
                    fresh.save(QStringLiteral("repaint-fresh.png"));
                    QFAIL(qPrintable(QStringLiteral("step %1: %2 on the screen differs from a "
                                                    "fresh repaint (repaint-*.png)")
                                         .arg(step)
                                         .arg(box->parentWidget()->objectName())));
                }
            }
        }
    }
};

QTEST_MAIN(RepaintTest)
#include "test_repaint.moc"
