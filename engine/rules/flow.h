#pragma once
// Musical flow: the tempo, timbre and mood a position allows, and the tests of type sequence, harmony,
// sound codes and roles against the neighbouring songs.
//
// A rule reads the pass and answers a verdict; where a failure leaves something behind (a memo flag, a
// rejection count, the role field of the rejection line) the stage that called it writes it.

#include "engine/rules/judging.h"

namespace kad {

/// The mood limits of a format: the largest and smallest sum of three moods, the largest fall and rise.
struct MoodLimits {
    int high = 0, low = 0, fall = 0, rise = 0;
    bool operator==(const MoodLimits&) const = default;
};
/// The limits stored in the three MOODPR bytes.
MoodLimits mood_limits(const std::array<Byte, 3>& MOODPR);

/// The tempo codes 1..9 allowed at the position: 'N' where the neighbours forbid them. RELAXED lets only
/// the table's 'B' entries forbid.
Text<9> TTEMPO(const Judging& in, int pos, char RUNOPT, bool relaxed = false);

/// The opening and closing timbres allowed at the position (closing 1..5, then opening 1..5).
Text<10> TTIMBR(const Judging& in, int pos, char RUNOPT);

/// The mood intensities 1..5 allowed at the position under the format's mood limits, or under LIMITS.
Text<5> TMOOD(const Judging& in, int pos, char RUNOPT);
Text<5> TMOOD(const Judging& in, int pos, char RUNOPT, const MoodLimits& limits);

/// Rule 7: type sequencing.
Verdict TTYPSQ(const Judging& in, int pos, char RUNOPT);

/// Rules 8 ('Y', perfect) and 9 ('N', reasonable): key harmony with the neighbours. A failure leaves the
/// neighbour's key in REJVAL and the failed side in REJDET.value: 1 the opening, 2 the closing key.
Verdict THARMO(const Judging& in, int pos, char RUNOPT, char mode);

/// True when key K harmonises with neighbour key X in MODE ('Y' perfect, 'N' reasonable, other both).
bool harmonises(int x, int k, char mode);

/// Rule 4 at the third stage: the time windows of the song's sound codes under LIMITS; a failure leaves
/// the index 1..4 of the code in REJDET.value.
Verdict TSOUND(const Judging& in, int pos, const Table1<Word, SOUND_CODES>& limits);

/// Rules 4 and 5 at the third stage: the longest runs of the song's sound codes under LIMITS; a failure
/// leaves the index 1..4 of the code in REJDET.value.
Verdict TSNDRX(const Judging& in, int pos, char RUNOPT, const Table1<Word, SOUND_CODES>& limits);

/// Rule 6: the longest run of songs with the song's role; a failure leaves in REJDET.value the memo
/// entry 1..2 that takes the role (0 when both are taken).
Verdict TROLE(const Judging& in, int pos, char RUNOPT);

} // namespace kad
