#pragma once
// Separation: keeping a candidate away from other plays of its cart, title, album, artists and group.
//
// Windows are minutes on the position grid; limits are play-time indexes. A failed test leaves in REJVAL
// and REJDET what the rejection line prints.

#include "engine/rules/judging.h"

namespace kad {

/// Rules 23, 24, 27: an artist of the song plays within WINDOW minutes; REJVAL the artist, REJDET.time the
/// start of the conflicting play.
Verdict TARTST(const Judging& in, int pos, int window);
/// Rule 18: another cart of the song's title plays within the hour's title window.
Verdict TTITLE(const Judging& in, int pos);
/// Rule 19: a cart of the song's album plays within WINDOW minutes; REJVAL the distance in minutes.
Verdict TALBUM(const Judging& in, int pos, int window);
/// Rules 25, 26: a song of the song's artist group plays within WINDOW minutes.
Verdict TGROUP(const Judging& in, int pos, int window);

/// Indexes the albums and artists of the grid's songs, once the grid and the per-cart index are loaded.
void index_grid(Engine& e);
/// Counts CART, just placed in the grid where PREVIOUS stood (0: none), in the index of the grid's songs.
void index_placed(Engine& e, Cart previous, Cart cart);

/// Rule 17: the cart's last play lies within LIMIT positions of NOW, by time of day; REJVAL the distance.
Verdict TLASTP(const Judging& in, int now, int limit);
/// Indexes the comparison day for the yesterday tests, once the day and the per-cart index are loaded.
void index_comparison_day(Engine& e);
/// Rules 20, 21, 22: the yesterday tests over the comparison day; the verdict names the failed rule.
Verdict TYSTWK(const Judging& in, int pos, int now);
/// Rules 20, 21, 22 against the cart at (YHOUR, YPOSITION) of the comparison day.
Verdict TYESTD(const Judging& in, int now, int yposition, int yhour);
/// The time-of-day distance in positions from play-time index OTHER - 1 to NOW, failed within LIMIT.
Verdict POSDST(const Judging& in, int limit, int other, int now);

/// Maximum separation: 'Y' when the song has been away long enough to be judged by fewer rules.
char TSEPQK(const Judging& in, int pos);

/// Rule 27 at the first stage: 'F' when a special artist of the song played too recently (REJVAL the
/// artist), 'T' when its entry gives a relaxed artist window (REJVAL the window in minutes), else 'P'.
Verdict TSPART(const Judging& in, int pos);
/// Rule 27 at the third stage: an artist of the song on the comparison day within WINDOW minutes before
/// the start of the grid; REJVAL the artist, REJDET the hour.
Verdict TSPDAY(const Judging& in, int pos, int window);

/// Rule 16: minimum separation. REJVAL is minus the hours found by the position check, or the minutes of
/// the play that the walk over the grid found.
Verdict TMINSP(const Judging& in, int pos, int now);
/// 'Y' when the recycled hours' column COLUMN is left out of the minimum-separation walk.
char MSPWIN(const Judging& in, int column);
/// The song's last play as the minimum-separation test sees it while the category is recycled.
struct LastPlay {
    char result = 'N';   ///< 'Y' when the last play lies in the recycled hours and no earlier play was found
    int LSTPLY = 0;
};
LastPlay MSPLST(const Judging& in);

} // namespace kad
