// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window: its load, typing glyphs through the real widgets and
// the real clipboard, the boxes staying in step, and hover highlighting.
#include "app/windowlist.h"
#include "editor/frmNote.h"
#include "platform/help/helpkey.h"
#include "platform/help/helpviewer.h"
#include "platform/system/clipboard.h"
#include "support/instep.h"
#include "support/modal.h"
#include "support/run.h"

#include <QAccessible>
#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/xkeyboard.h"
// Xlib's names that Qt's enumerations use too.
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef None

using namespace platform;

namespace
{

// The picture on the clipboard, whoever put it there, or a null image.
QImage clipboardPicture()
{
    // Null comes back when there is no data object or it holds no image; callers test for that
    // with isNull(), so the two cases need no telling apart.
    const QMimeData *d = QGuiApplication::clipboard()->mimeData();
    return d && d->hasImage() ? qvariant_cast<QImage>(d->imageData()) : QImage();
}

// Empty covers both a clipboard without a data object and one whose data object offers no formats,
// since either can stand for a cleared clipboard.
bool clipboardEmpty()
{
    const QMimeData *d = QGuiApplication::clipboard()->mimeData();
    return !d || d->formats().isEmpty();
}

} // namespace

// The last pointer move that the program received, at its global place.
class PointerWatch : public QObject
{
public:
    // Installed on the application rather than on one widget, so a move is seen whichever widget
    // it is meant for, a disabled one included. The filter lives exactly as long as this object.
    PointerWatch() { qApp->installEventFilter(this); }
    ~PointerWatch() override { qApp->removeEventFilter(this); }
    // Stands for "no move seen yet", so that a wait cannot end on a place no event has reported.
    QPoint last{-1, -1};

protected:
    // The filter only records. It runs before the target gets the event, and the base class lets
    // the event pass on. movePointer() looks at last between turns of the event loop, so once it
    // sees the new place, the target's handler for that same move has finished too.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            last = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        return QObject::eventFilter(watched, event);
    }
};

// Puts the X pointer at global and waits until the program has had the move
// there (or, outside its windows, the pointer's leaving of w).
bool movePointer(PointerWatch &watch, QWidget *w, QPoint global)
{
    // A pointer set to where it already stands gives no motion event, and the wait below would run
    // out its 5 seconds. Going one pixel off first makes the second call a real move.
    if (QCursor::pos() == global)
        QCursor::setPos(global + QPoint(1, 1)); // a move must happen
    QCursor::setPos(global);
    // For a top-level window geometry() is the client area in screen coordinates, so the global
    // point can be compared with it directly. Outside it the program may receive no move to wait
    // for, so the sign of arrival is that the window no longer counts as under the mouse.
    if (!w->geometry().contains(global))
        return QTest::qWaitFor([w] { return !w->underMouse(); }, 5000);
    // Only the exact point counts; an event from the detour or from an earlier place leaves the
    // wait running. The result is false after 5 seconds, which callers turn into a test failure.
    return QTest::qWaitFor([&watch, global] { return watch.last == global; }, 5000);
}

// Keys and clicks through the X server to a window, each waited for until
// the program has had it (and processed what it queued meanwhile).
class XInput
{
public:
    // winId() gives the X window that the keyboard sends to and that the filter listens on; both
    // must name the same window, or the marks would never be counted.
    explicit XInput(QWidget *window)
        : m_keyboard(Window(window->winId())),
          m_marks(xcb_window_t(window->winId()), xcb_atom_t(m_keyboard.markAtom()))
    {
        // A native event filter gets the X server's events before Qt translates them. m_marks must
        // be in place before the first chord, because arrived() waits on its count.
        qApp->installNativeEventFilter(&m_marks);
    }
    // The filter comes off the application first; the members are destroyed only after this body
    // has run.
    ~XInput() { qApp->removeNativeEventFilter(&m_marks); }
    bool isOpen() const { return m_keyboard.isOpen(); }

    // A key with its modifiers: "z", "Left", "Shift+Left", "Ctrl+Shift+Right".
    bool chord(const QString &keys)
    {
        // The last part is the key and all before it are held down: "Ctrl+Shift+Right" gives the
        // key Right with Control_L and Shift_L held, in that order. A plain "z" leaves the list of
        // held keys empty.
        QStringList parts = keys.split(QLatin1Char('+'));
        const QByteArray key = parts.takeLast().toLatin1();
        std::vector<QByteArray> held;
        // Only two modifiers are known here: whatever is not "Ctrl" is pressed as the left Shift
        // key.
        for (const QString &m : parts)
            held.push_back(m == QLatin1String("Ctrl") ? "Control_L" : "Shift_L");
        // Read before anything is sent, so that the mark following these keys is sure to raise the
        // count above this value.
        const int before = m_marks.marks;
        // The braced lists need their length fixed in the source, hence one branch each for none,
        // one and two held keys. The pointers come from the arrays in held, which outlives the
        // call.
        const bool pressed =
            held.empty() ? m_keyboard.chord({}, key.constData())
            : held.size() == 1
                ? m_keyboard.chord({held[0].constData()}, key.constData())
                : m_keyboard.chord({held[0].constData(), held[1].constData()}, key.constData());
        // If the keys could not be sent, the short circuit returns at once instead of waiting 10
        // seconds for a mark that will not come.
        return pressed && arrived(before);
    }
    // A double click of the left button at a global point.
    bool doubleClick(QPoint global)
    {
        const int before = m_marks.marks;
        return m_keyboard.doubleClick(global.x(), global.y()) && arrived(before);
    }

private:
    bool arrived(int marksBefore)
    {
        // Waits for any count above the old one. On a timeout it gives false, so that the caller's
        // check fails at this step and not at some later comparison.
        if (!QTest::qWaitFor([&] { return m_marks.marks > marksBefore; }, 10000))
            return false;
        QCoreApplication::processEvents(); // what the mark's batch queued
        return true;
    }
    // Must be declared before m_marks: members are built in the order of their declaration, and
    // the constructor of m_marks is given the atom that this one provides.
    Keyboard m_keyboard;
    MarkFilter m_marks;
};

// Every test function and every data row runs on a fresh editor window: init() loads it into w,
// cleanup() unloads it and clears the clipboard. Most tests act on the real widgets and then ask
// outOfStep(), whose empty string means that the glyph document matches the entry text.
class EditorTest : public QObject
{
    Q_OBJECT
    frmNote *w = nullptr;

    // Sends one key event per character straight to the entry box, wherever the focus is. The
    // events are handled before the call returns, so the boxes can be compared right after it.
    void type(const QString &keys)
    {
        for (QChar c : keys) {
            // keyClick() with a char maps ASCII only. A character such as U+00E4 is at or above
            // 0x80 and needs an event that carries its text itself.
            if (c.unicode() < 0x80) {
                QTest::keyClick(w->txtEntry, char(c.unicode()));
            } else {
                // A character of another script, as a keyboard layout types it.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                // sendEvent() delivers at once and does not take ownership, which is why the event
                // may live on the stack.
                QCoreApplication::sendEvent(w->txtEntry, &press);
            }
        }
    }
    // Like type(), this bypasses the X server and the focus. Tests where a function-local variable
    // named key hides this method call it as this->key().
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(w->txtEntry, k, m);
    }

private slots:
    // Runs once, ahead of the first init(), so the windows are registered before any test loads
    // one.
    void initTestCase() { app::registerWindows(); }
    void init()
    {
        w = &Forms::Get<frmNote>();
        w->Show();
        // The focus checks and the keys sent through the X server need an active window. When this
        // fails, QtTest skips the test function instead of running it on a window without the
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    void cleanup()
    {
        // The QPointer turns null when the window is really destroyed. Waiting for that keeps the
        // old window from overlapping with the one the next init() gets.
        QPointer<frmNote> old(w);
        w->Unload();
        QTRY_VERIFY(!old);
        // Clears what a test or the system left on the clipboard, so that the next test does not
        // start with it.
        QGuiApplication::clipboard()->clear();
    }

    // ---- Load ----

    void opensCentredWithTheFocusInTheEntryBox()
    {
        QCOMPARE(QApplication::focusWidget(), w->txtEntry);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // One pixel of difference is allowed because centres are halved in whole pixels, so odd
        // and even sizes can come out one apart.
        QVERIFY(qAbs(w->frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(w->frameGeometry().center().y() - screen.center().y()) <= 1);
        QVERIFY(w->txtEntry->Text().isEmpty());
        QCOMPARE(w->RchTxt->count(), 0);
    }

    void tabGoesFromTheEntryBoxToNewNeverIntoTheDocument()
    {
        QTest::keyClick(w->txtEntry, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->cmdNew);
        // Each Tab goes to whichever widget has the focus by then, so the loop follows the chain
        // as a user would. Ten presses are more than the five buttons and the entry box together.
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != w->RchTxt);
        }
    }

    void controlsHaveAccessibleNames()
    {
        // A widget without an accessible interface gives an empty string, so it shows up as a
        // failed comparison and not as a crash.
        auto name = [](QWidget *c) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(c);
            return a ? a->text(QAccessible::Name) : QString();
        };
        QCOMPARE(name(w), QStringLiteral("Scribalon"));
        QCOMPARE(name(w->txtEntry), QStringLiteral("Entry"));
        QCOMPARE(name(w->RchTxt), QStringLiteral("Glyph document"));
        QCOMPARE(name(w->cmdNew), QStringLiteral("New"));
        QCOMPARE(name(w->cmdExit), QStringLiteral("Exit"));
        QCOMPARE(name(w->imgT[0]), QStringLiteral("A - Vulture"));
        QCOMPARE(name(w->imgT[25]), QStringLiteral("Z - bolt of a door"));
        QCOMPARE(QGuiApplication::applicationDisplayName().isEmpty(), false);
    }

    void paletteImagesNameTheirGlyphs()
    {
        // Pointing at a letter of the palette shows its glyph's name, the
        // name a screen reader reads for it.
        for (int i = 0; i < 26; ++i) {
            // The index counts from the letter A, so 0 is "A" and 25 is "Z". The array, the object
            // names and the glyph numbers from HolderA on must all keep this order.
            const QString letter(QChar('A' + i));
            QCOMPARE(w->imgT[size_t(i)]->objectName(), QStringLiteral("imgT") + letter);
            QCOMPARE(w->imgT[size_t(i)]->toolTip(), editor::glyphName(editor::HolderA + i));
            QCOMPARE(w->imgT[size_t(i)]->accessibleName(), w->imgT[size_t(i)]->toolTip());
        }
        // The loop compares with glyphName() itself and would not notice a change in that table.
        // These two literals pin the texts, which differ only in the space before the dash.
        QCOMPARE(w->imgT[21]->toolTip(), QStringLiteral("V or W - a cord or symbol for 100"));
        QCOMPARE(w->imgT[22]->toolTip(), QStringLiteral("V or W- a cord or symbol for 100"));
    }

    void holdersAreNeverSeen()
    {
        const QRect client = w->rect();
        // Image1(0) counts as visible to Qt, so what keeps it from being seen is its place outside
        // the client area. The other holders are simply hidden.
        for (auto *h : w->glyphHolder) {
            if (h->objectName() == QLatin1String("Image1(0)")) {
                QVERIFY(h->isVisible());
                QVERIFY(!client.intersects(h->geometry()));
            } else {
                QVERIFY(!h->isVisible());
            }
        }
        // These four are not hidden but covered. As siblings of RchTxt they share its coordinates,
        // so geometry() can be compared, and a sibling earlier in children() is stacked below a
        // later one. Both conditions are needed: raising one, or moving it past the edge, would
        // show it.
        for (auto *h : {w->imgNewColor, w->imgNewBW, w->imgExitColor, w->imgExitBW}) {
            QVERIFY(w->RchTxt->geometry().contains(h->geometry()));
            QVERIFY(w->children().indexOf(h) < w->children().indexOf(w->RchTxt)); // underneath
        }
    }

    void loadEmptiesTheClipboard()
    {
        // The window from init() has already been loaded, so it must go first. w dangles after
        // this call until it is set again below; cleanup() then unloads the new window.
        Unload(); // a fresh editor, after something was copied
        QGuiApplication::clipboard()->setText(QStringLiteral("copied elsewhere"));
        // Makes sure the text really got there; otherwise the last check would pass without the
        // load having done anything.
        QVERIFY(!clipboardEmpty());
        w = &Forms::Get<frmNote>();
        w->Show();
        QVERIFY(clipboardEmpty());
    }

    // ---- Typing ----

    void everyCharacterWithAGlyphGivesItsPicture()
    {
        // Holds every letter, all ten digits, comma, period and space, and V and W in both cases.
        // It is 62 characters long, with positions counted from 0 below.
        const QString text =
            QStringLiteral("The quick brown fox, jumps over the lazy dog. 0123456789 VW vw");
        type(text);
        QCOMPARE(w->txtEntry->Text(), text);
        QCOMPARE(outOfStep(*w), QString());
        // Upper and lower case give the same picture; v and w the same
        // shape in two colours; a space a white square.
        QCOMPARE(w->RchTxt->pictureKeyAt(0), w->RchTxt->pictureKeyAt(text.indexOf('t')));
        // The "v" is at 28, in "over", and the "w" taken is the last character, at 61. Position 3,
        // used further down, is the space after "The".
        const QImage v = w->RchTxt->pictureAt(text.indexOf('v'));
        const QImage wGlyph = w->RchTxt->pictureAt(text.lastIndexOf('w'));
        QVERIFY(v != wGlyph);
        const QImage space = w->RchTxt->pictureAt(3);
        QCOMPARE(space.size(), QSize(32, 32));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(space.pixelColor(x, y), QColor(Qt::white));
        QCOMPARE(w->RchTxt->SelStart(), text.size());
        // However the glyphs got into the document, nothing may stay behind on the clipboard after
        // typing.
        QVERIFY(clipboardEmpty());
    }

    void charactersWithoutAGlyphAreSwallowed_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("punctuation") << QStringLiteral("!?;-'\"()[]{}/\\@#$%^&*_+=<>~`|:");
        // These lie above ASCII, so they take the branch of type() that builds the key event by
        // hand.
        QTest::newRow("letters of other scripts") << QStringLiteral("äéßπж");
    }
    void charactersWithoutAGlyphAreSwallowed()
    {
        QFETCH(QString, keys);
        type(QStringLiteral("ab"));
        // Puts the caret between "a" and "b", so that a character or glyph slipping in would land
        // in the middle and change the order as well as the count.
        key(Qt::Key_Left);
        type(keys);
        QCOMPARE(w->txtEntry->Text(), QStringLiteral("ab"));
        QCOMPARE(w->RchTxt->count(), 2);
        QCOMPARE(outOfStep(*w), QString());
        QVERIFY(clipboardEmpty());
    }

    void keysThatDoNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 0;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0;
        QTest::newRow("End") << int(Qt::Key_End) << 0;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0;
        QTest::newRow("F5") << int(Qt::Key_F5) << 0;
        QTest::newRow("Insert") << int(Qt::Key_Insert) << 0;
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+H") << int(Qt::Key_H) << int(Qt::ControlModifier);
        QTest::newRow("Shift") << int(Qt::Key_Shift) << 0;
    }
    void keysThatDoNothing()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        type(QStringLiteral("abcd"));
        // Two steps back from the end leave the caret at 2 of 4, with text on both sides. Home,
        // End or a deleting key would then show in the caret or in the text.
        this->key(Qt::Key_Left);
        this->key(Qt::Key_Left);
        // Gives a paste something to insert: with an empty clipboard Ctrl+V would change nothing
        // even if it were let through.
        QGuiApplication::clipboard()->setImage(w->glyphHolder[0]->picture().image());
        QTest::keyClick(w->txtEntry, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w->txtEntry->Text(), QStringLiteral("abcd"));
        QCOMPARE(w->txtEntry->SelStart(), 2);
        QCOMPARE(w->RchTxt->count(), 4);
        QCOMPARE(outOfStep(*w), QString());
    }

    void editingKeys_data()
    {
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caretAfter");
        // The columns are the caret before the key, the key, the text left and the caret after it.
        // With the caret at 2 in "abc", Backspace takes the "b": the text becomes "ac" and the
        // caret 1. At either end the key has nothing to act on and both stay.
        QTest::newRow("Backspace at the start") << 0 << int(Qt::Key_Backspace) << "abc" << 0;
        QTest::newRow("Backspace in the middle") << 2 << int(Qt::Key_Backspace) << "ac" << 1;
        QTest::newRow("Backspace at the end") << 3 << int(Qt::Key_Backspace) << "ab" << 2;
        QTest::newRow("Delete at the end") << 3 << int(Qt::Key_Delete) << "abc" << 3;
        QTest::newRow("Delete in the middle") << 1 << int(Qt::Key_Delete) << "ac" << 1;
        QTest::newRow("Left") << 2 << int(Qt::Key_Left) << "abc" << 1;
        QTest::newRow("Left at the start") << 0 << int(Qt::Key_Left) << "abc" << 0;
        QTest::newRow("Right") << 1 << int(Qt::Key_Right) << "abc" << 2;
        QTest::newRow("Right at the end") << 3 << int(Qt::Key_Right) << "abc" << 3;
    }
    void editingKeys()
    {
        QFETCH(int, caret);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, caretAfter);
        type(QStringLiteral("abc"));
        // Typing leaves the caret at 3, so a wanted caret of 1 takes two Left presses. Keys are
        // used here because they move the carets of both boxes, which the next check confirms.
        for (int i = 3; i > caret; --i)
            this->key(Qt::Key_Left);
        QCOMPARE(w->RchTxt->SelStart(), caret);
        this->key(Qt::Key(key));
        QCOMPARE(w->txtEntry->Text(), text);
        QCOMPARE(w->txtEntry->SelStart(), caretAfter);
        QCOMPARE(w->RchTxt->SelStart(), caretAfter);
        QCOMPARE(outOfStep(*w), QString());
        // The next glyph goes where its letter goes.
        type(QStringLiteral("z"));
        QCOMPARE(outOfStep(*w), QString());
    }

    void forwardedKeysLeaveNoSelectionInTheDocument_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Insert") << int(Qt::Key_Insert);
        QTest::newRow("Left") << int(Qt::Key_Left);
        QTest::newRow("Right") << int(Qt::Key_Right);
        QTest::newRow("Up") << int(Qt::Key_Up);
        QTest::newRow("Down") << int(Qt::Key_Down);
    }
    void forwardedKeysLeaveNoSelectionInTheDocument()
    {
        QFETCH(int, key);
        type(QStringLiteral("abcdefghij"));
        // From 10 the caret walks back to 5, which selects "fghij" in the entry box with the caret
        // at the selection's start.
        for (int i = 0; i < 5; ++i)
            this->key(Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(w->txtEntry->SelLength(), 5);
        this->key(Qt::Key(key));
        QCOMPARE(w->RchTxt->SelLength(), 0);
        QCOMPARE(outOfStep(*w), QString());
        // A click puts the entry box's caret at the end; nothing stays
        // selected anywhere.
        QTest::mouseClick(w->txtEntry->viewport(), Qt::LeftButton, {},
                          QPoint(w->txtEntry->viewport()->width() - 4, 8));
        QCOMPARE(w->txtEntry->SelLength(), 0);
        QCOMPARE(w->RchTxt->SelLength(), 0);
        type(QStringLiteral("k"));
        QCOMPARE(outOfStep(*w), QString());
    }

    // The document's caret follows the entry box's after every key, keys
    // through the X server: with Shift the entry box's selection grows or
    // shrinks, with Ctrl its caret moves by a word; the document shows no
    // selection and has its caret where the entry box's caret stands.
    // Caret moves in the entry box, by keys (by characters, by words with
    // Ctrl, extending the selection with Shift) and by double clicks,
    // through the X server: where each step leaves the entry box's caret,
    // the selection at the end, and the glyph document's caret following
    // the keys. A word is a run of letters and digits, or a run of
    // punctuation, with the spaces behind it.
    void documentCaretFollowsTheEntryBoxCaret_data()
    {
        // carets holds one entry per step, while selStart and selLength describe only the end
        // state. A selection is given by its lower end, so its caret may be at either side of it.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");         // the entry box's caret before the steps
        QTest::addColumn<QStringList>("steps"); // keys, or "double-click N" on character N
        QTest::addColumn<QList<int>>("carets"); // the entry box's caret after each step
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        // r a , _ n e f e r _ 4 2 k a .
        // 0 1 2 3 4 5 6 7 8 9 10  12  14
        const QString note = QStringLiteral("ra, nefer 42ka.");
        // Gives a list of n equal steps.
        const auto times = [](int n, const char *key) {
            return QStringList(n, QLatin1String(key));
        };
        const QString letters = QStringLiteral("abcdef");
        const QString words = QStringLiteral("ra nefer ka");
        QTest::newRow("Shift+Left three times")
            << letters << 6 << times(3, "Shift+Left") << QList<int>{5, 4, 3} << 3 << 3;
        QTest::newRow("Shift+Right three times")
            << letters << 0 << times(3, "Shift+Right") << QList<int>{1, 2, 3} << 0 << 3;
        // The selection's fixed end stays at 4: the caret goes to 3, to 2 and back to 3, which
        // leaves one character selected, from 3 to 4.
        QTest::newRow("Shift+Left twice, then back by Shift+Right")
            << letters << 4 << QStringList{"Shift+Left", "Shift+Left", "Shift+Right"}
            << QList<int>{3, 2, 3} << 3 << 1;
        // The third press finds the caret at 6, the end of the text, and changes nothing, so two
        // characters stay selected.
        QTest::newRow("Shift+Right past the end")
            << letters << 4 << times(3, "Shift+Right") << QList<int>{5, 6, 6} << 4 << 2;
        // A plain Left with a selection only drops it: the caret is already at the start, 3, and
        // does not go on to 2.
        QTest::newRow("Left ends a selection at its start")
            << letters << 5 << QStringList{"Shift+Left", "Shift+Left", "Left"}
            << QList<int>{4, 3, 3} << 3 << 0;
        QTest::newRow("Right ends a selection at its end")
            << letters << 1 << QStringList{"Shift+Right", "Shift+Right", "Right"}
            << QList<int>{2, 3, 3} << 3 << 0;
        // The words start at 0, 3 and 9. Going back from 11 the caret stops at each start; going
        // forward, in the next row, it stops at the same places and then at the end.
        QTest::newRow("Ctrl+Left by words")
            << words << 11 << times(3, "Ctrl+Left") << QList<int>{9, 3, 0} << 0 << 0;
        QTest::newRow("Ctrl+Right by words")
            << words << 0 << times(3, "Ctrl+Right") << QList<int>{3, 9, 11} << 11 << 0;
        QTest::newRow("Ctrl+Shift+Left selects words")
            << words << 11 << times(2, "Ctrl+Shift+Left") << QList<int>{9, 3} << 3 << 8;
        QTest::newRow("Ctrl+Shift+Right selects words")
            << words << 0 << times(2, "Ctrl+Shift+Right") << QList<int>{3, 9} << 0 << 9;
        // With a selection from 9 to 11, Ctrl+Left goes to the selection's start, 9, and not a
        // word further back to 3.
        QTest::newRow("Ctrl+Left ends a selection at its start")
            << words << 11 << QStringList{"Shift+Left", "Shift+Left", "Ctrl+Left"}
            << QList<int>{10, 9, 9} << 9 << 0;
        // The stops are the comma at 2, the "n" at 4, the "4" at 10, the period at 14 and the end
        // at 15. The space at 3 goes with the comma before it and the one at 9 with "nefer", so
        // neither is a stop.
        QTest::newRow("Ctrl+Right: at a comma, past the space, over digits, the period")
            << note << 0 << times(5, "Ctrl+Right") << QList<int>{2, 4, 10, 14, 15} << 15 << 0;
        QTest::newRow("Ctrl+Left: the same stops backwards")
            << note << 15 << times(5, "Ctrl+Left") << QList<int>{14, 10, 4, 2, 0} << 0 << 0;
        QTest::newRow("Ctrl+Right from inside a word")
            << note << 6 << times(2, "Ctrl+Right") << QList<int>{10, 14} << 14 << 0;
        QTest::newRow("Ctrl+Left from inside a word")
            << note << 7 << times(2, "Ctrl+Left") << QList<int>{4, 2} << 2 << 0;
        QTest::newRow("Ctrl+Right at the end stays")
            << note << 15 << times(1, "Ctrl+Right") << QList<int>{15} << 15 << 0;
        QTest::newRow("Ctrl+Left at the start stays")
            << note << 0 << times(1, "Ctrl+Left") << QList<int>{0} << 0 << 0;
        QTest::newRow("Ctrl+Right: digits, a comma, digits")
            << QStringLiteral("12, 345") << 0 << times(3, "Ctrl+Right") << QList<int>{2, 4, 7} << 7
            << 0;
        QTest::newRow("Ctrl+Left: digits after letters are one word")
            << QStringLiteral("ka 2026ra") << 9 << times(2, "Ctrl+Left") << QList<int>{3, 0} << 0
            << 0;
        // The stops are 2 for the commas, 5 for "ka", 9 for "ba" and 11 for the end. Both spaces
        // at 7 and 8 are passed in one step.
        QTest::newRow("Ctrl+Right: two commas are one word, two spaces go with it")
            << QStringLiteral("ra,, ka  ba") << 0 << times(4, "Ctrl+Right")
            << QList<int>{2, 5, 9, 11} << 11 << 0;
        QTest::newRow("Ctrl+Left: two commas and two spaces")
            << QStringLiteral("ra,, ka  ba") << 11 << times(4, "Ctrl+Left")
            << QList<int>{9, 5, 2, 0} << 0 << 0;
        // Starting on the space at 3, the first step reaches only the next word's start at 4 and
        // the second 10, so the selection runs from 3 to 10.
        QTest::newRow("Ctrl+Shift+Right selects from a space")
            << note << 3 << times(2, "Ctrl+Shift+Right") << QList<int>{4, 10} << 3 << 7;
        QTest::newRow("Ctrl+Shift+Left selects back to a comma")
            << note << 9 << times(2, "Ctrl+Shift+Left") << QList<int>{4, 2} << 2 << 7;
        // Ctrl+Right with a selection stops at the selection's end, 6, although the next word
        // starts only at 10.
        QTest::newRow("Ctrl+Right ends a selection at its end")
            << note << 4 << QStringList{"Shift+Right", "Shift+Right", "Ctrl+Right"}
            << QList<int>{5, 6, 6} << 6 << 0;
        // Character 6 lies inside "nefer". A double click takes the word alone, from 4 to 9,
        // without the space behind it that a move by words would pass.
        QTest::newRow("double click on a word")
            << note << 0 << QStringList{"double-click 6"} << QList<int>{9} << 4 << 5;
        QTest::newRow("double click on letters before a comma")
            << note << 15 << QStringList{"double-click 1"} << QList<int>{2} << 0 << 2;
        QTest::newRow("double click on digits and letters")
            << note << 0 << QStringList{"double-click 11"} << QList<int>{14} << 10 << 4;
        // The double click leaves a selection that ends at 9. Ctrl+Right only drops it there;
        // without a selection the caret would go on to 10.
        QTest::newRow("double click on a word, then Ctrl+Right")
            << note << 0 << QStringList{"double-click 6", "Ctrl+Right"} << QList<int>{9, 9} << 9
            << 0;
    }
    void documentCaretFollowsTheEntryBoxCaret()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, carets);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        // A row with fewer carets than steps would make the loop read past the end of the list.
        QCOMPARE(carets.size(), steps.size());
        type(text);
        // Both carets are set by hand, since no key is pressed here that would bring the
        // document's along.
        w->txtEntry->setSelStart(caret);
        w->RchTxt->setSelStart(caret);
        XInput x(w);
        QVERIFY(x.isOpen());
        for (int i = 0; i < steps.size(); ++i) {
            const QString &step = steps[i];
            if (step.startsWith(QLatin1String("double-click "))) {
                // On the left part of the character, so that the click
                // stands at its position.
                const QRect c = w->txtEntry->characterRect(step.section(' ', 1).toInt());
                // The click goes one pixel in from the character's left edge. The character must
                // be wide enough for that to be nearer to its left side than to its right.
                QVERIFY(c.width() > 2);
                const QPoint at =
                    w->txtEntry->viewport()->mapToGlobal(c.topLeft() + QPoint(1, c.height() / 2));
                QVERIFY2(x.doubleClick(at), qPrintable(step));
            } else {
                // The document's caret is compared after keys only, as it follows keys. After a
                // double click just the entry box's caret and the contents are checked, and the
                // next key has to bring the document back in line.
                QVERIFY2(x.chord(step), qPrintable(step));
                QCOMPARE(w->RchTxt->SelStart(), w->txtEntry->cursorPosition());
                QCOMPARE(w->RchTxt->SelLength(), 0);
            }
            // The message names the step and both positions, since a row runs several steps
            // through this same line.
            QVERIFY2(w->txtEntry->cursorPosition() == carets[i],
                     qPrintable(QStringLiteral("after %1: caret at %2, not %3")
                                    .arg(step)
                                    .arg(w->txtEntry->cursorPosition())
                                    .arg(carets[i])));
            QCOMPARE(outOfStep(*w), QString());
        }
        QCOMPARE(w->txtEntry->SelStart(), selStart);
        QCOMPARE(w->txtEntry->SelLength(), selLength);
        // The next glyph goes where the next letter goes, over the selection.
        QVERIFY(x.chord(QStringLiteral("z")));
        // replace() changes the string it is called on, hence the copy. With "abcdef" and 3
        // characters selected from 3, "z" gives "abcz" and the caret 4; with no selection the
        // letter is inserted.
        QCOMPARE(w->txtEntry->Text(), QString(text).replace(selStart, selLength, QLatin1Char('z')));
        QCOMPARE(w->txtEntry->cursorPosition(), selStart + 1);
        QCOMPARE(w->RchTxt->SelStart(), selStart + 1);
        QCOMPARE(outOfStep(*w), QString());
    }

    // Up and Down, also with Shift, move the document by its own lines
    // from where the entry box's caret stands, whichever end of the
    // selection that is.
    void upAndDownMoveTheDocumentFromTheEntryBoxCaret_data()
    {
        QTest::addColumn<int>("caret");     // where the selection starts
        QTest::addColumn<int>("selecting"); // Shift+Left (negative) or Shift+Right presses
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("linesUp"); // how far the document then moves, in its lines
        // 40 plus five Shift+Right puts the entry caret at 45, so the document must end one line
        // above 45. Had it started from the selection's start it would end above 40.
        QTest::newRow("Shift+Up, caret at the selection's end")
            << 40 << 5 << QStringList{"Shift+Up"} << 1;
        QTest::newRow("Up, caret at the selection's end") << 40 << 5 << QStringList{"Up"} << 1;
        QTest::newRow("Shift+Up, caret at the selection's start")
            << 45 << -5 << QStringList{"Shift+Up"} << 1;
        // From 25 five Shift+Left bring the caret to 20, the selection's start. The document then
        // moves down, which counts as -1 line up.
        QTest::newRow("Shift+Down, caret at the selection's start")
            << 25 << -5 << QStringList{"Shift+Down"} << -1;
    }
    void upAndDownMoveTheDocumentFromTheEntryBoxCaret()
    {
        QFETCH(int, caret);
        QFETCH(int, selecting);
        QFETCH(QStringList, keys);
        QFETCH(int, linesUp);
        type(QString(60, QLatin1Char('a')));
        // Sets the entry box only. The Shift presses that follow bring the document's caret along,
        // as the check against entryCaret confirms.
        w->txtEntry->setSelStart(caret);
        for (int i = 0; i < qAbs(selecting); ++i)
            key(selecting < 0 ? Qt::Key_Left : Qt::Key_Right, Qt::ShiftModifier);
        const int entryCaret = w->txtEntry->cursorPosition();
        QCOMPARE(entryCaret, caret + selecting);
        QCOMPARE(w->RchTxt->SelStart(), entryCaret);
        const int per = w->RchTxt->perLine();
        // The bound also keeps the expected place inside the 60 glyphs: a line up from 45 or 40
        // stays above 20, and a line down from 20 stays below 40, so no end of the document cuts
        // the move short.
        QVERIFY(per < 20); // the note is more than one line of glyphs
        for (const QString &k : keys)
            key(k.endsWith(QLatin1String("Up")) ? Qt::Key_Up : Qt::Key_Down,
                k.startsWith(QLatin1String("Shift")) ? Qt::ShiftModifier : Qt::NoModifier);
        // Moving a line is a change of exactly perLine() positions; a negative linesUp adds them.
        QCOMPARE(w->RchTxt->SelStart(), entryCaret - linesUp * per);
        QCOMPARE(outOfStep(*w), QString());
    }

    void foreignClipboardNeverReachesTheDocument_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        // The keys are X key names as xdotool takes them, hence "exclam" and "BackSpace". Each row
        // starts from "abc".
        QTest::newRow("a glyph key") << QStringLiteral("d") << QStringLiteral("abcd");
        QTest::newRow("a key without a glyph") << QStringLiteral("exclam") << QStringLiteral("abc");
        QTest::newRow("backspace") << QStringLiteral("BackSpace") << QStringLiteral("ab");
    }
    void foreignClipboardNeverReachesTheDocument()
    {
        QFETCH(QString, keys);
        QFETCH(QString, after);
        type(QStringLiteral("abc"));
        // Another program puts something on the clipboard.
        QProcess xclip;
        xclip.start(QStringLiteral("xclip"),
                    {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                     QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-i")});
        // Without the tool there is no second program to own the clipboard, so the row is skipped
        // and not failed.
        if (!xclip.waitForStarted())
            QSKIP("xclip is not installed");
        QByteArray png;
        {
            // The inner block ends the buffer's life before png is handed to the process.
            QImage foreign(32, 32, QImage::Format_RGB32);
            foreign.fill(Qt::magenta);
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            foreign.save(&buffer, "PNG");
        }
        xclip.write(png);
        // xclip reads its input up to the end of file and only then offers it, so the channel has
        // to be closed before the picture can appear.
        xclip.closeWriteChannel();
        QTRY_VERIFY(!clipboardPicture().isNull());
        // The next key comes from the keyboard through the X server, as a
        // user's does: the clipboard changes hands in the order of events.
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
        // xdotool may have ended before the key reaches the program, so the text is waited for and
        // not read at once.
        QTRY_COMPARE(w->txtEntry->Text(), after);
        QCOMPARE(outOfStep(*w), QString());
        // The foreign picture must be gone after all three keys, also after the one that has no
        // glyph and changes no text.
        QTRY_VERIFY(clipboardPicture().isNull());
        xclip.kill();
        xclip.waitForFinished();
    }

    void clickIntoTheDocumentThenTypingKeepsTheBoxesInStep()
    {
        type(QStringLiteral("abcdef"));
        // 38 pixels from the left edge is just past the first glyph, which is 32 wide, so the
        // caret goes in front of the second one.
        QTest::mouseClick(w->RchTxt->viewport(), Qt::LeftButton, {}, QPoint(2 + 32 + 4, 10));
        QCOMPARE(w->RchTxt->SelStart(), 1);
        QTRY_COMPARE(QApplication::focusWidget(), w->txtEntry);
        // The click moved only the document's caret, to 1; the entry box's is still at the end.
        // The typed "g" must follow the entry box, so its glyph belongs at 6 and not where the
        // click was.
        QCOMPARE(w->txtEntry->SelStart(), 6);
        type(QStringLiteral("g"));
        QCOMPARE(w->txtEntry->Text(), QStringLiteral("abcdefg"));
        QCOMPARE(outOfStep(*w), QString());
    }

    void ctrlHDeletesNothing()
    {
        type(QStringLiteral("abc"));
        // Ctrl+H gives the same control character, code 8, as Backspace, so a handler going by the
        // character alone would take it for a deletion.
        key(Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(w->txtEntry->Text(), QStringLiteral("abc"));
        QCOMPARE(outOfStep(*w), QString());
    }

    void typingReplacesASelectionInBothBoxes()
    {
        type(QStringLiteral("abcdef"));
        // The selection is made in the entry box alone, yet the glyphs of "bcd" must go from the
        // document when "x" replaces them. Delete then takes "ax" from both and leaves "ef".
        w->txtEntry->setSelStart(1);
        w->txtEntry->setSelLength(3);
        type(QStringLiteral("x"));
        QCOMPARE(w->txtEntry->Text(), QStringLiteral("axef"));
        QCOMPARE(outOfStep(*w), QString());
        w->txtEntry->setSelStart(0);
        w->txtEntry->setSelLength(2);
        key(Qt::Key_Delete);
        QCOMPARE(w->txtEntry->Text(), QStringLiteral("ef"));
        QCOMPARE(outOfStep(*w), QString());
    }

    void upAndDownMayPartTheCaretsButNotTheBoxes()
    {
        // Sixty glyphs fill more than one line, so Up has somewhere to go. With all of them alike,
        // the "b" typed next is the one glyph that shows whether it went to the right place.
        type(QString(60, QLatin1Char('a')));
        key(Qt::Key_Up);
        type(QStringLiteral("b"));
        QCOMPARE(outOfStep(*w), QString());
        key(Qt::Key_Down);
        key(Qt::Key_Backspace);
        QCOMPARE(outOfStep(*w), QString());
    }

    void inputMethodCommitsTypeEachCharacter()
    {
        type(QStringLiteral("ab"));
        QInputMethodEvent commit(QString(), {});
        // One commit brings three characters. "x" and "y" have glyphs and go in; "!" has none and
        // is swallowed, just as if each had been typed.
        commit.setCommitString(QStringLiteral("x!y"));
        QCoreApplication::sendEvent(w->txtEntry, &commit);
        QCOMPARE(w->txtEntry->Text(), QStringLiteral("abxy"));
        QCOMPARE(outOfStep(*w), QString());
    }

    void otherWaysInAreClosed()
    {
        QCOMPARE(w->txtEntry->contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(!w->txtEntry->acceptDrops());
        type(QStringLiteral("ab"));
        // A middle click pastes the X primary selection, which is separate from the clipboard, so
        // that is the one to fill. A paste would show as "zz" in the text.
        QGuiApplication::clipboard()->setText(QStringLiteral("zz"), QClipboard::Selection);
        QTest::mouseClick(w->txtEntry->viewport(), Qt::MiddleButton, {}, QPoint(5, 5));
        QCOMPARE(w->txtEntry->Text(), QStringLiteral("ab"));
    }

    // The invariant under a storm of keys, clicks, selections and foreign
    // clipboard contents: after every event the glyph document holds the
    // glyph of each entry character, in order; after every character event
    // the clipboard is empty.
    void boxesStayInStepUnderAStorm()
    {
        // The seed is fixed unless STORM_SEED sets another, so runs repeat the same events. A
        // failure prints its seed, which can be put in the variable to replay it.
        const quint32 seed = qEnvironmentVariableIsSet("STORM_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("STORM_SEED"))
                                 : quint32(20261230);
        QRandomGenerator rng(seed);
        const QString printable =
            QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ,.!?;-");
        const Qt::Key keys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right,
                                Qt::Key_Up,        Qt::Key_Down,   Qt::Key_Home, Qt::Key_End,
                                Qt::Key_Insert,    Qt::Key_Return};
        for (int event = 0; event < 10000; ++event) {
            const int kind = int(rng.bounded(100));
            QString what;
            bool characterEvent = false;
            // kind runs from 0 to 99, so the limits are percentages: 55 for characters, 27 for
            // editing keys, 5 for Ctrl with a letter, 5 for clicks in the document, 4 for
            // selections, and 2 each for foreign text and a foreign picture.
            if (kind < 55) {
                const QChar c = printable[int(rng.bounded(printable.size()))];
                what = QStringLiteral("type '%1'").arg(c);
                QTest::keyClick(w->txtEntry, c.toLatin1());
                characterEvent = true;
            } else if (kind < 82) {
                const Qt::Key k = keys[rng.bounded(int(std::size(keys)))];
                const bool shift = rng.bounded(4) == 0;
                what = QStringLiteral("key %1%2").arg(shift ? "Shift+" : "").arg(int(k));
                QTest::keyClick(w->txtEntry, k, shift ? Qt::ShiftModifier : Qt::NoModifier);
                // Of these keys only Backspace and Return also produce a character. After the
                // others foreign content may rightly still be on the clipboard, so it is not
                // checked.
                characterEvent = k == Qt::Key_Backspace || k == Qt::Key_Return;
            } else if (kind < 87) {
                const auto k = Qt::Key(Qt::Key_A + int(rng.bounded(26)));
                what = QStringLiteral("Ctrl+%1").arg(QChar('A' + (k - Qt::Key_A)));
                QTest::keyClick(w->txtEntry, k, Qt::ControlModifier);
                characterEvent = true;
            } else if (kind < 92) {
                const QRect r = w->RchTxt->viewport()->rect();
                const QPoint p(int(rng.bounded(r.width())), int(rng.bounded(r.height())));
                what = QStringLiteral("click document at %1,%2").arg(p.x()).arg(p.y());
                QTest::mouseClick(w->RchTxt->viewport(), Qt::LeftButton, {}, p);
            } else if (kind < 96) {
                const int n = w->txtEntry->Text().size();
                // bounded() leaves out its upper limit, so the + 1 lets the start be the very end
                // of the text and keeps the call valid for an empty text. With 5 characters and a
                // start of 5, the length can only be 0.
                const int from = int(rng.bounded(n + 1));
                const int length = int(rng.bounded(n - from + 1));
                what = QStringLiteral("select %1+%2").arg(from).arg(length);
                w->txtEntry->setSelStart(from);
                w->txtEntry->setSelLength(length);
            } else if (kind < 98) {
                what = QStringLiteral("foreign text on the clipboard");
                QGuiApplication::clipboard()->setText(QStringLiteral("foreign"));
            } else {
                what = QStringLiteral("foreign picture on the clipboard");
                QImage foreign(32, 32, QImage::Format_RGB32);
                foreign.fill(QColor::fromRgb(rng.generate()));
                QGuiApplication::clipboard()->setImage(foreign);
            }
            const QString fault = outOfStep(*w);
            // The contents are compared after every kind of event, the clipboard only after those
            // that produced a character.
            if (!fault.isEmpty() || (characterEvent && !clipboardEmpty())) {
                QFAIL(qPrintable(QStringLiteral("seed %1, event %2 (%3): %4")
                                     .arg(seed)
                                     .arg(event)
                                     .arg(what, fault.isEmpty() ? "clipboard not empty" : fault)));
            }
            // Clicking New empties both boxes, so the text stays near 300 characters at most and
            // does not grow over the 10000 events.
            if (w->txtEntry->Text().size() > 300)
                QTest::mouseClick(w->cmdNew, Qt::LeftButton);
        }
    }

    // ---- Help ----

    void helpOpensTheProgramsHelpFileAndReturnsTheFocus_data()
    {
        QTest::addColumn<bool>("f1");
        QTest::newRow("Help button") << false;
        QTest::newRow("F1 in the entry box") << true;
    }
    void helpOpensTheProgramsHelpFileAndReturnsTheFocus()
    {
        QFETCH(bool, f1);
        // The program's folder is where the build puts it with its help file.
        qputenv("SCRIBALON_APP_PATH", qgetenv("SCRIBALON_BIN_DIR"));
        QStringList started;
        // The replacement starter writes into the local list started, so the previous one must be
        // put back before this function ends. No check stands in between, because a failing one
        // returns at once and would leave the reference dangling.
        ProcessStarter previous =
            setHelpViewerStarter([&](const QString &program, const QStringList &arguments) {
                started << program << arguments;
                return qint64(0); // as if no viewer could be started
            });
        // Has to exist before the key or click: the box is modal, and the call that opens it
        // returns only once the box has been closed.
        ModalAnswerer answerer; // the viewer layer says that no viewer started
        if (f1) {
            // The key as the program wires it, pressed where the Help
            // button would not leave the focus.
            frmNote::InstallHelpKey();
            // The focus is put on another control first; otherwise finding it in the entry box at
            // the end would prove nothing.
            w->cmdNew->setFocus();
            QTest::keyClick(w->cmdNew, Qt::Key_F1);
            // Puts an empty handler in place of the installed one, so that F1 does not open help
            // in later tests.
            installHelpKey({});
        } else {
            QTest::mouseClick(w->cmdHelp, Qt::LeftButton);
        }
        setHelpViewerStarter(previous);
        qunsetenv("SCRIBALON_APP_PATH");
        // Also guards the calls of first() below, which need a list that is not empty.
        QVERIFY2(!started.isEmpty(), "the help viewer was not started");
        QVERIFY(started.first().endsWith(QLatin1String("/assistant")));
        QVERIFY(started.contains(QStringLiteral("-collectionFile")));
        // The viewer layer's box has closed; the editor is active again.
        QTRY_COMPARE(QApplication::focusWidget(), w->txtEntry);
        QVERIFY(Forms::Loaded<frmNote>()); // the program goes on without a viewer
        QCOMPARE(answerer.seen().size(), 1);
    }

    // ---- Hover highlighting ----

    void hoverPaths_data()
    {
        // Both lists have the same length, one entry per step. A step is a control's object name,
        // "frame" for the frame's bare background or "outside" for a place off the window; a "+"
        // at the end means the same control, a little to the right.
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QStringList>("highlighted"); // after each step; "" for none
        QTest::newRow("fresh window over a palette image")
            << QStringList{"imgTA"} << QStringList{""};
        QTest::newRow("fresh window over the entry box")
            << QStringList{"txtEntry"} << QStringList{""};
        QTest::newRow("button to button")
            << QStringList{"cmdNew", "cmdPrint", "cmdHelp", "cmdAbout", "cmdExit"}
            << QStringList{"cmdNew", "cmdPrint", "cmdHelp", "cmdAbout", "cmdExit"};
        QTest::newRow("button to the entry box")
            << QStringList{"cmdHelp", "txtEntry"} << QStringList{"cmdHelp", ""};
        QTest::newRow("button to a palette image")
            << QStringList{"cmdAbout", "imgTQ"} << QStringList{"cmdAbout", ""};
        QTest::newRow("button to the frame's background")
            << QStringList{"cmdExit", "frame"} << QStringList{"cmdExit", ""};
        QTest::newRow("button to the glyph document")
            << QStringList{"cmdNew", "RchTxt"} << QStringList{"cmdNew", ""};
        QTest::newRow("button out of the window")
            << QStringList{"cmdPrint", "outside"} << QStringList{"cmdPrint", ""};
        QTest::newRow("back and forth over one button")
            << QStringList{"cmdHelp", "cmdHelp+", "cmdHelp", "cmdHelp+"}
            << QStringList{"cmdHelp", "cmdHelp", "cmdHelp", "cmdHelp"};
    }
    void hoverPaths()
    {
        QFETCH(QStringList, path);
        QFETCH(QStringList, highlighted);
        const QList<CommandButton *> buttons{w->cmdNew, w->cmdPrint, w->cmdHelp, w->cmdAbout,
                                             w->cmdExit};
        const QSize client = w->size();
        PointerWatch watch;
        // Every path starts near the bottom edge, away from the toolbar, so that the first step is
        // a real move that comes from no button.
        QVERIFY(
            movePointer(watch, w, w->mapToGlobal(QPoint(client.width() / 2, client.height() - 5))));
        for (int step = 0; step < path.size(); ++step) {
            QString target = path[step];
            const bool nudge = target.endsWith('+');
            target.remove('+');
            QPoint global;
            if (target == QLatin1String("outside")) {
                // 40 pixels to the right of the client area, at half its height.
                global = w->mapToGlobal(QPoint(client.width() + 40, client.height() / 2));
            } else if (target == QLatin1String("frame")) {
                // The point is (266, 100) in pixels. It lies below the row of buttons, which ends
                // at 1455 twips, and above the entry box, which starts at 1620, so the frame
                // itself is under the pointer.
                global = w->CoolBarFrame->mapToGlobal(QPoint(4000 / 15, 1500 / 15));
            } else {
                QWidget *c = w->findChild<QWidget *>(target);
                QVERIFY2(c, qPrintable(target));
                global = c->mapToGlobal(c->rect().center() + QPoint(nudge ? 3 : 0, 0));
            }
            // Once the move has arrived, its handler has run.
            QVERIFY2(movePointer(watch, w, global), qPrintable(target));
            for (CommandButton *b : buttons) {
                // An empty entry matches no button's name, so it requires all five to be unlit.
                const bool expected = b->objectName() == highlighted[step];
                QCOMPARE(w->isHighlighted(b), expected);
            }
            int lit = 0;
            for (CommandButton *b : buttons)
                lit += w->isHighlighted(b);
            QVERIFY(lit <= 1);
        }
    }

    void designPicturesAreNotTheHoldersPictures()
    {
        // handle() tells picture objects apart, not their pixels: a new button shows a picture of
        // its own, even if it looks the same. After the first highlight and reset it shares the
        // holders' pictures instead.
        QVERIFY(w->cmdNew->picture().handle() != w->imgNewBW->picture().handle());
        QVERIFY(w->cmdNew->picture().handle() != w->imgNewColor->picture().handle());
        QVERIFY(!w->isHighlighted(w->cmdNew));
        w->HighlightToolbarButton(w->cmdNew);
        QCOMPARE(w->cmdNew->picture().handle(), w->imgNewColor->picture().handle());
        w->ResetToolbarButtons();
        QCOMPARE(w->cmdNew->picture().handle(), w->imgNewBW->picture().handle());
    }

    void disabledPrintDrawsItsPictureGreyed()
    {
        // The picture as drawn on the enabled and on the disabled button:
        // the disabled one has less contrast, as a disabled picture has.
        const auto darkest = [this] {
            w->cmdPrint->repaint();
            const QImage shown = w->cmdPrint->grab().toImage();
            // Only the middle 32 columns and 40 rows from row 2 on are looked at, which leaves out
            // the button's border. On a button 49 pixels wide that is columns 8 to 39.
            const QRect picture((shown.width() - 32) / 2, 2, 32, 40);
            int dark = 255;
            for (int y = picture.top(); y <= picture.bottom(); ++y)
                for (int x = picture.left(); x <= picture.right(); ++x)
                    dark = qMin(dark, qGray(shown.pixel(x, y)));
            return dark;
        };
        // Set outright, so that the measurement does not depend on the state in which loading left
        // the button.
        w->cmdPrint->setEnabled(true);
        const auto picture = w->cmdPrint->picture().handle();
        const int enabled = darkest();
        w->cmdPrint->setEnabled(false);
        const int disabled = darkest();
        // Shows that the area really holds dark lines of the picture; on a blank area the
        // comparison that follows would say nothing. The scale is 0 for black to 255 for white.
        QVERIFY2(enabled < 64, qPrintable(QString::number(enabled)));
        QVERIFY2(disabled > enabled + 64,
                 qPrintable(QStringLiteral("%1 against %2").arg(disabled).arg(enabled)));
        // The button keeps showing the very same picture object.
        QCOMPARE(w->cmdPrint->picture().handle(), picture);
    }

    void disabledPrintIsNeverHighlighted()
    {
        // A button that stays dark proves something only if the pointer did arrive, so both moves
        // are waited for. The stop over the entry box makes the second one a real move.
        w->cmdPrint->setEnabled(false);
        PointerWatch watch;
        QVERIFY(movePointer(watch, w, w->txtEntry->mapToGlobal(w->txtEntry->rect().center())));
        // Once the move over the button has reached the window, whatever
        // would light the button has run.
        QVERIFY(movePointer(watch, w, w->cmdPrint->mapToGlobal(w->cmdPrint->rect().center())));
        QVERIFY(!w->isHighlighted(w->cmdPrint));
    }

    void clickingAHighlightedButtonKeepsItsPicture()
    {
        type(QStringLiteral("abc"));
        QCursor::setPos(w->cmdNew->mapToGlobal(w->cmdNew->rect().center()));
        QTRY_VERIFY(w->isHighlighted(w->cmdNew));
        QTest::mouseClick(w->cmdNew, Qt::LeftButton);
        QVERIFY(w->isHighlighted(w->cmdNew));
        // The emptied document shows that the click did its work and was not merely lost on a
        // button that stayed lit.
        QCOMPARE(w->RchTxt->count(), 0);
    }

    // A click on a lit button that opens a modal box: the box takes the
    // pointer from the window, which stays where it was, over the button.
    void litButtonKeepsItsPictureUnderItsModalBox_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box"); // the modal box's name or class
        QTest::newRow("About") << "cmdAbout"
                               << "frmAbout";
        QTest::newRow("Print that fails") << "cmdPrint"
                                          << "QMessageBox";
    }
    void litButtonKeepsItsPictureUnderItsModalBox()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        auto *b = w->findChild<CommandButton *>(button);
        // A disabled button would open no box, and the wait further down would time out without
        // saying why.
        QVERIFY(b && b->isEnabled());
        // Print fails: the print system is gone since the window was loaded.
        QTemporaryDir gone;
        const QByteArray printSystem = qgetenv("CUPS_SERVER");
        // The guard also runs when a failing check returns early, so later tests get the old print
        // system back.
        const auto restore = qScopeGuard([&] { qputenv("CUPS_SERVER", printSystem); });
        // The path names a socket in a fresh, empty folder, so a connection to it must fail. It is
        // set only now, after the window has loaded with the real setting.
        if (button == QLatin1String("cmdPrint"))
            qputenv("CUPS_SERVER",
                    gone.filePath(QStringLiteral("nobody-listens.sock")).toLocal8Bit());

        PointerWatch watch;
        QVERIFY(movePointer(watch, w, w->txtEntry->mapToGlobal(w->txtEntry->rect().center())));
        QVERIFY(movePointer(watch, w, b->mapToGlobal(b->rect().center())));
        QVERIFY(w->isHighlighted(b));

        // Once a box is up and the window has lost the pointer to it, look
        // at the button and close the box (a failed Print may give two).
        int boxes = 0;
        bool litUnderTheBoxes = true;
        QTimer look;
        look.setInterval(10);
        // The click's handler stays inside the modal box until that closes, so the look has to
        // come from a timer, which the box's own event loop keeps running. A tick passes over
        // boxes that are not yet visible, already dealt with or of another kind, and waits while
        // the button still counts as under the mouse.
        QObject::connect(&look, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal->property("looked").toBool() ||
                !(modal->objectName() == box || modal->inherits(qPrintable(box))) ||
                b->underMouse())
                return;
            // Marks the box, so that later ticks leave it alone and each box is counted once.
            modal->setProperty("looked", true);
            ++boxes;
            // One box under which the button was dark makes this false for good, even if a second
            // box finds it lit.
            litUnderTheBoxes = litUnderTheBoxes && w->isHighlighted(b);
            // The about box is closed by its cmdOK. A message box has its default button clicked
            // or, lacking one, its first; value(0) gives null when there are no buttons, and the
            // box is then closed directly.
            QAbstractButton *close = modal->findChild<QPushButton *>(QStringLiteral("cmdOK"));
            if (auto *message = qobject_cast<QMessageBox *>(modal))
                close = message->defaultButton() ? message->defaultButton()
                                                 : message->buttons().value(0);
            // The click waits for the next turn of the event loop, outside this handler. With the
            // button as context it is dropped if the button is gone by then.
            if (close)
                QTimer::singleShot(0, close, [close] { close->click(); });
            else
                modal->close();
        });
        look.start();
        // The click from the mouse, through the X server.
        int exitCode = -1;
        // Presses the left button where the pointer already stands, so the window loses and
        // regains the pointer as it would with a real mouse.
        run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}, &exitCode);
        QCOMPARE(exitCode, 0);
        // The click's handler has returned once no box is up any more.
        QTRY_VERIFY(boxes > 0 && !QApplication::activeModalWidget());
        QVERIFY(litUnderTheBoxes);
        QVERIFY(w->isHighlighted(b));

        // Leaving the window still turns it back.
        const QSize client = w->size();
        // The lit picture must not stick after the box: once the pointer really leaves the window,
        // the button turns back as usual.
        QVERIFY(movePointer(watch, w,
                            w->mapToGlobal(QPoint(client.width() + 40, client.height() / 2))));
        QVERIFY(!w->isHighlighted(b));
    }

private:
    // For tests that need the window gone before cleanup(). It leaves w dangling, so the caller
    // must set it to a new window before going on.
    void Unload()
    {
        QPointer<frmNote> old(w);
        w->Unload();
        QTRY_VERIFY(!old);
    }
};

// Supplies main() with a QApplication and runs the private slots. The include after it is needed
// because a class with Q_OBJECT defined in a .cpp gets its meta-object code from there.
QTEST_MAIN(EditorTest)
#include "test_editor.moc"
