/*
 * Builds the rule names into a table of fixed-width texts while the program compiles, so no
 * start-up code is needed to fill it and a name that is too long stops the build.
 */
#include "data/rule_names.h"

#include <cstddef>
#include <string_view>

namespace kad {

namespace {

// The place in the list sets the number: NAMES[11], DAYPART, becomes entry 12, so a name inserted
// in the middle shifts those after it.
constexpr std::string_view NAMES[RULE_COUNT] = {
    "TEMPO",           "RELAXED TEMPO",   "MOOD INTENSITY",  "SOUND CODE",      "RELAX SND CODE",
    "SAME ROLE",       "TYPE SEQUENCING", "PERFECT HARMONY", "REASNBLE HARMNY", "AUDIENCE APPEAL",
    "TIMBRE",          "DAYPART",         "CONDTNL DAYPART", "D.P.  ROTATION",  "HOUR ROTATION",
    "MINIMUM SEP",     "CART LAST PLAY",  "TITLE SEPARATN",  "ALBUM SEPARATN",  "YESTERDAY CART",
    "YESTERDAY TITLE", "YESTRDAY ARTIST", "SAME ARTIST",     "RELAXED ARTIST",  "ARTIST GROUP",
    "RELAX ART GROUP", "SPECIAL ARTIST",  "EXACT TIMING",    "TARGET MARKET",   "CLOCK MOOD",
    "OPENER",          "CLOCK SND CODE",  "CLOCK ARTIST",    "CLOCK CHART",     "RELAXED MOOD",
    "FALLBACK TYPE",   "RELAXED-MAX SEP",
};

constexpr bool all_fit() {
    // A name of exactly 15 characters, such as REASNBLE HARMNY, still passes.
    for (std::string_view n : NAMES)
        if (n.size() > 15) return false;
    return true;
}
static_assert(all_fit(), "a rule name is longer than its 15 characters");

constexpr Table1<Text<15>, RULE_COUNT> make_names() {
    Table1<Text<15>, RULE_COUNT> table;
    for (std::size_t i = 0; i < table.items.size(); ++i) table.items[i].assign(NAMES[i]);
    return table;
}

} // namespace

constinit const Table1<Text<15>, RULE_COUNT> RULNAM = make_names();

} // namespace kad
