#pragma once
// The rules by which the engine judges a song, numbered 1..37, and their printed names.

#include "data/records.h"
#include "platform/table.h"
#include "platform/text_field.h"

namespace kad {

/// Rule numbers that the programs name, and the codes that stand where a rule number is reported
/// but name no rule.
enum RuleCode : int {
    NO_RULE = 0, ///< no rule failed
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
    RULE_NO_REPEAT = 777,          ///< the song was played this week in a masked hour
    RULE_KICKED = 888,             ///< the song was sent to the back of the rotation
};

/// RULNAM: the 15-character name of each rule, in rule order; get() reads blanks outside 1..37.
extern const Table1<Text<15>, RULE_COUNT> RULNAM;

} // namespace kad
