#pragma once
// Dayparts, rotation by daypart and hour, timing, audience and the clock's requests.

#include "engine/rules/judging.h"

namespace kad {

/// Rule 14: the song's daypart is among its last plays' dayparts, to a depth of N plays.
Verdict TDPROT(const Judging& in, int depth);
/// Rule 15: the hour's offset in its daypart is among the song's last plays there, to a depth of N; a
/// depth of 100 asks instead whether the comparison day played the cart here or next to here.
Verdict THRROT(const Judging& in, int depth, int pos);
/// Rule 13: conditional daypart, a morning play that bars an afternoon hour.
Verdict TCONDP(const Judging& in);

/// Rule 28 in the pre-test: the song lengths that fit the clock's timing at the position.
struct TimingWindow {
    char result = 'P';
    std::array<Word, 4> TIMTGT{0, 3600, 0, 0};  ///< LOW1, HIGH1, LOW2, HIGH2 in seconds
};
TimingWindow TIMWIN(const Judging& in, int pos, const QHRA& a, const QHRB& b);
/// TIMWIN, taken from the memo when the hour, its breaks and its positions are as they were last time.
TimingWindow timing_window(TimingMemo& memo, const Judging& in, int pos, const QHRA& a, const QHRB& b);

/// Rule 28: the candidate's length against the timing windows widened RELAX steps. The verdict's REJVAL
/// is the relaxation as the test leaves it.
struct TimingVerdict {
    Verdict verdict;
    std::array<int, 2> bounds{};   ///< the lower and upper bound last tried, seconds
};
TimingVerdict TTIMNG(const Judging& in, int relax);

/// Rule 10: audience appeal of the song between its neighbours; REJVAL 10 x audience + age group.
Verdict TAPPEL(const Judging& in, int pos, char RUNOPT);
/// The target digit (audience g, age group a) of a grid position.
int TGDIGT(const Judging& in, int column, int position, int g, int a);

/// Rule 31: the clock's opener request ('Y' passed or 'F'). A passed request that shortens the song for
/// the timing test leaves the new length in REJVAL.
Verdict TOPENR(const Judging& in, int pos);
/// Rule 30: the clock's mood request ('Y' passed or 'F').
Verdict TCLOMD(const Judging& in, int pos);
/// The two characters that a failed clock-mood request shows: the request and its kind (blank, '-', '+').
Text<2> clock_mood_shown(const GridPosition& position);

} // namespace kad
