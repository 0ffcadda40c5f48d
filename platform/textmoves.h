// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// Where the caret goes in a plain text, as in a classic edit control: by
// characters (a base with its marks, both halves of a surrogate pair) and by
// words (runs of letters, runs of punctuation, each with the spaces behind
// it; a line break is a stop of its own).
namespace platform
{

// White space that is not a line break.
bool isLineSpace(QChar c);

int previousCharacter(const QString &text, int position);
int nextCharacter(const QString &text, int position);
// Ctrl+Left and Ctrl+Right.
int previousWord(const QString &text, int position);
int nextWord(const QString &text, int position);
// Whether the character at position belongs to a word (neither space nor
// punctuation); false outside the text.
bool isWordCharacter(const QString &text, int position);
// The ends of the word around a position, as a double click selects it.
int wordStart(const QString &text, int position);
int wordEnd(const QString &text, int position);

} // namespace platform
