#pragma once
// What a rule test reads: the pass's blocks, each as const&. A test returns its verdict and changes
// nothing; the stages keep what the verdicts leave for later.

#include "data/records.h"
#include "engine/pass_state.h"

namespace kad {

/// The blocks a rule reads.
struct Judging {
    const Pass& pass;
    const PositionGrid& grid;
    const CartIndex& carts;
    const HourSetup& hour;
    const Search& search;
    const CurrentSong& song;
    const RuleMemo& memo;
    const FORMAT_TABLES& formats;
};

/// The view of the engine that the rule tests read.
inline Judging judging(const Engine& e) {
    return {e.pass, e.grid, e.carts, e.hour, e.search, e.song, e.memo, FMTTAB};
}

/// The priority of rule q for the candidate's category under the hour's format.
int rule_priority(const Judging& in, int rule);

/// Whether a rule of priority p is tested at the current test level.
inline bool applies(const Judging& in, int priority) { return priority > in.search.TSTLVL; }

} // namespace kad
