#pragma once
// The song query of command Q: one musical criterion that the category's songs must meet.

#include "editor/editor.h"

namespace kad {

/// The criterion of the last query: a letter for what is asked and the value chosen for it.
struct QueryCriterion {
    /// '1' tempo, '2' mood, '3' length, '4' sound code, '5' song type, '6' role, '7' opener, blank none.
    char letter = ' ';
    /// The line chosen in the criterion's window (1..n); for a sound code its letter 'A'..'Z'.
    int value = 0;
};
/// The criterion in force; it lasts from one query to the next.
extern QueryCriterion QCRIT;

/// The length windows in seconds of criterion values 1..4; neighbouring windows overlap.
struct TimeWindow {
    int low, high;
};
constexpr TimeWindow TIME_WINDOWS[5] = {{0, 0}, {0, 165}, {150, 225}, {210, 285}, {270, 1000}};

/// 'P' when the song meets the criterion, else 'F'; cart 0 and no criterion always pass.
char QMATCH(const QueryCriterion& criterion, Cart cart, const SONG& song);
/// Keeps in the song list only the songs that meet the criterion, in their order; the list mark stays
/// between the same songs.
void QFILT(Editor& ed);

}  // namespace kad
