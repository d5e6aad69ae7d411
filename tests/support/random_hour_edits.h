#pragma once
// Seeded random edits of a station's hours through the hour update, checked after every one.

#include <string>
#include <vector>

#include "data/hour_update.h"
#include "tests/support/station_checker.h"

namespace kad {

struct RandomEdits {
    std::vector<Cart> carts;   ///< the carts an edit may put into an hour
    unsigned seed = 1;
    int steps = 1000;
    CheckOptions check;
};

/// Edits random hours of the open station (adds, removals, moves, repeated carts, emptied hours), most
/// on the newest days and the rest across the window, and checks the station after each. Returns the
/// findings of the first edit that left any, with the seed, step, day and hour; empty when all stayed sound.
std::string run_random_hour_edits(LISTS& lists, const HistoryWindow& window, const RandomEdits& edits);

}  // namespace kad
