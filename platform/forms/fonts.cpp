// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QHash>

namespace platform
{

// Makes the fonts of the designs: designFont() has the family name mapped by fontFamilyFor(), then
// sets size and style on the result.
QString fontFamilyFor(const QString &designFamily)
{
    static const QHash<QString, QString> map = {
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")},
    };
    // A family without an entry comes back unchanged. The lookup is case-sensitive, so "arial" is
    // not mapped.
    return map.value(designFamily, designFamily);
}

QFont designFont(const QString &designFamily, double points, bool bold, bool underline, bool italic)
{
    QFont f(fontFamilyFor(designFamily));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setUnderline(underline);
    f.setItalic(italic);
    return f;
}

} // namespace platform
