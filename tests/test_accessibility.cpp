// SPDX-License-Identifier: GPL-3.0-or-later
// The real program as a screen reader meets it over the accessibility bus
// (AT-SPI in the test command's D-Bus session): what its windows and
// controls are, the glyph document read as Unicode hieroglyphs with its
// caret, selection and the name of the glyph at the caret, and the events
// that tell of a glyph added or removed. Keys come through the X server.
#include "editor/glyphs.h"
#include "support/atspiobjects.h"

#include <QDBusConnection>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// A string of glyph characters as the glyph document reads: each one's
// hieroglyph.
QString hieroglyphs(const QString &typed)
{
    QString text;
    for (QChar c : typed)
        text += editor::glyphText(editor::GlyphForCharacter(c.unicode()));
    return text;
}

int xdotool(const QStringList &args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args);
}

} // namespace

// What the program tells the bus of its text changes.
class TextChanges : public QObject
{
    Q_OBJECT
public:
    struct Change {
        QString kind; // "insert" or "delete"
        int position;
        QString text;
    };
    QList<Change> changes;

public slots:
    void received(const QDBusMessage &m)
    {
        const QVariantList a = m.arguments();
        if (a.size() < 4 || m.path() != documentPath)
            return;
        changes << Change{a[0].toString(), a[1].toInt(),
                          a[3].value<QDBusVariant>().variant().toString()};
    }

public:
    QString documentPath;
};

// The descriptions the program tells the bus of one object, as a screen
// reader receives them (the text each change event carries), and what came
// last of all that object's changes: its description or its text.
class DescriptionChanges : public QObject
{
    Q_OBJECT
public:
    QString path;
    QStringList told;
    bool textChangedLast = false;

    // What was told that a reader speaks: the texts that are not empty.
    QStringList spoken() const
    {
        QStringList texts = told;
        texts.removeAll(QString());
        return texts;
    }

public slots:
    void received(const QDBusMessage &m)
    {
        const QVariantList a = m.arguments();
        if (m.path() != path || a.size() < 4 || a[0].toString() != "accessible-description")
            return;
        told << a[3].value<QDBusVariant>().variant().toString();
        textChangedLast = false;
    }
    void textChanged(const QDBusMessage &m)
    {
        if (m.path() == path)
            textChangedLast = true;
    }
};

class AccessibilityTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<AccessibilityBus> a11y;
    QProcess program;
    QTemporaryDir emptyPath; // no system-information tool to be found
    QString service;
    AtspiObject editor, document, entry;

    AtspiObject app() const { return AtspiObject::root(service); }

    AtspiObject window(int role, const QString &name) const
    {
        for (const AtspiObject &w : app().children()) {
            if (w.role() == role && w.name() == name && w.isShowing())
                return w;
        }
        return {};
    }

    // The objects shown to the user that have no name.
    static QStringList unnamedShown(const AtspiObject &window)
    {
        QStringList unnamed;
        for (const AtspiObject &o : window.all()) {
            if (o.isShowing() && o.name().isEmpty())
                unnamed << o.describe();
        }
        return unnamed;
    }

    // Types keys into the program's window that has the keyboard through
    // the X server, as a user does.
    void typeIntoEditor(const QString &text)
    {
        focusWindow(QStringLiteral("^Scribalon$"));
        QCOMPARE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                          text}),
                 0);
    }
    void keysIntoEditor(const QStringList &keys)
    {
        focusWindow(QStringLiteral("^Scribalon$"));
        QCOMPARE(xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                     QStringLiteral("20")} +
                         keys),
                 0);
    }
    void focusWindow(const QString &title)
    {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--pid"), QString::number(program.processId()),
                      QStringLiteral("--name"), title});
        QVERIFY(search.waitForFinished());
        const QString id = QString::fromLatin1(search.readAllStandardOutput()).split('\n').first();
        QVERIFY2(!id.isEmpty(), qPrintable(title));
        QCOMPARE(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}), 0);
        // The X server has moved the keyboard; keys go to the entry once the
        // program has heard of it too and made the window active.
        if (title == QStringLiteral("^Scribalon$"))
            QTRY_VERIFY_WITH_TIMEOUT(entry.hasState(atspi::StateFocused), 10000);
    }
    // Asks the accessibility registry for a kind of event, as a screen reader
    // does; the program sends those events once it has heard of it.
    static void listenFor(const QString &event)
    {
        QDBusConnection bus(QString::fromLatin1(atspi::busName));
        QDBusMessage listen = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
        listen.setArguments({event, QStringList(), QString()});
        QCOMPARE(bus.call(listen).type(), QDBusMessage::ReplyMessage);
    }
    // Keys to whatever has the keyboard now (an open menu holds it).
    void keysAsTheyCome(const QStringList &keys)
    {
        QCOMPARE(xdotool(QStringList{QStringLiteral("key")} + keys), 0);
    }
    // The open popup menus among the application's children.
    QList<AtspiObject> openMenus() const
    {
        QList<AtspiObject> menus;
        for (const AtspiObject &o : app().children()) {
            if (o.role() == atspi::RolePopupMenu)
                menus << o;
        }
        return menus;
    }

    // Starts a new note with the New button and waits for the empty document.
    void newNote()
    {
        QVERIFY(editor.find(atspi::RolePushButton, QStringLiteral("New")).press());
        QTRY_COMPARE_WITH_TIMEOUT(document.characterCount(), 0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(entry.characterCount(), 0, 5000);
    }

private slots:
    void initTestCase()
    {
        a11y = std::make_unique<AccessibilityBus>();
        if (!a11y->isConnected())
            QSKIP("no accessibility bus in this session");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), emptyPath.path());
        program.setProcessEnvironment(env);
        program.start(qEnvironmentVariable("SCRIBALON_BIN_DIR") + QStringLiteral("/scribalon"));
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!(service = a11y->serviceOf(program.processId())).isEmpty(),
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            !window(atspi::RoleFrame, QStringLiteral("Scribalon Version 2.0")).isNull(), 10000);
    }
    void cleanupTestCase()
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    // ---- Roles ----

    void startScreenIsAFrameOfNamedObjects()
    {
        const AtspiObject start = window(atspi::RoleFrame, QStringLiteral("Scribalon Version 2.0"));
        QVERIFY(!start.isNull());
        QCOMPARE(unnamedShown(start), QStringList());
        QVERIFY(!start.find(atspi::RoleImage, QStringLiteral("Scribalon icon")).isNull());

        QVERIFY(start.find(atspi::RolePushButton, QStringLiteral("To Scribalon")).press());
        QTRY_VERIFY_WITH_TIMEOUT(
            !(editor = window(atspi::RoleFrame, QStringLiteral("Scribalon"))).isNull(), 10000);
        document = editor.find(atspi::RoleDocumentFrame, QStringLiteral("Glyph document"));
        entry = editor.find(atspi::RoleText, QStringLiteral("Entry"));
        QVERIFY(!document.isNull());
        QVERIFY(!entry.isNull());
    }

    void editorIsAFrameOfNamedObjects()
    {
        QVERIFY(!editor.isNull());
        QCOMPARE(unnamedShown(editor), QStringList());
        QVERIFY(entry.isShowing());
        QVERIFY(document.isShowing());
    }

    void paletteImagesAreNamedImages()
    {
        QStringList shown;
        for (const AtspiObject &o : editor.all()) {
            if (o.role() == atspi::RoleImage && o.isShowing())
                shown << o.name();
        }
        QStringList palette;
        for (int letter = 0; letter < 26; ++letter)
            palette << editor::glyphName(editor::HolderA + letter);
        // The picture holders never show; the palette does, named.
        QCOMPARE(shown, palette);
    }

    // ---- The glyph document ----

    void typedNoteReadsAsHieroglyphs_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("keys"); // pressed after typing
        QTest::addColumn<QString>("note");     // the entry box's text then
        QTest::addColumn<QString>("reads");    // what the glyph document reads
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("nameAtCaret");

        auto u = [](const char32_t *s) { return QString::fromUcs4(s); };
        QTest::newRow("one letter")
            << "a" << QStringList() << "a" << u(U"\U0001313F") << 1 << "A - Vulture";
        QTest::newRow("capital") << "Z" << QStringList() << "Z" << u(U"\U00013283") << 1
                                 << "Z - bolt of a door";
        QTest::newRow("digits, comma, space and full stop")
            << "Ab1, 0." << QStringList() << "Ab1, 0."
            << u(U"\U0001313F\U000130C0\U000133FA\U000133EF \U00013124\U00013212") << 7
            << "Full stop - a grain of sand";
        QTest::newRow("v and w: one sign, two names")
            << "vw" << QStringList() << "vw" << u(U"\U00013362\U00013362") << 2
            << "V or W- a cord or symbol for 100";
        QTest::newRow("a space") << "x " << QStringList() << "x " << u(U"\U0001312F ") << 2
                                 << "Space - an empty square";
        QTest::newRow("left: the caret stands behind the glyph before it")
            << "scribe" << QStringList{"Left", "Left"} << "scribe"
            << u(U"\U000132F4\U0001337F\U0001308B\U000131CB\U000130C0\U000133ED") << 4
            << "I - one reed leaf";
        QTest::newRow("backspace removes the glyph")
            << "kmt" << QStringList{"BackSpace"} << "km" << u(U"\U000133A1\U00013153") << 2
            << "M - an owl";
        QTest::newRow("delete in the middle")
            << "nile" << QStringList{"Left", "Left", "Delete"} << "nie"
            << u(U"\U00013216\U000131CB\U000133ED") << 2 << "I - one reed leaf";
        QTest::newRow("caret at the start names the first glyph")
            << "ra" << QStringList{"Left", "Left"} << "ra" << u(U"\U0001308B\U0001313F") << 0
            << "R - a mouth";
    }
    void typedNoteReadsAsHieroglyphs()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, keys);
        QFETCH(QString, note);
        QFETCH(QString, reads);
        QFETCH(int, caret);
        QFETCH(QString, nameAtCaret);
        newNote();
        typeIntoEditor(typed);
        if (!keys.isEmpty())
            keysIntoEditor(keys);
        QTRY_COMPARE_WITH_TIMEOUT(entry.text(), note, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(document.text(), reads, 5000);
        QCOMPARE(document.characterCount(), note.size()); // one character a glyph
        QTRY_COMPARE_WITH_TIMEOUT(document.caretOffset(), caret, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(document.description(), nameAtCaret, 5000);
        for (int i = 0; i < note.size(); ++i)
            QCOMPARE(document.characterAt(i), hieroglyphs(note.mid(i, 1)));
        QCOMPARE(document.selectionCount(), 0);
    }

    // A press over the bus has clicked by the time it returns, however late
    // the toolkit's animated click comes: the note is empty at once.
    void newPressedHasEmptiedTheNote()
    {
        newNote();
        typeIntoEditor(QStringLiteral("ptah"));
        QTRY_COMPARE_WITH_TIMEOUT(entry.characterCount(), 4, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(document.characterCount(), 4, 5000);
        QVERIFY(editor.find(atspi::RolePushButton, QStringLiteral("New")).press());
        QCOMPARE(entry.characterCount(), 0);
        QCOMPARE(document.characterCount(), 0);
    }

    void theEntrySelectionActsOnTheDocument()
    {
        newNote();
        typeIntoEditor(QStringLiteral("thoth"));
        // Shift+Left selects in the entry box; the document keeps no selection
        // of its own between events (a reader sees none there) ...
        keysIntoEditor({QStringLiteral("shift+Left"), QStringLiteral("shift+Left")});
        QTRY_COMPARE_WITH_TIMEOUT(entry.selection(), qMakePair(3, 5), 5000);
        QCOMPARE(document.selectionCount(), 0);
        // ... but the next character replaces the selected glyphs as it
        // replaces the selected letters.
        typeIntoEditor(QStringLiteral("x"));
        QTRY_COMPARE_WITH_TIMEOUT(entry.text(), QStringLiteral("thox"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(document.text(), hieroglyphs(QStringLiteral("thox")), 5000);
        QCOMPARE(document.caretOffset(), 4);
        QCOMPARE(document.selectionCount(), 0);
    }

    void aKeyTellsOfTheGlyphAddedAndRemoved()
    {
        newNote();
        TextChanges recorder;
        recorder.documentPath = document.path(); // only the document's own events count here
        QDBusConnection bus(QString::fromLatin1(atspi::busName));
        QVERIFY(bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                            QStringLiteral("TextChanged"), &recorder,
                            SLOT(received(QDBusMessage))));
        // A screen reader asks for the events; the program then sends them.
        QDBusMessage listen = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
        listen.setArguments({QStringLiteral("object:text-changed"), QStringList(), QString()});
        QCOMPARE(bus.call(listen).type(), QDBusMessage::ReplyMessage);

        // The program hears of the listener a moment later: type glyphs
        // until the first event comes, each one a real glyph of the note.
        QString typed;
        for (int attempt = 0; attempt < 10 && recorder.changes.isEmpty(); ++attempt) {
            typeIntoEditor(QStringLiteral("k"));
            typed += QLatin1Char('k');
            if (QTest::qWaitFor([&] { return !recorder.changes.isEmpty(); }, 1000))
                break;
        }
        QVERIFY2(!recorder.changes.isEmpty(), "no text-changed event from the glyph document");
        QTRY_COMPARE_WITH_TIMEOUT(document.text(), hieroglyphs(typed), 5000);
        const int before = recorder.changes.size();
        const TextChanges::Change inserted = recorder.changes.last();
        QCOMPARE(inserted.kind, QStringLiteral("insert"));
        QCOMPARE(inserted.position, typed.size() - 1);
        QCOMPARE(inserted.text, hieroglyphs(QStringLiteral("k")));

        typeIntoEditor(QStringLiteral("a"));
        QTRY_VERIFY_WITH_TIMEOUT(recorder.changes.size() > before, 5000);
        QCOMPARE(recorder.changes.last().kind, QStringLiteral("insert"));
        QCOMPARE(recorder.changes.last().position, typed.size());
        QCOMPARE(recorder.changes.last().text, hieroglyphs(QStringLiteral("a")));

        const int beforeRemoval = recorder.changes.size();
        keysIntoEditor({QStringLiteral("Left"), QStringLiteral("BackSpace")});
        QTRY_VERIFY_WITH_TIMEOUT(recorder.changes.size() > beforeRemoval, 5000);
        const TextChanges::Change removed = recorder.changes.last();
        QCOMPARE(removed.kind, QStringLiteral("delete"));
        QCOMPARE(removed.position, typed.size() - 1);
        QCOMPARE(removed.text, hieroglyphs(QStringLiteral("k")));
        QCOMPARE(recorder.changes.size(), beforeRemoval + 1); // one glyph, one event
    }

    // ---- What the entry box says ----

    // Each key is pressed on its own, as a user types, with what the entry
    // box says after it (nothing for an empty text).
    void eachGlyphIsSaidThroughTheEntryBox_data()
    {
        QTest::addColumn<QStringList>("keys"); // xdotool key names
        QTest::addColumn<QStringList>("says"); // one for each key

        auto name = [](char c) { return editor::glyphName(editor::GlyphForCharacter(c)); };
        const QString deleted = QStringLiteral("deleted ");
        QTest::newRow("one letter") << QStringList{"r"} << QStringList{name('r')};
        QTest::newRow("a word") << QStringList{"r", "a", "k"}
                                << QStringList{name('r'), name('a'), name('k')};
        QTest::newRow("the same glyph twice is said twice")
            << QStringList{"s", "s"} << QStringList{name('s'), name('s')};
        QTest::newRow("v and w: one sign, each its name")
            << QStringList{"v", "w"} << QStringList{name('v'), name('w')};
        QTest::newRow("capital, digit, comma, full stop, space")
            << QStringList{"shift+z", "1", "comma", "period", "space"}
            << QStringList{name('Z'), name('1'), name(','), name('.'), name(' ')};
        QTest::newRow("backspace says the glyph that went")
            << QStringList{"k", "r", "BackSpace"}
            << QStringList{name('k'), name('r'), deleted + name('r')};
        QTest::newRow("delete says the glyph that went")
            << QStringList{"r", "a", "Left", "Left", "Delete"}
            << QStringList{name('r'), name('a'), "", "", deleted + name('r')};
        QTest::newRow("backspace on a selection says how many glyphs went")
            << QStringList{"r", "a", "k", "shift+Left", "shift+Left", "BackSpace"}
            << QStringList{name('r'), name('a'), name('k'), "", "", "deleted 2 glyphs"};
        QTest::newRow("a letter typed over a selection says only its glyph")
            << QStringList{"r", "a", "shift+Left", "k"}
            << QStringList{name('r'), name('a'), "", name('k')};
        QTest::newRow("backspace at the start, delete at the end: nothing")
            << QStringList{"r", "Left", "BackSpace", "Right", "Delete"}
            << QStringList{name('r'), "", "", "", ""};
        QTest::newRow("caret moves and characters without a glyph: nothing")
            << QStringList{"m", "Left", "Right", "exclam", "Return"}
            << QStringList{name('m'), "", "", "", ""};
    }
    void eachGlyphIsSaidThroughTheEntryBox()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, says);
        QCOMPARE(keys.size(), says.size());
        newNote();
        // A new note leaves nothing said of the last one.
        QTRY_COMPARE_WITH_TIMEOUT(entry.description(), QString(), 5000);
        DescriptionChanges recorder;
        recorder.path = entry.path();
        QDBusConnection bus(QString::fromLatin1(atspi::busName));
        QVERIFY(bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                            QStringLiteral("PropertyChange"), &recorder,
                            SLOT(received(QDBusMessage))));
        QVERIFY(bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                            QStringLiteral("TextChanged"), &recorder,
                            SLOT(textChanged(QDBusMessage))));
        listenFor(QStringLiteral("object:property-change:accessible-description"));
        listenFor(QStringLiteral("object:text-changed"));

        QStringList spoken;
        for (int i = 0; i < keys.size(); ++i) {
            focusWindow(QStringLiteral("^Scribalon$"));
            keysAsTheyCome({keys[i]});
            if (says[i].isEmpty())
                continue;
            spoken << says[i];
            QTRY_COMPARE_WITH_TIMEOUT(recorder.spoken().size(), spoken.size(), 5000);
            QCOMPARE(recorder.spoken().last(), says[i]);
            // What it said last is its description, for a reader that asks;
            // and it is the last the box told of the key, after the letter
            // came or went, so that a reader speaks it last.
            QCOMPARE(entry.description(), says[i]);
            QCoreApplication::processEvents();
            QVERIFY(!recorder.textChangedLast);
        }
        // A last glyph: once it is said, all that the keys before it said
        // has come, and each of them once.
        const QString last = editor::glyphName(editor::GlyphForCharacter('x'));
        typeIntoEditor(QStringLiteral("x"));
        spoken << last;
        QTRY_VERIFY_WITH_TIMEOUT(!recorder.spoken().isEmpty() && recorder.spoken().last() == last,
                                 5000);
        QCOMPARE(recorder.spoken().join(u" | "), spoken.join(u" | "));
        // A reader that speaks a description only when it changes speaks each.
        for (int i = 1; i < recorder.told.size(); ++i)
            QVERIFY2(recorder.told[i] != recorder.told[i - 1], qPrintable(recorder.told[i]));
        QVERIFY(entry.hasState(atspi::StateFocused)); // the keyboard never left it
    }

    // ---- The copy menu ----

    void theOpenCopyMenuIsInTheTree_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Menu key") << "Menu";
        QTest::newRow("Shift+F10") << "shift+F10";
        QTest::newRow("right button") << "button3";
    }
    void theOpenCopyMenuIsInTheTree()
    {
        QFETCH(QString, how);
        // A menu left open would take the next row's keys.
        auto closeMenu = qScopeGuard([&] {
            if (QTest::currentTestFailed())
                keysAsTheyCome({QStringLiteral("Escape")});
        });
        newNote();
        typeIntoEditor(QStringLiteral("ra"));
        QTRY_COMPARE_WITH_TIMEOUT(document.characterCount(), 2, 5000);
        QCOMPARE(openMenus().size(), 0);
        if (how == "button3") {
            const QPoint at = document.extents().topLeft() + QPoint(10, 10);
            QCOMPARE(
                xdotool({QStringLiteral("mousemove"), QString::number(at.x()),
                         QString::number(at.y()), QStringLiteral("click"), QStringLiteral("3")}),
                0);
        } else {
            keysIntoEditor({how});
        }
        // Walking down from the application, as a tool that reads the tree.
        QTRY_COMPARE_WITH_TIMEOUT(openMenus().size(), 1, 5000);
        const AtspiObject menu = openMenus().first();
        QCOMPARE(menu.name(), QStringLiteral("Copy"));
        QVERIFY(menu.isShowing());
        QStringList items;
        for (const AtspiObject &item : menu.children()) {
            QCOMPARE(item.role(), int(atspi::RoleMenuItem));
            QVERIFY(item.isShowing());
            QCOMPARE(item.parent(), menu);
            items << item.name();
        }
        QCOMPARE(items, QStringList({QStringLiteral("Copy as Hieroglyph Text"),
                                     QStringLiteral("Copy as Picture")}));
        // The way back up meets the application at the same place.
        QCOMPARE(menu.parent(), app());
        QCOMPARE(app().children().value(menu.indexInParent()), menu);

        keysAsTheyCome({QStringLiteral("Escape")});
        QTRY_COMPARE_WITH_TIMEOUT(openMenus().size(), 0, 5000);
        QCOMPARE(document.characterCount(), 2); // the menu changed nothing
    }

    // ---- Dialogs ----

    void aboutAndMessageBoxesAreDialogs()
    {
        QVERIFY(editor.find(atspi::RolePushButton, QStringLiteral("About")).press());
        AtspiObject about;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(about = window(atspi::RoleDialog, QStringLiteral("About Scribalon"))).isNull(),
            10000);
        QCOMPARE(unnamedShown(about), QStringList());

        // No system-information tool on this program's PATH: a message box.
        QVERIFY(about.find(atspi::RolePushButton, QStringLiteral("System Info...")).press());
        AtspiObject message;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(message = window(atspi::RoleDialog, QStringLiteral("Scribalon"))).isNull(), 10000);
        QCOMPARE(unnamedShown(message), QStringList());
        QVERIFY(message.find(atspi::RolePushButton, QStringLiteral("OK")).press());
        QTRY_VERIFY_WITH_TIMEOUT(window(atspi::RoleDialog, QStringLiteral("Scribalon")).isNull(),
                                 10000);

        QVERIFY(about.find(atspi::RolePushButton, QStringLiteral("OK")).press());
        QTRY_VERIFY_WITH_TIMEOUT(
            window(atspi::RoleDialog, QStringLiteral("About Scribalon")).isNull(), 10000);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
