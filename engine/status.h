#pragma once
// The codes that pass between the main loop, the position search and the rule stages.

#include "data/rule_names.h"

namespace kad {

/// What a search or a rule stage tells the main loop to do next.
enum class Status : int {
    NoMore = 0,          ///< no more positions of the category in this hour
    Started = 1,         ///< set before each search
    GoOn = 59,           ///< from the drop search: a tried song is ready; from a rejection: next position
    Relaxed = 2,         ///< set between the first and the second stage
    Dropped = 377,       ///< the first stage drops the candidate without a rejection
    SearchAgain = 666,   ///< a position was given up or a fallback set up: search again
    Passed = 1000,       ///< the candidate passed (any code but Rejected and Dropped lets it on)
    Rejected = 2000,     ///< the candidate broke a rule
    SkipPosition = 3199, ///< the position cannot be filled: close it and search again
    ToBack = 5555,       ///< the candidate goes to the back of its rotation; the walk takes the next song
};

/// The fallback state of a search: the category of the pass, or a fallback category in use.
enum class Fallback : char {
    None = 'N',
    Done = 'D',
};

} // namespace kad
