#pragma once
// The tried list of a search, and the bookkeeping of a rejected or a placed candidate.

#include "engine/pass_state.h"

namespace kad {

/// Empties the tried list and resets the search's scan start and candidates tried.
void TRYCLR(Engine& e);

/// Records the current candidate as rejected at POS by RULE at the current rule priority.
void TRYADD(Engine& e, int pos, int kind, int rule);

/// Moves the used slots of the tried list to its front.
void TRYCMP(TriedList& tried);

/// Empties every slot of the current candidate's cart.
void TRYDEL(Engine& e);

/// The bookkeeping of a rejected candidate: GoOn, or ToBack when the song leaves its turn.
Status REJECT(Engine& e, int rule, int& pos, const Verdict& verdict, int kind);

/// The bookkeeping of a song placed at POS: rule marks, counters, the grid, timing, special artists,
/// and the song taken out of its chain.
void PLACED(Engine& e, int pos);

} // namespace kad
