#pragma once
// The per-hour set-up of a category, and the position state of the hour.

#include "engine/pass_state.h"

namespace kad {

/// Hour set-up of the current category and hour: format tables, level shares, search depths, heading.
void HRSET(Engine& e);

/// Reads the hour control records of the current hour: patterns, quotas, separations, adjacency.
void RDHCTL(Engine& e);

/// True when some hour of the day has a quota for the current category.
bool CATUSE(Engine& e);

/// Opens the hour's positions for the category and the pass mode; clears work entries, clock artists and
/// the positions turned over by fallbacks.
void CLRPOS(Engine& e);

/// Saves a position's clock requests at its first candidate, restores them for every later one; returns
/// the position's clock artist.
Word POSSAV(Engine& e, int pos);

} // namespace kad
