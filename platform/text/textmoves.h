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
// Where Left (forward false) or Right puts the caret that stands at caret
// with the selection's other end at anchor: by a character, or with word
// (Ctrl) by a word. With extend (Shift) the anchor stays and the caret
// moves; without it a selection ends at its start (Left) or its end
// (Right), and with none the caret moves.
int horizontalMove(const QString &text, int caret, int anchor, bool forward, bool word,
                   bool extend);
// Whether the character at position belongs to a word (neither space nor
// punctuation); false outside the text.
bool isWordCharacter(const QString &text, int position);
// The ends of the word around a position, as a double click selects it.
int wordStart(const QString &text, int position);
int wordEnd(const QString &text, int position);

} // namespace platform
