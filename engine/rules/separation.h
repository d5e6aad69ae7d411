#pragma once
// Separation: keeping a candidate away from other plays of its cart, title, album, artists and group.

#include "engine/rules/judging.h"

namespace kad {

/// Rules 23, 24, 27: artist separation within WINDOW minutes.
Verdict TARTST(const Judging& in, int pos, int window);
/// Rules 25, 26: artist group separation within WINDOW minutes.
Verdict TGROUP(const Judging& in, int pos, int window);
/// Rule 18: title separation.
Verdict TTITLE(const Judging& in, int pos);
/// Rule 19: album separation within WINDOW minutes.
Verdict TALBUM(const Judging& in, int pos, int window);
/// Rule 17: cart last play within LIMIT play-time indexes of NOW.
Verdict TLASTP(const Judging& in, int now, int limit);
/// Rules 20, 21, 22: the yesterday tests over the comparison day.
Verdict TYSTWK(const Judging& in, int pos, int limit, int now);
/// Rules 20, 21, 22 against one position of the comparison day.
Verdict TYESTD(const Judging& in, int limit, int now, int yposition, int yhour);
/// Distance from NOW to OTHER in play-time indexes, against LIMIT.
Verdict POSDST(const Judging& in, int limit, int other, int now);
/// Maximum separation: 'Y' when the song is at its maximum separation.
Verdict TSEPQK(const Judging& in, int pos);
/// Rule 27 at the first stage: the special-artist list ('P', 'F' or 'T').
Verdict TSPART(const Judging& in, int pos);
/// Rule 27 at the third stage: the special artist's day check with the relaxed window.
Verdict TSPDAY(const Judging& in, int pos, int window);
/// Rule 16: minimum separation.
Verdict TMINSP(const Judging& in, int pos, int now);
/// Minimum separation within one grid column.
Verdict MSPWIN(const Judging& in, int column);
/// Minimum separation over the songs' last plays.
Verdict MSPLST(const Judging& in);

} // namespace kad
