#pragma once
// The rules by which the engine judges a song, numbered 1..37, and their printed names.

#include "data/records.h"
#include "platform/table.h"
#include "platform/text_field.h"

namespace kad {

/// Codes that stand where a rule number is reported but name no rule.
enum RuleCode : int {
    NO_RULE = 0,       ///< no rule failed
    NO_REPEAT = 777,   ///< the song was played this week in a masked hour
    KICKED_BACK = 888, ///< the song was sent to the back of the rotation
};

/// RULNAM: the 15-character name of each rule, in rule order; get() reads blanks outside 1..37.
extern const Table1<Text<15>, RULE_COUNT> RULNAM;

} // namespace kad
