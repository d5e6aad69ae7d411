#pragma once
// Play histories: the play-time index, the 36-day ring of history links and each song's chain of plays.
//
// A play time t = (day - 1) x 480 + (hour - 1) x 20 + position names a position of the 36-day window,
// day 36 being the history base date of the set-up. The history word at t is the play time of the
// previous play of the cart played at t, 0 when there is none: a song's plays form a chain from its
// LSTPLY back in time whose links strictly decrease and end with 0. The rotation words of the song,
// DPROT and HRROT, hold the dayparts and the hour offsets within their daypart of the latest plays.

#include <array>

#include "data/day_schedule.h"
#include "data/records.h"
#include "screen/day_numbers.h"

namespace kad {

constexpr int PLAYS_PER_DAY = POSITIONS * HOURS;                 // 480
constexpr int LAST_PLAY_TIME = RING_DAYS * PLAYS_PER_DAY;        // 17280
constexpr int FIRST_HISTORY_RECORD = 146;

/// The five daypart boundaries as hour numbers 1..25, plus 24 for one past midnight (converted from
/// the set-up's DPBND and DPMARK).
using DaypartBounds = std::array<int, 5>;

/// What the history routines need of the station: the day number of the base date, and the dayparts.
struct HistoryWindow {
    DayNumber base_day = 0;   ///< day number of BASDAT, window day 36
    DaypartBounds bounds{};
};

/// The window of the station in SETUP: its base date's day number and its converted dayparts.
HistoryWindow station_window();

/// Window day, hour and position of a play time.
struct PlacedTime {
    int day = 0;
    int hour = 0;
    int position = 0;
    friend bool operator==(const PlacedTime&, const PlacedTime&) = default;
};

/// Play time of a window day, hour and position.
constexpr int play_time(int day, int hour, int position) { return (day - 1) * PLAYS_PER_DAY + (hour - 1) * 20 + position; }

/// True for a play time inside the window, 1..17280.
constexpr bool in_window(int t) { return t >= 1 && t <= LAST_PLAY_TIME; }

/// Splits a play time into window day, hour and position; 0 gives day 0, hour 24, position 20.
PlacedTime SPLTIM(int t);

/// Day number of a window day.
inline DayNumber window_day_number(const HistoryWindow& window, int day) { return window.base_day + day - RING_DAYS; }

/// Calendar date and 12-hour hour of a play time (hour letter M, A, N or P); T = 0 gives zeros and a blank.
struct PlayDate {
    int year = 0, month = 0, day = 0, hour12 = 0;
    char letter = ' ';
};
PlayDate TIMDAT(const HistoryWindow& window, int t);

/// Daypart 1..5 of an hour; 0 when no daypart holds it.
int DAYPT(const DaypartBounds& bounds, int hour);

/// Offset of an hour within a daypart: counted from 1 at the daypart's first hour, across midnight.
int hour_offset(const DaypartBounds& bounds, int daypart, int hour);

/// A rebuild of DPROT and one HRROT word while a chain is walked from its newest play: the first four
/// dayparts seen make DPROT, the first four offsets of the daypart of interest its HRROT word.
struct RotationRebuild {
    int target = 0;                ///< daypart whose HRROT word is rebuilt
    std::array<int, 4> dayparts{};
    std::array<int, 4> offsets{};
    int dayparts_seen = 0;
    int offsets_seen = 0;
    bool done = false;             ///< four offsets of the target collected
};

/// Feeds the play of HOUR to a rebuild and stores the words built so far in the song; a fifth daypart or
/// offset is ignored.
void PACK4(RotationRebuild& rebuild, const DaypartBounds& bounds, int hour, SONG& song);

/// Takes one play of HOUR out of the song's DPROT and HRROT: the first matching digit goes, later digits
/// move up and a 0 comes in at the units.
void DROP4(int daypart, const DaypartBounds& bounds, int hour, SONG& song);

/// Reads or writes both PLAYH records of a date: 'W' writes, any other letter reads.
void IOHDAY(char mode, int year, int month, int day, DayGrid& grid);

/// Reads or writes the one PLAYH record (hours 1-12 or 13-24) of a day number that holds HOUR.
void IOHIST(char mode, DayGrid& grid, DayNumber day, int hour);

/// The history word at a play time, read from the ring.
Word history_link(const HistoryWindow& window, int t);

/// Stores the history word at a play time.
void set_history_link(const HistoryWindow& window, int t, int link);

/// Adds the play at T to the cart's chain. LAST_PLAY is the song's last play before this play; it
/// becomes the newest play of the chain. The song's DPROT and HRROT follow.
void ADDLOG(const HistoryWindow& window, Cart cart, Word& last_play, int t, SONG& song);

/// Removes the play at T from the cart's chain starting at LAST_PLAY; DPROT and HRROT follow.
void DELLOG(const HistoryWindow& window, Cart cart, Word& last_play, int t, SONG& song);

/// Re-points the chain link that leads to OLD_T to NEW_T; nothing when OLD_T is LAST_PLAY itself (the
/// caller changes LSTPLY).
void MOVLOG(const HistoryWindow& window, Cart cart, int last_play, int old_t, int new_t);

/// The console lines of a broken chain.
void report_broken_chain(Cart cart);

}  // namespace kad
