/*
 * Checks the arithmetic of play times and dayparts, then the chains that link a cart's plays from
 * the newest to the oldest. LSTPLY in the song names the newest play, history_link leads to the
 * next older one, and DPROT and HRROT hold digits derived from the plays. The Chains tests edit
 * the schedule before they expect no findings, because the checker compares it with the chain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/play_history.h"
#include "data/songs.h"
#include "platform/files.h"
#include "tests/support/station_checker.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tiny_station.h"

namespace kad {
namespace {

struct Console {
    std::vector<std::string> lines;
    Console() {
        // The sink keeps this object's address, so the destructor must remove it before the lines
        // are gone.
        set_console_sink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~Console() { set_console_sink(nullptr); }
};

TEST(PlayTimes, SplitIntoDayHourAndPosition) {
    // An hour has 20 positions, so a day spans 24 * 20 = 480 times and 36 days 17280. Time 16801
    // is 35 * 480 + 1: day 36, hour 1, position 1.
    struct Case {
        int t;
        PlacedTime at;
    } cases[] = {{1, {1, 1, 1}},     {20, {1, 1, 20}},   {21, {1, 2, 1}},      {480, {1, 24, 20}},
                 {481, {2, 1, 1}},   {17280, {36, 24, 20}}, {0, {0, 24, 20}},  {16801, {36, 1, 1}}};
    for (const Case& c : cases) EXPECT_EQ(SPLTIM(c.t), c.at) << c.t;
}

TEST(PlayTimes, DateAndTwelveHourHour) {
    // The date is that of day 36, so day 35 is the 14th. Hours count from 1: hour 14 begins at
    // 13:00 and reads as 1 P, hour 1 as 12 M.
    HistoryWindow window{day_from_ymd(26, 6, 15), {}};
    PlayDate at = TIMDAT(window, play_time(35, 14, 3));
    EXPECT_EQ(at.year * 10000 + at.month * 100 + at.day, 260614);
    EXPECT_EQ(at.hour12, 1);
    EXPECT_EQ(at.letter, 'P');
    at = TIMDAT(window, play_time(36, 1, 1));
    EXPECT_EQ(at.hour12 * 100 + at.day, 1215);
    EXPECT_EQ(at.letter, 'M');
    at = TIMDAT(window, 0);
    EXPECT_EQ(at.year + at.month + at.day + at.hour12, 0);
    EXPECT_EQ(at.letter, ' ');
}

TEST(Dayparts, HoursFallIntoTheirDaypart) {
    // These are the first hours of dayparts 1 to 5, and the last may pass 24. With 27, hour 2
    // counts as 26, the eighth hour from 19: daypart 4, offset 8.
    const DaypartBounds usual{6, 10, 15, 19, 25}, late{6, 10, 15, 19, 27};
    struct Case {
        const DaypartBounds& bounds;
        int hour, daypart, offset;
    } cases[] = {{usual, 5, 5, 5}, {usual, 6, 1, 1}, {usual, 9, 1, 4},  {usual, 19, 4, 1},
                 {usual, 24, 4, 6}, {late, 2, 4, 8}, {late, 3, 5, 1},   {late, 25, 4, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(DAYPT(c.bounds, c.hour), c.daypart) << c.hour;
        EXPECT_EQ(hour_offset(c.bounds, c.daypart, c.hour), c.offset) << c.hour;
    }
}

TEST(RotationWords, RebuildTakesFourAndDropTakesOne) {
    const DaypartBounds b{6, 10, 15, 19, 25};
    SONG song;
    RotationRebuild rebuild;
    rebuild.target = 1;
    // Digits are appended in call order. DPROT takes the dayparts of the first four plays, 1 4 1
    // 1; HRROT[0] takes the offsets of hours 9, 7, 6 and 8 in daypart 1, 4 2 1 3.
    for (int hour : {9, 20, 7, 6, 8, 6, 12}) PACK4(rebuild, b, hour, song);
    EXPECT_EQ(song.DPROT, 1411);
    EXPECT_EQ(song.HRROT[0], 4213);  // the fifth offset of daypart 1 (hour 6) is ignored
    EXPECT_TRUE(rebuild.done);
    // Hour 7 is offset 2 of daypart 1. The first 1 leaves 1411 and the 2 leaves 4213; the digits
    // behind close up and a 0 fills the end.
    DROP4(1, b, 7, song);
    EXPECT_EQ(song.DPROT, 4110);
    EXPECT_EQ(song.HRROT[0], 4130);
}

// Cart 1 plays at three times of day 36; the history words and rotation words follow each change.
class Chains : public ::testing::Test {
  protected:
    void SetUp() override {
        st.maxcrt = 2;
        st.songs = {{1, 'A', 1}, {2, 'A', 1}};
        st.plays = {{play_time(36, 7, 1), 1}, {play_time(36, 12, 5), 1}, {play_time(36, 20, 9), 1}};
        open = open_tiny_station(st);
    }
    SONG song() {
        SONG s;
        IOTUNE('R', 1, s);
        return s;
    }
    void store(const SONG& s) {
        SONG copy = s;
        IOTUNE('W', 1, copy);
    }
    void add(int t) {
        SONG s = song();
        // ADDLOG may change the last play through this variable, so it goes back into the song
        // before the store. Counting PLAYS is left to the caller.
        Word last = s.LSTPLY;
        ADDLOG(open.window, 1, last, t, s);
        s.LSTPLY = last;
        ++s.PLAYS;
        store(s);
    }
    void remove(int t) {
        SONG s = song();
        Word last = s.LSTPLY;
        DELLOG(open.window, 1, last, t, s);
        s.LSTPLY = last;
        --s.PLAYS;
        store(s);
    }
    // The schedule ring must follow the chain for the checker to agree.
    void schedule(int t, Cart cart) {
        PlacedTime at = SPLTIM(t);
        DayGrid grid;
        HourTables tables;
        YMD date = day_to_ymd(window_day_number(open.window, at.day));
        IODAY('R', date.year, date.month, date.day, grid, tables);
        // Only this position of the day just read changes; cart 0 empties it.
        grid.at(at.position, at.hour) = static_cast<Word>(cart);
        IODAY('W', date.year, date.month, date.day, grid, tables);
    }
    std::string findings() { return findings_text(check_open_station({st.bounds, true})); }

    TempDir dir;  // first: the station lives in it
    TinyStation st;
    OpenStation open;
    const int t7 = play_time(36, 7, 1), t12 = play_time(36, 12, 5), t20 = play_time(36, 20, 9);
};

TEST_F(Chains, AnOlderPlayGoesIntoItsPlaceAndTheWordsAreRebuilt) {
    EXPECT_EQ(song().DPROT, 4210);
    const int t9 = play_time(36, 9, 2);
    schedule(t9, 1);
    add(t9);
    EXPECT_EQ(song().LSTPLY, t20);
    // Hour 9 falls between 12 and 7, so the dayparts from the newest play on are 4 2 1 1, and
    // daypart 1 has offsets 4 and 2.
    EXPECT_EQ(song().DPROT, 4211);
    EXPECT_EQ(song().HRROT[0], 4200);
    EXPECT_EQ(findings(), "");
    const SONG before = song();
    add(t12);  // already in the chain: nothing changes but the count this test keeps
    EXPECT_EQ(song().DPROT, before.DPROT);
    EXPECT_EQ(song().HRROT, before.HRROT);
    EXPECT_EQ(history_link(open.window, t12), t9);
}

TEST_F(Chains, TheNewestPlayHeadsTheChain) {
    const int t22 = play_time(36, 22, 1);
    schedule(t22, 1);
    add(t22);
    EXPECT_EQ(song().LSTPLY, t22);
    EXPECT_EQ(song().DPROT, 4421);
    EXPECT_EQ(song().HRROT[3], 4200);
    EXPECT_EQ(findings(), "");
}

TEST_F(Chains, RemovedPlaysLeaveTheChainUntilNoneIsLeft) {
    schedule(t12, 0);
    remove(t12);
    EXPECT_EQ(song().DPROT, 4100);
    EXPECT_EQ(song().HRROT[1], 0);
    // With 12 gone, the link of 20 must lead to the next older play.
    EXPECT_EQ(history_link(open.window, t20), t7);
    EXPECT_EQ(findings(), "");
    schedule(t20, 0);
    remove(t20);
    EXPECT_EQ(song().LSTPLY, t7);
    schedule(t7, 0);
    remove(t7);
    EXPECT_EQ(song().LSTPLY, 0);
    EXPECT_EQ(song().PLAYS, 0);
    EXPECT_EQ(song().DPROT, 0);
    EXPECT_EQ(findings(), "");
}

TEST_F(Chains, MovingAPlayRePointsTheLinkThatLedToIt) {
    const int t13 = play_time(36, 13, 1);
    MOVLOG(open.window, 1, t20, t12, t13);
    EXPECT_EQ(history_link(open.window, t20), t13);
    MOVLOG(open.window, 1, t20, t20, t13);  // the last play itself is the caller's to change
    EXPECT_EQ(history_link(open.window, t20), t13);
}

TEST_F(Chains, ABrokenChainIsReportedAndNeverWalkedForEver) {
    set_history_link(open.window, t12, t20);  // a loop: 20 -> 12 -> 20
    EXPECT_NE(findings(), "");
    Console console;
    // Hour 2 is older than the looped plays, so a search for its place never meets an older play
    // to stop at. Nor can t7 be reached from the loop any more.
    add(play_time(36, 2, 1));
    remove(t7);
    MOVLOG(open.window, 1, t20, t7, t7 + 1);
    const std::vector<std::string> message{"", "", "CART    1 HAS A PROBLEM RUN HISTORY AUDIT", "", ""};
    // Three calls with five lines each. The count is asserted first because begin() + 5 needs at
    // least five lines.
    ASSERT_EQ(console.lines.size(), 15u);
    EXPECT_EQ(std::vector<std::string>(console.lines.begin(), console.lines.begin() + 5), message);
    console.lines.clear();
    Word last = 5;
    SONG s;
    ADDLOG(open.window, 0, last, 7, s);
    MOVLOG(open.window, 0, 5, 1, 2);
    EXPECT_EQ(console.lines, (std::vector<std::string>{"BAD CART IN ADDLOG", "BAD CART IN MOVLOG"}));
}

}  // namespace
}  // namespace kad
