// SPDX-License-Identifier: GPL-3.0-or-later
#include "signtable.h"

#include "editor/glyphtable.h"

#include <stdexcept>

namespace artgen
{

char32_t tableSign(const QString &holder)
{
    for (const editor::GlyphSign &s : editor::glyphSigns) {
        // A file name cannot hold the brackets of a control array element.
        QString file = QString::fromLatin1(s.holder);
        file.replace(QLatin1Char('('), QLatin1Char('_')).remove(QLatin1Char(')'));
        if (file == holder)
            return s.codePoint;
    }
    throw std::runtime_error("no sign for the glyph holder " + holder.toStdString());
}

} // namespace artgen
