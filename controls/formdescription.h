// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "controls/propertystore.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace controls
{

// The stored properties of one instance, in the order they were written.
// Values are text, numbers, truth values or fonts; a value read from a file
// comes back as text (or a font), and the control converts it. What was read
// from a file (comments, blank lines, keys nobody asks for, a value exactly
// as it was written) is written back as it was until its key is written
// anew.
class PropertyBag final : public PropertyStore
{
public:
    std::optional<QVariant> readProperty(const QString &key,
                                         const QVariant &defaultValue) const override;
    void writeProperty(const QString &key, const QVariant &value,
                       const QVariant &defaultValue = QVariant()) override;

    bool contains(const QString &key) const;
    QStringList keys() const;
    // The stored value; invalid when the key is absent or unreadable.
    QVariant value(const QString &key) const;
    // Forgets the key and its value.
    void remove(const QString &key);
    // The line of the text the key was read from, counting from 1; 0 when it
    // was not read from a text.
    int lineOf(const QString &key) const;

    bool operator==(const PropertyBag &other) const { return m_entries == other.m_entries; }

private:
    friend class FormDescription;
    struct Entry {
        QString key;    // empty for a line without a key: blank or a comment
        QVariant value; // invalid when unreadable
        QString text;   // the lines as read, line ends included; empty once written anew
        int line = 0;
        bool operator==(const Entry &other) const = default;
    };
    const Entry *find(const QString &key) const;
    Entry &entry(const QString &key);
    // A key or a line as read from a text; a key must not be there yet.
    void append(Entry entry);
    void reindex();

    std::vector<Entry> m_entries;
    // Where each key is in m_entries, so that a lookup does not walk them.
    QHash<QString, std::size_t> m_index;
};

// A window's stored description: a block of properties for each instance it
// holds, by the instance's name, kept as text:
//
//     [lnkHome]
//     Font = {
//         Family = "Liberation Sans"
//         PointSize = 10
//         Weight = 400
//         Italic = False
//         Underline = False
//         StrikeOut = False
//     }
//     Caption = "Home page"
//     BackColor = 16777215
//
// Text is quoted, with \" \\ \n \r \t and \xHH escapes; numbers are decimal;
// truth values are True and False; a font is a nested block. Lines starting
// with # or ; are comments. Names and keys are letters, digits and _, not
// starting with a digit.
// A nested block that is never closed ends at the first line that cannot
// belong to it (a key no font has, another block, a [Name]); it is kept as
// an unreadable key, and the keys after it are its instance's own.
//
// A description read from a text and written again gives the same text:
// its line ends (\n or \r\n), blank lines, comments, unknown keys and
// unreadable values are kept as they were; what is added or written anew
// takes the line end of the text's first line.
class FormDescription
{
public:
    // The block of the named instance, added empty at the end when missing.
    // The name must be valid (isValidName).
    PropertyBag &instance(const QString &name);
    const PropertyBag *find(const QString &name) const;
    QStringList instanceNames() const;
    bool isEmpty() const { return m_instances.empty(); }

    QString toText() const;
    // std::nullopt with a message naming the line when text is not a
    // description. A value that cannot be read is no such error: it is kept
    // as an unreadable key of its block.
    static std::optional<FormDescription> fromText(const QString &text, QString *errorMessage);

    bool save(const QString &path, QString *errorMessage) const;
    // Refuses a file that is not UTF-8 text, naming the first line that is
    // not, so that nothing in it is ever rewritten as something else.
    static std::optional<FormDescription> load(const QString &path, QString *errorMessage);

    static bool isValidName(const QString &name);

    bool operator==(const FormDescription &other) const
    {
        return m_byteOrderMark == other.m_byteOrderMark && m_lead == other.m_lead &&
               m_lineEnd == other.m_lineEnd && m_instances == other.m_instances;
    }

private:
    struct Instance {
        QString name;
        QString header;         // the [Name] line as read; empty for a new block
        bool separated = false; // a new block after another: a blank line goes before it
        PropertyBag properties;
        bool operator==(const Instance &other) const = default;
    };
    bool m_byteOrderMark = false; // the text began with one, before everything else
    QString m_lead;               // comments and blank lines before the first block
    QString m_lineEnd = QStringLiteral("\n");
    std::vector<Instance> m_instances;
    QHash<QString, std::size_t> m_index; // where each instance is in m_instances
};

} // namespace controls
