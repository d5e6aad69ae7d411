#pragma once
// A bench for the rule tests: an engine whose grid, song and format tables a test sets directly.
//
// Hour 14 of the run's day is open with 20 positions of three minutes; every other column holds 20 such
// positions too. The candidate is cart 10 of category 'A', level 1, first artist 101, title 201; carts up
// to 99 have index entries.

#include <memory>

#include "engine/pass_state.h"
#include "engine/rules/judging.h"
#include "engine/rules/stages.h"

namespace kad {

struct RuleBench {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    Engine& e = *engine;
    static constexpr int HOUR = 14;
    static constexpr Cart SONG = 10;
    static constexpr int ARTIST = 101;
    static constexpr int TITLE = 201;

    RuleBench();
    ~RuleBench();

    /// The grid position of (hour, position) of the run's day; hours 0, -1, 25, 26 are the next columns.
    GridPosition& at(int hour, int position) { return e.grid.at(hour + 2, position); }
    /// Puts cart K at (hour, position) with its index entries.
    GridPosition& put(int hour, int position, Cart k, int artist = 0, int title = 0, int album = 0);
    /// Sets the priority of RULE for category 'A'.
    void priority(int rule, int p);
    /// Sets policy value K of category 'A'.
    void policy(int k, int value);
    /// The play-time index of position POS of the bench's hour.
    int now(int pos) const { return (HOUR - 1) * 20 + e.pass.PTBASE - 1 + pos; }
    /// The rules' view of the engine.
    Judging in() const { return judging(e); }
    /// The three stages in order, as the pass runs them.
    StageResult judge(int pos, Word clock_artist = 0);
};

} // namespace kad
