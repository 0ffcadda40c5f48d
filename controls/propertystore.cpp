// SPDX-License-Identifier: GPL-3.0-or-later
#include "propertystore.h"

#include <limits>

namespace controls
{

namespace
{

bool isIntegral(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

std::optional<qint64> integerFrom(const QVariant &value)
{
    if (isIntegral(value)) {
        if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong) {
            const qulonglong u = value.toULongLong();
            if (u > qulonglong(std::numeric_limits<qint64>::max()))
                return std::nullopt;
            return qint64(u);
        }
        return value.toLongLong();
    }
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok, 10);
        if (ok)
            return n;
    }
    return std::nullopt;
}

} // namespace

std::optional<QFont> fontFromProperty(const QVariant &value)
{
    if (value.typeId() != QMetaType::QFont)
        return std::nullopt;
    return value.value<QFont>();
}

std::optional<OleColor> colorFromProperty(const QVariant &value)
{
    const std::optional<qint64> n = integerFrom(value);
    if (!n || *n < std::numeric_limits<qint32>::min() || *n > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return OleColor(quint64(*n) & 0xffffffffu);
}

std::optional<QString> textFromProperty(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (isIntegral(value) || value.typeId() == QMetaType::Double)
        return value.toString();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return std::nullopt;
}

std::optional<bool> truthFromProperty(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    if (const std::optional<qint64> n = integerFrom(value))
        return *n != 0;
    return std::nullopt;
}

} // namespace controls
