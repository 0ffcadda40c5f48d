// SPDX-License-Identifier: GPL-3.0-or-later
// The help tells the truth: the tables of the help topics, read out of the
// compiled help file, are run against the real editor (keys through the X
// server) and checked against the program's glyph alphabet and pictures.
#include "editor/frmNote.h"
#include "editor/glyphs.h"
#include "platform/help/helpkey.h"
#include "platform/help/helpviewer.h"
#include "support/run.h"
#include "tools/artgen/glyphs.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHelpEngineCore>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>

using namespace platform;

namespace
{

// File names are appended directly to this prefix, so it must end in a slash. The host and folder
// have to match those built into the help file, or fileData finds nothing.
const QString pages = QStringLiteral("qthelp://scribalon.help/doc/");

// The directory comes from the environment. With the variable unset the path shrinks to
// "/ScribaHelp.HLP", and the existence check in initTestCase reports the missing help file.
QString builtHelpFile()
{
    return qEnvironmentVariable("SCRIBALON_BIN_DIR") + QStringLiteral("/ScribaHelp.HLP");
}

// A file of the compiled help file, as the viewer gets it.
QByteArray helpFileData(const QString &name)
{
    // Declared before the collection path, which lies inside it. Being static, the folder lasts
    // until the program ends, so later calls can reopen the collection.
    static QTemporaryDir folder;
    // The collection is written once, on the first call. A non-empty result from
    // writeHelpCollection counts as failure, and the empty path is then remembered, so later calls
    // return no data instead of trying again.
    static const QString collection = [] {
        const QString c = folder.filePath(QStringLiteral("topics.qhc"));
        if (!platform::writeHelpCollection(builtHelpFile(), c).isEmpty())
            return QString();
        return c;
    }();
    QHelpEngineCore engine(collection);
    // Failure shows to the callers as empty data. The table tests notice it when they find no
    // rows.
    if (collection.isEmpty() || !engine.setupData())
        return {};
    return engine.fileData(QUrl(pages + name));
}

QString helpPage(const QString &name)
{
    return QString::fromUtf8(helpFileData(name));
}

// Drops the tags, decodes entities and turns each run of white space into one blank. Blanks at
// either end are lost, so "<b>A</b>  a " becomes "A a".
QString plainText(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

// The cells of each row of the table with the given id.
QList<QStringList> tableRows(const QString &page, const QString &id)
{
    // The search starts from the id attribute, inside the opening tag. The cut-off start of that
    // tag does no harm, since the patterns below look only for rows and cells.
    const qsizetype start = page.indexOf(QStringLiteral("id=\"%1\"").arg(id));
    if (start < 0)
        return {};
    const QString table = page.mid(start, page.indexOf(QStringLiteral("</table>"), start) - start);
    // Only a bare <tr> matches; rows that carry attributes need their own pattern, as in
    // signsTable_data. The dot has to match line breaks because a row may span several lines, and
    // the lazy group stops at the first closing tag.
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*?)</td>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    QList<QStringList> rows;
    for (const auto &r : row.globalMatch(table)) {
        QStringList cells;
        // Cells keep their HTML, because callers still need the kbd, code and img tags inside
        // them.
        for (const auto &c : cell.globalMatch(r.captured(1)))
            cells << c.captured(1);
        // A heading row made of th cells yields no td cells and is left out here.
        if (!cells.isEmpty())
            rows << cells;
    }
    return rows;
}

// One box as an example writes it: letters, "|" the caret, "[...]" the
// selected letters.
struct BoxState {
    // The text holds no marks, and both offsets count characters in this bare text. A length of 0
    // means a plain caret at selStart.
    QString text;
    int selStart = 0;
    int selLength = 0;
    bool valid = false;

    static BoxState parse(const QString &written)
    {
        BoxState s;
        const QString w = plainText(written);
        const qsizetype caret = w.indexOf(QLatin1Char('|'));
        const qsizetype open = w.indexOf(QLatin1Char('['));
        const qsizetype close = w.indexOf(QLatin1Char(']'));
        // Exactly one of caret and opening bracket must be present, and a closing bracket must
        // come after an opening one. For "ab|c" caret is 2 while open and close are both -1, which
        // passes. A lone "]" or a text without marks returns a state with valid still false.
        if ((caret >= 0) == (open >= 0) || (open >= 0) != (close > open))
            return s;
        s.text = w;
        s.text.remove(QLatin1Char('|')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        // The first mark has no other mark before it, so its index is already right for the bare
        // text. The closing bracket is one too far because of the opening one: "a[bc]d" has open 1
        // and close 4, giving start 1, length 4 - 1 - 1 = 2 and text "abcd".
        s.selStart = int(caret >= 0 ? caret : open);
        s.selLength = caret >= 0 ? 0 : int(close - open - 1);
        s.valid = true;
        return s;
    }
    // The reverse of parse. The tests compare states in this form, so a failure prints both texts
    // with their caret or selection.
    QString written() const
    {
        QString w = text;
        if (selLength == 0)
            return w.insert(selStart, QLatin1Char('|'));
        // The closing bracket goes in first, since inserting the opening one would shift its
        // place. With "abcd", start 1 and length 2, the steps are "abc]d" and then "a[bc]d".
        return w.insert(selStart + selLength, QLatin1Char(']')).insert(selStart, QLatin1Char('['));
    }
};

// The examples of a cell: before and after, in order.
QList<std::pair<BoxState, BoxState>> examples(const QString &cellHtml)
{
    // The arrow must be written as the entity &rarr; in the page source. The dot does not match
    // line breaks here, so each code element has to stay on one line, though the two may be on
    // different lines.
    static const QRegularExpression example(
        QStringLiteral("<span class=\"example\"><code>(.*?)</code>\\s*&rarr;\\s*<code>(.*?)</code>"
                       "</span>"));
    QList<std::pair<BoxState, BoxState>> found;
    // Wrongly written examples are kept with valid false, so that keysTable fails on them rather
    // than passing over them.
    for (const auto &m : example.globalMatch(cellHtml))
        found.append({BoxState::parse(m.captured(1)), BoxState::parse(m.captured(2))});
    return found;
}

// The key of a row, as xdotool names it: the first chord of <kbd> keys in
// the key cell ("<kbd>Shift</kbd>+<kbd>Left</kbd>" gives "shift+Left").
QString xKeyOf(const QString &keyCell, int *keyCount)
{
    // Only kbd elements joined by a plus sign form a chord. Alternatives listed later in the same
    // cell are not pressed.
    static const QRegularExpression chord(QStringLiteral("<kbd>[^<]+</kbd>(\\+<kbd>[^<]+</kbd>)*"));
    static const QRegularExpression kbd(QStringLiteral("<kbd>([^<]+)</kbd>"));
    // Maps the key names printed in the help to X key names. A new name in the keys table needs an
    // entry here unless it is a single letter or digit.
    static const QHash<QString, QString> names = {
        {"Shift", "shift"},   {"Ctrl", "ctrl"},
        {"Alt", "alt"},       {"Backspace", "BackSpace"},
        {"Delete", "Delete"}, {"Insert", "Insert"},
        {"Left", "Left"},     {"Right", "Right"},
        {"Up", "Up"},         {"Down", "Down"},
        {"Home", "Home"},     {"End", "End"},
        {"Page Up", "Prior"}, {"Page Down", "Next"},
        {"Enter", "Return"},  {"Esc", "Escape"},
        {"Tab", "Tab"},       {"F1", "F1"},
        {"Space", "space"},   {"!", "exclam"},
        {"?", "question"},    {",", "comma"},
        {".", "period"},
    };
    // Without a match this is empty, the loop adds nothing and the result is an empty string,
    // which the caller rejects. An unknown key also gives an empty string, but then keyCount is
    // left untouched.
    const QString first = chord.match(keyCell).captured(0);
    QStringList keys;
    for (const auto &m : kbd.globalMatch(first)) {
        const QString k = plainText(m.captured(1));
        if (names.contains(k))
            keys << names.value(k);
        else if (k.size() == 1 && k[0].isLetterOrNumber())
            keys << k.toLower();
        else
            return {};
    }
    *keyCount = int(keys.size());
    return keys.join(QLatin1Char('+'));
}

// Counts the key releases that reached the program, each once.
class ReleaseCounter : public QObject
{
public:
    // Watches the whole application, so the application object must exist first. QObject's
    // destructor ends the filtering when the counter goes out of scope.
    ReleaseCounter() { qApp->installEventFilter(this); }
    int count() const { return int(m_seen.size()); }

protected:
    // One release can pass the filter several times, at the window and then at widgets. Key and
    // timestamp together identify it, so repeats collapse in the set, while two keys released in
    // the same millisecond still count as two. Events are passed on, not swallowed.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (!key->isAutoRepeat())
                m_seen.insert({key->key(), key->timestamp()});
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QSet<std::pair<int, quint64>> m_seen;
};

} // namespace

// Qt Test runs initTestCase first, then each test once per row its _data slot adds, and
// cleanupTestCase last. All tests share the one form in w. The table tests check what the rows
// say; the two tests at the end check that no glyph is left out or listed twice.
class HelpTopicsTest : public QObject
{
    Q_OBJECT
    frmNote *w = nullptr;

    BoxState entryState() const
    {
        return {w->txtEntry->Text(), w->txtEntry->SelStart(), w->txtEntry->SelLength(), true};
    }
    // The glyph document written with the letters whose glyphs it shows;
    // a glyph no letter of the expected text has shows as '?'.
    BoxState documentState(const QString &letters) const
    {
        // The document holds pictures, not letters, so each one is looked up by comparing its
        // cache key with those of the pictures held for the candidate letters. Pixels are not
        // compared. Matches are written in lower case, so the document examples in the help must
        // be too.
        BoxState s{QString(), w->RchTxt->SelStart(), w->RchTxt->SelLength(), true};
        for (int i = 0; i < w->RchTxt->count(); ++i) {
            QChar shown = QLatin1Char('?');
            for (QChar c : letters) {
                const int holder = editor::GlyphForCharacter(c.unicode());
                // NoGlyph has to be ruled out before the value is used as an index into
                // glyphHolder.
                if (holder != editor::NoGlyph &&
                    w->glyphHolder[size_t(holder)]->picture().image().cacheKey() ==
                        w->RchTxt->pictureKeyAt(i)) {
                    shown = c.toLower();
                    break;
                }
            }
            s.text += shown;
        }
        return s;
    }
    // Puts the entry box into the state of an example, as a user gets there:
    // typing, Left to the place, Shift+Left over the selection.
    void arrange(const BoxState &entry)
    {
        QTest::mouseClick(w->cmdNew, Qt::LeftButton);
        QTest::keyClicks(w->txtEntry, entry.text);
        // The caret stands behind the last letter after typing, so it first moves left to the end
        // of the selection. For "a[bc]d" that is one Left, from 4 to 3, then two Shift+Left back
        // to 1. The caret thus ends at the left edge of the selection.
        const int end = entry.selStart + entry.selLength;
        for (int i = int(entry.text.size()); i > end; --i)
            QTest::keyClick(w->txtEntry, Qt::Key_Left);
        for (int i = 0; i < entry.selLength; ++i)
            QTest::keyClick(w->txtEntry, Qt::Key_Left, Qt::ShiftModifier);
    }

private slots:
    // A failed check here keeps Qt Test from running the test functions. The window must be active
    // because keysTable sends real key strokes to it.
    void initTestCase()
    {
        QVERIFY2(QFile::exists(builtHelpFile()), "build the target scribalon_help");
        w = &Forms::Get<frmNote>();
        w->Show();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    void cleanupTestCase()
    {
        w->Unload();
        // Examples that copy or cut may have left text on the clipboard.
        QGuiApplication::clipboard()->clear();
    }

    void keysTable_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("entryCell");
        QTest::addColumn<QString>("documentCell");
        const QList<QStringList> rows = tableRows(helpPage("keys.html"), "editing-keys");
        // A lower bound on the rows, so that a renamed id or a truncated table fails instead of
        // testing little or nothing.
        QVERIFY2(rows.size() >= 15, "the keys table was not found in keys.html");
        for (const QStringList &cells : rows) {
            QVERIFY2(cells.size() == 3, qPrintable(cells.join(" | ")));
            const QString name = plainText(cells[0]);
            QTest::newRow(qPrintable(name)) << cells[0] << cells[1] << cells[2];
        }
    }
    void keysTable()
    {
        QFETCH(QString, key);
        QFETCH(QString, entryCell);
        QFETCH(QString, documentCell);
        // xdotool talks to an X server, so on other Qt platforms the row is skipped.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
        int keyCount = 0;
        const QString xKey = xKeyOf(key, &keyCount);
        QVERIFY2(!xKey.isEmpty(), qPrintable("no key to press in: " + key));
        const auto entryExamples = examples(entryCell);
        const auto documentExamples = examples(documentCell);
        QVERIFY2(!entryExamples.isEmpty(), "the entry box cell has no example");
        // The two cells are paired by position: example i of the document shows the same key press
        // as example i of the entry box.
        QCOMPARE(documentExamples.size(), entryExamples.size());
        int helpOpened = 0;
        // Replaces the help key's action with a counter, so F1 can be tested without opening the
        // viewer.
        installHelpKey([&] { ++helpOpened; });
        // Runs on every way out, including the early return of a failed check. The installed
        // lambda refers to the local helpOpened and must not outlive it.
        auto giveBack = qScopeGuard([] { installHelpKey({}); });

        for (qsizetype i = 0; i < entryExamples.size(); ++i) {
            const auto &[entryBefore, entryAfter] = entryExamples[i];
            const auto &[documentBefore, documentAfter] = documentExamples[i];
            QVERIFY(entryBefore.valid && entryAfter.valid && documentBefore.valid &&
                    documentAfter.valid);
            arrange(entryBefore);
            // Letters from both states are candidates, so that a glyph deleted or added by the key
            // can be recognised on either side.
            const QString letters = entryBefore.text + entryAfter.text;
            // Confirms the starting point first; otherwise a mistake in arranging would look like
            // a wrong effect of the key.
            QCOMPARE(entryState().written(), entryBefore.written());
            QCOMPARE(documentState(letters).written(), documentBefore.written());

            // The key, from the keyboard through the X server.
            ReleaseCounter releases;
            // xdotool types into whichever window has the focus, so the command waits until this
            // one has it. The counter is created after arrange and does not see the keys typed
            // there.
            run("xdotool", {"windowfocus", "--sync", QString::number(w->winId())});
            run("xdotool", {"key", "--clearmodifiers", xKey});
            // The key arrives asynchronously. Waiting for as many releases as the chord has keys,
            // 2 for "shift+Left", means the press has been delivered before the boxes are read.
            QTRY_VERIFY(releases.count() >= keyCount);

            QCOMPARE(entryState().written(), entryAfter.written());
            QCOMPARE(documentState(letters).written(), documentAfter.written());
            // The counter adds up over the examples of the row, so the F1 row is expected to have
            // just one.
            if (xKey == QLatin1String("F1"))
                QCOMPARE(helpOpened, 1);
            // The key may have moved the focus, as Tab can, so the entry box gets it back before
            // the next example.
            w->txtEntry->setFocus();
        }
    }

    void alphabetTable_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("name");
        const QString page = helpPage("alphabet.html");
        for (const QString id : {"letters", "other-glyphs"}) {
            const QList<QStringList> rows = tableRows(page, id);
            QVERIFY2(!rows.isEmpty(), qPrintable(QStringLiteral("no table %1").arg(id)));
            for (const QStringList &cells : rows) {
                QVERIFY2(cells.size() == 3, qPrintable(cells.join(" | ")));
                static const QRegularExpression src(QStringLiteral("<img src=\"([^\"]+)\""));
                QTest::newRow(qPrintable(plainText(cells[0])))
                    << plainText(cells[0]) << src.match(cells[1]).captured(1)
                    << plainText(cells[2]);
            }
        }
    }
    void alphabetTable()
    {
        QFETCH(QString, keys);
        QFETCH(QString, picture);
        QFETCH(QString, name);
        // "A a" is two keys, "Space" the space bar, "," one character.
        const QStringList typed =
            keys == QLatin1String("Space") ? QStringList{" "} : keys.split(QLatin1Char(' '));
        // The first key decides the glyph, and the loop then requires the others to give the same
        // one. "A a" therefore states that both cases share a picture.
        const int holder = editor::GlyphForCharacter(typed.first()[0].unicode());
        QVERIFY(holder != editor::NoGlyph);
        for (const QString &k : typed) {
            QCOMPARE(k.size(), 1);
            QCOMPARE(editor::GlyphForCharacter(k[0].unicode()), holder);
        }
        // The picture the help shows is the very file the editor loads.
        QCOMPARE(":/glyphs/" + picture, editor::glyphResource(holder));
        QFile shown(editor::glyphResource(holder));
        QVERIFY(shown.open(QIODevice::ReadOnly));
        // Compared byte for byte, so a differently encoded copy of the same picture fails too.
        QCOMPARE(helpFileData(picture), shown.readAll());
        // A letter's name is its glyph name, the palette's tool tip, as a
        // page shows it (runs of blanks as one).
        if (holder < editor::HolderA + 26)
            QCOMPARE(name, editor::glyphName(holder).simplified());
    }

    void signsTable_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("cells");
        // These rows carry the sign number as their id, which tableRows would not match, so the
        // page is read with a separate pattern.
        static const QRegularExpression row(QStringLiteral("<tr id=\"([^\"]+)\">(.*?)</tr>"),
                                            QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*?)</td>"),
                                             QRegularExpression::DotMatchesEverythingOption);
        for (const auto &r : row.globalMatch(helpPage("signs.html"))) {
            QStringList cells;
            for (const auto &c : cell.globalMatch(r.captured(2)))
                cells << c.captured(1);
            QTest::newRow(qPrintable(r.captured(1))) << r.captured(1) << cells;
        }
    }
    // Each sign as the artwork draws it: its keys' glyphs, the palette's
    // names, the sign-list number and code point of the artwork generator,
    // and a Unicode name that ends in that number.
    void signsTable()
    {
        QFETCH(QString, number);
        QFETCH(QStringList, cells);
        // In order: pictures, keys, palette names, sign number, code point with Unicode name, and
        // two text cells that only have to be non-empty.
        QCOMPARE(cells.size(), 7);
        const QString keys = plainText(cells[1]);
        QCOMPARE(plainText(cells[3]), number);
        static const QRegularExpression src(QStringLiteral("<img src=\"([^\"]+)\\.bmp\""));
        QStringList pictures;
        for (const auto &m : src.globalMatch(cells[0]))
            pictures << m.captured(1);
        QStringList holders;
        for (const QString &k : keys.split(QLatin1Char(' '))) {
            QCOMPARE(k.size(), 1);
            const int holder = editor::GlyphForCharacter(k[0].unicode());
            QVERIFY(holder != editor::NoGlyph);
            holders << editor::glyphHolderName(holder);
            if (holder < editor::HolderA + 26) {
                const QString tip = editor::glyphName(holder);
                QVERIFY2(plainText(cells[2]).contains(tip.simplified()), qPrintable(cells[2]));
            }
        }
        // The order counts as well: the pictures must appear in the same sequence as the keys they
        // belong to.
        QCOMPARE(pictures, holders);
        for (const QString &holder : holders) {
            // Iterators from separate calls are compared, which requires glyphDesigns() to return
            // the same container each time.
            const auto design =
                std::find_if(artgen::glyphDesigns().cbegin(), artgen::glyphDesigns().cend(),
                             [&](const artgen::GlyphDesign &d) { return d.holder == holder; });
            QVERIFY(design != artgen::glyphDesigns().cend());
            QCOMPARE(design->gardiner, number);
            // The first word of the cell is the code point in hexadecimal, padded to at least four
            // digits. Upper-casing covers the digits, so 0x1308b becomes "U+1308B".
            QCOMPARE(
                plainText(cells[4]).section(QLatin1Char(' '), 0, 0),
                QStringLiteral("U+%1").arg(uint(design->sign), 4, 16, QLatin1Char('0')).toUpper());
        }
        // Splits the number into letters, digits and an optional small letter, because Unicode
        // pads the digits to three and capitalises the suffix: "D21" gives "D021" and "V31a" gives
        // "V031A". A prefix containing a small letter does not match and fails the test.
        static const QRegularExpression parts(QStringLiteral("^([A-Z]+)(\\d+)([a-z]?)$"));
        const auto m = parts.match(number);
        QVERIFY(m.hasMatch());
        QCOMPARE(plainText(cells[4]).section(QLatin1Char(' '), 1),
                 QStringLiteral("EGYPTIAN HIEROGLYPH %1%2%3")
                     .arg(m.captured(1))
                     .arg(m.captured(2).toInt(), 3, 10, QLatin1Char('0'))
                     .arg(m.captured(3).toUpper()));
        QVERIFY(!plainText(cells[5]).isEmpty());
        QVERIFY(!plainText(cells[6]).isEmpty());
    }

    void signsTableHasEveryGlyphButTheSpaceOnce()
    {
        // The key cell must be the second cell of its row. The dot stops at line breaks, so the
        // first cell has to stay on one line.
        static const QRegularExpression key(QStringLiteral(
            "<tr id=\"[^\"]+\">(?:<td[^>]*>.*?</td>)<td class=\"key\">([^<]*)</td>"));
        QList<int> seen;
        for (const auto &m : key.globalMatch(helpPage("signs.html"))) {
            for (const QString &k : plainText(m.captured(1)).split(QLatin1Char(' '))) {
                // This table may name a letter in one case only, so both cases are added for it.
                // Other signs are added once.
                seen << QChar::toUpper(k[0].unicode());
                if (k[0].isLetter())
                    seen << QChar::toLower(k[0].unicode());
            }
        }
        // Asks the editor about every 16-bit code, so a glyph newly added to the alphabet fails
        // this test until the help page lists it.
        QList<int> all;
        for (int code = 0; code < 0x10000; ++code) {
            if (code != ' ' && editor::GlyphForCharacter(code) != editor::NoGlyph)
                all << code;
        }
        // The expected codes are already in ascending order. Duplicates stay in the list, so a key
        // listed twice makes the comparison fail.
        std::sort(seen.begin(), seen.end());
        QCOMPARE(seen, all);
    }

    // Unlike the signs table, this one must spell out both cases of a letter and include the
    // space, since the codes are taken just as written: "A a" adds 65 and 97.
    void alphabetTableHasEveryGlyphOnce()
    {
        const QString page = helpPage("alphabet.html");
        QList<int> seen;
        for (const QString id : {"letters", "other-glyphs"}) {
            for (const QStringList &cells : tableRows(page, id)) {
                const QString keys = plainText(cells[0]);
                const QStringList typed = keys == QLatin1String("Space")
                                              ? QStringList{" "}
                                              : keys.split(QLatin1Char(' '));
                for (const QString &k : typed)
                    seen << k[0].unicode();
            }
        }
        QList<int> all;
        for (int code = 0; code < 0x10000; ++code) {
            if (editor::GlyphForCharacter(code) != editor::NoGlyph)
                all << code;
        }
        std::sort(seen.begin(), seen.end());
        QCOMPARE(seen, all);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file, not
// in a header.
QTEST_MAIN(HelpTopicsTest)
#include "test_helptopics.moc"
