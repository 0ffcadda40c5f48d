// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "controls/olecolor.h"

#include <QFont>
#include <QString>
#include <QVariant>

#include <optional>

namespace controls
{

// Where a host keeps the properties of one control instance, by key.
class PropertyStore
{
public:
    virtual ~PropertyStore() = default;

    // The value stored under key, or defaultValue when there is none.
    // std::nullopt when a value is there but cannot be read.
    virtual std::optional<QVariant> readProperty(const QString &key,
                                                 const QVariant &defaultValue) const = 0;

    // Stores value under key; when it equals defaultValue nothing is kept
    // for the key. An invalid defaultValue means there is none: the value is
    // always stored.
    virtual void writeProperty(const QString &key, const QVariant &value,
                               const QVariant &defaultValue = QVariant()) = 0;
};

// Conversions of a read value to a property's type: std::nullopt when the
// value is not of that type and cannot be taken as one. Stores that keep
// text hand back numbers and truth values as text, so text is accepted
// wherever it reads unambiguously.

// A font object.
std::optional<QFont> fontFromProperty(const QVariant &value);
// A 32-bit integer: any integer from -2^31 to 2^32 - 1, kept as its low 32
// bits (so -2147483633 and 2147483663 both give &H8000000F&).
std::optional<OleColor> colorFromProperty(const QVariant &value);
// Text: text itself, or a number or truth value written out.
std::optional<QString> textFromProperty(const QVariant &value);
// A truth value: a bool, "True"/"False" in any case, or an integer (not 0
// is true).
std::optional<bool> truthFromProperty(const QVariant &value);

} // namespace controls
