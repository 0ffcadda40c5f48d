// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPainterPath>
#include <QString>

namespace artgen
{

// A TrueType font whose glyphs are the given shapes, in the units of the
// 32 x 32 cell: the em is twice the cell's side, the base line its bottom
// edge and the origin its left edge, so that a glyph drawn at a pixel size
// of twice the cell's side at the cell's bottom left covers the cell as the
// shape does, and advances by one cell.
// Glyph i + 1 is shapes[i] and stands for U+E000 + i of the private use
// area (glyph 0 is the empty .notdef). Curves are not kept: the shapes are
// made of straight lines already.
QByteArray signFont(const QList<QPainterPath> &shapes, const QString &family,
                    const QString &postScriptName);

} // namespace artgen
