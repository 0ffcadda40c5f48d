// SPDX-License-Identifier: GPL-3.0-or-later
// Typing while another program keeps taking the clipboard: keys come from
// the X server as a keyboard's do, and a second X client (clip_owner, built
// with the tests) takes the clipboard at a given rate or the moment it loses
// it, offering text, a picture or broken picture bytes, answering slowly.
// After every key the glyph document holds exactly the glyph of each entry
// character, nothing the other program offered, and no selection of its
// own; and the editor never asks the other program for its data.
#include "app/windows.h"
#include "editor/frmNote.h"
#include "platform/clipboard.h"
#include "support/accessibility.h"
#include "support/instep.h"
#include "support/printedtext.h"
#include "support/run.h"

#include <QAbstractNativeEventFilter>
#include <QBuffer>
#include <QDir>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <xcb/xcb.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using namespace platform;

namespace
{

// Sees a property change on one window: the mark that follows a key
// through the X server, so that the key has reached the program when the
// mark has.
class MarkFilter : public QAbstractNativeEventFilter
{
public:
    MarkFilter(xcb_window_t window, xcb_atom_t atom) : m_window(window), m_atom(atom) {}
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            auto *p = reinterpret_cast<xcb_property_notify_event_t *>(event);
            if (p->window == m_window && p->atom == m_atom)
                ++marks;
        }
        return false;
    }
    int marks = 0;

private:
    xcb_window_t m_window;
    xcb_atom_t m_atom;
};

// A keyboard on the X server: XTest key presses, each followed by a mark.
class Keyboard
{
public:
    explicit Keyboard(Window target) : m_display(XOpenDisplay(nullptr)), m_target(target)
    {
        if (m_display)
            m_mark = XInternAtom(m_display, "_SCRIBALON_TEST_MARK", False);
    }
    ~Keyboard()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool isOpen() const { return m_display != nullptr; }
    unsigned long markAtom() const { return m_mark; }

    // Presses and releases the key of the keysym (with Shift when asked),
    // then marks the window.
    bool press(const char *keysymName, bool shift)
    {
        const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keysymName));
        const KeyCode shiftCode = XKeysymToKeycode(m_display, XStringToKeysym("Shift_L"));
        if (code == 0)
            return false;
        if (shift)
            XTestFakeKeyEvent(m_display, shiftCode, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(m_display, shiftCode, False, CurrentTime);
        const unsigned char value = 1;
        XChangeProperty(m_display, m_target, m_mark, XA_CARDINAL_, 8, PropModeReplace, &value, 1);
        XSync(m_display, False);
        return true;
    }

private:
    static constexpr Atom XA_CARDINAL_ = 6;
    Display *m_display;
    Window m_target;
    Atom m_mark = None;
};

struct Key {
    const char *keysym;
    bool shift;
    QChar character; // what it types; 0 for an editing key
};

// The keys a user types: mostly glyph characters, now and then a capital,
// an editing key or a character without a glyph.
Key randomKey(QRandomGenerator &rng)
{
    static const char *const glyphKeys[] = {
        "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k",     "l",     "m",
        "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x",     "y",     "z",
        "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "space", "comma", "period"};
    static const char *const editingKeys[] = {"BackSpace", "Left", "Right", "Delete", "Insert"};
    static const char *const noGlyph[] = {"semicolon", "minus", "slash"};
    const int kind = int(rng.bounded(100));
    if (kind < 72) {
        const char *k = glyphKeys[rng.bounded(int(std::size(glyphKeys)))];
        return {k, false, QChar(k[1] ? (k[0] == 's' ? ' ' : k[0] == 'c' ? ',' : '.') : k[0])};
    }
    if (kind < 78) {
        static char letter[2] = {};
        letter[0] = char('a' + rng.bounded(26));
        return {letter, true, QChar(letter[0]).toUpper()};
    }
    if (kind < 96)
        return {editingKeys[rng.bounded(int(std::size(editingKeys)))], false, QChar()};
    return {noGlyph[rng.bounded(int(std::size(noGlyph)))], false, QChar()};
}

QByteArray pictureBytes()
{
    QImage foreign(32, 32, QImage::Format_RGB32);
    foreign.fill(Qt::magenta);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    foreign.save(&buffer, "PNG");
    return png;
}

QByteArray brokenPictureBytes()
{
    // A PNG signature, then a large heap of nothing a picture is made of.
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    QRandomGenerator rng(7);
    for (int i = 0; i < 200000; ++i)
        bytes.append(char(rng.bounded(256)));
    return bytes;
}

// The first visible window of the process with that title.
QString windowOf(qint64 pid, const QString &title)
{
    QString id;
    (void)QTest::qWaitFor(
        [&] {
            id = run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid",
                                                 QString::number(pid), "--name", "^" + title + "$"})
                     .section('\n', 0, 0);
            return !id.isEmpty();
        },
        20000);
    return id;
}

void clickAt(const QString &window, QPoint inWindow)
{
    int x = 0, y = 0;
    for (const QString &line :
         run(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", window}).split('\n')) {
        if (line.startsWith("X="))
            x = line.mid(2).toInt();
        if (line.startsWith("Y="))
            y = line.mid(2).toInt();
    }
    run(QStringLiteral("xdotool"), {"mousemove", QString::number(x + inWindow.x()),
                                    QString::number(y + inWindow.y()), "click", "1"});
}

// Design places, in pixels from the window's top left (15 twips a pixel).
const QPoint splashToProgram(3465 / 15 + 56, 4065 / 15 + 12);
const QPoint editorPrint((15 + 3180) / 15 + 24, (15 + 720) / 15 + 24);

} // namespace

class ForeignClipboardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        app::registerWindows();
        // Qt says so each time the other program wins the clipboard.
        QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.clipboard.warning=false"));
    }

    void boxesNeverPartWhileAnotherProgramTakesTheClipboard_data()
    {
        QTest::addColumn<QStringList>("owner"); // clip_owner's arguments, less the offer
        QTest::addColumn<QString>("offer");     // text, picture or broken
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("pauseMs"); // between keys, beside the key's own time
        QTest::newRow("takes it back at once, offers a picture")
            << QStringList{"--retake"} << "picture" << 1500 << 0;
        QTest::newRow("every 10 ms, offers a picture")
            << QStringList{"--every", "10"} << "picture" << 1500 << 0;
        QTest::newRow("every 10 ms, offers text")
            << QStringList{"--every", "10"} << "text" << 600 << 0;
        QTest::newRow("takes it back at once, broken picture bytes, answers slowly")
            << QStringList{"--retake", "--delay", "300"} << "broken" << 600 << 0;
        QTest::newRow("every 10 ms, a picture, keys at a typist's pace")
            << QStringList{"--every", "10"} << "picture" << 300 << 60;
    }
    void boxesNeverPartWhileAnotherProgramTakesTheClipboard()
    {
        QFETCH(QStringList, owner);
        QFETCH(QString, offer);
        QFETCH(int, keys);
        QFETCH(int, pauseMs);

        frmNote &w = Forms::Get<frmNote>();
        w.Show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), w.txtEntry);

        QTemporaryDir dir;
        QStringList args = owner;
        if (offer == QLatin1String("text")) {
            args << "--text"
                 << "text of another program";
        } else {
            QFile file(dir.filePath(QStringLiteral("offer")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(offer == QLatin1String("picture") ? pictureBytes() : brokenPictureBytes());
            file.close();
            args << "--file" << file.fileName() << "--type"
                 << "image/png";
        }
        QProcess other;
        other.start(qEnvironmentVariable("SCRIBALON_BIN_DIR") +
                        QStringLiteral("/../tests/clip_owner"),
                    args);
        QVERIFY2(other.waitForStarted(), qPrintable(other.errorString()));
        QVERIFY(other.waitForReadyRead(10000));
        QCOMPARE(other.readLine().trimmed(), QByteArray("ready"));

        Keyboard keyboard(Window(w.winId()));
        QVERIFY(keyboard.isOpen());
        MarkFilter marks(xcb_window_t(w.winId()), xcb_atom_t(keyboard.markAtom()));
        qApp->installNativeEventFilter(&marks);

        const quint32 seed = qEnvironmentVariableIsSet("RACE_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("RACE_SEED"))
                                 : quint32(20261230);
        QRandomGenerator rng(seed);
        int typed = 0, glyphKeys = 0, kept = 0;
        QString fault;
        for (int i = 0; i < keys && fault.isEmpty(); ++i) {
            const Key k = randomKey(rng);
            const int before = w.txtEntry->Text().size();
            const int marksBefore = marks.marks;
            QVERIFY(keyboard.press(k.keysym, k.shift));
            ++typed;
            if (!QTest::qWaitFor([&] { return marks.marks > marksBefore; }, 10000)) {
                fault = QStringLiteral("the key did not arrive");
                break;
            }
            QCoreApplication::processEvents(); // what the mark's batch queued
            fault = outOfStep(w);
            if (!fault.isEmpty())
                fault = QStringLiteral("key %1 (%2): %3").arg(i).arg(k.keysym, fault);
            if (!k.character.isNull() &&
                editor::GlyphForCharacter(k.character.unicode()) != editor::NoGlyph) {
                ++glyphKeys;
                kept += w.txtEntry->Text().size() == before + 1 - (w.txtEntry->SelLength());
            }
            if (w.txtEntry->Text().size() > 400)
                QTest::mouseClick(w.cmdNew, Qt::LeftButton);
            if (pauseMs > 0)
                QTest::qWait(pauseMs);
        }
        qApp->removeNativeEventFilter(&marks);
        other.terminate();
        QVERIFY(other.waitForFinished(10000));
        const QByteArray said = other.readAllStandardOutput();
        QPointer<frmNote> old(&w);
        w.Unload();
        QTRY_VERIFY(!old);

        qInfo("seed %u: %d keys, %d glyph characters, %d kept; the other program: %s", seed, typed,
              glyphKeys, kept, said.trimmed().replace('\n', ", ").constData());
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("seed %1, %2").arg(seed).arg(fault)));
        // The editor never asked the other program for what it offers.
        QVERIFY2(!said.contains("request"), said.constData());
        QVERIFY(said.contains("takes"));
        // Not everything was withheld. Against a program that takes the
        // clipboard back at once many characters are, by design: each lost
        // race withholds its letter.
        QVERIFY(kept > 0);
    }

    // One key through the X server while the clipboard holds what another
    // program put there, a copy of this program's, or nothing: after every
    // character, with a glyph or without, the clipboard is empty.
    void everyCharacterLeavesTheClipboardEmpty_data()
    {
        QTest::addColumn<QString>("holder"); // "other" (clip_owner), "copy" (ours) or "nobody"
        QTest::addColumn<QString>("keysym");
        for (const char *holder : {"other", "copy", "nobody"}) {
            for (const char *keysym : {"a", "BackSpace", "semicolon", "Return"})
                QTest::addRow("%s, %s", holder, keysym) << holder << keysym;
        }
    }
    void everyCharacterLeavesTheClipboardEmpty()
    {
        QFETCH(QString, holder);
        QFETCH(QString, keysym);

        frmNote &w = Forms::Get<frmNote>();
        w.Show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), w.txtEntry);

        Keyboard keyboard(Window(w.winId()));
        QVERIFY(keyboard.isOpen());
        MarkFilter marks(xcb_window_t(w.winId()), xcb_atom_t(keyboard.markAtom()));
        qApp->installNativeEventFilter(&marks);
        const auto pressAndWait = [&](const char *name) {
            const int before = marks.marks;
            return keyboard.press(name, false) &&
                   QTest::qWaitFor([&] { return marks.marks > before; }, 10000);
        };
        // Something to delete, typed as a user does.
        QVERIFY(pressAndWait("a"));
        QVERIFY(pressAndWait("b"));
        QCOMPARE(w.txtEntry->Text(), QStringLiteral("ab"));

        Display *display = XOpenDisplay(nullptr);
        QVERIFY(display);
        const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
        QProcess other;
        if (holder == QLatin1String("other")) {
            other.start(qEnvironmentVariable("SCRIBALON_BIN_DIR") +
                            QStringLiteral("/../tests/clip_owner"),
                        {"--text", "text of another program"});
            QVERIFY2(other.waitForStarted(), qPrintable(other.errorString()));
            QVERIFY(other.waitForReadyRead(10000));
            QCOMPARE(other.readLine().trimmed(), QByteArray("ready"));
        } else if (holder == QLatin1String("copy")) {
            Clipboard::SetText(QStringLiteral("copied"));
        }
        QCOMPARE(XGetSelectionOwner(display, clipboard) != None, holder != QLatin1String("nobody"));

        QVERIFY(pressAndWait(keysym.toLatin1().constData()));
        QCoreApplication::processEvents(); // what the mark's batch queued
        const Window after = XGetSelectionOwner(display, clipboard);
        XCloseDisplay(display);
        qApp->removeNativeEventFilter(&marks);
        const QString fault = outOfStep(w);
        QPointer<frmNote> old(&w);
        w.Unload();
        QTRY_VERIFY(!old);

        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(after, Window(None));
        if (other.state() != QProcess::NotRunning) {
            other.terminate();
            QVERIFY(other.waitForFinished(10000));
            // The editor never asked the other program for what it offers.
            const QByteArray said = other.readAllStandardOutput();
            QVERIFY2(!said.contains("request"), said.constData());
        }
    }

    // The real program, from outside: keys through the X server while the
    // other program takes the clipboard every 10 ms, then the entry box
    // read over the accessibility bus and the glyph document as printed.
    void realProgramPrintsTheGlyphOfEveryLetterKept()
    {
        AccessibilityBus a11y;
        if (!a11y.isConnected())
            QSKIP("no accessibility bus in this session");
        QProcess program;
        program.start(qEnvironmentVariable("SCRIBALON_BIN_DIR") + QStringLiteral("/scribalon"));
        QVERIFY(program.waitForStarted());
        const QString start =
            windowOf(program.processId(), QStringLiteral("Scribalon Version 2.0"));
        QVERIFY(!start.isEmpty());
        QVERIFY(eventsHandled(start)); // the program's first events
        clickAt(start, splashToProgram);
        const QString editor = windowOf(program.processId(), QStringLiteral("Scribalon"));
        QVERIFY(!editor.isEmpty());
        QString service;
        QTRY_VERIFY_WITH_TIMEOUT(!(service = a11y.serviceOf(program.processId())).isEmpty(), 20000);
        run(QStringLiteral("xdotool"), {"windowfocus", "--sync", editor});
        QVERIFY(eventsHandled(editor)); // the editor has the focus

        QTemporaryDir dir;
        QFile picture(dir.filePath(QStringLiteral("offer.png")));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.write(pictureBytes());
        picture.close();
        QProcess other;
        other.start(qEnvironmentVariable("SCRIBALON_BIN_DIR") +
                        QStringLiteral("/../tests/clip_owner"),
                    {"--every", "10", "--file", picture.fileName(), "--type", "image/png"});
        QVERIFY(other.waitForStarted());
        QVERIFY(other.waitForReadyRead(10000));

        Keyboard keyboard(Window(editor.toULong()));
        QVERIFY(keyboard.isOpen());
        QRandomGenerator rng(14);
        QString typed;
        for (int i = 0; i < 400; ++i) {
            const Key k = randomKey(rng);
            QVERIFY(keyboard.press(k.keysym, k.shift));
            if (!k.character.isNull())
                typed += k.character;
            // A quick typist's pace. Keys that queue up behind each other
            // carry times from before the other program's latest take, and
            // the clipboard is then set in vain: their letters are withheld.
            QTest::qWait(5);
        }
        // Until the program has taken every key: each was on the X server
        // before the ping, and the text no longer changes.
        QString text, before;
        do {
            before = text;
            QVERIFY(eventsHandled(editor));
            text = a11y.textOf(service, QStringLiteral("Entry"));
        } while (text != before);
        other.terminate();
        QVERIFY(other.waitForFinished(10000));
        QVERIFY2(!other.readAllStandardOutput().contains("request"),
                 "the program asked the other program for its data");
        QVERIFY(!text.isEmpty());

        const QDir out(qEnvironmentVariable("SCRIBALON_PRINT_OUT"));
        const QStringList jobs = out.entryList({QStringLiteral("job_*.pdf")});
        clickAt(editor, editorPrint);
        QString job;
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const QString &f : out.entryList({QStringLiteral("job_*.pdf")}))
                    if (!jobs.contains(f))
                        job = out.filePath(f);
                return !job.isEmpty();
            },
            30000));
        // Complete: the print system's sink writes a job under another name
        // and renames it into place once written in full.
        program.kill();
        program.waitForFinished();
        // Losing the clipboard to the other program is the ordinary case
        // here, not a fault to report: the program logs nothing of it.
        const QByteArray said = program.readAllStandardError();
        QVERIFY2(!said.contains("selection owner"), said.constData());

        // Every glyph printed, in order: the page reads as their signs, and
        // none is a picture.
        QCOMPARE(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), job})
                     .split(QLatin1Char('\n'))
                     .size(),
                 2); // the list's two heading lines
        QString signs;
        for (QChar c : text) {
            const int holder = editor::GlyphForCharacter(c.unicode());
            QVERIFY(holder != editor::NoGlyph);
            signs += editor::glyphText(holder);
        }
        const QStringList printed = printedLines(job);
        QCOMPARE(printed, expectedLines(signs, printed));
        qInfo("%d keys, %lld characters typed, %lld kept and printed as their glyphs", 400,
              qsizetype(typed.size()), qsizetype(text.size()));
    }
};

QTEST_MAIN(ForeignClipboardTest)
#include "test_foreign_clipboard.moc"
