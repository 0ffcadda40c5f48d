// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdfsigntext.h"

#include "platform/pictures/vectorsign.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTransform>

#include <algorithm>

namespace platform
{

namespace
{

// The glyph-to-code pairs of a ToUnicode map as the PDF writer writes it:
// "<from> <to> <code>" and "<from> <to> [<code> ...]" ranges, "<glyph>
// <code>" pairs.
QMap<int, int> readMap(const QByteArray &cmap)
{
    QMap<int, int> codes;
    static const QRegularExpression token(QStringLiteral("<([0-9A-Fa-f]+)>|\\[|\\]"));
    auto parseBlocks = [&](const char *begin, const char *end, bool ranges) {
        qsizetype at = 0;
        while ((at = cmap.indexOf(begin, at)) >= 0) {
            const qsizetype stop = cmap.indexOf(end, at);
            if (stop < 0)
                return;
            const QString block = QString::fromLatin1(cmap.mid(at, stop - at));
            QList<int> values;
            bool inArray = false;
            QList<int> array;
            auto it = token.globalMatch(block);
            auto flush = [&] {
                if (ranges && values.size() == 3) {
                    for (int g = values[0]; g <= values[1]; ++g)
                        codes.insert(g, values[2] + (g - values[0]));
                    values.clear();
                } else if (!ranges && values.size() == 2) {
                    codes.insert(values[0], values[1]);
                    values.clear();
                }
            };
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                if (m.captured(0) == QLatin1String("[")) {
                    inArray = true;
                    array.clear();
                } else if (m.captured(0) == QLatin1String("]")) {
                    inArray = false;
                    for (int i = 0; values.size() == 2 && i < array.size(); ++i)
                        codes.insert(values[0] + i, array[i]);
                    values.clear();
                } else if (inArray) {
                    array.append(m.captured(1).toInt(nullptr, 16));
                } else {
                    values.append(m.captured(1).toInt(nullptr, 16));
                    flush();
                }
            }
            at = stop;
        }
    };
    parseBlocks("beginbfrange", "endbfrange", true);
    parseBlocks("beginbfchar", "endbfchar", false);
    return codes;
}

QByteArray utf16Hex(const QString &text)
{
    QByteArray hex;
    for (QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

QByteArray signMap(const QMap<int, int> &written)
{
    const QHash<char16_t, QString> texts = VectorSign::glyphTexts();
    QList<QByteArray> entries;
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        const auto text = texts.constFind(char16_t(it.value()));
        if (it.key() == 0 || text == texts.cend() || text->isEmpty())
            continue;
        entries << "<" + QByteArray::number(it.key(), 16).rightJustified(4, '0').toUpper() + "> <" +
                       utf16Hex(*text) + ">\n";
    }
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // At most a hundred entries a block.
    for (qsizetype i = 0; i < entries.size(); i += 100) {
        const QList<QByteArray> block = entries.mid(i, 100);
        cmap += QByteArray::number(block.size()) + " beginbfchar\n";
        for (const QByteArray &e : block)
            cmap += e;
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

// The objects of a PDF as its cross-reference table places them: number
// to offset. Reads the one table a file that Qt wrote has.
QMap<int, qsizetype> readXref(const QByteArray &pdf, qsizetype at)
{
    QMap<int, qsizetype> offsets;
    if (!pdf.mid(at, 4).startsWith("xref"))
        return offsets;
    at += 4;
    auto skipBlanks = [&] {
        while (at < pdf.size() && QByteArrayView(" \r\n").contains(pdf[at]))
            ++at;
    };
    auto number = [&](qint64 &out) {
        skipBlanks();
        const qsizetype start = at;
        while (at < pdf.size() && pdf[at] >= '0' && pdf[at] <= '9')
            ++at;
        bool ok = false;
        out = pdf.mid(start, at - start).toLongLong(&ok);
        return ok;
    };
    qint64 first = 0, count = 0;
    while (number(first) && number(count)) {
        for (qint64 i = 0; i < count; ++i) {
            skipBlanks();
            if (at + 18 > pdf.size())
                return {};
            const QByteArray entry = pdf.mid(at, 18);
            at += 18;
            if (entry.at(17) == 'n')
                offsets.insert(int(first + i), entry.left(10).toLongLong());
        }
    }
    return offsets;
}

// The dictionary of an object, "<< ... >>", without what follows it.
QByteArray dictionaryAt(const QByteArray &pdf, qsizetype offset, int object)
{
    const QByteArray head = QByteArray::number(object) + " 0 obj";
    if (offset < 0 || pdf.mid(offset, head.size()) != head)
        return {};
    const qsizetype open = pdf.indexOf("<<", offset + head.size());
    qsizetype depth = 0;
    for (qsizetype i = open; i >= 0 && i + 1 < pdf.size(); ++i) {
        if (pdf[i] == '<' && pdf[i + 1] == '<') {
            ++depth;
            ++i;
        } else if (pdf[i] == '>' && pdf[i + 1] == '>') {
            ++i;
            if (--depth == 0)
                return pdf.mid(open, i + 1 - open);
        }
    }
    return {};
}

QByteArray streamObject(const QByteArray &data)
{
    // qCompress puts the length in front of the zlib stream.
    const QByteArray deflated = qCompress(data).mid(4);
    return "<< /Length " + QByteArray::number(deflated.size()) +
           " /Filter /FlateDecode >>\nstream\n" + deflated + "\nendstream";
}

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 4);
}

// A font of one glyph that draws nothing, half an em wide, and rises half
// an em above its base line: drawn at twice a cell's size, each glyph
// covers one cell, and the text runs are drawn in it, invisibly. (An em of
// twice the glyph is also what text extraction takes a one-glyph font's em
// to be, so its idea of the run's height is the cell's.)
constexpr char TextFontName[] = "ScribalonText";
constexpr char TextGlyphCode[] = "01";

QByteArray textFont(int charProc, int descriptor)
{
    return "<< /Type /Font /Subtype /Type3 /Name /" + QByteArray(TextFontName) +
           " /FontBBox [0 0 500 500] /FontMatrix [0.001 0 0 0.001 0 0]"
           " /CharProcs << /blank " +
           QByteArray::number(charProc) +
           " 0 R >> /Encoding << /Type /Encoding /Differences [1 /blank] >>"
           " /FirstChar 1 /LastChar 1 /Widths [500] /FontDescriptor " +
           QByteArray::number(descriptor) + " 0 R /Resources << >> >>";
}

QByteArray textFontDescriptor()
{
    return "<< /Type /FontDescriptor /FontName /" + QByteArray(TextFontName) +
           " /Flags 4 /FontBBox [0 0 500 500] /ItalicAngle 0 /Ascent 500 /Descent 0"
           " /CapHeight 500 /StemV 0 >>";
}

// What a page draws after the writer's own content: that content is
// enclosed in a saved state and marked as standing for no text (see the
// opening stream in addLines), then each line follows as one invisible
// run.
QByteArray textRuns(const PrintedPage &lines, const QTransform &toPoints)
{
    QByteArray runs = "EMC Q\nBT 3 Tr\n";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        PrintedLine line = lines[i];
        if (line.count <= 0 || line.text.isEmpty())
            continue;
        // Text extraction drops a word that is one lone blank: a line that
        // is only that (the note's last) is read at the end of the line
        // before it, where the page has one.
        if (i + 2 == lines.size() && lines[i + 1].text == QLatin1String(" "))
            line.text += QLatin1Char(' ');
        else if (i > 0 && i + 1 == lines.size() && line.text == QLatin1String(" "))
            continue;
        const QPointF start = toPoints.map(line.cells.bottomLeft());
        const double cell =
            toPoints.map(QLineF(line.cells.topLeft(), line.cells.topRight())).length() / line.count;
        runs += "/" + QByteArray(TextFontName) + " " + number(2 * cell) + " Tf\n";
        runs += "/Span << /ActualText <FEFF" + utf16Hex(line.text) + "> >> BDC\n";
        runs += "1 0 0 1 " + number(start.x()) + " " + number(start.y()) + " Tm <" +
                QByteArray(TextGlyphCode).repeated(line.count) + "> Tj\nEMC\n";
    }
    runs += "ET\n";
    return runs;
}

// Adds to `objects` what lays out the pages' lines (see addSignText): the
// text font, the mark around the writer's content, each page's runs, and
// the pages and resources that name them, new objects numbered from `size`
// on. The pages are found through the file's one cross-reference table at
// `xref`, whose dictionaries hold no strings, as Qt writes them. false when
// the file is not as Qt writes it.
bool addLines(const QByteArray &pdf, qsizetype xref, const QByteArray &root,
              const QList<PrintedPage> &pages, const QTransform &toPoints,
              QMap<int, QByteArray> &objects, int &size)
{
    const QMap<int, qsizetype> offsets = readXref(pdf, xref);
    const auto dictionary = [&](int object) {
        return dictionaryAt(pdf, offsets.value(object, -1), object);
    };
    // The pages in their order.
    static const QRegularExpression reference(QStringLiteral("(\\d+) 0 R"));
    static const QRegularExpression kidsField(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]"));
    const QRegularExpressionMatch rootRef = reference.match(QString::fromLatin1(root));
    const QByteArray catalog =
        rootRef.hasMatch() ? dictionary(rootRef.captured(1).toInt()) : QByteArray();
    const QRegularExpressionMatch pagesRef =
        QRegularExpression(QStringLiteral("/Pages (\\d+) 0 R")).match(QString::fromLatin1(catalog));
    if (!pagesRef.hasMatch())
        return false;
    const QRegularExpressionMatch kids =
        kidsField.match(QString::fromLatin1(dictionary(pagesRef.captured(1).toInt())));
    if (!kids.hasMatch())
        return false;
    QList<int> pageObjects;
    for (auto it = reference.globalMatch(kids.captured(1)); it.hasNext();)
        pageObjects << it.next().captured(1).toInt();
    if (pageObjects.size() < pages.size())
        return false;

    const int font = size++, charProc = size++, descriptor = size++, opening = size++;
    objects.insert(font, textFont(charProc, descriptor));
    objects.insert(charProc, streamObject("500 0 d0\n"));
    objects.insert(descriptor, textFontDescriptor());
    objects.insert(opening, streamObject("q\n/Span << /ActualText () >> BDC\n"));
    static const QRegularExpression contentsField(QStringLiteral("/Contents (\\d+ 0 R)"));
    static const QRegularExpression resourcesField(QStringLiteral("/Resources (\\d+) 0 R"));
    const QByteArray fontEntry =
        "/" + QByteArray(TextFontName) + " " + QByteArray::number(font) + " 0 R\n";
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (pages[i].isEmpty())
            continue;
        const int pageObject = pageObjects[i];
        QString page = QString::fromLatin1(dictionary(pageObject));
        const QRegularExpressionMatch contents = contentsField.match(page);
        const QRegularExpressionMatch resources = resourcesField.match(page);
        if (!contents.hasMatch() || !resources.hasMatch())
            return false;
        const int runs = size++;
        objects.insert(runs, streamObject(textRuns(pages[i], toPoints)));
        page.replace(contents.capturedStart(), contents.capturedLength(),
                     QStringLiteral("/Contents [%1 0 R %2 %3 0 R]")
                         .arg(opening)
                         .arg(contents.captured(1))
                         .arg(runs));
        objects.insert(pageObject, page.toLatin1());
        // The page's resources name the text font beside the signs'.
        const int resourcesObject = resources.captured(1).toInt();
        if (objects.contains(resourcesObject))
            continue; // shared with a page before
        QByteArray names = dictionary(resourcesObject);
        if (names.isEmpty())
            return false;
        const qsizetype fontsAt = names.indexOf("/Font <<");
        if (fontsAt >= 0)
            names.insert(fontsAt + 8, "\n" + fontEntry);
        else
            names.insert(2, "\n/Font <<\n" + fontEntry + ">>\n");
        objects.insert(resourcesObject, names);
    }
    return true;
}

} // namespace

bool addSignText(const QString &pdfFile, const QList<PrintedPage> &pages,
                 const QTransform &toPoints)
{
    QFile file(pdfFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pdf = file.readAll();
    file.close();
    const QString text = QString::fromLatin1(pdf);

    // The sign font's Type0 dictionary and its ToUnicode stream.
    static const QRegularExpression fontObject(QStringLiteral(
        "<< /Type /Font\\s*/Subtype /Type0\\s*/BaseFont /(?:[A-Z]{6}\\+)?ScribalonSigns\\b"
        "[^>]*?/ToUnicode (\\d+) 0 R"));
    QList<int> maps;
    auto fonts = fontObject.globalMatch(text);
    while (fonts.hasNext())
        maps << fonts.next().captured(1).toInt();
    const bool withLines = std::any_of(pages.cbegin(), pages.cend(),
                                       [](const PrintedPage &page) { return !page.isEmpty(); });
    if (maps.isEmpty() && !withLines)
        return true; // no sign on these pages, and no text to add

    static const QRegularExpression trailer(
        QStringLiteral("trailer\\s*<<(.*?)>>\\s*startxref\\s*(\\d+)\\s*%%EOF\\s*$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch end = trailer.match(text);
    if (!end.hasMatch())
        return false;
    const QString dict = end.captured(1);
    const auto field = [&dict](const char *name) {
        const QRegularExpressionMatch m =
            QRegularExpression(
                QStringLiteral("/%1\\s+(\\d+(?:\\s+\\d+\\s+R)?)").arg(QLatin1String(name)))
                .match(dict);
        return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
    };
    const QByteArray root = field("Root"), info = field("Info");
    int size = field("Size").toInt();
    if (size <= 0 || root.isEmpty())
        return false;

    // The objects the update replaces or adds, by number.
    QMap<int, QByteArray> objects;
    for (int object : maps) {
        const QRegularExpressionMatch m =
            QRegularExpression(
                QStringLiteral("\\b%1 0 obj\\s*<< /Length (\\d+) >>\\s*stream\\r?\\n").arg(object))
                .match(text);
        if (!m.hasMatch())
            return false;
        const QByteArray old = pdf.mid(m.capturedEnd(), m.captured(1).toLongLong());
        const QByteArray cmap = signMap(readMap(old));
        objects.insert(object, "<< /Length " + QByteArray::number(cmap.size()) + " >>\nstream\n" +
                                   cmap + "endstream");
    }

    if (withLines &&
        !addLines(pdf, end.captured(2).toLongLong(), root, pages, toPoints, objects, size))
        return false;

    QByteArray update = "\n";
    QMap<int, qsizetype> written;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        written.insert(it.key(), pdf.size() + update.size());
        update += QByteArray::number(it.key()) + " 0 obj\n" + it.value() + "\nendobj\n";
    }
    const qsizetype xref = pdf.size() + update.size();
    update += "xref\n";
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        update += QByteArray::number(it.key()) + " 1\n" +
                  QByteArray::number(it.value()).rightJustified(10, '0') + " 00000 n \n";
    update += "trailer\n<<\n/Size " + QByteArray::number(size) + "\n/Root " + root + "\n";
    if (!info.isEmpty())
        update += "/Info " + info + "\n";
    update += "/Prev " + end.captured(2).toLatin1() + "\n>>\nstartxref\n" +
              QByteArray::number(xref) + "\n%%EOF\n";

    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const bool done = file.write(update) == update.size();
    file.close();
    return done && file.error() == QFileDevice::NoError;
}

} // namespace platform
