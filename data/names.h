#pragma once
// Titles and artists: the names of 11TA.DAT, and the three-letter search key of a name.
//
// Records 1..NT are titles and records NT + 1 .. NT + NA artists, one blank-padded 24-character name each.
// A name that is not there reads as 24 blanks; the name routines never report.

#include <array>

#include "data/records.h"

namespace kad {

using Name = Text<24>;

/// Title `key` (1..NT of SETUP): 'W' writes `name`, 'D' blanks the title and `name`, any other letter reads.
/// A key outside the titles gives blanks and writes nothing.
void IOTITL(char mode, int key, Name& name);
/// The same for artist `key` (1..NA), record NT + key.
void IOARTS(char mode, int key, Name& name);

/// The search key of a name: the first letters of its first three words, after a leading "THE ", then
/// "A ", then "I " is dropped; blank where there is no such word.
std::array<char, 3> SRCHKY(const Name& name);

}  // namespace kad
