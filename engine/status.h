#pragma once
// The codes that pass between the main loop, the position search and the rule stages.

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

/// Rule codes beyond the rule numbers 1..37.
enum RuleCode : int {
    NO_RULE = 0,
    RULE_DAYPART = 12,
    RULE_CONDITIONAL_DAYPART = 13,
    RULE_DAYPART_ROTATION = 14,
    RULE_HOUR_ROTATION = 15,
    RULE_SPECIAL_ARTIST = 27,
    RULE_EXACT_TIMING = 28,
    RULE_TARGET_MARKET = 29,
    RULE_RELAXED_MOOD = 35,
    RULE_MAX_SEPARATION_MARK = 36, ///< the '$' rule mark of a song judged at its maximum separation
    RULE_FALLBACK_TYPE = 37,       ///< a song of the wrong type kept in the tried list
    RULE_NO_REPEAT = 777,          ///< the song was already played this week
    RULE_KICKED = 888,             ///< the song was kicked to the back of its category
};

/// The fallback state of a search: the category of the pass, or a fallback category in use.
enum class Fallback : char {
    None = 'N',
    Done = 'D',
};

} // namespace kad
