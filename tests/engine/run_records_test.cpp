/*
 * Checks how the run's records become engine state and how the grid goes back into them. The
 * fixture writes a small station and run; each test calls ENGINI, changes records or options, runs
 * the loader in question and compares the engine, SETUP or the records read back. Changes have to
 * precede the loader call, since that call is what carries them over.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/play_history.h"
#include "data/run_work_file.h"
#include "data/station_files.h"
#include "engine/pass.h"
#include "engine/run_records.h"
#include "tests/engine/engine_station.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

class RunRecords : public ::testing::Test {
  protected:
    TempDir dir;
    EngineRun run;
    std::unique_ptr<Engine> e = std::make_unique<Engine>();
    void SetUp() override {
        for (Cart c = 1; c <= 3; ++c) run.station.songs.push_back(TinySong{c, 'A', 1, 0, 1, 0});
        run.station.maxcrt = 3;
        write_engine_run(run);
    }
    // Runs before the members are destroyed, so the station is closed while dir still exists.
    void TearDown() override { close_station(); }
};

TEST_F(RunRecords, DayListChoosesTheLastDayInUse) {
    ENGINI(*e);
    QDAYS second;
    second.MONTH = 6;
    second.DAY = 16;
    second.YEAR = 26;
    second.WKDAY = 2;
    second.DAYON = 1;
    second.PTBASE = 77;
    second.HRFRST = 5;
    second.HRLAST = 9;
    second.CMPDAY = 3;
    write_qtest(qtest_record::QDAYS(2), second);
    QRUN q;
    read_qtest(qtest_record::QRUN, q);
    // The count goes past entry 2, the one switched on here, and entry 2's values are still
    // expected: the choice depends on more than NDAYS.
    q.NDAYS = 3;
    write_qtest(qtest_record::QRUN, q);
    LDRUN(*e);
    EXPECT_EQ(e->pass.day_of_month, 16);
    EXPECT_EQ(e->pass.weekday, 2);
    EXPECT_EQ(e->pass.PTBASE, 77);
    EXPECT_EQ(e->pass.first_hour, 5);
    EXPECT_EQ(e->pass.last_hour, 9);
}

TEST_F(RunRecords, FirstEntryOffSchedulesTheRunRecordsOwnDay) {
    ENGINI(*e);
    QDAYS off;
    // A default QDAYS replaces entry 1, so the date has to come from the run record, with the
    // weekday worked out from it.
    write_qtest(qtest_record::QDAYS(1), off);
    QRUN q;
    read_qtest(qtest_record::QRUN, q);
    q.HRFRST = 2;
    q.HRLAST = 20;
    write_qtest(qtest_record::QRUN, q);
    LDRUN(*e);
    const DayNumber day = day_from_ymd(run.station.base.year, run.station.base.month, run.station.base.day);
    EXPECT_EQ(e->pass.day_number, day);
    EXPECT_EQ(e->pass.weekday, weekday_of(day));
    EXPECT_EQ(e->pass.PTBASE, play_time(RING_DAYS, 1, 1));
    EXPECT_EQ(e->pass.first_hour, 2);
    EXPECT_EQ(e->pass.last_hour, 20);
    EXPECT_EQ(e->pass.CMPDAY, q.CMPDAY);
}

// One row: the two option values RDPOL is given, then the log.A, log.B and SETUP.PRTMOD it must
// produce.
struct PolicyCase {
    int switches, mode;       ///< QOPT bytes 2 and 17
    char A, B;
    int print_mode;
};

// The options are read as decimal digits, so 10 stands for 010. In these rows A is 'B' where the
// mode is below 100 (0 and 11), and B is 'N' where the switches are 111.
TEST_F(RunRecords, LogSwitchesAndPrintModeComeFromTheirFlagDigits) {
    ENGINI(*e);
    const PolicyCase cases[] = {
        {111, 101, 'N', 'N', 2}, {10, 101, 'Y', 'Y', 1}, {1, 101, 'Y', 'Y', 2},
        {100, 0, 'B', 'Y', 3},   {111, 110, 'N', 'N', 1}, {111, 11, 'B', 'N', 2},
    };
    for (const PolicyCase& c : cases) {
        e->pass.options.LOGSWB = static_cast<Byte>(c.switches);
        e->pass.options.LOGMOD = static_cast<Byte>(c.mode);
        RDPOL(*e);
        EXPECT_EQ(e->log.A, c.A) << c.switches << "/" << c.mode;
        EXPECT_EQ(e->log.B, c.B) << c.switches << "/" << c.mode;
        EXPECT_EQ(SETUP.PRTMOD, c.print_mode) << c.switches << "/" << c.mode;
        EXPECT_EQ(e->log.pass_A, c.A);
    }
}

TEST_F(RunRecords, ATracedCartLeavesOnlyItsCategoryAndLevelLogged) {
    ENGINI(*e);
    QPOL policy;
    policy.log_flags.fill('Y');
    policy.traced_cart = 2;
    write_qtest(qtest_record::QPOL, policy);
    // With 10 and 101 the digits alone give 'Y' for both logs, as in the test above, so an 'N'
    // further down comes from the level flags.
    e->pass.options.LOGSWB = 10;
    e->pass.options.LOGMOD = 101;
    RDPOL(*e);
    for (int c = 1; c <= CATEGORIES; ++c)
        for (int l = 1; l <= LEVELS; ++l)
            EXPECT_EQ(e->log.policy.log_flags[log_flag_index(c, l)], c == 1 && l == 1 ? 'Y' : 'N') << c << "/" << l;
    // Levels without songs switch off; a category with none left switches the log off for itself.
    e->pass.category = 2;
    LOGFLG(*e);
    EXPECT_EQ(e->log.A, 'N');
    EXPECT_EQ(e->log.B, 'N');
    // Returning to category 1 must bring the 'Y' back: the 'N' found for category 2 may not stick.
    e->pass.category = 1;
    LOGFLG(*e);
    EXPECT_EQ(e->log.A, 'Y');
}

TEST_F(RunRecords, PositionsRoundTripThroughTheGrid) {
    ENGINI(*e);
    load_run(*e);
    // Grid columns run two ahead of the hour, so column 5 is hour 3. The day grid takes position
    // first, then hour, hence at(2, 3) for the same place.
    GridPosition& g = e->grid.at(5, 2);
    EXPECT_EQ(g.cart, 0);
    EXPECT_EQ(g.level_request, '1');
    g.cart = 3;
    g.mood = 4;
    g.tempo = 7;
    g.mark = '*';
    g.flag = 'E';
    g.category = 'A';
    e->pass.day_grid.at(2, 3) = 3;
    // A kind mark without a code of its own is stored as it stands.
    GridPosition& odd = e->grid.at(5, 4);
    odd.cart = 2;
    odd.mark = 'X';
    odd.category = 'A';
    e->pass.day_grid.at(4, 3) = 2;
    IOQDAY(*e, 'W');
    QPOS q;
    read_position(qtest_record::hour_position(3, 2), q);
    EXPECT_EQ(q.song.CART, 3);
    // Mood and tempo share one number, mood in the tens: 4 * 10 + 7 = 47.
    EXPECT_EQ(q.song.MOOD_TEMPO, 47);
    EXPECT_EQ(q.song.KIND, 4);
    EXPECT_EQ(q.song.TITLE, 3);  // from the per-cart index
    read_position(qtest_record::hour_position(3, 4), q);
    EXPECT_EQ(q.song.KIND, 'X');
    EXPECT_EQ(position_mark(q), 'X');
    // Empty positions keep their short records.
    read_position(qtest_record::hour_position(3, 3), q);
    EXPECT_EQ(q.open.LEVEL, '1');
    // A new engine knows just the two carts set in its day grid, so the mood, marks and flag
    // checked below must come from the records.
    auto again = std::make_unique<Engine>();
    again->pass.day_grid.at(2, 3) = 3;
    again->pass.day_grid.at(4, 3) = 2;
    IOQDAY(*again, 'R');
    EXPECT_EQ(again->grid.get(5, 4).mark, 'X');
    EXPECT_EQ(again->grid.get(5, 2).mood, 4);
    EXPECT_EQ(again->grid.get(5, 2).mark, '*');
    EXPECT_EQ(again->grid.get(5, 2).flag, 'E');
}

} // namespace
} // namespace kad
