#pragma once
// The hour update: the one way in which the editor, the reconciliation and the unscheduling change a
// stored hour. It writes the new carts into the day, and brings the play histories, the songs' last
// plays, play counts and rotation words, the rotation lists and packets and the special-artist list in
// step with them.

#include <array>
#include <vector>

#include "data/day_schedule.h"
#include "data/play_history.h"
#include "data/records.h"
#include "data/rotation_lists.h"
#include "data/songs.h"

namespace kad {

/// The day and hour that the hour update works on, set by its caller.
struct CurrentHour {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;  ///< 1..24
};

/// What the hour update reads and changes besides the day itself.
struct HourUpdate {
    const SongStore& songs;
    LISTS& lists;           ///< the list directory in memory; written back to record 74
    SPLIST_TABLE& splist;   ///< reread from records 88 and 89, updated and written back
    const HistoryWindow& window;
    CurrentHour current;
};

using HourCarts = std::array<Word, POSITIONS>;

/// How an hour update ended.
enum class HourChange {
    Unchanged = 0,  ///< the new carts equal the old ones: nothing was written
    Applied = 1,
    Refused = 2,    ///< the hour lies outside the 36-day window, or BASE is not the current hour's
};

/// Applies the 20 new carts of the current hour. BASE is the play time of position 20 of that hour; GRID
/// is the caller's day, which receives the new carts; TABLES are the day's per-hour tables as the caller
/// holds them.
HourChange HRCHG(HourUpdate& work, int base, DayGrid& grid, const HourCarts& new_carts, HourTables& tables);

/// One cart's plays that stay in the hour: its k-th old position paired with its k-th new one.
struct MovedPlay {
    Cart cart = 0;
    int from = 0;   ///< old position 1..20
    int to = 0;     ///< new position 1..20
    bool last = false;  ///< the cart's last pair in the hour
};

/// The difference of an hour's old and new carts.
struct HourDifference {
    std::array<Cart, POSITIONS + 1> removed{};  ///< by old position: the cart whose play there goes
    std::array<Cart, POSITIONS + 1> added{};    ///< by new position: the cart whose play there is new
    std::vector<MovedPlay> moved;               ///< in order of new position within each cart
};

/// Pairs each cart's old and new positions in order; the surplus of either side is removed or added.
HourDifference DIFFHR(const HourCarts& old_carts, const HourCarts& new_carts);

/// Takes back the play of CART at T: history, play count, special artists and its place in its list.
void UNPLAY(HourUpdate& work, Cart cart, int t);

/// Records the play of CART at T: history, play count, special artists and its place in its list.
void PLAYHR(HourUpdate& work, Cart cart, int t);

}  // namespace kad
