// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "controls/propertystore.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace controls
{

// The stored properties of one instance, in the order they were written.
// Values are text, numbers, truth values or fonts; a value read from a file
// comes back as text (or a font), and the control converts it.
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

    // A key whose value is in the file but cannot be read; its text is kept
    // as it was, so that writing the description again does not lose it.
    void setUnreadable(const QString &key, const QStringList &lines);
    // Those lines; empty for a readable or absent key.
    QStringList unreadableText(const QString &key) const;

    bool operator==(const PropertyBag &other) const { return m_entries == other.m_entries; }

private:
    struct Entry {
        QString key;
        QVariant value;      // invalid when unreadable
        QStringList rawText; // an unreadable value's lines, as read
        bool operator==(const Entry &other) const = default;
    };
    const Entry *find(const QString &key) const;
    Entry &entry(const QString &key);

    std::vector<Entry> m_entries;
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
    static std::optional<FormDescription> load(const QString &path, QString *errorMessage);

    static bool isValidName(const QString &name);

    bool operator==(const FormDescription &other) const = default;

private:
    struct Instance {
        QString name;
        PropertyBag properties;
        bool operator==(const Instance &other) const = default;
    };
    std::vector<Instance> m_instances;
};

} // namespace controls
