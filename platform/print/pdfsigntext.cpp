// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdfsigntext.h"

#include "platform/pictures/vectorsign.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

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

} // namespace

bool addSignText(const QString &pdfFile)
{
    QFile file(pdfFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pdf = file.readAll();
    file.close();

    // The sign font's Type0 dictionary and its ToUnicode stream.
    static const QRegularExpression fontObject(QStringLiteral(
        "<< /Type /Font\\s*/Subtype /Type0\\s*/BaseFont /(?:[A-Z]{6}\\+)?ScribalonSigns\\b"
        "[^>]*?/ToUnicode (\\d+) 0 R"));
    QList<int> maps;
    auto fonts = fontObject.globalMatch(QString::fromLatin1(pdf));
    while (fonts.hasNext())
        maps << fonts.next().captured(1).toInt();
    if (maps.isEmpty())
        return true; // no sign on these pages

    static const QRegularExpression trailer(
        QStringLiteral("trailer\\s*<<(.*?)>>\\s*startxref\\s*(\\d+)\\s*%%EOF\\s*$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QString text = QString::fromLatin1(pdf);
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
    const QByteArray size = field("Size"), root = field("Root"), info = field("Info");
    if (size.isEmpty() || root.isEmpty())
        return false;

    QByteArray update = "\n";
    QMap<int, qsizetype> offsets;
    for (int object : maps) {
        const QRegularExpressionMatch m =
            QRegularExpression(
                QStringLiteral("\\b%1 0 obj\\s*<< /Length (\\d+) >>\\s*stream\\r?\\n").arg(object))
                .match(text);
        if (!m.hasMatch())
            return false;
        const QByteArray old = pdf.mid(m.capturedEnd(), m.captured(1).toLongLong());
        const QByteArray cmap = signMap(readMap(old));
        offsets.insert(object, pdf.size() + update.size());
        update += QByteArray::number(object) + " 0 obj\n<< /Length " +
                  QByteArray::number(cmap.size()) + " >>\nstream\n" + cmap + "endstream\nendobj\n";
    }
    const qsizetype xref = pdf.size() + update.size();
    update += "xref\n";
    for (auto it = offsets.cbegin(); it != offsets.cend(); ++it)
        update += QByteArray::number(it.key()) + " 1\n" +
                  QByteArray::number(it.value()).rightJustified(10, '0') + " 00000 n \n";
    update += "trailer\n<<\n/Size " + size + "\n/Root " + root + "\n";
    if (!info.isEmpty())
        update += "/Info " + info + "\n";
    update += "/Prev " + end.captured(2).toLatin1() + "\n>>\nstartxref\n" +
              QByteArray::number(xref) + "\n%%EOF\n";

    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const bool written = file.write(update) == update.size();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

} // namespace platform
