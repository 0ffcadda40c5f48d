// SPDX-License-Identifier: GPL-3.0-or-later
#include "formdescription.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringView>

#include <algorithm>

namespace controls
{

// ---- PropertyBag ----------------------------------------------------------

namespace
{

// Keeps named blocks of properties and turns them into text and back without disturbing what
// nobody changed. A FormDescription holds the lines before the first header and then its
// instances, each with a PropertyBag whose entries stand in text order; an entry with an empty key
// is a blank line or a comment. fromText stores the raw lines beside each value, and toText
// repeats them unless writeProperty has cleared them, in which case it formats the value anew.
// Both classes look names up in an m_index of positions, which has to stay in step with the list.
// load and save add the file handling around the two text functions.
bool isStorable(const QVariant &value)
{
    // These are the types that toText can put into words through scalarText and fontLines; a type
    // added here needs a text form there.
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QFont:
        return true;
    default:
        return false;
    }
}

} // namespace

// The pointer leads into m_entries and holds only until an entry is added or removed.
const PropertyBag::Entry *PropertyBag::find(const QString &key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.constEnd() ? nullptr : &m_entries[*it];
}

PropertyBag::Entry &PropertyBag::entry(const QString &key)
{
    if (const auto it = m_index.constFind(key); it != m_index.constEnd())
        return m_entries[*it];
    // A new key goes after the last key, before the blank lines and
    // comments that end the block.
    auto at = m_entries.end();
    // With the entries Left, Top, a blank line and a comment, this stops behind Top, at position
    // 2. A block of nothing but comments gives position 0.
    while (at != m_entries.begin() && std::prev(at)->key.isEmpty())
        --at;
    // Worked out before the insert, which makes the iterator invalid.
    const std::size_t position = std::size_t(at - m_entries.begin());
    m_entries.insert(at, Entry{key, {}, {}, 0});
    // Only lines without a key follow it: no other position moves.
    m_index.insert(key, position);
    return m_entries[position];
}

// Adds an entry at the very end, as fromText meets the lines. The key must be new; fromText tests
// that first, since the assertion is absent from release builds.
void PropertyBag::append(Entry entry)
{
    if (!entry.key.isEmpty()) {
        Q_ASSERT(!m_index.contains(entry.key));
        // The size before push_back is the position the entry is about to take.
        m_index.insert(entry.key, m_entries.size());
    }
    m_entries.push_back(std::move(entry));
}

// Needed after a removal, which shifts every entry behind the removed one. Entries without a key
// are skipped, as they cannot be looked up.
void PropertyBag::reindex()
{
    m_index.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i].key.isEmpty())
            m_index.insert(m_entries[i].key, i);
    }
}

// Has three outcomes: the default when the key is absent, std::nullopt when the key is there but
// its text could not be read, and otherwise the value. A scalar that came from a text is a string,
// whatever it looks like.
std::optional<QVariant> PropertyBag::readProperty(const QString &key,
                                                  const QVariant &defaultValue) const
{
    const Entry *e = find(key);
    if (!e)
        return defaultValue;
    if (!e->value.isValid())
        return std::nullopt;
    return e->value;
}

void PropertyBag::writeProperty(const QString &key, const QVariant &value,
                                const QVariant &defaultValue)
{
    if (!FormDescription::isValidName(key))
        qFatal("PropertyBag: \"%s\" cannot be a key", qPrintable(key));
    if (!isStorable(value))
        qFatal("PropertyBag: cannot store a value of type %s under \"%s\"", value.typeName(),
               qPrintable(key));
    // A value equal to its default is not stored, and an entry already there goes with its raw
    // line. Without a valid default the value is written in any case.
    if (defaultValue.isValid() && value == defaultValue) {
        remove(key);
        return;
    }
    Entry &e = entry(key);
    e.value = value;
    // toText prefers the raw text to the value, so a text left here would bring the old value back
    // into the file.
    e.text.clear();
}

bool PropertyBag::contains(const QString &key) const
{
    return find(key) != nullptr;
}

QStringList PropertyBag::keys() const
{
    QStringList result;
    for (const Entry &e : m_entries) {
        if (!e.key.isEmpty())
            result << e.key;
    }
    return result;
}

// An absent key and an unreadable one both give an invalid QVariant; contains tells them apart.
QVariant PropertyBag::value(const QString &key) const
{
    const Entry *e = find(key);
    return e ? e->value : QVariant();
}

void PropertyBag::remove(const QString &key)
{
    if (!m_index.contains(key))
        return;
    // Comments and blank lines around the key stay, because their entries have an empty key.
    std::erase_if(m_entries, [&](const Entry &e) { return !e.key.isEmpty() && e.key == key; });
    reindex();
}

// Gives 0 for an absent key and for one that was added by writeProperty and not read from a text.
int PropertyBag::lineOf(const QString &key) const
{
    const Entry *e = find(key);
    return e ? e->line : 0;
}

// ---- Text form --------------------------------------------------------------

namespace
{

constexpr char indent[] = "    ";

// Line breaks must be escaped because the text form is read line by line. Other control characters
// become \x and exactly two hex digits, as parseScalar expects: the character 0x1b is written as
// \x1b.
QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString truth(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString scalarText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return quoted(value.toString());
    case QMetaType::Bool:
        return truth(value.toBool());
    case QMetaType::Double:
        // Seventeen significant digits are enough to read the same double back; 0.1 is written as
        // 0.10000000000000001.
        return QString::number(value.toDouble(), 'g', 17);
    default:
        return value.toString();
    }
}

// The keys written here have to match those that isFontKey and parseFont know, or a saved font
// could not be read again. Other traits of the font are not stored.
QStringList fontLines(const QFont &font)
{
    QStringList lines;
    lines << QStringLiteral("Family = %1").arg(quoted(font.family()));
    // Qt reports a point size of -1 for a font whose size was set in pixels, so just one of the
    // two sizes is written.
    if (font.pointSizeF() > 0)
        lines << QStringLiteral("PointSize = %1").arg(QString::number(font.pointSizeF(), 'g', 10));
    else
        lines << QStringLiteral("PixelSize = %1").arg(font.pixelSize());
    lines << QStringLiteral("Weight = %1").arg(int(font.weight()));
    lines << QStringLiteral("Italic = %1").arg(truth(font.italic()));
    lines << QStringLiteral("Underline = %1").arg(truth(font.underline()));
    lines << QStringLiteral("StrikeOut = %1").arg(truth(font.strikeOut()));
    return lines;
}

// A value as written after "Key = ": quoted text (escapes undone) or a bare
// word taken as it is. std::nullopt when it cannot be read.
std::optional<QString> parseScalar(QStringView text)
{
    if (!text.startsWith(QLatin1Char('"')))
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text.toString());
    QString out;
    qsizetype i = 1;
    // Ends with i on the closing quote, or at text.size() when there is none. The test after the
    // loop wants i on the last character, so a lone quote (size 1, i 1) is refused, and so is text
    // behind the closing quote.
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"'))
            break;
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++i >= text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case '"':
            out += QLatin1Char('"');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'x': {
            bool ok = false;
            // A single digit also parses as a number, so the length is tested as well: in "\x1 cut
            // off after the 1, the size is 4 and i is 2, and i + 2 reaches the end.
            const ushort code = text.mid(i + 1, 2).toUShort(&ok, 16);
            if (!ok || i + 2 >= text.size())
                return std::nullopt;
            out += QChar(code);
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    // Unterminated, or something after the closing quote.
    if (i != text.size() - 1)
        return std::nullopt;
    return out;
}

std::optional<bool> parseTruth(const QString &text)
{
    // Case counts: "true" is not accepted.
    if (text == QLatin1String("True"))
        return true;
    if (text == QLatin1String("False"))
        return false;
    return std::nullopt;
}

bool isFontKey(const QString &key)
{
    static const QStringList keys = {QStringLiteral("Family"),    QStringLiteral("PointSize"),
                                     QStringLiteral("PixelSize"), QStringLiteral("Weight"),
                                     QStringLiteral("Italic"),    QStringLiteral("Underline"),
                                     QStringLiteral("StrikeOut")};
    return keys.contains(key);
}

// A font block's lines (without braces) as a font; std::nullopt when a line
// is not "Key = Value" of a known key, a value is not of its kind, or the
// family or size is missing.
std::optional<QFont> parseFont(const QList<std::pair<QString, QString>> &items)
{
    QFont font;
    bool haveFamily = false;
    bool haveSize = false;
    for (const auto &[key, raw] : items) {
        const std::optional<QString> value = parseScalar(raw);
        if (!value)
            return std::nullopt;
        bool ok = true;
        if (key == QLatin1String("Family")) {
            if (value->isEmpty())
                return std::nullopt;
            font.setFamily(*value);
            haveFamily = true;
        } else if (key == QLatin1String("PointSize")) {
            const double size = value->toDouble(&ok);
            // Put as a negation so that a NaN is refused too, which size <= 0 would let through.
            if (!ok || !(size > 0))
                return std::nullopt;
            font.setPointSizeF(size);
            haveSize = true;
        } else if (key == QLatin1String("PixelSize")) {
            const int size = value->toInt(&ok);
            if (!ok || size <= 0)
                return std::nullopt;
            font.setPixelSize(size);
            haveSize = true;
        } else if (key == QLatin1String("Weight")) {
            const int weight = value->toInt(&ok);
            // QFont takes weights from 1 to 1000 only, so the range is tested before the call.
            if (!ok || weight < 1 || weight > 1000)
                return std::nullopt;
            font.setWeight(QFont::Weight(weight));
        } else {
            const std::optional<bool> flag = parseTruth(*value);
            if (!flag)
                return std::nullopt;
            if (key == QLatin1String("Italic"))
                font.setItalic(*flag);
            else if (key == QLatin1String("Underline"))
                font.setUnderline(*flag);
            else if (key == QLatin1String("StrikeOut"))
                font.setStrikeOut(*flag);
            else
                return std::nullopt;
        }
    }
    // The other keys may be missing; the font then keeps the defaults of a new QFont for them.
    if (!haveFamily || !haveSize)
        return std::nullopt;
    return font;
}

// "Key = rest" with a valid key.
std::optional<std::pair<QString, QString>> splitAssignment(const QString &line)
{
    // The first equals sign divides the line, so a value may hold more of them: Address = "a=b"
    // gives the key Address and the rest "a=b" with its quotes.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    const QString key = line.left(eq).trimmed();
    if (!FormDescription::isValidName(key))
        return std::nullopt;
    return std::pair{key, line.mid(eq + 1).trimmed()};
}

bool isComment(const QString &line)
{
    // Expects a trimmed line. A mark further along starts no comment: Left = 10 # x has the bare
    // value "10 # x".
    return line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'));
}

bool isHeader(const QString &line)
{
    return line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'));
}

// "Key = {": the first line of a nested block.
bool opensBlock(const QString &line)
{
    const auto assignment = splitAssignment(line);
    return assignment && assignment->second == QLatin1String("{");
}

// Whether a line inside a font block that is never closed may still be
// part of it: a blank line, a comment, a key a font has, or a line that is
// no key at all (it could be nothing else either).
bool canBelongToFont(const QString &line)
{
    if (isComment(line))
        return true;
    const auto assignment = splitAssignment(line);
    return !assignment || isFontKey(assignment->first);
}

} // namespace

// Names and keys are written without quotes or escapes, so they are held to ASCII letters, digits
// and underscores, with no digit first. An empty name fails, which keeps the empty key free to
// mark comment entries in a PropertyBag.
bool FormDescription::isValidName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z_][A-Za-z0-9_]*\\z"));
    return pattern.match(name).hasMatch();
}

PropertyBag &FormDescription::instance(const QString &name)
{
    if (!isValidName(name))
        qFatal("FormDescription: \"%s\" cannot be an instance name", qPrintable(name));
    // The reference returned, here or below, holds only until another instance is added, as that
    // may move the whole list.
    if (const auto it = m_index.constFind(name); it != m_index.constEnd())
        return m_instances[*it].properties;
    m_index.insert(name, m_instances.size());
    // The empty header makes toText write a fresh [Name]. The flag for a blank line in front is
    // set unless this is the first instance.
    return m_instances.emplace_back(Instance{name, QString(), !m_instances.empty(), {}}).properties;
}

const PropertyBag *FormDescription::find(const QString &name) const
{
    const auto it = m_index.constFind(name);
    return it == m_index.constEnd() ? nullptr : &m_instances[*it].properties;
}

QStringList FormDescription::instanceNames() const
{
    QStringList names;
    for (const Instance &i : m_instances)
        names << i.name;
    return names;
}

QString FormDescription::toText() const
{
    // A byte order mark is no line: what follows it starts the first line.
    QString out = m_byteOrderMark ? QString(QChar(0xfeff)) : QString();
    // Positions are measured from behind the byte order mark, so a text that has nothing else yet
    // still counts as being at its start.
    const qsizetype textStart = out.size();
    out += m_lead;
    const auto atStart = [&] { return out.size() == textStart; };
    // A line read last from a text without a line end gets one before
    // anything follows it.
    const auto startLine = [&] {
        // If the last line read was "Left = 10" without a line end, a key added after it would
        // otherwise run on in the same line.
        if (!atStart() && !out.endsWith(QLatin1Char('\n')))
            out += m_lineEnd;
    };
    const auto endsWithBlankLine = [&] {
        // Starting at the last character but one skips the final line end and finds the one before
        // it. For "a\n\n" that is index 1, and what follows is blank; for "a\n" nothing is found
        // and the line "a" is not.
        const qsizetype last = out.lastIndexOf(QLatin1Char('\n'), -2);
        return out.endsWith(QLatin1Char('\n')) &&
               QStringView(out).mid(std::max(last + 1, textStart)).trimmed().isEmpty();
    };
    for (const Instance &instance : m_instances) {
        startLine();
        if (instance.separated && !atStart() && !endsWithBlankLine())
            out += m_lineEnd;
        out += instance.header.isEmpty() ? QStringLiteral("[%1]").arg(instance.name) + m_lineEnd
                                         : instance.header;
        for (const PropertyBag::Entry &e : instance.properties.m_entries) {
            startLine();
            // Covers comments, unreadable values and every value left as read; what remains was
            // set through writeProperty and is formatted here.
            if (!e.text.isEmpty()) {
                out += e.text;
            } else if (e.value.typeId() == QMetaType::QFont) {
                out += e.key + QLatin1String(" = {") + m_lineEnd;
                for (const QString &line : fontLines(e.value.value<QFont>()))
                    out += QLatin1String(indent) + line + m_lineEnd;
                out += QLatin1String("}") + m_lineEnd;
            } else {
                out += e.key + QLatin1String(" = ") + scalarText(e.value) + m_lineEnd;
            }
        }
    }
    return out;
}

std::optional<FormDescription> FormDescription::fromText(const QString &text, QString *errorMessage)
{
    const auto fail = [&](int lineNumber, const QString &why) {
        if (errorMessage)
            *errorMessage = QStringLiteral("line %1: %2").arg(lineNumber).arg(why);
        return std::nullopt;
    };
    FormDescription description;
    // A byte order mark goes back where it was.
    description.m_byteOrderMark = text.startsWith(QChar(0xfeff));
    const qsizetype start = description.m_byteOrderMark ? 1 : 0;
    // Each line with its line end, as read.
    QStringList lines;
    // Line ends stay attached, so that joining the pieces gives the text back exactly. The last
    // piece may have none.
    for (qsizetype from = start; from < text.size();) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        lines << text.mid(from, next - from);
        from = next;
    }
    // The first line decides which line end is used for lines that toText writes anew; lines that
    // were read keep their own.
    if (!lines.isEmpty() && lines.first().endsWith(QLatin1String("\r\n")))
        description.m_lineEnd = QStringLiteral("\r\n");

    QStringList trimmed;
    trimmed.reserve(lines.size());
    for (const QString &line : lines)
        trimmed << line.trimmed();
    // For each line, the first line from there on where a nested block
    // stops looking for its closing brace: a brace, a [Name], or a line
    // that opens a block of its own (a brace after it closes that one).
    std::vector<qsizetype> boundary(std::size_t(lines.size()) + 1, lines.size());
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        boundary[std::size_t(i)] =
            trimmed[i] == QLatin1String("}") || isHeader(trimmed[i]) || opensBlock(trimmed[i])
                ? i
                : boundary[std::size_t(i) + 1];

    PropertyBag *current = nullptr;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const int lineNumber = int(n + 1);
        const QString &line = trimmed[n];
        // Comments inside a block become entries of its bag and keep their place there; those
        // before the first header go to m_lead.
        if (isComment(line)) {
            if (current)
                current->append({QString(), QVariant(), lines[n], lineNumber});
            else
                description.m_lead += lines[n];
            continue;
        }
        if (isHeader(line)) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            if (!isValidName(name))
                return fail(lineNumber, QStringLiteral("\"%1\" is not an instance name").arg(name));
            if (description.find(name))
                return fail(lineNumber, QStringLiteral("instance \"%1\" appears twice").arg(name));
            description.m_index.insert(name, description.m_instances.size());
            // Not done through instance(), because the header is kept as read and no blank line
            // may be added in front of it.
            description.m_instances.push_back(Instance{name, lines[n], false, {}});
            // Set anew after each push_back, which can move the instances and leave the earlier
            // pointer dangling.
            current = &description.m_instances.back().properties;
            continue;
        }
        const auto assignment = splitAssignment(line);
        if (!assignment)
            return fail(lineNumber, QStringLiteral("expected [Name] or Key = Value"));
        const auto &[key, rest] = *assignment;
        if (!current)
            return fail(lineNumber, QStringLiteral("\"%1\" comes before any [Name]").arg(key));
        if (current->contains(key))
            return fail(lineNumber, QStringLiteral("key \"%1\" appears twice").arg(key));

        if (rest != QLatin1String("{")) {
            const std::optional<QString> value = parseScalar(rest);
            // A value that cannot be read is no error: it is stored as an invalid QVariant beside
            // its raw line, so readProperty reports it and toText still writes it back.
            current->append({key, value ? QVariant(*value) : QVariant(), lines[n], lineNumber});
            continue;
        }

        // A nested block, up to its closing brace. One that never closes
        // ends at the first line that cannot belong to it (a key no font
        // has, a [Name], another block, the end of the text), without the
        // blank lines and comments in front of that line, and cannot be
        // read; the keys after it are the instance's own.
        const qsizetype first = n;
        // The search starts one line further on, since the opening line is a boundary itself.
        const qsizetype end = boundary[std::size_t(n) + 1];
        const bool closed = end < lines.size() && trimmed[end] == QLatin1String("}");
        std::optional<QFont> font;
        if (closed) {
            QList<std::pair<QString, QString>> items;
            bool wellFormed = true;
            for (qsizetype i = first + 1; i < end; ++i) {
                if (isComment(trimmed[i]))
                    continue;
                // One malformed line makes the whole font unreadable, but its lines are still kept
                // as raw text below.
                if (const auto item = splitAssignment(trimmed[i]))
                    items << *item;
                else
                    wellFormed = false;
            }
            if (wellFormed)
                font = parseFont(items);
            // The loop's own step then moves past the closing brace.
            n = end;
        } else {
            // Take "Font = {", a "Family" line, a blank line and "Left = 10". The first loop runs
            // to the blank line and stops before Left; the second steps back to the Family line.
            // The entry covers two lines, and Left is read as a key of the instance.
            while (n + 1 < end && canBelongToFont(trimmed[n + 1]))
                ++n;
            while (n > first && isComment(trimmed[n]))
                --n;
        }
        // The entry spans the block from its opening line to line n and carries the number of the
        // opening line.
        current->append({key, font ? QVariant::fromValue(*font) : QVariant(),
                         lines.mid(first, n - first + 1).join(QString()), lineNumber});
    }
    return description;
}

bool FormDescription::save(const QString &path, QString *errorMessage) const
{
    QSaveFile file(path);
    const QByteArray bytes = toText().toUtf8();
    // QSaveFile writes to a temporary file and replaces the target in commit. That is reached only
    // after a complete write, so a failure before it leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (errorMessage)
            *errorMessage = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

std::optional<FormDescription> FormDescription::load(const QString &path, QString *errorMessage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorMessage)
            *errorMessage = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // Qt's decoder drops a byte order mark; it is kept as a character here.
    const QByteArray byteOrderMark("\xef\xbb\xbf");
    const bool marked = bytes.startsWith(byteOrderMark);
    const QString text =
        marked ? QChar(0xfeff) + QString::fromUtf8(bytes.mid(3)) : QString::fromUtf8(bytes);
    // Decoding replaces bytes that are not UTF-8 with U+FFFD, so encoding again gives other bytes:
    // a lone 0xE9 comes back as three. Such a file is refused, because saving it later would lose
    // the original bytes.
    if (text.toUtf8() != bytes) {
        // A line of bytes that are not UTF-8 (a line end is never part of a
        // character, so lines can be looked at one by one).
        int lineNumber = 1;
        for (const QByteArray &line : (marked ? bytes.mid(3) : bytes).split('\n')) {
            if (QString::fromUtf8(line).toUtf8() != line)
                break;
            ++lineNumber;
        }
        if (errorMessage)
            *errorMessage = QStringLiteral("%1: line %2: not UTF-8 text; the file is left as it is")
                                .arg(path)
                                .arg(lineNumber);
        return std::nullopt;
    }
    QString why;
    // The reason is caught in a local string so that the path can be put before the line number
    // that fromText gives.
    std::optional<FormDescription> description = fromText(text, &why);
    if (!description && errorMessage)
        *errorMessage = QStringLiteral("%1: %2").arg(path, why);
    return description;
}

} // namespace controls
