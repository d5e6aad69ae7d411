#pragma once
// Musical flow: the tempo, timbre and mood a position allows, and the tests of type sequence, harmony,
// sound codes and roles against the neighbouring songs.

#include "engine/rules/judging.h"

namespace kad {

/// The tempo codes 1..9 allowed at the position: 'N' where the neighbours forbid them.
Text<9> TTEMPO(const Judging& in, int pos, char RUNOPT);

/// The opening and closing timbres allowed at the position (closing 1..5, then opening 1..5).
Text<10> TTIMBR(const Judging& in, int pos, char RUNOPT);

/// The mood intensities 1..5 allowed at the position.
Text<5> TMOOD(const Judging& in, int pos, char RUNOPT);

/// Rule 7: type sequencing.
Verdict TTYPSQ(const Judging& in, int pos, char RUNOPT);

/// Rules 8 ('Y', perfect) and 9 ('N', reasonable): key harmony with the neighbours.
Verdict THARMO(const Judging& in, int pos, char RUNOPT, char mode);

/// Rule 4 at the second stage: sound codes not allowed at the position.
Verdict TSOUND(const Judging& in, int pos);

/// Rules 4 and 5 at the third stage: sound-code limits (the relaxed limits for rule 5).
Verdict TSNDRX(const Judging& in, int pos, char RUNOPT, bool relaxed);

/// Rule 6: roles.
Verdict TROLE(const Judging& in, int pos, char RUNOPT);

} // namespace kad
