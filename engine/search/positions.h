#pragma once
// Finding the next position and candidate: the walk at full priority, the position tests, the search
// at dropped priorities and the category fallback.

#include <string_view>

#include "engine/pass_state.h"

namespace kad {

/// The next open position of the category and a candidate for it; gives up with drop level 1.
void NXTPOS(Engine& e);

/// The search at a dropped priority: GoOn with a tried song, SearchAgain after a fallback, NoMore.
Status DROPRI(Engine& e);

/// Category fallback: the open positions whose fallback drop number is reached fall back; returns the
/// first candidate of the fallback category, 0 when none.
Cart CATFBK(Engine& e);

/// Category separation: 'F' when the category stands too near or too often around the position.
char TCATSP(const Engine& e, int pos);

/// Category adjacency: 'F' when a category that may not stand next to this one does.
char TADJAC(const Engine& e, int pos);

/// Positions of the hour that hold a song of the current category, and the category's quota.
struct CategoryCount {
    int placed = 0;
    int quota = 0;
};
CategoryCount CATCNT(const Engine& e);

/// Builds the pattern-code table of the day from the positions' pattern codes.
void POSTXT(Engine& e);

/// The pre-test of a position: works out the mood, tempo and timbre flags and the exact-timing window;
/// SkipPosition when the position cannot be filled for lack of time, else Passed.
Status PRETST(Engine& e, int pos, int& key);

/// A line of free text about the search to the console when switch A is 'Y' and to the print unit
/// unless switch B is 'N'.
void search_note(const Engine& e, std::string_view text);

/// Log line: category adjacency failure at the position.
void LNADJF(const Engine& e, int pos);
/// Log line: the candidate fails the position's pattern.
void LNPATF(const Engine& e, int pos, int pattern);
/// Log line: category separation fails at the position.
void LNSEPF(const Engine& e, int pos);

} // namespace kad
