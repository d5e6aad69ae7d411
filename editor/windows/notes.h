#pragma once
// The log notes of a song as the notes window edits them: three lines, each a note number with its text
// and its date or count of plays.

#include <array>

#include "data/catalog.h"
#include "editor/editor.h"

namespace kad {

/// One line of the notes window.
struct NoteLine {
    int number = 0;          ///< the note's number, 0 none
    Text<48> text;           ///< as edited
    Text<48> old;            ///< as read or last written
    int date_or_count = 0;   ///< above 1 a day number, 1 neither, 0 or below minus a count of plays
    char status = ' ';
    char change = ' ';       ///< 'W' when only the date or the count changed
};
/// Lines 1..3; entry 0 is unused.
using NoteLines = std::array<NoteLine, 4>;

/// Shows note line r for the line's number: the note read, or a cleared line. A note in use whose count
/// has run out, or whose text is blank, is deleted; a free slot is left free.
void NOTESH(NoteLine& line, int r);
/// Edits the three lines; false when it ended with Esc on the first line (nothing to apply).
bool NOTEED(Action& action, NoteLines& lines);
/// Writes each line's change to the notes: a delete, an add, a new text, or a new date or count.
void NOTEAD(NoteLines& lines);

}  // namespace kad
