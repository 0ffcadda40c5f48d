// SPDX-License-Identifier: GPL-3.0-or-later
// Typing while another program keeps taking the clipboard: keys come from
// the X server as a keyboard's do, and a second X client (clip_owner, built
// with the tests) takes the clipboard at a given rate or the moment it loses
// it, offering text, a picture or broken picture bytes, answering slowly.
// After every key the glyph document holds exactly the glyph of each entry
// character, nothing the other program offered, and no selection of its
// own; and the editor never asks the other program for its data.
#include "app/windowlist.h"
#include "editor/frmNote.h"
#include "platform/system/clipboard.h"
#include "support/accessibility.h"
#include "support/instep.h"
#include "support/printedtext.h"
#include "support/programwindow.h"
#include "support/run.h"

#include <QAbstractNativeEventFilter>
#include <QBuffer>
#include <QDir>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <xcb/xcb.h>

#include "support/xkeyboard.h"

using namespace platform;

namespace
{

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
        // Every glyph character typed went into both boxes, whatever the
        // other program did with the clipboard meanwhile.
        QCOMPARE(kept, glyphKeys);
    }

    // Typing while a clipboard manager takes the clipboard back with the
    // last text of its history whenever it becomes empty: every character
    // typed gets its glyph, none is left out, and nothing of the manager's
    // enters. The manager is ours (clip_owner --restore, at once) or one
    // that Debian ships, at its defaults.
    void everyCharacterGetsItsGlyphWhileAManagerRestoresTheClipboard_data()
    {
        QTest::addColumn<QString>("manager"); // "clip_owner", or a Debian program
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("paceMs"); // each key held back so long by the X server
        QTest::newRow("clip_owner, 5 ms a key") << "clip_owner" << 2000 << 5;
        QTest::newRow("clip_owner, keys queued up") << "clip_owner" << 1000 << 0;
        QTest::newRow("parcellite, 5 ms a key") << "parcellite" << 2000 << 5;
        QTest::newRow("parcellite, keys queued up") << "parcellite" << 1000 << 0;
    }
    void everyCharacterGetsItsGlyphWhileAManagerRestoresTheClipboard()
    {
        QFETCH(QString, manager);
        QFETCH(int, keys);
        QFETCH(int, paceMs);
        const QString clipOwner =
            qEnvironmentVariable("SCRIBALON_BIN_DIR") + QStringLiteral("/../tests/clip_owner");
        const QString history = QStringLiteral("the last text of the history");

        frmNote &w = Forms::Get<frmNote>();
        w.Show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), w.txtEntry);

        Display *display = XOpenDisplay(nullptr);
        QVERIFY(display);
        const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
        QTemporaryDir home;
        QProcess other;
        if (manager == QLatin1String("clip_owner")) {
            other.start(clipOwner, {"--restore", "--text", history});
            QVERIFY2(other.waitForStarted(), qPrintable(other.errorString()));
            QVERIFY(other.waitForReadyRead(10000));
            QCOMPARE(other.readLine().trimmed(), QByteArray("ready"));
        } else {
            if (QStandardPaths::findExecutable(manager).isEmpty())
                QSKIP(qPrintable(manager + QStringLiteral(" is not installed")));
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), home.path());
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
            env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
            env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
            other.setProcessEnvironment(env);
            other.start(manager, {QStringLiteral("-n")}); // -n: no tray icon
            QVERIFY2(other.waitForStarted(), qPrintable(other.errorString()));
            // Some text copied in another program for its history: the
            // manager asks for it once it runs, and takes the clipboard back
            // with it once that program has gone.
            QProcess first;
            QByteArray asked;
            for (int attempt = 0; attempt < 30 && !asked.contains("request UTF8_STRING") &&
                                  !asked.contains("request text/plain");
                 ++attempt) {
                if (first.state() != QProcess::NotRunning) {
                    first.terminate();
                    QVERIFY(first.waitForFinished(10000));
                }
                first.start(clipOwner, {"--text", history});
                QVERIFY(first.waitForStarted());
                QVERIFY(first.waitForReadyRead(10000));
                asked = first.readLine();
                (void)QTest::qWaitFor(
                    [&] {
                        asked += first.readAllStandardOutput();
                        return asked.contains("request UTF8_STRING") ||
                               asked.contains("request text/plain");
                    },
                    1000);
            }
            QVERIFY2(asked.contains("request"), "the manager never asked for the text");
            // ... and has it in its history.
            QFile saved(home.filePath(QStringLiteral("data/parcellite/history")));
            QVERIFY2(QTest::qWaitFor(
                         [&] {
                             saved.close();
                             return saved.open(QIODevice::ReadOnly) &&
                                    saved.readAll().contains(history.toUtf8());
                         },
                         20000),
                     "the text is not in the manager's history");
            first.terminate();
            QVERIFY(first.waitForFinished(10000));
        }
        // The manager holds the clipboard.
        QVERIFY2(
            QTest::qWaitFor([&] { return XGetSelectionOwner(display, clipboard) != None; }, 20000),
            other.readAllStandardError().constData());
        const Window managerWindow = XGetSelectionOwner(display, clipboard);
        QProcess watcher;
        watcher.start(clipOwner, {"--watch"});
        QVERIFY(watcher.waitForStarted());
        QVERIFY(watcher.waitForReadyRead(10000));
        QCOMPARE(watcher.readLine().trimmed(), QByteArray("ready"));

        static const char *const glyphKeys[] = {
            "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k",     "l",     "m",
            "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x",     "y",     "z",
            "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "space", "comma", "period"};
        QRandomGenerator rng(20261230);
        std::vector<std::string> keysyms;
        QString typed;
        for (int i = 0; i < keys; ++i) {
            const char *k = glyphKeys[rng.bounded(int(std::size(glyphKeys)))];
            keysyms.emplace_back(k);
            typed += QChar(k[1] ? (k[0] == 's' ? ' ' : k[0] == 'c' ? ',' : '.') : k[0]);
        }
        {
            Keyboard keyboard(Window(w.winId()));
            MarkFilter marks(xcb_window_t(w.winId()), xcb_atom_t(keyboard.markAtom()));
            qApp->installNativeEventFilter(&marks);
            PacedTypist typist(Window(w.winId()), keysyms, paceMs);
            const bool arrived =
                QTest::qWaitFor([&] { return marks.marks > 0; }, keys * paceMs + 120000);
            qApp->removeNativeEventFilter(&marks);
            QVERIFY2(arrived, "the keys did not arrive");
        }
        QCoreApplication::processEvents(); // what the mark's batch queued
        const QString text = w.txtEntry->Text();
        const QString fault = outOfStep(w);
        // The manager takes the clipboard back after the last key too.
        const bool restored = QTest::qWaitFor(
            [&] { return XGetSelectionOwner(display, clipboard) == managerWindow; }, 20000);
        XCloseDisplay(display);
        watcher.terminate();
        QVERIFY(watcher.waitForFinished(10000));
        const QByteArray seen = watcher.readAllStandardOutput();
        const int restores = int(seen.count(QByteArray("owner ") +
                                            QByteArray::number(qulonglong(managerWindow)) + '\n'));
        if (manager == QLatin1String("clip_owner"))
            other.terminate();
        else
            other.kill(); // a desktop program, ended as the session ends it
        QVERIFY(other.waitForFinished(10000));
        const QByteArray said = other.readAllStandardOutput();
        QPointer<frmNote> old(&w);
        w.Unload();
        QTRY_VERIFY(!old);

        qsizetype kept = 0; // the typed characters found in order in the entry text
        for (QChar c : typed)
            kept += kept < text.size() && text[kept] == c;
        qInfo("%s: %d keys, %d ms a key: %lld characters lost; the manager took the clipboard "
              "back %d times",
              qPrintable(manager), keys, paceMs, qsizetype(typed.size() - kept), restores);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(text.size(), typed.size());
        QCOMPARE(text, typed);
        // The manager did take the clipboard back, and holds it now.
        QVERIFY(restored);
        QVERIFY(restores > 0);
        if (manager == QLatin1String("clip_owner"))
            QVERIFY2(!said.contains("request"), said.constData());
    }

    // What other programs see of a glyph key, watched by a second X client:
    // the glyph painted into the glyph document first, then the clipboard
    // set and emptied again, before the next key is taken; a key without a
    // glyph leaves the clipboard alone, and it is empty after every key. A
    // key that changes the document (a glyph, Backspace, Delete) shows it
    // there before the entry box paints.
    void eachGlyphIsPaintedThenCarriedByTheClipboard_data()
    {
        QTest::addColumn<bool>("oneByOne"); // each key handled before the next comes
        QTest::newRow("one key at a time") << true;
        QTest::newRow("keys queued up") << false;
    }
    void eachGlyphIsPaintedThenCarriedByTheClipboard()
    {
        QFETCH(bool, oneByOne);
        frmNote &w = Forms::Get<frmNote>();
        w.Show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), w.txtEntry);
        const QRect document(w.RchTxt->viewport()->mapTo(&w, QPoint(0, 0)),
                             w.RchTxt->viewport()->size());
        const QRect entry(w.txtEntry->viewport()->mapTo(&w, QPoint(0, 0)),
                          w.txtEntry->viewport()->size());
        // A blinking caret would paint the entry box at any time.
        const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        const auto restoreFlash = qScopeGuard(
            [flashTime] { QGuiApplication::styleHints()->setCursorFlashTime(flashTime); });
        w.txtEntry->setSelStart(w.txtEntry->SelStart()); // the caret stops blinking, shown
        QCoreApplication::processEvents();

        Keyboard keyboard(Window(w.winId()));
        QVERIFY(keyboard.isOpen());
        QProcess watcher;
        watcher.start(qEnvironmentVariable("SCRIBALON_BIN_DIR") +
                          QStringLiteral("/../tests/clip_owner"),
                      {"--watch", "--damage", QString::number(w.winId()), "--mark",
                       QString::number(keyboard.markAtom())});
        QVERIFY(watcher.waitForStarted());
        QVERIFY(watcher.waitForReadyRead(10000));
        QCOMPARE(watcher.readLine().trimmed(), QByteArray("ready"));

        MarkFilter marks(xcb_window_t(w.winId()), xcb_atom_t(keyboard.markAtom()));
        qApp->installNativeEventFilter(&marks);
        static const char *const sequence[] = {"a", "b",      "BackSpace", "c", "semicolon", "Left",
                                               "d", "Return", "space",     "e", "Delete",    "f"};
        QStringList kinds; // per key: "glyph", "deletion" or "other"
        std::vector<std::string> queued;
        for (int round = 0; round < 20; ++round) {
            for (const char *k : sequence) {
                const bool glyph = std::strlen(k) == 1 || !std::strcmp(k, "space");
                const bool deletion = !std::strcmp(k, "BackSpace") || !std::strcmp(k, "Delete");
                kinds << (glyph      ? QStringLiteral("glyph")
                          : deletion ? QStringLiteral("deletion")
                                     : QStringLiteral("other"));
                if (!oneByOne) {
                    queued.emplace_back(k);
                    continue;
                }
                const int before = marks.marks;
                QVERIFY(keyboard.press(k, false));
                QVERIFY(QTest::qWaitFor([&] { return marks.marks > before; }, 10000));
                // Everything the key made the program draw and ask is sent.
                QCoreApplication::processEvents();
                QCoreApplication::processEvents();
                auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
                free(xcb_get_input_focus_reply(x11->connection(),
                                               xcb_get_input_focus(x11->connection()), nullptr));
            }
        }
        if (!oneByOne) {
            const int before = marks.marks;
            {
                PacedTypist typist(Window(w.winId()), queued, 0);
            }
            QVERIFY(QTest::qWaitFor([&] { return marks.marks > before; }, 60000));
            QCoreApplication::processEvents();
        }
        qApp->removeNativeEventFilter(&marks);
        const int glyphs = int(kinds.count(QStringLiteral("glyph")));
        const QString fault = outOfStep(w);
        QPointer<frmNote> old(&w);
        w.Unload();
        QTRY_VERIFY(!old);
        watcher.terminate();
        QVERIFY(watcher.waitForFinished(10000));
        const QList<QByteArray> seen = watcher.readAllStandardOutput().split('\n');
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        // Read what the second client saw, in the X server's order. A mark
        // comes before the program's answer to the key it follows.
        int key = -1, sets = 0, empties = 0;
        bool painted = false, held = false, entryPainted = false;
        for (const QByteArray &line : seen) {
            const QList<QByteArray> f = line.split(' ');
            const QString where =
                QStringLiteral("key %1 (%2)")
                    .arg(key)
                    .arg(key >= 0 && key < kinds.size() ? kinds[key] : QStringLiteral("-"));
            if (f[0] == "mark" && oneByOne) {
                QVERIFY2(!held, qPrintable(where + QStringLiteral(": clipboard left set")));
                ++key;
                painted = entryPainted = false;
            } else if (f[0] == "damage" && f.size() == 5) {
                const QRect area(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt());
                if (oneByOne && !painted && !entryPainted && area.intersects(entry) &&
                    kinds.value(key) != QLatin1String("other"))
                    QVERIFY2(area.intersects(document),
                             qPrintable(where + QStringLiteral(": the entry box painted before "
                                                               "the glyph document")));
                painted = painted || area.intersects(document);
                entryPainted = entryPainted || area.intersects(entry);
            } else if (f[0] == "owner" && f.size() == 2) {
                if (f[1] != "0") {
                    QVERIFY2(!held,
                             qPrintable(where + QStringLiteral(": set again before emptied")));
                    if (oneByOne) {
                        QVERIFY2(kinds.value(key) == QLatin1String("glyph"),
                                 qPrintable(where + QStringLiteral(": set by a key without "
                                                                   "a glyph")));
                        QVERIFY2(painted, qPrintable(where + QStringLiteral(": set before the "
                                                                            "glyph was painted")));
                    }
                    held = true;
                    ++sets;
                } else {
                    QVERIFY2(held, qPrintable(where + QStringLiteral(": emptied twice")));
                    held = false;
                    ++empties;
                }
            }
        }
        if (oneByOne)
            QCOMPARE(key + 1, int(kinds.size()));
        QVERIFY(!held);
        QCOMPARE(sets, glyphs);
        QCOMPARE(empties, glyphs);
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
            waitForWindow(QStringLiteral("Scribalon Version 2.0"), program.processId());
        QVERIFY(!start.isEmpty());
        QVERIFY(eventsHandled(start)); // the program's first events
        clickAt(start, splashToProgram);
        const QString editor = waitForWindow(QStringLiteral("Scribalon"), program.processId());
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
        // What the entry box holds after the keys, none left out.
        QString expected;
        qsizetype caret = 0;
        for (int i = 0; i < 400; ++i) {
            const Key k = randomKey(rng);
            QVERIFY(keyboard.press(k.keysym, k.shift));
            const QByteArray name(k.keysym);
            if (!k.character.isNull()) {
                typed += k.character;
                expected.insert(caret++, k.character);
            } else if (name == "BackSpace" && caret > 0) {
                expected.remove(--caret, 1);
            } else if (name == "Delete") {
                expected.remove(caret, 1);
            } else if (name == "Left") {
                caret = std::max<qsizetype>(0, caret - 1);
            } else if (name == "Right") {
                caret = std::min(expected.size(), caret + 1);
            }
            // A quick typist's pace; keys may queue up behind each other.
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
        QCOMPARE(text, expected);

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
        const PageGrid grid = pageGrid(job);
        QVERIFY2(grid.perLine > 0 && grid.linesPerPage > 0, "no page size");
        QCOMPARE(printedText(job, TextOrder::Raw), expectedText(signs, grid, TextOrder::Raw));
        QCOMPARE(printedText(job, TextOrder::Plain), expectedText(signs, grid, TextOrder::Plain));
        qInfo("%d keys, %lld characters typed, %lld kept and printed as their glyphs", 400,
              qsizetype(typed.size()), qsizetype(text.size()));
    }
};

QTEST_MAIN(ForeignClipboardTest)
#include "test_foreign_clipboard.moc"
