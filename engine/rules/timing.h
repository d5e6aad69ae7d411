#pragma once
// Dayparts, rotation by daypart and hour, timing, audience and the clock's requests.

#include "engine/rules/judging.h"

namespace kad {

/// Rule 14: daypart rotation to a depth of N plays.
Verdict TDPROT(const Judging& in, int depth);
/// Rule 15: hour rotation to a depth of N plays.
Verdict THRROT(const Judging& in, int depth, int pos);
/// Rule 13: conditional daypart.
Verdict TCONDP(const Judging& in);
/// Rule 28 in the pre-test: the song lengths that fit the clock's timing at the position.
struct TimingWindow {
    char result = 'P';
    std::array<Word, 4> TIMTGT{};  ///< LOW1, HIGH1, LOW2, HIGH2 in seconds
};
TimingWindow TIMWIN(const Judging& in, int pos, const QHRA& a, const QHRB& b);
/// Rule 28: the candidate's length against the timing window; RELAX widens it.
Verdict TTIMNG(const Judging& in, bool relax);
/// Rule 10: audience appeal.
Verdict TAPPEL(const Judging& in, int pos, char RUNOPT);
/// The target digit (audience g, age group a) of a grid position.
int TGDIGT(const Judging& in, int column, int position, int g, int a);
/// Rule 31: opener ('Y' or 'F').
Verdict TOPENR(const Judging& in, int pos);
/// Rule 30: clock mood ('Y' or 'F').
Verdict TCLOMD(const Judging& in, int pos);

} // namespace kad
