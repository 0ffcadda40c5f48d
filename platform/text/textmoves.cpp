// SPDX-License-Identifier: GPL-3.0-or-later
#include "textmoves.h"

#include <algorithm>

namespace platform
{

namespace
{

// Works out caret positions in a plain text and keeps no state: text and position go in, a new
// position comes out. horizontalMove chooses between collapsing a selection and stepping by a
// character or a word. The word steps sort characters into line breaks, other white space, the
// separators listed here, and the rest. wordStart and wordEnd walk outward until isWordCharacter
// says no, which also stops them at the ends of the text.
bool isWordSeparator(QChar c)
{
    switch (c.unicode()) {
    case '.':
    case ',':
    case '?':
    case '!':
    case '@':
    case '#':
    case '$':
    case ':':
    case ';':
    case '-':
    case '<':
    case '>':
    case '[':
    case ']':
    case '(':
    case ')':
    case '{':
    case '}':
    case '=':
    case '/':
    case '+':
    case '%':
    case '&':
    case '^':
    case '*':
    case '\'':
    case '"':
    case '`':
    case '~':
    case '|':
    case '\\':
        return true;
    default:
        return false;
    }
}

} // namespace

bool isLineSpace(QChar c)
{
    return c.isSpace() && c != QLatin1Char('\n');
}

int previousCharacter(const QString &text, int position)
{
    if (position <= 0)
        return 0;
    --position;
    // A character is its base with its marks, and both halves of a pair.
    while (position > 0 && (text[position].isLowSurrogate() ? text[position - 1].isHighSurrogate()
                                                            : text[position].isMark()))
        --position;
    return position;
}

int nextCharacter(const QString &text, int position)
{
    const int n = int(text.size());
    if (position >= n)
        return n;
    ++position;
    // Carries the caret past what belongs to the character just stepped over: in "e", combining
    // acute, "x" it goes from 0 to 2.
    while (position < n && (text[position].isLowSurrogate() || text[position].isMark()))
        ++position;
    return position;
}

// In "foo, bar" a caret at 0 goes to 3, before the comma, and from there to 5, past the comma and
// its space.
int nextWord(const QString &text, int position)
{
    const int n = int(text.size());
    if (position >= n)
        return n;
    if (text[position] == QLatin1Char('\n'))
        return position + 1; // on to the next paragraph
    auto end = [&text, n](int p) { return p >= n || text[p] == QLatin1Char('\n'); };
    if (isWordSeparator(text[position])) {
        ++position;
        while (!end(position) && isWordSeparator(text[position]))
            ++position;
    } else {
        while (!end(position) && !isLineSpace(text[position]) && !isWordSeparator(text[position]))
            ++position;
    }
    while (!end(position) && isLineSpace(text[position]))
        ++position;
    return position;
}

// The spaces are skipped before the run, the reverse of nextWord, so that both stop where a run
// starts: in "foo, bar" the stops from 8 are 5, 3 and 0.
int previousWord(const QString &text, int position)
{
    if (position <= 0)
        return 0;
    if (text[position - 1] == QLatin1Char('\n'))
        return position - 1; // back to the previous paragraph
    auto start = [&text](int p) { return p <= 0 || text[p - 1] == QLatin1Char('\n'); };
    while (!start(position) && isLineSpace(text[position - 1]))
        --position;
    if (!start(position) && isWordSeparator(text[position - 1])) {
        --position;
        while (!start(position) && isWordSeparator(text[position - 1]))
            --position;
    } else {
        while (!start(position) && !isLineSpace(text[position - 1]) &&
               !isWordSeparator(text[position - 1]))
            --position;
    }
    return position;
}

int horizontalMove(const QString &text, int caret, int anchor, bool forward, bool word, bool extend)
{
    // With the caret at 7 and the anchor at 3, Left gives 3 and Right gives 7, whichever end the
    // caret was on; word plays no part here.
    if (caret != anchor && !extend)
        return forward ? std::max(caret, anchor) : std::min(caret, anchor);
    if (forward)
        return word ? nextWord(text, caret) : nextCharacter(text, caret);
    return word ? previousWord(text, caret) : previousCharacter(text, caret);
}

bool isWordCharacter(const QString &text, int position)
{
    return position >= 0 && position < text.size() && !text[position].isSpace() &&
           !isWordSeparator(text[position]);
}

int wordStart(const QString &text, int position)
{
    while (isWordCharacter(text, position - 1))
        --position;
    return position;
}

int wordEnd(const QString &text, int position)
{
    while (isWordCharacter(text, position))
        ++position;
    return position;
}

} // namespace platform
