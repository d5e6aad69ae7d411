#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "data/run_work_file.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "engine/pass.h"
#include "engine/search/hour_setup.h"
#include "engine/search/positions.h"
#include "engine/search/rotation.h"
#include "engine/search/song_cache.h"
#include "engine/search/tried_list.h"
#include "tests/engine/engine_station.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

TEST(TriedList, KeepsTheHighestPriorityAndTheLatestRule) {
    auto e = std::make_unique<Engine>();
    e->song.cart = 5;
    e->search.RULEPR = 6;
    TRYADD(*e, 3, -1, 18);
    e->search.RULEPR = 2;
    TRYADD(*e, 3, -1, 23);
    ASSERT_EQ(e->tried.count, 1);
    EXPECT_EQ(e->tried.slots[0].priority, 6);
    EXPECT_EQ(e->tried.slots[0].rule, 23);
    // Priority 9 and the daypart rule never stay in the list.
    e->search.RULEPR = 9;
    TRYADD(*e, 3, -1, 18);
    EXPECT_EQ(e->tried.count, 0);
    e->search.RULEPR = 4;
    TRYADD(*e, 1, -1, 18);
    TRYADD(*e, 2, -1, 18);
    e->search.RULEPR = 1;
    TRYADD(*e, 9, 1, RULE_DAYPART);
    EXPECT_EQ(e->tried.count, 0);
}

TEST(TriedList, AFullListReplacesItsLastEntryAndHolesAreReused) {
    auto e = std::make_unique<Engine>();
    e->search.RULEPR = 3;
    for (Cart c = 1; c <= TRIED_LIMIT + 1; ++c) {
        e->song.cart = c;
        TRYADD(*e, 1, -1, 18);
    }
    EXPECT_EQ(e->tried.count, TRIED_LIMIT);
    EXPECT_EQ(e->tried.slots[TRIED_LIMIT - 1].cart, TRIED_LIMIT + 1);
    e->song.cart = 7;
    TRYDEL(*e);
    EXPECT_EQ(e->tried.slots[6].cart, 0);
    EXPECT_EQ(e->tried.count, TRIED_LIMIT);  // a hole stays until the next compaction
    e->song.cart = 900;
    TRYADD(*e, 2, -1, 18);
    EXPECT_EQ(e->tried.count, TRIED_LIMIT);
    EXPECT_EQ(e->tried.slots[TRIED_LIMIT - 1].cart, 900);
    EXPECT_EQ(e->tried.slots[TRIED_LIMIT - 2].cart, TRIED_LIMIT + 1);
}

/// A pass loaded over a tiny station, with hour 1 set up for category A.
class Search : public ::testing::Test {
  protected:
    TempDir dir;
    EngineRun run;
    std::unique_ptr<Engine> e = std::make_unique<Engine>();

    void load() {
        if (run.station.songs.empty())
            for (Cart c = 1; c <= 6; ++c) run.station.songs.push_back(TinySong{c, 'A', 1, 0, 1, 0});
        run.station.maxcrt = static_cast<int>(run.station.songs.size());
        if (run.quota.empty()) run.quota = {{'A', 2}};
        write_engine_run(run);
        ENGINI(*e);
        load_run(*e);
        e->pass.category = 1;
        e->pass.letter = 'A';
        e->song.letter = 'A';
        e->song.category = 1;
        e->hour.hour = 1;
        HRSET(*e);
        RDHCTL(*e);
        e->hour.positions = e->grid.count[3];
        CLRPOS(*e);
    }
    void TearDown() override { close_station(); }
    /// A level 1 request of hour 1's position P, three minutes long, that falls back to category F at
    /// level 1 once the priority has dropped to DROP - 1.
    static std::pair<int, QPOS_SHORT> fallback_request(int p, char f, char drop) {
        QPOS_SHORT q;
        q.START = static_cast<Word>(120 + (p - 1) * 3);
        q.END = static_cast<Word>(q.START + 3);
        q.LEVEL = '1';
        q.FALLBACK_CAT = f;
        q.FALLBACK_LEVEL = '1';
        q.FALLBACK_DROP = drop;
        return {qtest_record::hour_position(1, p), q};
    }
};

TEST_F(Search, TheHoursFormatDigitChoosesItsTablesAndABlankOrZeroMeansFormatOne) {
    load();
    for (const auto& [digit, format] : {std::pair{'2', 2}, {'0', 1}, {' ', 1}, {'9', 9}}) {
        e->pass.hour_formats[0] = digit;
        HRSET(*e);
        EXPECT_EQ(e->hour.format, format) << digit;
        EXPECT_EQ(FMTTAB.number, format) << digit;
    }
}

TEST_F(Search, TheSearchDepthIsCappedByTheLevelsSongsAndAtFiveHundred) {
    for (Cart c = 1; c <= 120; ++c) run.station.songs.push_back(TinySong{c, 'A', 1, 0, 1, 0});
    run.depth = 300;
    load();
    EXPECT_EQ(e->pass.lists.depth[list_index(1, 1)], 120);
    EXPECT_EQ(e->pass.lists.depth[list_index(1, 2)], 0);
}

TEST_F(Search, TheLevelPicksStartAgainOnlyWhenTheHoursSharesChange) {
    load();
    const auto shares = [&](Byte a, Byte b, Byte c) {
        FMTTAB.level_share[1] = {};
        FMTTAB.level_share[1][1] = a;
        FMTTAB.level_share[1][2] = b;
        FMTTAB.level_share[1][3] = c;
        HRSET(*e);
    };
    shares(50, 30, 20);
    e->hour.LVPICK = {5, 3, 1};
    shares(50, 30, 20);
    EXPECT_EQ(e->hour.LVPICK, (std::array<std::int32_t, 3>{5, 3, 1}));
    shares(50, 40, 10);
    EXPECT_EQ(e->hour.LVSHR, (std::array<std::int32_t, 3>{50, 40, 10}));
    EXPECT_EQ(e->hour.LVPICK, (std::array<std::int32_t, 3>{0, 0, 0}));
}

TEST_F(Search, TheHoursArtistSlotsStartEmptyForEachCategoryAndTheDaypartListForEachHour) {
    load();
    e->memo.HRARTS[1].artist = 5;
    e->hour.DPXLST[0] = 9;
    e->hour.dpx_count = 1;
    HRSET(*e);  // the next category, the same hour
    EXPECT_EQ(e->memo.HRARTS[1].artist, 0);
    EXPECT_EQ(e->hour.dpx_count, 1);
    e->hour.hour = 2;
    HRSET(*e);
    EXPECT_EQ(e->hour.dpx_count, 0);
    EXPECT_EQ(e->hour.DPXLST[0], 0);
}

TEST_F(Search, AnHourWhoseTargetMarketDigitsAreNotReadHasNone) {
    load();
    // The pass has read the hour's records at its start: the digits go into what it read.
    e->pass.hour_records[1].cat.TGTREQ = Text<12>("123456789012");
    // The digits are read for a category that tests the target market, and left for one that does not.
    for (const int priority : {5, 0}) {
        FMTTAB.RULPRI[RULE_TARGET_MARKET][1] = static_cast<Byte>(priority);
        schedule_hour(*e, 1);
        const std::array<Byte, 12> read{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2}, none{};
        EXPECT_EQ(e->hour.TGTREQ, priority > 0 ? read : none) << priority;
    }
}

TEST_F(Search, EveryCandidateAtAPositionMeetsTheRequestsOfItsFirst) {
    load();
    struct Case {
        int pos;
        const char* artist;
        Word clock_artist;
    };
    for (const Case& c : {Case{1, "  42", 42}, Case{2, "T123", 0}, Case{3, "    ", 0}}) {
        GridPosition& g = e->grid.at(3, c.pos);
        g.opener = 'O';
        g.SNDREQ = Text<2>("AB");
        g.mood_request = {2, 4};
        g.level_request = '2';
        g.artist = Text<4>(c.artist);
        EXPECT_EQ(POSSAV(*e, c.pos), c.clock_artist) << c.artist;
        // A fallback or a rule changed the requests since: the next candidate gets the first ones back.
        g.opener = ' ';
        g.SNDREQ = Text<2>("ZZ");
        g.mood_request = {0, 0};
        g.level_request = '*';
        g.artist = Text<4>("0777");
        EXPECT_EQ(POSSAV(*e, c.pos), c.clock_artist) << c.artist;
        EXPECT_EQ(g.opener, 'O');
        EXPECT_EQ(g.SNDREQ, Text<2>("AB"));
        EXPECT_EQ(g.mood_request, (std::array<Byte, 2>{2, 4}));
        EXPECT_EQ(g.level_request, '2');
    }
    // A new hour starts from the position's own requests.
    CLRPOS(*e);
    EXPECT_EQ(POSSAV(*e, 1), 777);
}

TEST_F(Search, APlacementDatesOnlyTheFirstSpecialArtistEntryOfTheSongsArtists) {
    load();
    const Word now = static_cast<Word>((1 - 1) * 20 + e->pass.PTBASE - 1 + 2);
    struct Case {
        const char* name;
        SPECIAL_ARTIST first;  ///< the entry of the song's artist that the scan meets first
        bool dated;
    };
    const Case cases[] = {
        {"any category", {1, '*', 100, 7}, true},
        {"the song's category", {1, 'A', now, 7}, true},
        {"another category", {1, 'B', 100, 7}, false},
        {"a later play", {1, 'A', static_cast<Word>(now + 1), 7}, false},
    };
    for (const Case& c : cases) {
        e->pass.splist = {};
        e->pass.splist[1] = {0, '*', 5, 5};   // no artist
        e->pass.splist[2] = {9, '*', 5, 5};   // another artist
        e->pass.splist[3] = c.first;
        e->pass.splist[4] = {1, '*', 100, 7}; // never reached
        LDSONG(*e, 3);
        PLACED(*e, 2);
        TOBACK(*e, true);
        e->grid.at(3, 2).cart = 0;
        const SPECIAL_ARTIST& got = e->pass.splist[3];
        EXPECT_EQ(got.latest, c.dated ? now : c.first.latest) << c.name;
        EXPECT_EQ(got.previous, c.dated ? c.first.latest : c.first.previous) << c.name;
        EXPECT_EQ(e->pass.splist[2].latest, 5) << c.name;
        EXPECT_EQ(e->pass.splist[4].latest, 100) << c.name;
    }
}

TEST_F(Search, RejectionsOfNoRepeatAndDaypartEndTheCandidatesWalk) {
    load();
    LDSONG(*e, 2);
    e->search.RULEPR = 5;
    TRYADD(*e, 1, -1, 18);
    int pos = 1;
    EXPECT_EQ(REJECT(*e, RULE_NO_REPEAT, pos, Verdict{}, 1), Status::GoOn);
    EXPECT_TRUE(e->search.stop);
    EXPECT_EQ(e->tried.slots[0].cart, 0);
    EXPECT_EQ(e->counts.rejections[40], 0);

    // Daypart at full priority: the walk ends in this hour; with hour rotation the song leaves its turn.
    e->search.stop = false;
    pos = 2;
    EXPECT_EQ(REJECT(*e, RULE_DAYPART, pos, Verdict{}, 1), Status::GoOn);
    EXPECT_EQ(pos, e->hour.positions);
    EXPECT_TRUE(e->search.stop);
    FMTTAB.POLVAL[1][2] = 3;
    pos = 2;
    EXPECT_EQ(REJECT(*e, RULE_DAYPART, pos, Verdict{}, 1), Status::ToBack);
    EXPECT_EQ(e->counts.rejections[RULE_DAYPART], 2);
    EXPECT_EQ(e->counts.rejections[40], 2);
}

TEST_F(Search, PlacementMovesTheLaterPositionsUpToAFixedTime) {
    run.positions = 10;
    QPOS_SHORT fixed;
    fixed.START = static_cast<Word>(2 * 60 + 21);
    fixed.END = static_cast<Word>(fixed.START + 3);
    fixed.FLAG = 'E';
    fixed.LEVEL = '1';
    run.requests = {{qtest_record::hour_position(1, 8), fixed}};
    load();
    for (const auto& [seconds, delta] : {std::pair{210, 0}, std::pair{211, 1}}) {
        LDSONG(*e, 1);
        e->song.length = static_cast<Word>(seconds);
        const Word end = e->grid.get(3, 5).end;
        PLACED(*e, 5);
        EXPECT_EQ(e->grid.get(3, 5).end, end + delta) << seconds;
        TOBACK(*e, true);
    }
    // Five minutes more than planned: positions 6 and 7 move, 8 is fixed and it and the rest stay.
    for (int p = 5; p <= 10; ++p) e->grid.at(3, p).cart = 0;
    e->grid.at(3, 5).end = static_cast<Word>(e->grid.get(3, 5).start + 3);
    const auto before = e->grid.cells[3];
    LDSONG(*e, 2);
    e->song.length = 5 * 60 + 10;
    PLACED(*e, 5);
    EXPECT_EQ(e->grid.get(3, 5).end, before[5].end + 2);
    EXPECT_EQ(e->grid.get(3, 6).start, before[6].start + 2);
    EXPECT_EQ(e->grid.get(3, 7).end, before[7].end + 2);
    EXPECT_EQ(e->grid.get(3, 8).start, before[8].start);
    EXPECT_EQ(e->grid.get(3, 9).start, before[9].start);
    EXPECT_EQ(e->grid.status_of(1, 5), 'A');
    EXPECT_EQ(e->grid.get(3, 5).cart, 2);
}

struct SeparationCase {
    const char* name;
    std::string status;  ///< the hour's status bytes
    int separation, most;
    int pos;
    char result;
};

TEST_F(Search, CategorySeparationLooksAroundThePositionAndCountsTheHour) {
    run.positions = 8;
    load();
    const std::vector<SeparationCase> cases = {
        {"nothing near", "********", 1, 0, 4, 'P'},
        {"a neighbour", "***A****", 1, 0, 5, 'F'},
        {"two away, separation 1", "**A*****", 1, 0, 5, 'P'},
        {"two away, separation 2", "**A*****", 2, 0, 5, 'F'},
        {"the most per hour", "A******A", 0, 2, 4, 'F'},
        {"under the most per hour", "A*******", 0, 2, 4, 'P'},
    };
    for (const SeparationCase& c : cases) {
        for (int p = 1; p <= 8; ++p) e->grid.status[1][static_cast<std::size_t>(p - 1)] = c.status[static_cast<std::size_t>(p - 1)];
        e->hour.separation[1] = static_cast<Word>(c.separation);
        e->hour.max_count[1] = static_cast<Word>(c.most);
        EXPECT_EQ(TCATSP(*e, c.pos), c.result) << c.name;
    }
    // A break cuts the window when the hour's break switch is on.
    for (int p = 1; p <= 8; ++p) e->grid.status[1][static_cast<std::size_t>(p - 1)] = "***A****"[p - 1];
    e->hour.separation[1] = 1;
    e->hour.max_count[1] = 0;
    e->grid.at(3, 5).mark = '*';
    e->hour.break_switch = true;
    EXPECT_EQ(TCATSP(*e, 5), 'P');
    e->hour.break_switch = false;
    EXPECT_EQ(TCATSP(*e, 5), 'F');
}

TEST_F(Search, AdjacencyFailsOnlyForTheListedCategories) {
    run.positions = 6;
    load();
    for (int p = 1; p <= 6; ++p) e->grid.status[1][static_cast<std::size_t>(p - 1)] = "**B***"[p - 1];
    EXPECT_EQ(TADJAC(*e, 2), 'P');  // blank list
    e->hour.ADJ[0] = 'C';
    EXPECT_EQ(TADJAC(*e, 2), 'P');
    e->hour.ADJ[1] = 'B';
    EXPECT_EQ(TADJAC(*e, 2), 'F');
    EXPECT_EQ(TADJAC(*e, 5), 'P');
}

TEST_F(Search, SpecialPassFillsOnlyThePositionsReservedForTheCategory) {
    run.special = true;
    run.positions = 6;
    for (int h = 1; h <= 24; ++h) run.status[h] = "A!*AB*";
    run.quota = {{'A', 0}};
    e = std::make_unique<Engine>();
    write_engine_run(run.station.songs.empty() ? [&] {
        for (Cart c = 1; c <= 6; ++c) run.station.songs.push_back(TinySong{c, 'A', 1, 0, 1, 0});
        run.station.maxcrt = 6;
        return run;
    }() : run);
    EXPECT_EQ(SCHPAS(*e).str(), "RUN PADRIM");
    const DayGrid day = scheduled_day(run);
    for (int h = 1; h <= 24; ++h)
        for (int p = 1; p <= 6; ++p) EXPECT_EQ(day.at(p, h) > 0, p == 1 || p == 4) << h << "/" << p;
}

} // namespace
} // namespace kad

namespace kad {
namespace {

struct PatternCase {
    const char* name;
    int type;
    Word code;       ///< the position's pattern code: pattern, fallback type, fallback priority
    Word pairs;      ///< SETUP bytes 52-53
    bool accepted;
};

TEST_F(Search, ThePatternTestAcceptsTypesByPatternPairsAndFallbacks) {
    run.positions = 1;
    load();
    const std::vector<PatternCase> cases = {
        {"type 0 fits any pattern", 0, 300, 0, true},
        {"no pattern takes any type", 2, 0, 0, true},
        {"the pattern's own type", 2, 200, 0, true},
        {"another type", 2, 300, 0, false},
        {"type 6 next to pattern 2", 6, 200, 1, true},
        {"type 6 next to pattern 3", 6, 300, 1, true},
        {"type 6 is no neighbour of pattern 4", 6, 400, 1, false},
        {"pairs off", 6, 200, 0, false},
        {"a code above 779 is no pattern", 3, 0x2078, 0, true},  // its low byte alone would be 120
        {"fallback type at priority 0", 2, 320, 0, true},
        {"fallback type at priority 9", 2, 329, 0, false},
    };
    for (const PatternCase& c : cases) {
        CSHCLR(*e);
        SONG song;
        IOTUNE('R', 1, song);
        song.STYPE = static_cast<Byte>(c.type);
        CSHSTO(*e, 1, song);
        SETUP.word52 = c.pairs;
        e->grid.at(3, 1).pattern = c.code;
        POSTXT(*e);
        RDHCTL(*e);
        TRYCLR(*e);
        CLRPOS(*e);
        e->song.cart = 0;
        e->song.level = 1;
        e->search = {};
        NXTPOS(*e);
        EXPECT_EQ(e->song.cart == 1, c.accepted) << c.name;
    }
    // The song of the fallback type waits in the tried list for drop level 8.
    EXPECT_EQ(e->tried.slots[0].cart, 1);
    EXPECT_EQ(e->tried.slots[0].rule, RULE_FALLBACK_TYPE);
    EXPECT_EQ(e->tried.slots[0].priority, 8);
}

TEST_F(Search, APositionFallsBackToAnotherCategoryWhenItsOwnHasNoSongForIt) {
    run.station.songs = {{1, 'A', 2, 0, 1, 0}, {2, 'B', 1, 0, 1, 0}};
    run.special = true;
    run.positions = 2;
    run.last_hour = 1;
    run.status[1] = "A*";
    run.requests = {fallback_request(1, 'B', '1')};
    run.station.maxcrt = 2;
    write_engine_run(run);
    EXPECT_EQ(SCHPAS(*e).str(), "RUN PADRIM");
    EXPECT_EQ(scheduled_day(run).at(1, 1), 2);
    QPOS placed;
    read_position(qtest_record::hour_position(1, 1), placed);
    EXPECT_EQ(placed.song.CAT, 'B');
}

TEST_F(Search, TheFallbackStateStartsAnewWithEachCategory) {
    // A's position falls back to B, whose song does not fit the hour either: A's search ends with its
    // fallback used and nothing placed. C's position, next in the order, may still fall back, to D.
    run.station.songs = {
        {1, 'A', 1, 0, 1, 0}, {2, 'B', 1, 0, 2, 0}, {3, 'C', 1, 0, 3, 0}, {4, 'D', 1, 0, 4, 0}};
    run.station.maxcrt = 4;
    run.special = true;
    run.order = "ACBD";
    run.positions = 2;
    run.last_hour = 1;
    run.status[1] = "AC";
    run.requests = {fallback_request(1, 'B', '1'), fallback_request(2, 'D', '1')};
    write_engine_run(run);
    close_station();
    OPTUNE();
    for (Cart c = 1; c <= 3; ++c) {
        SONG song;
        IOTUNE('R', c, song);
        song.HRMASK.fill(0x80);
        IOTUNE('W', c, song);
    }
    close_station();
    EXPECT_EQ(SCHPAS(*e).str(), "RUN PADRIM");
    const DayGrid day = scheduled_day(run);
    EXPECT_EQ(day.at(1, 1), 0);
    EXPECT_EQ(day.at(2, 1), 4);
}

TEST_F(Search, ASpecialPassWithAnImproperCategoryRangeSchedulesEveryCategory) {
    run.station.songs = {{1, 'A', 1, 0, 1, 0}, {2, 'B', 1, 0, 1, 0}};
    run.station.maxcrt = 2;
    run.special = true;
    run.positions = 2;
    for (int h = 1; h <= 24; ++h) run.status[h] = "AB";
    write_engine_run(run);
    for (const auto& [first, last, low, high] : {std::tuple{2, 2, 2, 2}, {2, 1, 1, 14}, {0, 2, 1, 14}}) {
        Word failed = 0;
        OPQTST('O', failed);
        QRUN r;
        read_qtest(qtest_record::QRUN, r);
        r.QCATF = static_cast<Word>(first);
        r.QCATL = static_cast<Word>(last);
        write_qtest(qtest_record::QRUN, r);
        close_station();
        e = std::make_unique<Engine>();
        ENGINI(*e);
        load_run(*e);
        EXPECT_EQ(e->pass.first_sequence, low) << first << "-" << last;
        EXPECT_EQ(e->pass.last_sequence, high) << first << "-" << last;
        close_station();
    }
}

} // namespace
} // namespace kad

namespace kad {
namespace {

TEST_F(Search, EachSearchStartsAfreshAndASongMovedBackHandsTheWalkToTheSongAfterIt) {
    load();
    // A candidate and a stop flag left from before, as a kick-back leaves them.
    LDSONG(*e, 5);
    e->search.stop = true;
    // Song 1 may not play in this hour, and with hour rotation on it leaves its turn.
    SONG song;
    IOTUNE('R', 1, song);
    song.HRMASK.fill(0x80);
    CSHSTO(*e, 1, song);
    FMTTAB.POLVAL[1][2] = 3;
    fill_positions(*e);
    EXPECT_EQ(e->pass.day_grid.at(1, 1), 2);
    EXPECT_EQ(e->pass.day_grid.at(2, 1), 3);
    EXPECT_EQ(e->pass.lists.heads[list_index(1, 1)], 4);
}

TEST_F(Search, TheWalkDrawsNoSongWhileNoPositionCanTakeOne) {
    load();
    e->grid.status[1] = Text<20>("*B*B");
    CLRPOS(*e);
    e->hour.ADJ[0] = 'B';  // A may not stand next to B: positions 1 and 3 fail
    LDSONG(*e, 3);         // the song of an earlier search, its links still in place
    e->song.cart = 0;
    NXTPOS(*e);
    EXPECT_EQ(e->song.cart, 0);
    EXPECT_EQ(e->search.tried, 0);
    EXPECT_EQ(e->search.DRPLVL, 1);
}

TEST_F(Search, AReofferedTimedOpenerCountsItsFixedLengthAgainstItsOwnPositionsWindows) {
    // Edition 4. Position 1 asks for a T opener and a clock mood of 3; after a fixed break position 2 has
    // room for a song of 390 to 410 seconds. The one song is a T opener of 300 seconds and mood 5: the
    // clock mood (priority 1) turns it away at position 1, the timing (never relaxed) at position 2, and
    // the drop search offers it again at position 1, where it counts 210 seconds against that position's
    // room. A timed opener's position is not given up for want of room: its length is fixed.
    const int rooms[] = {215, 60};  // seconds before position 1's break: 205 to 225, or too few to time
    for (const int room : rooms) {
        SCOPED_TRACE(room);
        run.station.songs = {TinySong{1, 'A', 1, 0, 1, 0}};
        run.positions = 2;
        QPOS_SHORT opener;
        opener.START = 120;
        opener.END = 124;
        opener.LENGTH = static_cast<Word>(room);
        opener.LEVEL = '1';
        opener.OPENER = 'T';
        opener.MOODRQ = {'3', ' '};
        QPOS_SHORT after_break = opener;
        after_break.START = 124;
        after_break.END = 131;
        after_break.LENGTH = 400;
        after_break.OPENER = ' ';
        after_break.MOODRQ = {' ', ' '};
        after_break.MARK = '*';
        run.requests = {{qtest_record::hour_position(1, 1), opener}, {qtest_record::hour_position(1, 2), after_break}};
        close_station();
        e = std::make_unique<Engine>();
        load();
        SETUP.EDITN = 4;
        FMTTAB.RULPRI[RULE_EXACT_TIMING][1] = 9;
        FMTTAB.RULPRI[31][1] = 5;
        FMTTAB.RULPRI[30][1] = 1;
        FMTTAB.timing_upper = FMTTAB.timing_lower = 10;
        e->hour.a.breaks[2] = -10;
        e->hour.b.starts[2] = static_cast<Word>(room);
        e->hour.a.breaks[3] = -10;
        e->hour.b.starts[3] = static_cast<Word>(room + 410);
        SONG song;
        IOTUNE('R', 1, song);
        song.OPENER = 'T';
        song.SNGLEN = 300;
        song.MOOD = 5;
        CSHSTO(*e, 1, song);
        fill_positions(*e);
        EXPECT_EQ(e->pass.day_grid.at(1, 1), 1);
        EXPECT_EQ(e->grid.get(3, 1).length, 210);
        EXPECT_EQ(e->pass.day_grid.at(2, 1), 0);
    }
}

TEST_F(Search, ACategoryWithoutSongsAtLevelOneIsScheduledFromAHigherLevel) {
    for (Cart c = 1; c <= 6; ++c) run.station.songs.push_back(TinySong{c, 'A', 2, 0, 1, 0});
    load();
    for (int p = 1; p <= 4; ++p) e->grid.at(3, p).level_request = '*';
    NXTPOS(*e);
    EXPECT_EQ(e->song.cart, 1);
    EXPECT_EQ(e->song.level, 2);
    EXPECT_EQ(e->search.POS, 1);
    EXPECT_EQ(e->search.DRPLVL, 0);
}

} // namespace
} // namespace kad

namespace kad {
namespace {

/// Hour 1 of a special pass with four positions reserved for A; B has two songs of level 1.
class Fallbacks : public Search {
  protected:
    void SetUp() override {
        for (Cart c = 1; c <= 6; ++c) run.station.songs.push_back(TinySong{c, 'A', 1, 0, 1, 0});
        run.station.songs.push_back(TinySong{7, 'B', 1, 0, 1, 0});
        run.station.songs.push_back(TinySong{8, 'B', 1, 0, 1, 0});
        run.special = true;
        run.status[1] = "AAAA";
        load();
    }
    /// Lets position P fall back to category F at level L after the priority has dropped to DROP - 1.
    void fallback(int p, char f, char level, char drop) {
        GridPosition& g = e->grid.at(3, p);
        g.fallback_category = f;
        g.fallback_level = level;
        g.fallback_drop = drop;
    }
    std::string status() const { return std::string(e->grid.status[1].view().substr(0, 4)); }
};

TEST_F(Fallbacks, EveryPositionDueFallsBackAndTheFallbacksFirstSongBecomesTheCandidate) {
    fallback(2, 'B', '1', '1');
    fallback(3, 'B', '*', '1');
    fallback(4, 'B', '1', '2');  // not due until the priority has dropped
    e->search.first_moved_back = 3;
    e->search.DRPLVL = 4;
    e->search.tried = 7;
    EXPECT_EQ(CATFBK(*e), 7);
    EXPECT_EQ(e->song.cart, 7);
    EXPECT_EQ(e->song.letter, 'B');
    EXPECT_EQ(e->song.category, 2);
    EXPECT_EQ(e->song.level, 1);  // a fallback level '*' is level 1
    EXPECT_EQ(e->search.POS, 3);  // the last position that fell back
    EXPECT_EQ(status(), "ABBA");
    EXPECT_EQ(e->grid.get(3, 2).level_request, '1');
    EXPECT_EQ(e->grid.get(3, 3).level_request, '*');
    EXPECT_EQ(e->grid.get(3, 4).level_request, '1');
    EXPECT_EQ(e->search.first_moved_back, 0);
    EXPECT_EQ(e->search.DRPLVL, 0);
    EXPECT_EQ(e->search.tried, 0);
    EXPECT_EQ(e->search.TSTLVL, 0);
    EXPECT_EQ(e->search.fallback, Fallback::Done);

    // No second fallback until a song is placed, whatever the priority, also once A is current again.
    e->search.TSTLVL = 1;
    e->song.letter = 'A';
    e->song.category = 1;
    EXPECT_EQ(CATFBK(*e), 0);
    EXPECT_EQ(status(), "ABBA");
    EXPECT_EQ(e->song.cart, 7);
}

TEST_F(Fallbacks, AFallbackWithNoSongAtItsLevelGivesThePositionItsOwnRequestBack) {
    for (const bool judged : {false, true}) {
        SCOPED_TRACE(judged ? "judged before" : "not judged yet");
        CLRPOS(*e);
        e->grid.status[1] = Text<20>("AAAA");
        e->search.fallback = Fallback::None;
        e->grid.at(3, 2).level_request = '*';
        if (judged) POSSAV(*e, 2);
        fallback(2, 'B', '2', '1');  // B has no song at level 2
        e->search.first_moved_back = 3;
        EXPECT_EQ(CATFBK(*e), 0);
        EXPECT_EQ(e->song.letter, 'A');
        EXPECT_EQ(e->song.category, 1);
        EXPECT_EQ(e->song.level, 1);
        EXPECT_EQ(e->grid.get(3, 2).level_request, '*');
        EXPECT_EQ(status(), "ABAA");  // the position stays with the fallback
        EXPECT_EQ(e->search.fallback, Fallback::Done);
        EXPECT_EQ(e->search.first_moved_back, 3);
    }
}

TEST_F(Fallbacks, TheDropSearchLooksForAFallbackAtTheCategorysFirstOpenPositionThatHasOne) {
    struct Case {
        const char* name;
        int pos;       ///< where the search stands
        bool tried;    ///< a song waits in the tried list, at a priority the search has not reached
        char drop;     ///< the fallback drop number of position 3
    };
    const Case cases[] = {
        {"empty list, the search past the hour", 5, false, '1'},
        {"empty list, a position without fallback", 1, false, '1'},
        {"songs waiting, the search past the hour", 0, true, '2'},
        {"songs waiting, a position without fallback", 1, true, '2'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLRPOS(*e);
        // Position 2 is B's, left open as a special pass leaves it: its own fallback is not A's.
        e->grid.status[1] = Text<20>("ABAA");
        e->search = {};
        TRYCLR(*e);
        e->song.letter = 'A';
        e->song.category = 1;
        fallback(2, 'C', '1', '3');
        fallback(3, 'B', '1', c.drop);
        if (c.tried) {
            e->song.cart = 4;
            e->search.RULEPR = 5;
            TRYADD(*e, 1, -1, 18);
            e->song.cart = 0;
        }
        e->search.DRPLVL = e->search.TSTLVL = 1;
        e->search.POS = c.pos;
        EXPECT_EQ(DROPRI(*e), Status::SearchAgain);
        EXPECT_EQ(e->song.cart, 7);
        EXPECT_EQ(e->song.letter, 'B');
        EXPECT_EQ(status(), "ABBA");
        EXPECT_EQ(e->search.DRPLVL, 0);
        EXPECT_EQ(e->search.POS, 0);
    }
    // Given up, the category is its own again; the fallback state lasts until a placement.
    TRYCLR(*e);
    e->search.DRPLVL = e->search.TSTLVL = 1;
    EXPECT_EQ(DROPRI(*e), Status::NoMore);
    EXPECT_EQ(e->song.cart, 0);
    EXPECT_EQ(e->song.letter, 'A');
    EXPECT_EQ(e->song.category, 1);
    EXPECT_EQ(e->search.fallback, Fallback::Done);
}

TEST_F(Fallbacks, TheFallbackCategoryStaysCurrentForTheRestOfTheSearch) {
    // Position 2 falls back once the drop search has found nothing at level 1: B's song is offered
    // there only, not at position 1, which stays A's.
    run.status[1] = "AA";
    run.positions = 2;
    run.last_hour = 1;
    run.quota = {{'A', 0}};
    run.requests = {fallback_request(2, 'B', '2')};
    close_station();
    e = std::make_unique<Engine>();
    load();
    SONG song;
    for (Cart c = 1; c <= 6; ++c) {  // no A song fits this hour
        IOTUNE('R', c, song);
        song.HRMASK.fill(0x80);
        CSHSTO(*e, c, song);
    }
    fill_positions(*e);
    EXPECT_EQ(e->pass.day_grid.at(1, 1), 0);
    EXPECT_EQ(e->pass.day_grid.at(2, 1), 7);
    EXPECT_EQ(e->grid.get(3, 2).category, 'B');
}

TEST_F(Fallbacks, PositionsAFallbackTurnedOverAreSearchedForAfterItsFirstPlacement) {
    // No A song fits the hour. Positions 2 and 3 fall back to B at once, position 4 to C once the
    // priority has dropped. B's first song goes to position 2; position 3, now B's, gets a search of its
    // own as B. Where B has no second song that search gives position 3 up, and A's own search goes on
    // with no fallback in use, so that position 4 can still fall back.
    struct Case {
        const char* name;
        bool second_b;
        std::array<Cart, 4> carts;
    };
    const Case cases[] = {
        {"B has a song for each", true, {0, 7, 9, 8}},
        {"B has one song", false, {0, 7, 0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run.station.songs.resize(7);
        run.station.songs.push_back(TinySong{8, 'C', 1, 0, 1, 0});
        if (c.second_b) run.station.songs.push_back(TinySong{9, 'B', 1, 0, 1, 0});
        run.station.maxcrt = static_cast<int>(run.station.songs.size());
        run.last_hour = 1;
        run.quota = {{'A', 0}};
        run.requests = {fallback_request(2, 'B', '1'), fallback_request(3, 'B', '1'), fallback_request(4, 'C', '2')};
        close_station();
        e = std::make_unique<Engine>();
        load();
        SONG song;
        for (Cart a = 1; a <= 6; ++a) {
            IOTUNE('R', a, song);
            song.HRMASK.fill(0x80);
            CSHSTO(*e, a, song);
        }
        fill_positions(*e);
        for (int p = 1; p <= 4; ++p)
            EXPECT_EQ(e->pass.day_grid.at(p, 1), c.carts[static_cast<std::size_t>(p - 1)]) << p;
        EXPECT_EQ(status(), "ABBC");  // a position given up keeps its fallback's letter
    }
}

} // namespace
} // namespace kad
