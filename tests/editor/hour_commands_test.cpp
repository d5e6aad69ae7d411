#include "tests/editor/editor_fixture.h"

#include <cctype>

#include "data/day_schedule.h"
#include "data/rotation_lists.h"
#include "data/songs.h"

namespace kad {
namespace {

TEST(BreakTimes, ShowOnlyTheDigitsThatSaySomething) {
    struct Case {
        int seconds;
        const char* shown;
    };
    for (Case c : {Case{0, "     "}, Case{45, "  :45"}, Case{65, " 1:05"}, Case{600, "10:00"}})
        EXPECT_EQ(BRKTIM(c.seconds).str(), std::string(c.shown).substr(0, std::string(c.shown).find_last_not_of(' ') + 1))
            << c.seconds;
}

TEST_F(EditorTest, JMarksJOnTheSameLineDoesNothingJElsewhereSwaps) {
    key_push(BiosKey::Enter);
    type("N");
    key_push(BiosKey::Down);
    type("N");
    key_push(BiosKey::Up);
    type("J");
    type("J");  // the marked line again: nothing
    key_push(BiosKey::Down);
    type("J");
    run({});
    ASSERT_GT(ed.line[1].cart, 0);
    ASSERT_GT(ed.line[2].cart, 0);
    EXPECT_EQ(ed.jmark, 0);
    EXPECT_TRUE(ed.changed);
    EXPECT_NE(title(1), title(2));
}

TEST_F(EditorTest, MoveThenEnterPutsTheSongBack) {
    key_push(BiosKey::Enter);
    type("N");
    type("M");
    key_push(BiosKey::Enter);
    run({});
    EXPECT_GT(ed.line[1].cart, 0);
    EXPECT_NE(title(1), " ***** UNSCHEDULED **** ");
}

TEST_F(EditorTest, MoveThenAnotherKeyLeavesTheSongOutOfTheHour) {
    key_push(BiosKey::Enter);
    type("N");
    type("M");
    type("X");
    run({});
    EXPECT_EQ(ed.line[1].cart, 0);
}

TEST_F(EditorTest, LeavingAChangedLineMarksItAndF5TakesTheMarkAway) {
    key_push(BiosKey::Enter);
    type("N");
    key_push(BiosKey::Down);
    run({});
    EXPECT_EQ(row(3, 2, 1), "\xF9");
    fresh_station();
    key_push(BiosKey::Enter);
    type("N");
    key_push(BiosKey::Down);
    key_push(BiosKey::function(5));  // the hour as loaded
    run({});
    EXPECT_EQ(ed.line[1].cart, 0);
    EXPECT_EQ(row(3, 2, 1), " ");
}

TEST_F(EditorTest, UEmptiesTheLine) {
    key_push(BiosKey::Enter);
    type("N");
    type("U");
    key_push(BiosKey::End);  // no song: line 1
    run({});
    EXPECT_EQ(ed.line[1].cart, 0);
    EXPECT_EQ(title(1), " ***** UNSCHEDULED **** ");
}

TEST_F(EditorTest, EachTimeViewHeadsTheSongLengthOverItsLastDigit) {
    for (int view = 2; view <= 4; ++view) {
        fresh_station();
        key_push(BiosKey::Enter);
        type("N");
        for (int i = 1; i < view; ++i) key_push(BiosKey::function(6));
        run({});
        std::string head = row(2, 65, 15), line = row(3, 65, 15);
        std::size_t len = head.find("Len");
        ASSERT_NE(len, std::string::npos) << view;
        std::size_t under = len + 2;
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[under]))) << view << ": " << head << "/" << line;
        EXPECT_FALSE(under + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[under + 1])))
            << view << ": " << head << "/" << line;
    }
}

TEST_F(EditorTest, TheNeighbourHoursOfTheWindowsEdgesHoldNoOtherDaysSongs) {
    run({BiosKey::Enter});  // the oldest day of the empty window, hour 1
    std::vector<Word> grouped;
    for (Cart c = 1; c <= ed.songs.count && grouped.size() < 20; ++c) {
        SONG song;
        IOTUNE('R', c, song);
        if (is_song(c, song) && song.GRPNUM >= 1 && song.GRPNUM <= 26) grouped.push_back(static_cast<Word>(c));
    }
    ASSERT_EQ(grouped.size(), 20u);
    // The base day and the day before it end with grouped songs; the base day's ring slot is also the
    // slot of the day before the window, and the oldest day's is that of the day after the base day.
    const DayNumber base = ed.window.base_day, oldest = base - 35;
    for (auto [day, hour] : {std::pair{base, 24}, std::pair{base - 1, 24}, std::pair{oldest, 1}}) {
        DayGrid grid;
        HourTables tables;
        read_day(day, grid, tables);
        for (int p = 1; p <= 20; ++p) grid.at(p, hour) = grouped[static_cast<std::size_t>(p - 1)];
        YMD d = day_to_ymd(day);
        IODAY('W', d.year, d.month, d.day, grid, tables);
    }
    auto groups = [&](int first) {
        int n = 0;
        for (int i = first; i < first + 20; ++i) n += ed.neighbours[static_cast<std::size_t>(i)] != ' ';
        return n;
    };
    struct Case {
        DayNumber day;
        int hour;
        int before, after;  // grouped neighbours expected in the hour before and the hour after
    };
    for (Case c : {Case{oldest, 1, 0, 0}, Case{base, 24, 0, 0}, Case{base, 1, 20, 0}}) {
        ed.day = c.day;
        ed.hour = c.hour;
        LDPLAY(ed);
        NBRHRS(ed);
        EXPECT_EQ(groups(1), c.before) << c.day - base << " " << c.hour;
        EXPECT_EQ(groups(41), c.after) << c.day - base << " " << c.hour;
    }
}

TEST_F(EditorTest, AnEmptyHourShowsItsClocksBreaksTheClosingOneCountedAndListedInTheBreaksWindow) {
    run({BiosKey::Enter});  // hour 1: the overnight clock, segments of 5, 4 and 4 and a closing break
    std::string marks;
    for (int n = 1; n <= 20; ++n) marks += row(n + 2, 0, 1);
    EXPECT_EQ(marks, "*    *   *   *      ");
    EXPECT_EQ(row(1, 63, 5), " 8:20");  // 0:10, 4:00, 4:00 and the closing 0:10
    fresh_station();
    key_push(BiosKey::Enter);
    run({BiosKey::function(3)});
    std::string kinds;
    for (int r = 0; r < 25; ++r) {
        std::string text = row(r);
        for (auto [shown, kind] : {std::pair{"LEGAL ID", 'L'}, std::pair{"COMMERCIAL STOP SET", 'C'},
                                   std::pair{"TOP OF THE HOUR SWEEPER", 'T'}, std::pair{"** UNSCHEDULED **", 'U'}})
            if (text.find(shown) != std::string::npos) kinds += kind;
    }
    EXPECT_EQ(kinds, "LUUUUUCUUUUCUUUUT");
}

TEST_F(EditorTest, InsertingOrDeletingAPositionKeepsEveryBreakOfTheClock) {
    key_push(BiosKey::Enter);
    type("I");  // on line 1, the first position after the hour's first break
    run({});
    EXPECT_EQ(row(3, 0, 1), "*");
    EXPECT_EQ(row(1, 63, 5), " 8:20");
    fresh_station();
    key_push(BiosKey::Enter);
    type("I");
    run({BiosKey::function(3)});
    std::string kinds;
    for (int r = 0; r < 25; ++r) {
        std::string text = row(r);
        if (text.find("LEGAL ID") != std::string::npos) kinds += 'L';
        if (text.find("** UNSCHEDULED **") != std::string::npos) kinds += 'U';
    }
    EXPECT_EQ(kinds.substr(0, 2), "LU") << "the breaks window lost the break before line 1";
    // A closing break on line 20 (a clock of 19 positions) stays when a song is deleted above it.
    ed.pos[LINES].break_length = 90;
    ed.pos[LINES].code = '*';
    DELPOS(ed, 1);
    EXPECT_EQ(ed.pos[LINES].break_length, 90);
}

// A category and level list as the walk meets it: each cart with its packet slot.
std::vector<std::pair<Cart, int>> rotation_of(const Editor& ed, char letter, int level) {
    std::vector<std::pair<Cart, int>> walk;
    ListPosition at;
    FSTCAT(ed.store, ed.lists, at, letter, level);
    for (Cart c = at.cart; c > 0 && at.level == level; c = NEXT(ed.store, ed.lists, at, 'F'))
        walk.emplace_back(c, at.slot);
    return walk;
}

TEST_F(EditorTest, BOnABlankLevelStartsAtTheEndOfLevelOneAndOnAStarAtTheEndOfLevelThree) {
    struct Case {
        char requested;
        int level;
    };
    for (Case c : {Case{' ', 1}, Case{'*', 3}, Case{'2', 2}}) {
        fresh_station();
        run({BiosKey::Enter});
        // An empty position whose clock asks for category E at that level (E has songs of all three).
        ed.line[1] = LineSong{};
        ed.line[1].category = 'E';
        ed.line[1].level = c.requested;
        type("B");
        try {
            HRSCRN(ed);
        } catch (const Fatal& f) {
            if (f.code != ExitCode::NoInput) throw;
        }
        ASSERT_GT(ed.line[1].cart, 0) << c.requested;
        SONG song;
        IOTUNE('R', ed.line[1].cart, song);
        EXPECT_EQ(song.CAT, 'E');
        EXPECT_EQ(song.LV, c.level) << "requested '" << c.requested << "'";
    }
}

TEST_F(EditorTest, APacketAboveTheDepthOffersOnlyItsFirstSongBothWaysAndAOpensIt) {
    run({BiosKey::Enter});
    auto walk = rotation_of(ed, 'D', 2);
    // The first packet of the list and what follows it.
    std::size_t first = 0;
    while (first < walk.size() && walk[first].second == 0) ++first;
    std::size_t after = first + 1;
    while (after < walk.size() && walk[after].second == walk[first].second) ++after;
    ASSERT_LT(after, walk.size());
    ASSERT_GT(after, first + 1) << "the packet should hold two songs";
    ASSERT_EQ(SETUP.PKWALK, 0);
    const int steps_to_packet = static_cast<int>(first);  // songs before it stand alone
    struct Case {
        bool open;      // A first: every song of a packet is offered
        int forward;    // N after S has put the walk on the list's head
        bool back;      // then one B
        Cart expected;
    };
    for (Case c : {Case{false, steps_to_packet + 1, false, walk[after].first},
                   Case{false, steps_to_packet + 1, true, walk[first].first},
                   Case{true, steps_to_packet + 1, false, walk[first + 1].first}}) {
        fresh_station();
        key_push(BiosKey::Enter);
        type("S");
        for (int i = 0; i < 3; ++i) key_push(BiosKey::Down);  // category D
        key_push(BiosKey::Enter);
        key_push(BiosKey::Down);  // level 2
        key_push(BiosKey::Enter);
        if (c.open) type("A");
        for (int i = 0; i < c.forward; ++i) type("N");
        if (c.back) type("B");
        run({});
        EXPECT_EQ(ed.line[1].cart, c.expected) << c.open << " " << c.forward << " " << c.back;
    }
}

}  // namespace
}  // namespace kad
