// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFont>
#include <QString>

// The window designs name Windows font families; on this side each maps to
// an installed family with the same metrics, so text fits the boxes it was
// designed for. This is the one place where the names are mapped.
namespace platform
{

QString fontFamilyFor(const QString &designFamily);
QFont designFont(const QString &designFamily, double points, bool bold = false,
                 bool underline = false, bool italic = false);

} // namespace platform
