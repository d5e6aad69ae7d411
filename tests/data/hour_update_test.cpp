/*
 * Edits single hours of a small station in a temporary directory and checks what HRCHG leaves
 * behind: the play links, each song's last play and play count, the order of the category list and
 * the special artists table. Most tests go through change(), which reads the day, puts the wanted
 * carts in place and runs the update; findings() then runs the station checker over the result.
 * Edits within a test build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/hour_update.h"
#include "data/station_files.h"
#include "platform/files.h"
#include "tests/support/station_checker.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tiny_station.h"

namespace kad {
namespace {

std::vector<char> file_bytes(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Category A level 1: songs 1 to 4 alone, then a packet (slot 2) of 7 and 8. Song 9 has a letter of no
// category; cart 11 holds no song. Plays on day 36 and 35.
class HourUpdateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        st.maxcrt = 12;
        st.songs = {{1, 'A', 1, 0, 5}, {2, 'A', 1, 0, 6}, {3, 'A', 1}, {4, 'A', 1}, {7, 'A', 1, 2, 8}, {8, 'A', 1, 2},
                    {9, 'Z', 1}};
        st.plays = {{play_time(36, 10, 3), 1}, {play_time(36, 12, 1), 1}, {play_time(35, 8, 2), 2},
                    {play_time(36, 9, 1), 7},  {play_time(36, 9, 2), 8}, {play_time(30, 5, 5), 1}};
        open = open_tiny_station(st);
    }

    // Replaces the carts of an hour of a window day and runs the hour update.
    HourChange change(int day, int hour, const std::vector<std::pair<int, Cart>>& placed, bool clear = false) {
        const YMD date = day_to_ymd(window_day_number(open.window, day));
        IODAY('R', date.year, date.month, date.day, grid, tables);
        HourCarts carts{};
        // The hour starts as a copy of what is stored, so a test names only the positions it
        // changes, and cart 0 empties one. With clear set, positions not named become empty.
        for (int p = 1; p <= POSITIONS; ++p) carts[p - 1] = clear ? 0 : grid.at(p, hour);
        for (auto [p, cart] : placed) carts[static_cast<std::size_t>(p - 1)] = static_cast<Word>(cart);
        HourUpdate work{songs, open.lists, splist, open.window, {date.year, date.month, date.day, hour}};
        // The second argument is the base time of the hour. With 20 positions and 24 hours a day
        // has 480 plays, so hour 10 of day 36 gives 35 * 480 + 10 * 20 = 17000.
        return HRCHG(work, (day - 1) * PLAYS_PER_DAY + hour * POSITIONS, grid, carts, tables);
    }
    SONG song(Cart cart) {
        SONG s;
        IOTUNE('R', cart, s);
        return s;
    }
    std::string findings() { return findings_text(check_open_station({st.bounds, true})); }
    std::vector<Cart> list_a1() {
        std::vector<Cart> carts;
        ListPosition at;
        FSTCAT(songs, open.lists, at, 'A', 1);
        // A cart of 0 ends the list. The limit of 20 stops the walk if a damaged list runs in a
        // circle, so the test fails instead of hanging.
        for (Cart c = at.cart; c != 0 && carts.size() < 20; c = NEXT(songs, open.lists, at, 'F')) carts.push_back(c);
        return carts;
    }

    TempDir dir;  // first: the station lives in it
    TinyStation st;
    OpenStation open;
    SongStore songs = song_file_store();
    SPLIST_TABLE splist;
    DayGrid grid;
    HourTables tables;
};

TEST_F(HourUpdateTest, AnUnchangedHourWritesNothing) {
    const auto lp = file_bytes("11LP.DAT"), tune = file_bytes("11TUNE.DAT");
    EXPECT_EQ(change(36, 10, {}), HourChange::Unchanged);
    EXPECT_EQ(file_bytes("11LP.DAT"), lp);
    EXPECT_EQ(file_bytes("11TUNE.DAT"), tune);
}

TEST_F(HourUpdateTest, AMovedPlayKeepsItsLinkAndTheNewerPlayFollowsIt) {
    const int t7 = play_time(36, 10, 7), t12 = play_time(36, 12, 1);
    // Song 1's chain runs from 36/12/1 over 36/10/3 to 30/5/5. When the middle play moves to
    // position 7, its link to the older play must go with it and the newer play must point to the
    // new time.
    EXPECT_EQ(change(36, 10, {{3, 0}, {7, 1}}), HourChange::Applied);
    EXPECT_EQ(history_link(open.window, t7), play_time(30, 5, 5));
    EXPECT_EQ(history_link(open.window, t12), t7);
    EXPECT_EQ(song(1).LSTPLY, t12);
    EXPECT_EQ(change(36, 12, {{1, 0}, {4, 1}}), HourChange::Applied);  // the last play itself moves
    EXPECT_EQ(song(1).LSTPLY, play_time(36, 12, 4));
    EXPECT_EQ(song(1).PLAYS, 3);
    EXPECT_EQ(list_a1(), (std::vector<Cart>{1, 2, 3, 4, 7, 8}));  // a move is no new play
    EXPECT_EQ(findings(), "");
}

TEST_F(HourUpdateTest, RemovingTheOnlyPlayPutsTheSongAtTheHead) {
    change(36, 20, {{1, 2}});  // 2 plays again, and goes to the tail
    EXPECT_EQ(list_a1(), (std::vector<Cart>{1, 3, 4, 7, 8, 2}));
    change(36, 20, {{1, 0}});
    // After the first removal song 2 still has its play of day 35. Only when that goes too does it
    // have none left and move to the head, ahead of song 1.
    change(35, 8, {{2, 0}});
    EXPECT_EQ(song(2).LSTPLY, 0);
    EXPECT_EQ(song(2).PLAYS, 0);
    EXPECT_EQ(list_a1(), (std::vector<Cart>{2, 1, 3, 4, 7, 8}));
    EXPECT_EQ(findings(), "");
}

TEST_F(HourUpdateTest, APlayedPacketSongGoesToTheEndOfItsPacketAndThePacketToTheTail) {
    // Packet 2 moves as a unit. Playing 7 turns it into 8, 7; song 3 then goes behind it; playing
    // 8 takes the whole packet behind 3, now as 7, 8.
    change(36, 14, {{1, 7}});
    EXPECT_EQ(list_a1(), (std::vector<Cart>{1, 2, 3, 4, 8, 7}));
    change(36, 15, {{1, 3}});
    EXPECT_EQ(list_a1(), (std::vector<Cart>{1, 2, 4, 8, 7, 3}));
    change(36, 16, {{1, 8}});
    EXPECT_EQ(list_a1(), (std::vector<Cart>{1, 2, 4, 3, 7, 8}));
    EXPECT_EQ(findings(), "");
}

TEST_F(HourUpdateTest, APacketKeepsItsSongsInOrderOfLastPlay) {
    // Packet 2 chains 8, 7 and 9, by last play; 7 has an older play on day 30.
    st.songs = {{1, 'A', 1}, {8, 'A', 1, 2}, {7, 'A', 1, 2}, {9, 'A', 1, 2}};
    st.plays = {{play_time(36, 5, 1), 8}, {play_time(36, 6, 1), 7}, {play_time(30, 1, 1), 7}, {play_time(36, 7, 1), 9}};
    open = open_tiny_station(st);
    change(36, 6, {{1, 0}});  // 7's last play goes: it falls back before 8
    EXPECT_EQ(list_a1(), (std::vector<Cart>{1, 7, 8, 9}));
    change(36, 5, {{10, 8}});  // 8 plays again, still before the packet's last play
    EXPECT_EQ(list_a1(), (std::vector<Cart>{1, 7, 8, 9}));
    change(36, 3, {{1, 9}});  // an older play of 9 leaves its place
    EXPECT_EQ(list_a1(), (std::vector<Cart>{1, 7, 8, 9}));
    // Song 7 goes behind 9 although 9's play in hour 7 is the later one. Song 8 stayed in place
    // above because it was not the first of the packet when it played again.
    change(36, 6, {{5, 7}});  // the packet's first song, once played, goes to its end
    EXPECT_EQ(list_a1(), (std::vector<Cart>{1, 8, 9, 7}));
    EXPECT_EQ(findings(), "");
}

TEST_F(HourUpdateTest, ACartRepeatedInTheHourPairsItsPlaysInOrder) {
    change(36, 10, {{10, 1}});  // a second play of 1 in the hour
    EXPECT_EQ(findings(), "");
    // The old plays at 3 and 10 pair with the new ones at 5 and 7, and 12 is left over as a new
    // play. The count goes from 4 to 5, and the links must run 12, 7, 5.
    change(36, 10, {{3, 0}, {10, 0}, {5, 1}, {7, 1}, {12, 1}});
    EXPECT_EQ(song(1).PLAYS, 5);
    EXPECT_EQ(history_link(open.window, play_time(36, 10, 12)), play_time(36, 10, 7));
    EXPECT_EQ(history_link(open.window, play_time(36, 10, 7)), play_time(36, 10, 5));
    EXPECT_EQ(findings(), "");
    change(36, 10, {{5, 0}, {12, 0}, {2, 1}});
    EXPECT_EQ(song(1).PLAYS, 4);
    EXPECT_EQ(findings(), "");
}

TEST_F(HourUpdateTest, ASongOfNoListGetsItsHistoryAndACartOfNoSongNothing) {
    const LISTS lists = open.lists;
    const auto tune = file_bytes("11TUNE.DAT");
    change(36, 22, {{1, 9}, {2, 11}});
    EXPECT_EQ(song(9).LSTPLY, play_time(36, 22, 1));
    EXPECT_EQ(song(9).PLAYS, 1);
    const auto after = file_bytes("11TUNE.DAT");
    // A song record has 84 bytes, so cart 11 starts at byte 10 * 84. Its record must stay as it
    // was although the cart now stands in the schedule.
    EXPECT_TRUE(std::equal(after.begin() + 10 * 84, after.begin() + 11 * 84, tune.begin() + 10 * 84));
    EXPECT_EQ(open.lists.heads.items, lists.heads.items);
    EXPECT_EQ(open.lists.counts.items, lists.counts.items);
    EXPECT_EQ(findings(), "cart 11 is scheduled but is no song\n");
}

TEST_F(HourUpdateTest, AnHourOutsideTheWindowIsRefusedBeforeAnythingIsWritten) {
    const auto lp = file_bytes("11LP.DAT"), tune = file_bytes("11TUNE.DAT");
    std::vector<std::string> console;
    set_console_sink([&](std::string_view line) { console.emplace_back(line); });
    const YMD date = day_to_ymd(window_day_number(open.window, 36));
    HourCarts carts{};
    carts[0] = 1;
    // The date names hour 10 of day 36, whose base is 17000. Here 17300 lies one hour past the
    // window's last base, 17280, 16815 is no multiple of 20, and the two play_time values belong
    // to another hour or day.
    for (int base : {0, 17300, play_time(36, 11, 20), play_time(35, 10, 20), 16815}) {
        HourUpdate work{songs, open.lists, splist, open.window, {date.year, date.month, date.day, 10}};
        EXPECT_EQ(HRCHG(work, base, grid, carts, tables), HourChange::Refused) << base;
    }
    set_console_sink(nullptr);
    EXPECT_EQ(console, std::vector<std::string>(5, "HOUR OUTSIDE THE HISTORY WINDOW"));
    EXPECT_EQ(file_bytes("11LP.DAT"), lp);
    EXPECT_EQ(file_bytes("11TUNE.DAT"), tune);
}

TEST_F(HourUpdateTest, ALoopedChainIsReportedAndTheHourStillWritten) {
    set_history_link(open.window, play_time(30, 5, 5), play_time(36, 12, 1));  // the oldest play leads back up
    std::vector<std::string> console;
    set_console_sink([&](std::string_view line) { console.emplace_back(line); });
    EXPECT_EQ(change(36, 10, {{3, 0}, {15, 1}}), HourChange::Applied);
    // Day 29 is older than all other plays of song 1, so finding its place means following the
    // links to the end, which the loop no longer has. The update must still stop and write the
    // hour.
    EXPECT_EQ(change(29, 2, {{4, 1}}), HourChange::Applied);  // an older play walks the whole chain
    set_console_sink(nullptr);
    ASSERT_FALSE(console.empty());
    EXPECT_EQ(console[2], "CART    1 HAS A PROBLEM RUN HISTORY AUDIT");
    EXPECT_EQ(grid.at(4, 2), 1);
}

TEST_F(HourUpdateTest, SpecialArtistsFollowPlaysAddedMovedAndRemoved) {
    SPLIST_TABLE table;
    table[1] = {5, 'A', static_cast<Word>(play_time(36, 12, 1)), static_cast<Word>(play_time(36, 10, 3))};
    table[2] = {0, ' ', 0, 0};  // unused: never matches song 1's second artist of 0
    // The table goes to the file and splist is left alone, so the values checked in splist below
    // show that the update loads the stored table.
    IO8889('W', table);
    const int t = play_time(36, 18, 6);
    change(36, 18, {{6, 1}});
    EXPECT_EQ(splist[1].latest, t);
    EXPECT_EQ(splist[1].previous, play_time(36, 12, 1));
    EXPECT_EQ(splist[2].latest, 0);
    change(36, 18, {{6, 0}, {9, 1}});
    EXPECT_EQ(splist[1].latest, play_time(36, 18, 9));
    change(36, 18, {}, true);
    // An entry holds just two plays. When the latest is removed the previous one moves up and its
    // place becomes 0, although the song's play at 36/10/3 is still scheduled.
    EXPECT_EQ(splist[1].latest, play_time(36, 12, 1));
    EXPECT_EQ(splist[1].previous, 0);
    SPLIST_TABLE stored;
    IO8889('R', stored);
    EXPECT_EQ(stored[1].latest, play_time(36, 12, 1));
    EXPECT_EQ(findings(), "");
}

}  // namespace
}  // namespace kad
