// SPDX-License-Identifier: GPL-3.0-or-later
// Copying the note out: the glyph document's context menu puts the note on
// the real clipboard as Unicode hieroglyphs or as one picture, read back by
// another program (xclip); the menu changes neither box, and the copy stays
// until the next character typed.
#include "editor/frmNote.h"
#include "platform/document/picturecopy.h"
#include "platform/forms/messages.h"
#include "platform/pictures/vectorsign.h"
#include "platform/system/clipboard.h"
#include "support/clipreader.h"
#include "support/modal.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace platform;

namespace
{

// What another program reads from the clipboard (xclip), as a byte string;
// null when the clipboard holds nothing of that type. The event loop runs
// meanwhile, so that this program can answer.
QByteArray readClipboard(const QString &type = QString())
{
    // xclip runs as a separate process, so the bytes pass through the real clipboard and not
    // through a shortcut inside this one. Failing to start, running past the limit, crashing and
    // exiting with an error all give the same null array as an absent type.
    QProcess xclip;
    QStringList args{QStringLiteral("-o"), QStringLiteral("-selection"),
                     QStringLiteral("clipboard")};
    if (!type.isEmpty())
        args << QStringLiteral("-t") << type;
    xclip.start(QStringLiteral("xclip"), args);
    if (!xclip.waitForStarted())
        return QByteArray();
    // This program owns the clipboard after a copy and has to answer xclip's request from its
    // event loop. waitForFinished() would block that loop, leaving xclip waiting for data that
    // never comes; qWaitFor keeps events running, for ten seconds at most.
    if (!QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000))
        return QByteArray();
    // xclip exits with an error when the clipboard does not offer the type asked for, so an absent
    // type ends here.
    if (xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0)
        return QByteArray();
    return xclip.readAllStandardOutput();
}

// The path data of an SVG element read back, to compare with a form's.
QPainterPath pathOf(const QString &d)
{
    QPainterPath path;
    // Padding each command letter with spaces lets one split separate letters from numbers: "M10
    // 20L30 40" becomes M, 10, 20, L, 30, 40. Numbers must be separated by spaces, as a comma is
    // not split. The copy of d is there because replace() changes the string in place.
    const QStringList parts = QString(d)
                                  .replace(QLatin1Char('M'), QStringLiteral(" M "))
                                  .replace(QLatin1Char('L'), QStringLiteral(" L "))
                                  .replace(QLatin1Char('C'), QStringLiteral(" C "))
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size();) {
        const QString op = parts[i++];
        // Reads two numbers and moves the loop's own index past them. value() gives an empty
        // string beyond the end, which converts to 0, so data cut short yields zeros and not an
        // access out of range.
        const auto point = [&] {
            const QPointF p(parts.value(i).toDouble(), parts.value(i + 1).toDouble());
            i += 2;
            return p;
        };
        if (op == u"M") {
            path.moveTo(point());
        } else if (op == u"L") {
            path.lineTo(point());
        } else if (op == u"C") {
            // Declarators in one declaration are evaluated from left to right, so the three points
            // are read in file order. Written as arguments of cubicTo() their order would be
            // unspecified, and the control points could be swapped.
            const QPointF a = point(), b = point(), c = point();
            path.cubicTo(a, b, c);
        } else {
            // Any other command ends the reading, and the path keeps what was read so far.
            break;
        }
    }
    return path;
}

// How far two pictures of one size are apart: the mean difference of their
// channels.
double distance(const QImage &a, const QImage &b)
{
    // The loops run over a's size, so b must be at least as large, and a must have pixels because
    // its area is the divisor.
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    // The result runs from 0 for equal pictures to 255 for black against white. One pixel
    // differing by 255 in red alone, in a picture of 2 by 2, gives 255 / 12 = 21.25.
    return double(sum) / (3.0 * a.width() * a.height());
}

// Coordinates read back from text have been rounded to decimals, so positions may differ by up to
// 0.001. The counts are compared first because the loop indexes both paths by a's count; a curve
// counts as three elements, a move or a line as one.
bool samePath(const QPainterPath &a, const QPainterPath &b)
{
    if (a.elementCount() != b.elementCount())
        return false;
    for (int i = 0; i < a.elementCount(); ++i)
        if (std::abs(a.elementAt(i).x - b.elementAt(i).x) > 0.001 ||
            std::abs(a.elementAt(i).y - b.elementAt(i).y) > 0.001)
            return false;
    return true;
}

} // namespace

// Drives the real form through key presses and mouse clicks. Qt Test calls init() and cleanup()
// around each data row, so w is valid only between the two, and each row starts with a newly shown
// form and a cleared clipboard. A slot ending in _data supplies the rows of the slot it is named
// after.
class CopyTest : public QObject
{
    Q_OBJECT
    frmNote *w = nullptr;

    // The keys go to the entry box, and the form itself has to bring the glyphs into the document.
    // Each character is narrowed to a char, so only plain ASCII text belongs here.
    void type(const QString &keys)
    {
        for (QChar c : keys)
            QTest::keyClick(w->txtEntry, char(c.unicode()));
    }
    // Presses the menu key in the entry box, which holds the focus, and waits for a popup. The
    // condition stores the popup it finds, so the pointer is set exactly when the wait succeeds;
    // on a timeout the result is null and callers must check it.
    QMenu *openMenu()
    {
        QTest::keyClick(w->txtEntry, Qt::Key_Menu);
        QMenu *menu = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }))
            return nullptr;
        return menu;
    }
    // Chooses an item of the menu by keyboard, as a user does.
    void choose(QMenu *menu, int item)
    {
        // The first Down lands on item 0, so reaching an item takes one press more than its index:
        // item 1 needs two.
        for (int i = 0; i <= item; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        // Waits for the menu to close before the caller looks at focus or clipboard. On failure
        // this macro returns from choose() only: the test is marked as failed, but its remaining
        // lines still run.
        QTRY_VERIFY(!menu->isVisible());
    }
    // A snapshot of text, selection, glyph count and caret, taken before the menu opens and
    // compared afterwards. The defaulted comparison covers every field, so a field added here is
    // checked without further code, provided boxes() fills it.
    struct Boxes {
        QString text;
        int selStart, selLength;
        int glyphs, glyphCaret;
        bool operator==(const Boxes &) const = default;
    };
    Boxes boxes() const
    {
        // The values are matched to the fields of Boxes by position, so both lists must keep the
        // same order.
        return {w->txtEntry->Text(), w->txtEntry->SelStart(), w->txtEntry->SelLength(),
                w->RchTxt->count(), w->RchTxt->SelStart()};
    }
    QImage glyphOf(QChar c) const
    {
        // The expected picture comes from the form's own holder for the character, so the tests
        // follow the artwork when it changes.
        return w->glyphHolder[size_t(editor::GlyphForCharacter(c.unicode()))]->picture().image();
    }

private slots:
    void initTestCase()
    {
        // Skipping in initTestCase() skips the whole test class, since the other tests read the
        // clipboard through another program.
        QProcess probe;
        probe.start(QStringLiteral("xclip"), {QStringLiteral("-version")});
        if (!probe.waitForStarted())
            QSKIP("xclip is not installed");
        probe.waitForFinished();
    }
    void init()
    {
        // The form is fetched anew each time because cleanup() has had the previous one destroyed.
        w = &Forms::Get<frmNote>();
        w->Show();
        // Key presses and the focusWidget() checks depend on the window being active; without this
        // wait a test could start before the focus has arrived.
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    void cleanup()
    {
        // A test that stops early can leave its menu open, and the next openMenu() would then take
        // that popup for its own.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // The QPointer turns null when the form is destroyed, whereas w would be left dangling.
        // The retrying check runs the event loop, so a deletion that is deferred still gets done
        // before the next init().
        QPointer<frmNote> old(w);
        w->Unload();
        QTRY_VERIFY(!old);
        // Without this the next test could read the previous copy and pass on it.
        QGuiApplication::clipboard()->clear();
    }

    // ---- Copy as Hieroglyph Text ----

    void copiesTheNoteAsHieroglyphText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("selStart"); // the entry box's selection
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("pasted"); // what another program reads

        // A selection length of 0 means that nothing is selected, and then the whole note is
        // expected. These signs lie above U+FFFF, so they are written as UTF-32 literals, and each
        // takes two QChars in the resulting string.
        QTest::newRow("one letter") << "a" << 0 << 0 << QString::fromUcs4(U"\U0001313F");
        QTest::newRow("either case")
            << "Ra" << 0 << 0 << QString::fromUcs4(U"\U0001308B\U0001313F");
        QTest::newRow("v and w share the cord")
            << "vw" << 0 << 0 << QString::fromUcs4(U"\U00013362\U00013362");
        QTest::newRow("a space stays a space")
            << "ka ba" << 0 << 0 << QString::fromUcs4(U"\U000133A1\U0001313F \U000130C0\U0001313F");
        QTest::newRow("digits") << "0123456789" << 0 << 0
                                << QString::fromUcs4(
                                       U"\U00013124\U000133FA\U000133FB\U000133FC\U000133FD"
                                       U"\U000133FE\U000133FF\U00013400\U00013401\U00013402");
        QTest::newRow("comma and full stop")
            << "x, y." << 0 << 0 << QString::fromUcs4(U"\U0001312F\U000133EF \U000131CC\U00013212");
        QTest::newRow("the whole alphabet")
            << "abcdefghijklmnopqrstuvwxyz" << 0 << 0
            << QString::fromUcs4(U"\U0001313F\U000130C0\U0001337F\U000130A7\U000133ED\U00013191"
                                 U"\U000133BC\U00013254\U000131CB\U00013193\U000133A1\U000130ED"
                                 U"\U00013153\U00013216\U0001309D\U000132AA\U0001320E\U0001308B"
                                 U"\U000132F4\U000133CF\U00013171\U00013362\U00013362\U0001312F"
                                 U"\U000131CC\U00013283");
        // Start 2 and length 3 in "scribe" select "rib", so the signs for r, i and b are expected
        // and the rest of the note stays out.
        QTest::newRow("the entry box's selection")
            << "scribe" << 2 << 3 << QString::fromUcs4(U"\U0001308B\U000131CB\U000130C0");
        QTest::newRow("a selection from the start")
            << "nut" << 0 << 1 << QString::fromUcs4(U"\U00013216");
    }
    void copiesTheNoteAsHieroglyphText()
    {
        QFETCH(QString, typed);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, pasted);
        type(typed);
        // The selection is made after typing, because a key typed later would replace it. The
        // snapshot below then includes it, so the final comparison also shows that copying keeps
        // the selection.
        w->txtEntry->setSelStart(selStart);
        w->txtEntry->setSelLength(selLength);
        const Boxes before = boxes();

        QMenu *menu = openMenu();
        QVERIFY(menu);
        // Item 0 is the text copy and item 1 the picture copy; contextMenuKeysOpenTheMenu() checks
        // that order.
        choose(menu, 0);

        QCOMPARE(QString::fromUtf8(readClipboard(QStringLiteral("UTF8_STRING"))), pasted);
        QVERIFY(boxes() == before); // the menu changes neither box
        QCOMPARE(QApplication::focusWidget(), w->txtEntry);
    }

    // ---- Copy as Picture ----

    void copiesTheNoteAsOnePicture_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("wrapped"); // longer than a line of the document

        QTest::newRow("one glyph") << "a" << false;
        QTest::newRow("a short note") << "Ra, 2 ka." << false;
        QTest::newRow("more than a line")
            << "the scribes of the nile wrote on papyrus and on stone" << true;
    }
    void copiesTheNoteAsOnePicture()
    {
        QFETCH(QString, typed);
        QFETCH(bool, wrapped);
        type(typed);
        const int per = w->RchTxt->perLine();
        // Checks that the row still tests what it claims. If the number of glyphs per line changed
        // so that the long note fitted on one line, the test would fail here and not quietly lose
        // its wrapped case.
        QCOMPARE(typed.size() > per, wrapped);
        const Boxes before = boxes();

        QMenu *menu = openMenu();
        QVERIFY(menu);
        choose(menu, 1);

        // QImage's comparison is false for pictures of different formats, so both sides are
        // brought to RGB32. An empty read gives a null picture, which stays null through the
        // conversion and is caught by the check below.
        const QImage pasted = QImage::fromData(readClipboard(QStringLiteral("image/png")), "PNG")
                                  .convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!pasted.isNull(), "no PNG picture on the clipboard");
        const int cell = RichTextBox::CellSize;
        // Division rounded up: with 20 glyphs to a line, 53 characters give (53 + 19) / 20 = 3
        // lines. A note of several lines is as wide as a full line, a shorter one only as wide as
        // its glyphs.
        const int lines = (int(typed.size()) + per - 1) / per;
        QCOMPARE(pasted.size(), QSize(std::min(int(typed.size()), per) * cell, lines * cell));
        // Runs over the full grid and not just the glyphs, so the unused cells at the end of a
        // wrapped note are checked to be white.
        for (int i = 0; i < lines * per; ++i) {
            const QRect r((i % per) * cell, (i / per) * cell, cell, cell);
            // QRect::right() is the last column inside the rectangle, one less than left plus
            // width, so a cell ending exactly at the picture's edge is still compared.
            if (r.right() >= pasted.width())
                continue; // a one-line note is as wide as its glyphs
            QImage expected(cell, cell, QImage::Format_RGB32);
            if (i < typed.size())
                expected = glyphOf(typed[i]).convertToFormat(QImage::Format_RGB32);
            else
                expected.fill(Qt::white); // after the last glyph
            QVERIFY2(pasted.copy(r) == expected, qPrintable(QStringLiteral("cell %1").arg(i)));
        }
        QVERIFY(boxes() == before);
    }

    // Qt Test finds rows by the slot's name, so the shared rows need this forwarding slot. The
    // vector test leaves the "wrapped" column unread.
    void copiesTheNoteAsAVectorPicture_data() { copiesTheNoteAsOnePicture_data(); }
    void copiesTheNoteAsAVectorPicture()
    {
        QFETCH(QString, typed);
        type(typed);
        const int per = w->RchTxt->perLine();
        QMenu *menu = openMenu();
        QVERIFY(menu);
        choose(menu, 1);

        // TARGETS is the X11 request for the list of types on offer, one to a line. Splitting it
        // makes the match cover a whole name and not part of a longer one.
        const QString targets = QString::fromLatin1(readClipboard(QStringLiteral("TARGETS")));
        QVERIFY2(targets.split(QLatin1Char('\n')).contains(QStringLiteral("image/svg+xml")),
                 qPrintable(targets));
        QTemporaryDir dir;
        ClipReader reader(QStringLiteral("image/svg+xml"), dir.filePath(QStringLiteral("n.svg")));
        QVERIFY2(reader.finish(), qPrintable(reader.output()));
        QFile file(dir.filePath(QStringLiteral("n.svg")));
        QVERIFY(file.open(QIODevice::ReadOnly));

        // Each glyph is a use of its sign's symbol at its cell; each symbol
        // is the sign's vector form: its outline and fill as paths.
        QXmlStreamReader xml(&file);
        // The paths are gathered under the id of the latest symbol, in document order, because
        // that order is compared below.
        QHash<QString, QList<QPainterPath>> symbols;
        QString symbol;
        QStringList usedAt;
        // The row offset comes from the latest g element and holds for the uses that follow it.
        // From "translate(0,120)" the part after the comma is "120)", and dropping its last
        // character leaves 120.
        qint64 y = 0;
        // The href is looked up by its namespace and not by a prefix, so the file may bind any
        // prefix to it. Its leading # is dropped to match the symbol's id.
        const QString xlink = QStringLiteral("http://www.w3.org/1999/xlink");
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto a = xml.attributes();
            if (xml.name() == u"symbol")
                symbol = a.value(QLatin1String("id")).toString();
            else if (xml.name() == u"image")
                QFAIL("a glyph is carried as a bitmap");
            else if (xml.name() == u"path")
                symbols[symbol] << pathOf(a.value(QLatin1String("d")).toString());
            else if (xml.name() == u"g")
                y = a.value(QLatin1String("transform"))
                        .split(u',')
                        .value(1)
                        .chopped(1)
                        .toLongLong();
            else if (xml.name() == u"use")
                usedAt << QStringLiteral("%1 %2 %3")
                              .arg(a.value(xlink, QLatin1String("href")).mid(1))
                              .arg(a.value(QLatin1String("x")).toLongLong())
                              .arg(y);
        }
        // atEnd() is also true after a parse error, so only this check tells a complete document
        // from a broken or truncated one.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // Spaces count too: each typed character needs a use of its own, and below each needs a
        // vector sign.
        QCOMPARE(usedAt.size(), typed.size());
        const int cell = RichTextBox::CellSize;
        for (int i = 0; i < typed.size(); ++i) {
            const QStringList use = usedAt[i].split(QLatin1Char(' '));
            // With 20 glyphs to a line, glyph 25 belongs in column 5 of row 1, counted from 0. The
            // remainder is taken before the multiplication, as both operators group from left to
            // right.
            QCOMPARE(use.value(1).toInt(), i % per * cell);
            QCOMPARE(use.value(2).toInt(), i / per * cell);
            const VectorSign sign = VectorSign::forPicture(
                editor::glyphResource(editor::GlyphForCharacter(typed[i].unicode())));
            QVERIFY(!sign.isNull());
            const QList<QPainterPath> paths = symbols.value(use.value(0));
            QList<QPainterPath> expected;
            // SVG paints later elements over earlier ones, so the fill must come before the
            // outline. An empty part is expected to have no path at all.
            if (!sign.fill().isEmpty())
                expected << sign.fill();
            if (!sign.outline().isEmpty())
                expected << sign.outline();
            QCOMPARE(paths.size(), expected.size());
            for (int k = 0; k < paths.size(); ++k)
                QVERIFY2(samePath(paths[k], expected[k]),
                         qPrintable(QStringLiteral("glyph %1 path %2").arg(i).arg(k)));
        }

        // A common SVG renderer (librsvg, as GNOME's viewers and image
        // editors use) opens it and shows each glyph in its cell: nearer to
        // its own sign's rendering than to any other glyph's.
        const QString rendered = dir.filePath(QStringLiteral("n-svg.png"));
        QProcess rsvg;
        rsvg.start(QStringLiteral("rsvg-convert"),
                   {dir.filePath(QStringLiteral("n.svg")), QStringLiteral("-o"), rendered});
        QVERIFY2(rsvg.waitForStarted(), "rsvg-convert (Debian librsvg2-bin) is not installed");
        // Blocking is fine here, unlike in readClipboard(): rsvg-convert works on files and needs
        // no answer from this program.
        QVERIFY(rsvg.waitForFinished());
        QCOMPARE(rsvg.exitCode(), 0);
        const QImage picture = QImage(rendered).convertToFormat(QImage::Format_RGB32);
        const int lines = (int(typed.size()) + per - 1) / per;
        QCOMPARE(picture.size(), QSize(std::min(int(typed.size()), per) * cell, lines * cell));
        // Builds a reference picture for every holder, drawn on white as the exported picture is
        // expected to appear. A holder without a vector form stays plain white.
        QList<QImage> signs;
        for (int h = 0; h < editor::GlyphHolderCount; ++h) {
            QImage sign(cell, cell, QImage::Format_RGB32);
            sign.fill(Qt::white);
            QPainter p(&sign);
            const VectorSign form = VectorSign::forPicture(editor::glyphResource(h));
            if (!form.isNull())
                p.drawImage(0, 0, form.render(cell));
            signs << sign;
        }
        for (int i = 0; i < typed.size(); ++i) {
            const QImage shown = picture.copy(i % per * cell, i / per * cell, cell, cell);
            const int own = editor::GlyphForCharacter(typed[i].unicode());
            // Two renderers smooth edges differently, so equality would be too strict; it is
            // enough that the glyph's own sign is the nearest.
            const double ownDistance = distance(shown, signs[own]);
            // Holders are skipped by picture and not by index. Two holders with the same picture
            // would be equally near, and the strict comparison would then fail.
            for (int h = 0; h < signs.size(); ++h)
                if (signs[h] != signs[own])
                    QVERIFY2(
                        ownDistance < distance(shown, signs[h]),
                        qPrintable(QStringLiteral("glyph %1 looks like holder %2").arg(i).arg(h)));
        }
    }

    void aNoteTooTallForOnePngSaysWhatItCopied_data()
    {
        QTest::addColumn<int>("extra"); // glyphs beyond the lines a PNG can show
        QTest::newRow("as tall as a PNG can be") << 0;
        QTest::newRow("one glyph more") << 1;
    }
    void aNoteTooTallForOnePngSaysWhatItCopied()
    {
        QFETCH(int, extra);
        const int per = w->RchTxt->perLine();
        const int cell = RichTextBox::CellSize;
        // Rounded down, so only whole lines count. With 20 glyphs to a line and 100 lines that
        // fit, one extra glyph makes 2001, which needs (2001 + 19) / 20 = 101 lines, one too many.
        const int fit = PictureCopy::MaxPngHeight / cell; // lines at a ratio of 1
        const int glyphs = fit * per + extra;
        // The note: "a" everywhere, "r" last.
        w->txtEntry->setText(QString(glyphs - 1, QLatin1Char('a')) + QLatin1Char('r'));
        // Setting the text fills only the entry box, so the glyphs are pasted into the document
        // one by one. The same clipboard picture serves each paste until the last glyph needs its
        // own, and the caret is moved to the end every time.
        Clipboard::SetData(glyphOf(QLatin1Char('a')));
        for (int i = 0; i < glyphs - 1; ++i) {
            w->RchTxt->setSelStart(i);
            SendMessage(w->RchTxt->hWnd(), WM_PASTE, 0, 0);
        }
        Clipboard::SetData(glyphOf(QLatin1Char('r')));
        w->RchTxt->setSelStart(glyphs - 1);
        SendMessage(w->RchTxt->hWnd(), WM_PASTE, 0, 0);
        QCOMPARE(w->RchTxt->count(), glyphs);

        QMenu *menu = openMenu();
        QVERIFY(menu);
        QList<SeenBox> seen;
        {
            // The answerer is created before the item is chosen, so that it is there when a
            // message box comes up. What it saw is copied out before it is destroyed at the end of
            // the block.
            ModalAnswerer answerer;
            choose(menu, 1);
            QVERIFY(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
            seen = answerer.seen();
        }
        const int lines = (glyphs + per - 1) / per;
        if (lines <= fit) {
            QVERIFY(seen.isEmpty());
        } else {
            // The count is checked first because the lines below index the first box, and a failed
            // comparison leaves the test.
            QCOMPARE(seen.size(), 1);
            QCOMPARE(seen[0].title, QStringLiteral("Scribalon"));
            QCOMPARE(seen[0].text,
                     QStringLiteral("This note is too long for one picture: as a PNG it would be "
                                    "%1 pixels high, and most programs open pictures up to "
                                    "16,384 pixels high.\r\n\r\nCopied instead: a PNG picture "
                                    "of its first %2 lines (%3 of %4 glyphs), and the whole note "
                                    "as a vector picture (SVG).")
                         .arg(QLocale(QLocale::English).toString(lines * cell))
                         .arg(fit)
                         .arg(QLocale(QLocale::English).toString(fit * per))
                         .arg(QLocale(QLocale::English).toString(glyphs)));
        }
        QTRY_COMPARE(QApplication::focusWidget(), w->txtEntry); // once the box has gone

        // Whatever the length, a PNG that opens, as tall as viewers take,
        // and the whole note as SVG.
        QTemporaryDir dir;
        ClipReader png(QStringLiteral("image/png"), dir.filePath(QStringLiteral("n.png")));
        QVERIFY2(png.finish(), qPrintable(png.output()));
        const QImage picture(dir.filePath(QStringLiteral("n.png")), "PNG");
        QVERIFY2(!picture.isNull(), "the PNG does not open");
        // Both rows expect the same size: the line begun by the extra glyph is left out of the
        // PNG.
        QCOMPARE(picture.size(), QSize(per * cell, fit * cell));
        const QImage a = glyphOf(QLatin1Char('a')).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.copy(0, 0, cell, cell).convertToFormat(QImage::Format_RGB32), a);
        // The last cell tells the rows apart. Without an extra glyph it shows the final "r"; with
        // one, the "r" has moved to the line left out, and an "a" stands here.
        QCOMPARE(picture.copy((per - 1) * cell, (fit - 1) * cell, cell, cell)
                     .convertToFormat(QImage::Format_RGB32),
                 extra ? a : glyphOf(QLatin1Char('r')).convertToFormat(QImage::Format_RGB32));
        ClipReader svg(QStringLiteral("image/svg+xml"), dir.filePath(QStringLiteral("n.svg")));
        QVERIFY2(svg.finish(), qPrintable(svg.output()));
        // The vector picture has to use every glyph, including the one the PNG leaves out.
        QCOMPARE(svg.line(QStringLiteral("svg ")), QStringLiteral("svg uses %1").arg(glyphs));
    }

    // ---- The menu ----

    void contextMenuKeysOpenTheMenu_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");

        QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier) << true;
        QTest::newRow("shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
        QTest::newRow("F10 alone") << int(Qt::Key_F10) << int(Qt::NoModifier) << false;
    }
    void contextMenuKeysOpenTheMenu()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        type(QStringLiteral("ptah"));
        // Moves the caret off the end of the note, so that a menu which resets it would show up in
        // the comparison.
        QTest::keyClick(w->txtEntry, Qt::Key_Left);
        const Boxes before = boxes();
        // Counting the signal also catches a menu that opens twice, or opens and closes again
        // before anyone looks.
        int menuShows = 0;
        const QMetaObject::Connection watch =
            connect(w->mnuCopy, &QMenu::aboutToShow, this, [&menuShows] { ++menuShows; });
        // The connected lambda refers to a local counter, and a failing check returns early. The
        // guard cuts the connection on every way out, so the menu cannot write to a counter that
        // is gone.
        const auto unwatch = qScopeGuard([&watch] { disconnect(watch); });
        QTest::keyClick(w->txtEntry, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (opens) {
            QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QCOMPARE(menuShows, 1);
            QStringList captions;
            for (QAction *a : menu->actions())
                captions << a->text();
            QCOMPARE(captions, QStringList({"Copy as Hieroglyph Text", "Copy as Picture"}));
            QTest::keyClick(menu, Qt::Key_Escape);
            QTRY_VERIFY(!menu->isVisible());
        } else {
            // Nothing is to come. Whatever the key's handling left queued
            // runs before a call queued after it, so once that call has run
            // a menu the key opened would have shown.
            bool handled = false;
            QMetaObject::invokeMethod(
                this, [&handled] { handled = true; }, Qt::QueuedConnection);
            QTRY_VERIFY(handled);
            QCOMPARE(menuShows, 0);
            QVERIFY(!QApplication::activePopupWidget());
        }
        QVERIFY(boxes() == before);
        QCOMPARE(QApplication::focusWidget(), w->txtEntry);
    }

    void rightClickOnTheDocumentOpensTheMenu()
    {
        type(QStringLiteral("isis"));
        const Boxes before = boxes();
        // In a Qt scroll area the viewport receives the mouse events, so the click is sent there
        // and not to the document's frame.
        QTest::mouseClick(w->RchTxt->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(100, 60));
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        choose(menu, 0);
        QCOMPARE(QString::fromUtf8(readClipboard(QStringLiteral("UTF8_STRING"))),
                 QString::fromUcs4(U"\U000131CB\U000132F4\U000131CB\U000132F4"));
        QVERIFY(boxes() == before); // the click placed no caret
        QCOMPARE(QApplication::focusWidget(), w->txtEntry);
    }

    void anEmptyNoteOffersNothingToCopy()
    {
        // Nothing has been typed into the fresh form, so the note is empty. The menu is still
        // expected to open, with its items disabled.
        QMenu *menu = openMenu();
        QVERIFY(menu);
        for (QAction *a : menu->actions())
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        QTest::keyClick(menu, Qt::Key_Escape);
    }

    // ---- The clipboard afterwards ----

    void theCopyStaysUntilTheNextCharacter()
    {
        type(QStringLiteral("maat"));
        QMenu *menu = openMenu();
        QVERIFY(menu);
        choose(menu, 0);
        const QString copied = QString::fromUcs4(U"\U00013153\U0001313F\U0001313F\U000133CF");
        QCOMPARE(QString::fromUtf8(readClipboard(QStringLiteral("UTF8_STRING"))), copied);

        // Keys that type no character leave it.
        for (Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_Shift, Qt::Key_F10})
            QTest::keyClick(w->txtEntry, k);
        QCOMPARE(QString::fromUtf8(readClipboard(QStringLiteral("UTF8_STRING"))), copied);

        // The next character's glyph takes its place, and is cleared in turn.
        type(QStringLiteral("s"));
        // The text and the glyph count are checked first, so the empty clipboard is known to
        // follow a glyph that did arrive. No text means the earlier copy has gone; no PNG means
        // the glyph's own picture was not left behind.
        QCOMPARE(w->txtEntry->Text(), QStringLiteral("maats"));
        QCOMPARE(w->RchTxt->count(), 5);
        QVERIFY(readClipboard(QStringLiteral("UTF8_STRING")).isEmpty());
        QVERIFY(readClipboard(QStringLiteral("image/png")).isEmpty());
    }
};

// Supplies main() with a QApplication, which the widgets need. The class is declared in a source
// file, so its moc output has to be included below it.
QTEST_MAIN(CopyTest)
#include "test_copy.moc"
