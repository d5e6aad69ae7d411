/*
 * Tests the three steps that come before scheduling: reading the run options, refusing a day out
 * of reach, and moving the play history window. The first two work on plain values. The window
 * tests build a tiny station on disk, open it, call move_window and read songs, history and the
 * day ring back through the shared SETUP and the open files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "companions/run_setup.h"
#include "data/day_schedule.h"
#include "data/packets.h"
#include "data/play_history.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "tests/support/station_checker.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tiny_station.h"

namespace kad {
namespace {

// A letter's place here is its index in the option arrays: A is 0, B is 1, H is 7.
const Text<CATEGORIES> LETTERS("ABCDEFGH");

TEST(RunOptions, DefaultsGiveASpecialPassAndEveryReportAsAPrintFile) {
    RUN_OPTIONS o;
    std::string error;
    ASSERT_TRUE(parse_run_options("# nothing but a comment\n\n", LETTERS, o, error));
    // 3 is the special pass and 2 the ordinary one, as the next test shows.
    EXPECT_EQ(o.passes, std::vector<int>{3});
    EXPECT_EQ(o.reports, (std::array<Byte, 4>{1, 1, 1, 1}));
}

TEST(RunOptions, EachLineIsReadAndABadOneIsNamedWithNothingTaken) {
    const std::string good =
        "passes ordinary special   # quotas first, then the fixed positions\n"
        "order C A B\n"
        "floating a 2\n"
        "separation A 3\n"
        "most B 1\n"
        "fallback A B * 2\n"
        "shuffle H 6\n"
        "recycle A C\n"
        "recycle-hours 1 6 2 7\n"
        "break-windows yes\n"
        "preparation N\n"
        "slots 1234 55\n"
        "log none\n"
        "report titles none\n"
        "report work-sheet printer\n";
    RUN_OPTIONS o;
    std::string error;
    ASSERT_TRUE(parse_run_options(good, LETTERS, o, error)) << error;
    EXPECT_EQ(o.passes, (std::vector<int>{2, 3}));
    EXPECT_EQ(o.order, "CAB");
    // The option line has a small a; it counts as category A.
    EXPECT_EQ(o.floating[0], 2);
    EXPECT_EQ(o.separation[0], 3);
    EXPECT_EQ(o.most[1], 1);
    EXPECT_EQ(o.fallback[0].category, 'B');
    EXPECT_EQ(o.fallback[0].level, '*');
    // Level and drop are kept as characters, so the drop is '2' and not the number 2.
    EXPECT_EQ(o.fallback[0].drop, '2');
    EXPECT_EQ(o.shuffle[7], 6);
    EXPECT_EQ(o.recycle, "AC");
    EXPECT_EQ(o.recycle_hours, (std::array<int, 4>{1, 6, 2, 7}));
    EXPECT_TRUE(o.break_windows);
    EXPECT_EQ(o.preparation, 'N');
    EXPECT_EQ(o.slots, (std::vector<std::string>{"1234", "55"}));
    EXPECT_EQ(o.log, 11);
    // The places are work-sheet, titles, artists, titles-by-artist, whatever the order of the
    // lines. 10 is the printer, 11 none and 1 a print file, which the two unnamed reports keep.
    EXPECT_EQ(o.reports, (std::array<Byte, 4>{10, 11, 1, 1}));

    struct Case {
        const char* text;
        const char* error;
    } bad[] = {
        {"order A Z\n", "line 1: no category Z"},
        {"\nseparation A 12\n", "line 2: 12 is not a number from 0 to 9"},
        {"passes special special\n", "line 1: each kind of pass runs once in a run"},
        {"report sheets file\n", "line 1: no report sheets (work-sheet, titles, artists, titles-by-artist)"},
        {"quotas A 1\n", "line 1: unknown option quotas"},
        {"slots 128\n", "line 1: a clock slot is up to six digits 0-7, not 128"},
    };
    for (const Case& c : bad) {
        // Starts from the good options, so the check on CAB shows that "order A Z" does not leave
        // its valid A behind.
        RUN_OPTIONS kept = o;
        EXPECT_FALSE(parse_run_options(c.text, LETTERS, kept, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(kept.order, "CAB");
    }
}

// An empty result means the day is accepted; otherwise it holds the reason. Both limits are 35
// days, with 36 the first refused. The lead-in on the form takes 28 columns, which leaves 52 for
// the reason.
TEST(RunDay, ADayBeforeTheWindowOrTooFarAheadIsRefused) {
    DayNumber base = day_from_ymd(27, 3, 15);
    EXPECT_TRUE(day_refused(base - 36, base, base).has_value());
    EXPECT_FALSE(day_refused(base - 35, base, base).has_value());
    EXPECT_FALSE(day_refused(base + 35, base, base).has_value());
    EXPECT_TRUE(day_refused(base + 36, base, base).has_value());
    // The set-up form shows a refusal on the 80-column message line after "Cannot schedule 2027-03-15: ".
    for (DayNumber day : {DayNumber{0}, base - 36, base + 36})
        EXPECT_LE(28 + day_refused(day, base, base)->size(), 80u) << *day_refused(day, base, base);
}

// A tiny station with plays on window days 1, 2 and 36; moving the window two days on drops the first
// two days' plays and moves the rest back by 960.
TEST(WindowMove, PlayTimesMoveBackAndThoseThatLeaveBecomeZero) {
    TempDir dir;
    TinyStation station;
    station.maxcrt = 20;
    station.songs = {{1, 'A', 1}, {2, 'A', 1}, {3, 'B', 1}, {4, 'B', 1}};
    station.plays = {{play_time(1, 5, 1), 1}, {play_time(2, 7, 3), 2}, {play_time(36, 9, 2), 2},
                     {play_time(3, 1, 1), 3}, {play_time(36, 23, 20), 4}};
    write_tiny_station(station);
    OpenStation open = open_tiny_station(station);
    CheckOptions check;
    check.bounds = open.window.bounds;
    // The station must be sound before the move, or the check at the end would prove nothing about
    // it.
    ASSERT_EQ(findings_text(check_open_station(check)), "");
    SPLIST_TABLE special;
    // The latest play is on day 36 and stays; the one before it is on day 1 and must turn into 0.
    special[1] = {7, 'A', static_cast<Word>(play_time(36, 9, 2)), static_cast<Word>(play_time(1, 1, 1))};
    IO8889('W', special);

    DayNumber base = open.window.base_day;
    // Two days are 960 play times, 480 a day, so window day 36 becomes 34 and day 3 becomes 1.
    move_window(base + 2);

    EXPECT_EQ(day_from_ymd(SETUP.BASDAT[0], SETUP.BASDAT[1], SETUP.BASDAT[2]), base + 2);
    SONG song;
    IOTUNE('R', 1, song);
    EXPECT_EQ(song.LSTPLY, 0);  // its one play has left the window
    IOTUNE('R', 2, song);
    // Cart 2 loses its play on day 2 but keeps the one on day 36, now day 34.
    EXPECT_EQ(song.LSTPLY, play_time(34, 9, 2));
    IOTUNE('R', 3, song);
    EXPECT_EQ(song.LSTPLY, play_time(1, 1, 1));
    // The window is fetched again after the move; a link of 0 ends the song's chain.
    EXPECT_EQ(history_link(station_window(), play_time(34, 9, 2)), 0);  // the play before it is gone
    IO8889('R', special);
    EXPECT_EQ(special[1].latest, play_time(34, 9, 2));
    EXPECT_EQ(special[1].previous, 0);
    YMD newest = day_to_ymd(base + 2);
    DayGrid grid;
    HourTables tables;
    IODAY('R', newest.year, newest.month, newest.day, grid, tables);
    // The ring has 36 days, so the new base day takes over the slot of window day 2. Cart 2 was in
    // it at hour 7 and must not show up as scheduled for the new day.
    EXPECT_EQ(grid, DayGrid{});  // the slot that held window day 2
    EXPECT_EQ(findings_text(check_open_station(check)), "");
}

TEST(WindowMove, ADayAtOrBeforeTheBaseMovesNothing) {
    TempDir dir;
    TinyStation station;
    station.maxcrt = 5;
    station.songs = {{1, 'A', 1}};
    // Day 36 is the base day itself, so a move to the base has to leave this play time as it is.
    station.plays = {{play_time(36, 1, 1), 1}};
    write_tiny_station(station);
    OpenStation open = open_tiny_station(station);
    move_window(open.window.base_day);
    SONG song;
    IOTUNE('R', 1, song);
    EXPECT_EQ(song.LSTPLY, play_time(36, 1, 1));
}

}  // namespace
}  // namespace kad
