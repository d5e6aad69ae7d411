/*
 * Runs whole scheduling passes over small stations and checks the result in the files they leave.
 * A test writes a run, may change its records, and then either calls SCHPAS or takes the steps
 * ENGINI, load_run and schedule_sequence itself when it has to stop partway. The day's grid is
 * then read back and, in many tests, the station's lists and play counts are checked as well. The
 * steps must come in that order, and the station files stay open between the pass and the checks,
 * until the fixture closes them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "data/play_history.h"
#include "data/position_records.h"
#include "data/day_schedule.h"
#include "data/run_work_file.h"
#include "data/station_files.h"
#include "engine/pass.h"
#include "platform/terminal.h"
#include "tests/engine/engine_station.h"
#include "tests/support/station_checker.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

// Cart numbers run on from one category to the next: {A, 6}, {B, 5} gives A carts 1-6 and B carts
// 7-11, with maxcrt 11. Tests rely on this to tell a song's category from its number.
TinyStation songs_of(std::initializer_list<std::pair<char, int>> categories) {
    TinyStation st;
    Cart cart = 0;
    for (auto [letter, n] : categories)
        for (int i = 0; i < n; ++i) st.songs.push_back(TinySong{++cart, letter, 1, 0, Word(cart), 0});
    st.maxcrt = cart;
    return st;
}

// Keeps the engine alive together with the command that the pass returned for the program to run
// next.
struct PassRun {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    Command next;
};

PassRun run_pass(const EngineRun& run) {
    write_engine_run(run);
    PassRun r;
    r.next = SCHPAS(*r.engine);
    return r;
}

// Stricter than a plain check: it also compares the daypart bounds and asks for exact play counts,
// so a play that was placed but not counted is reported.
std::vector<std::string> findings(const EngineRun& run) {
    CheckOptions options;
    options.bounds = run.station.bounds;
    options.exact_plays = true;
    return check_open_station(options);
}

class Pass : public ::testing::Test {
  protected:
    TempDir dir;
    void TearDown() override { close_station(); }
};

TEST_F(Pass, FillsEachHoursQuotaFromTheRotationAndHandsOverToTheDriver) {
    EngineRun run;
    run.station = songs_of({{'A', 6}, {'B', 5}});
    run.quota = {{'A', 2}, {'B', 2}};
    const PassRun r = run_pass(run);
    EXPECT_EQ(r.next.str(), "RUN PADRIM");

    const DayGrid day = scheduled_day(run);
    for (int h = 1; h <= 24; ++h) {
        // A set drops duplicates, so fewer than four entries means that a song was used twice in
        // the hour.
        std::set<Word> carts;
        int a = 0, b = 0;
        for (int p = 1; p <= 4; ++p) {
            const Word cart = day.at(p, h);
            // Stops here, because an empty position would be counted as a song of category A
            // below.
            ASSERT_GT(cart, 0) << "hour " << h << " position " << p;
            carts.insert(cart);
            (cart <= 6 ? a : b) += 1;
        }
        EXPECT_EQ(carts.size(), 4u) << "a song twice in hour " << h;
        EXPECT_EQ(a, 2) << h;
        EXPECT_EQ(b, 2) << h;
    }
    // Category A goes first and rotates: its songs come up in list order, hour after hour.
    EXPECT_EQ(day.at(1, 1), 1);
    // Arguments are position, then hour. Hour 1 takes songs 1 and 2, so hour 2 goes on with song
    // 3.
    EXPECT_EQ(day.at(2, 1), 2);
    EXPECT_EQ(day.at(1, 2), 3);
    const auto f = findings(run);
    EXPECT_TRUE(f.empty()) << findings_text(f);

    // The positions went back into the run work file as full records of their songs.
    QPOS q;
    ASSERT_TRUE(read_position(qtest_record::hour_position(1, 1), q));
    EXPECT_EQ(q.song.CART, 1);
    EXPECT_EQ(q.song.CAT, 'A');
    EXPECT_EQ(q.song.LV, 1);
}

TEST_F(Pass, LeavesHoursOutsideTheRunAndPositionsAlreadyFilled) {
    EngineRun run;
    run.station = songs_of({{'A', 8}});
    run.quota = {{'A', 3}};
    run.first_hour = 3;
    run.last_hour = 5;
    // Song 8 already stands in hour 4, position 2, before the pass begins.
    run.station.plays = {{play_time(RING_DAYS, 4, 2), 8}};
    run_pass(run);
    const DayGrid day = scheduled_day(run);
    for (int h : {1, 2, 6, 24})
        for (int p = 1; p <= 4; ++p) EXPECT_EQ(day.at(p, h), 0) << h << "/" << p;
    EXPECT_EQ(day.at(2, 4), 8);
    for (int h = 3; h <= 5; ++h) {
        int filled = 0;
        for (int p = 1; p <= 4; ++p) filled += day.at(p, h) > 0;
        // The play already there does not count towards the quota: hour 4 gets three new songs
        // beside it and is full, while hours 3 and 5 have three of four positions filled.
        EXPECT_EQ(filled, h == 4 ? 4 : 3) << h;
    }
    const auto f = findings(run);
    EXPECT_TRUE(f.empty()) << findings_text(f);
}

TEST_F(Pass, TheDaysPerHourTablesAreWrittenBackAsTheyWereRead) {
    EngineRun run;
    run.station = songs_of({{'A', 3}});
    run.quota = {{'A', 1}};
    write_engine_run(run);
    OPLP();
    DayGrid grid;
    HourTables tables;
    const YMD d = run.station.base;
    IODAY('R', d.year, d.month, d.day, grid, tables);
    // Each hour gets its own value and letter, 100 and 'a' up to 123 and 'x', so a table shifted
    // by an hour would be noticed as well as a lost one.
    for (int h = 0; h < 24; ++h) {
        tables.values[static_cast<std::size_t>(h)] = static_cast<Word>(100 + h);
        tables.letters[static_cast<std::size_t>(h)] = static_cast<char>('a' + h);
    }
    IODAY('W', d.year, d.month, d.day, grid, tables);
    close_station();
    auto e = std::make_unique<Engine>();
    SCHPAS(*e);
    HourTables after;
    IODAY('R', d.year, d.month, d.day, grid, after);
    EXPECT_EQ(after.values, tables.values);
    EXPECT_EQ(after.letters, tables.letters);
    // Shows that the pass did write the day, so the tables were carried through a write and not
    // just left untouched.
    EXPECT_GT(grid.at(1, 1), 0);
}

TEST_F(Pass, CtrlBreakWritesWhatWasPlacedAndStartsTheMenu) {
    EngineRun run;
    run.station = songs_of({{'A', 6}});
    run.quota = {{'A', 2}};
    write_engine_run(run);
    auto e = std::make_unique<Engine>();
    ENGINI(*e);
    load_run(*e);
    // Sequence 1 is scheduled completely before the break flag is set, so there is something
    // placed to save. The next call sees the flag and throws, and interrupt_pass then does the
    // writing.
    schedule_sequence(*e, 1);
    e->pass.break_flag = 1;
    EXPECT_THROW(schedule_sequence(*e, 2), PassInterrupted);
    interrupt_pass(*e);
    EXPECT_GT(scheduled_day(run).at(1, 1), 0);
    const auto f = findings(run);
    EXPECT_TRUE(f.empty()) << findings_text(f);
}

/// Row 0 of the screen, where the message line stands, without its trailing blanks.
std::string message_line() {
    std::string s;
    for (int c = 0; c < ScreenCols; ++c) s += static_cast<char>(video_cell(0, c).ch ? video_cell(0, c).ch : ' ');
    return std::string(Text<80>(s).trimmed());
}

TEST_F(Pass, ASpecialPassSchedulesItsRangeOfCategoriesOrAllOfThemWhenTheRangeIsNotProper) {
    struct Case {
        int first, last;        ///< QCATF and QCATL, category numbers
        const char* scheduled;  ///< per position: the category placed there, '-' for none
        bool proper;
    };
    // The order is C, A, B, so that a range is taken by sequence number, not by category number.
    for (const Case c : {Case{3, 1, "A-C", true}, {1, 3, "ABC", false}, {3, 15, "ABC", false}, {0, 2, "ABC", false}}) {
        TempDir here;
        EngineRun run;
        run.station = songs_of({{'A', 3}, {'B', 3}, {'C', 3}});
        run.station.letters = "ABC";
        run.special = true;
        run.order = "CAB";
        run.positions = 3;
        run.last_hour = 1;
        // Position 1 asks for A, 2 for B and 3 for C, so a category left out of the range shows as
        // a gap at its own position.
        run.status = {{1, "ABC"}};
        write_engine_run(run);
        Word failed = 0;
        OPQTST('O', failed);
        QRUN q;
        read_qtest(qtest_record::QRUN, q);
        q.QCATF = static_cast<Word>(c.first);
        q.QCATL = static_cast<Word>(c.last);
        write_qtest(qtest_record::QRUN, q);
        close_station();

        // This first engine only loads the run, to look at the range and the message. The files
        // are then closed and a new engine makes the whole pass from the start.
        auto e = std::make_unique<Engine>();
        ENGINI(*e);
        load_run(*e);
        const std::string what = std::to_string(c.first) + ".." + std::to_string(c.last);
        EXPECT_EQ(e->pass.first_sequence, 1) << what;
        EXPECT_EQ(e->pass.last_sequence, c.proper ? 2 : CATEGORIES) << what;
        EXPECT_EQ(message_line().starts_with(" START AND END CATEGORIES NOT PROPER"), !c.proper) << what;
        close_station();

        e = std::make_unique<Engine>();
        SCHPAS(*e);
        const DayGrid day = scheduled_day(run);
        std::string placed;
        // Each category has three carts, so (cart - 1) / 3 gives its place in the alphabet: cart 7
        // gives 6 / 3 = 2, which is C.
        for (int p = 1; p <= 3; ++p) placed += day.at(p, 1) == 0 ? '-' : static_cast<char>('A' + (day.at(p, 1) - 1) / 3);
        EXPECT_EQ(placed, c.scheduled) << what;
    }
}

/// Asks for a kick-back of category A in the run control record.
void ask_kick_back(int count, int hour) {
    Word failed = 0;
    OPQTST('O', failed);
    QCTL c;
    read_qtest(qtest_record::QCTL, c);
    // Index 1 is category A. The record is read first so that the other categories' requests stay
    // as they are.
    c.kick[1] = KICK_BACK{static_cast<Byte>(count), static_cast<Byte>(hour)};
    write_qtest(qtest_record::QCTL, c);
    close_station();
}

TEST_F(Pass, AKickBackHappensOnceAtItsHourAndIsMarkedDoneAtTheEnd) {
    EngineRun run;
    run.station = songs_of({{'A', 6}});
    run.quota = {{'A', 1}};
    run.positions = 1;
    run.last_hour = 4;
    write_engine_run(run);
    ask_kick_back(2, 3);
    auto e = std::make_unique<Engine>();
    SCHPAS(*e);
    const DayGrid day = scheduled_day(run);
    // Hours 1 and 2 take songs 1 and 2; at hour 3 songs 3 and 4 go to the back, so 5 and 6 follow.
    const Word expected[] = {1, 2, 5, 6};
    for (int h = 1; h <= 4; ++h) EXPECT_EQ(day.at(1, h), expected[h - 1]) << h;
    QCTL c;
    read_qtest(qtest_record::QCTL, c);
    // A count of 0 marks the request as done, so the next pass does not kick the songs back again.
    EXPECT_EQ(c.kick[1].count, 0);
    const auto f = findings(run);
    EXPECT_TRUE(f.empty()) << findings_text(f);
}

TEST_F(Pass, CtrlBreakLeavesTheRunControlRecordAsItWas) {
    EngineRun run;
    run.station = songs_of({{'A', 6}});
    run.quota = {{'A', 1}};
    write_engine_run(run);
    // The kick-back is due at hour 1, so sequence 1 has already passed its hour when the break
    // comes.
    ask_kick_back(2, 1);
    auto e = std::make_unique<Engine>();
    ENGINI(*e);
    load_run(*e);
    schedule_sequence(*e, 1);
    e->pass.break_flag = 1;
    EXPECT_THROW(schedule_sequence(*e, 2), PassInterrupted);
    interrupt_pass(*e);
    QCTL c;
    read_qtest(qtest_record::QCTL, c);
    // The request is marked done only when a pass ends normally. After a break it still stands,
    // with its count of 2.
    EXPECT_EQ(c.kick[1].count, 2);
}

TEST_F(Pass, MissingRunWorkFileEndsBeforeAnythingIsWritten) {
    EngineRun run;
    run.station = songs_of({{'A', 2}});
    write_engine_run(run);
    // Only the run work file is taken away; the station's own files are still there, so the
    // missing file is what ends the pass.
    std::filesystem::remove("11QTEST.DAT");
    auto e = std::make_unique<Engine>();
    EXPECT_THROW(SCHPAS(*e), Fatal);
}

} // namespace
} // namespace kad
