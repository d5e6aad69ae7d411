// Whole passes that change a category's rotation: recycling and restoring, shuffling, and the search
// at dropped priorities.

#include <gtest/gtest.h>

#include <memory>

#include "data/run_work_file.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "engine/pass.h"
#include "engine/search/positions.h"
#include "engine/search/song_cache.h"
#include "platform/files.h"
#include "tests/engine/engine_station.h"
#include "tests/support/station_checker.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

// Six songs of category A with one position an hour for six hours. Left alone, the rotation puts
// song h in hour h, so any change to the order can be read straight from the day's grid.
class Maintenance : public ::testing::Test {
  protected:
    TempDir dir;
    EngineRun run;
    void SetUp() override {
        for (Cart c = 1; c <= 6; ++c) run.station.songs.push_back(TinySong{c, 'A', 1, 0, 1, 0});
        run.station.maxcrt = 6;
        run.positions = 1;
        run.quota = {{'A', 1}};
        run.last_hour = 6;
    }
    void TearDown() override { close_station(); }

    /// Changes the run work file after it was written.
    template <class Change>
    void change_run(Change change) {
        Word failed = 0;
        OPQTST('O', failed);
        change();
        file_close(QTEST_UNIT);
    }
    // With false the rotation bounds are not handed to the checker, which then leaves out the
    // daypart words.
    std::vector<std::string> findings(bool rotation_words = true) {
        CheckOptions options;
        if (rotation_words) options.bounds = run.station.bounds;
        return check_open_station(options);
    }
};

TEST_F(Maintenance, RecycledSongsComeBackDuringThePeriodAndTheOrderIsRestoredAfterIt) {
    run.recycle = 'Y';
    write_engine_run(run);
    change_run([] {
        QOPT o;
        read_qtest(qtest_record::QOPT, o);
        // The arrays are indexed by category number, so 1 is category A.
        o.RCYCAT[1] = 'R';
        o.RCYHRS[1] = 1;  // the plays of hours 1-2 are recycled at hour 3 and restored after hour 5
        o.RCYHRS[2] = 2;
        o.RCYHRS[3] = 3;
        o.RCYHRS[4] = 5;
        write_qtest(qtest_record::QOPT, o);
    });
    auto e = std::make_unique<Engine>();
    SCHPAS(*e);
    const DayGrid day = scheduled_day(run);
    // Songs 1 and 2 play in hours 1-2, come back at hour 3 and play again in hours 3-4. Song 3
    // follows in hour 5, and after the restore hour 6 goes on with song 4.
    const Word expected[] = {1, 2, 1, 2, 3, 4};
    for (int h = 1; h <= 6; ++h) EXPECT_EQ(day.at(1, h), expected[h - 1]) << "hour " << h;
    // The recycled songs keep the daypart words they had before the period, so only the lists and
    // chains are checked here.
    const auto f = findings(false);
    EXPECT_TRUE(f.empty()) << findings_text(f);
}

// A restore may only use a recycle file made by the same pass. Here the restore falls due after
// hour 2, but the recycling hour, 30, lies beyond the run.
TEST_F(Maintenance, RestoreWithoutARecyclingInThisPassLeavesTheOrderAlone) {
    run.recycle = 'Y';
    write_engine_run(run);
    // A recycle file of an earlier pass must not be put back.
    std::filesystem::copy_file("11LP.DAT", "11RECYCA.DAT");
    change_run([] {
        QOPT o;
        read_qtest(qtest_record::QOPT, o);
        o.RCYCAT[1] = 'R';
        // Cleared first, so that the hours not set below are 0 and not what the record held
        // before.
        o.RCYHRS = {};
        o.RCYHRS[3] = 30;  // never reached
        o.RCYHRS[4] = 2;
        write_qtest(qtest_record::QOPT, o);
    });
    auto e = std::make_unique<Engine>();
    SCHPAS(*e);
    const DayGrid day = scheduled_day(run);
    for (int h = 1; h <= 6; ++h) EXPECT_EQ(day.at(1, h), h) << "hour " << h;
    const auto f = findings();
    EXPECT_TRUE(f.empty()) << findings_text(f);
}

// The recycling at hour 2 happens, but the restore at hour 30 does not, as the run ends at hour 6.
// The end of the category must then bring back the packet walk that a restore would have brought
// back.
TEST_F(Maintenance, TheStationsPacketWalkIsBackAtTheEndOfACategoryThatWasNotRestored) {
    run.recycle = 'Y';
    write_engine_run(run);
    OPLP();
    IOSTN('R', SETUP);
    // Written to the station file, since the pass reads its settings from there and not from this
    // test's memory.
    SETUP.PKWALK = 2;
    IOSTN('W', SETUP);
    close_station();
    change_run([] {
        QOPT o;
        read_qtest(qtest_record::QOPT, o);
        o.RCYCAT[1] = 'R';
        o.RCYHRS = {};
        o.RCYHRS[1] = 1;
        o.RCYHRS[2] = 1;
        o.RCYHRS[3] = 2;
        o.RCYHRS[4] = 30;  // never reached
        write_qtest(qtest_record::QOPT, o);
    });
    auto e = std::make_unique<Engine>();
    SCHPAS(*e);
    EXPECT_EQ(SETUP.PKWALK, 2);
    const auto f = findings(false);
    EXPECT_TRUE(f.empty()) << findings_text(f);
}

// The flag of category A must be cleared after the shuffle, or the next pass would shuffle again.
// The 7 in the next byte and the two log words show whether more of the record than that byte was
// written back.
TEST_F(Maintenance, AShuffleHappensOnceAndChangesOnlyItsOwnByteOfTheOptions) {
    write_engine_run(run);
    change_run([] {
        QOPT o;
        read_qtest(qtest_record::QOPT, o);
        o.SHFLAG[1] = 2;
        o.SHFLAG[2] = 7;
        write_qtest(qtest_record::QOPT, o);
    });
    auto e = std::make_unique<Engine>();
    SCHPAS(*e);
    Word failed = 0;
    // Read back from the file, because the test is about what the pass stored and not about what
    // it holds in memory.
    OPQTST('O', failed);
    QOPT o;
    read_qtest(qtest_record::QOPT, o);
    EXPECT_EQ(o.SHFLAG[1], 0);
    EXPECT_EQ(o.SHFLAG[2], 7);
    EXPECT_EQ(o.LOGSWB, 111);  // the flag digits, not the letters the pass read them as
    EXPECT_EQ(o.LOGMOD, 101);
    const auto f = findings();
    EXPECT_TRUE(f.empty()) << findings_text(f);
}

TEST_F(Maintenance, ASongOfTheFallbackTypeIsPlacedOnceThePriorityHasDroppedToIt) {
    run.positions = 2;
    run.quota = {{'A', 2}};
    run.last_hour = 1;
    for (int p = 1; p <= 2; ++p) {
        QPOS_SHORT q;
        // Positions follow each other three units apart: position 1 runs from 120 to 123 and
        // position 2 from 123 to 126.
        q.START = static_cast<Word>(120 + 3 * (p - 1));
        q.END = static_cast<Word>(q.START + 3);
        q.LEVEL = '1';
        q.PATCOD = p == 1 ? 123 : 100;  // pattern 1; position 1 takes type 2 at priority 3
        run.requests.emplace_back(qtest_record::hour_position(1, p), q);
    }
    write_engine_run(run);
    OPLP();
    IOSTN('R', SETUP);
    OPTUNE();
    // Every song becomes type 2, so none fits either position until the priority has dropped far
    // enough for the fallback type to count.
    for (Cart c = 1; c <= 6; ++c) {
        SONG s;
        IOTUNE('R', c, s);
        s.STYPE = 2;
        IOTUNE('W', c, s);
    }
    close_station();
    auto e = std::make_unique<Engine>();
    SCHPAS(*e);
    const DayGrid day = scheduled_day(run);
    EXPECT_EQ(day.at(1, 1), 1);
    // Position 2 names no fallback type, so it stays empty even though songs are left and the
    // quota is 2.
    EXPECT_EQ(day.at(2, 1), 0);
    QPOS q;
    read_position(qtest_record::hour_position(1, 1), q);
    // The stored position keeps the level at which the song was accepted and the rule that let it
    // in.
    EXPECT_EQ(q.song.TSTLVL, 3);
    EXPECT_EQ(q.song.POSMRK, RULE_FALLBACK_TYPE);
    const auto f = findings();
    EXPECT_TRUE(f.empty()) << findings_text(f);
}

TEST_F(Maintenance, TheDropSearchOffersNoSongForAClosedPosition) {
    run.positions = 3;
    write_engine_run(run);
    auto e = std::make_unique<Engine>();
    // The engine is started and loaded as in a pass, and the state of one category and hour is
    // then set by hand, so that DROPRI can be called alone.
    ENGINI(*e);
    load_run(*e);
    e->pass.category = 1;
    e->pass.letter = e->song.letter = 'A';
    e->song.category = 1;
    e->hour.hour = 1;
    e->hour.positions = 3;
    // An F closes a position: only 2 and 3 are open here.
    e->hour.marks = Text<20>("F  FFFFFFFFFFFFFFFFF");
    // Cart 4 was tried at position 1 and cart 5 at position 2. Although cart 4 stands first in the
    // list, the search must pass over it and offer cart 5.
    e->tried.slots[0] = Tried{4, 1, 18, 1, 0};  // position 1 is closed
    e->tried.slots[1] = Tried{5, 2, 18, 1, 0};
    e->tried.count = 2;
    e->search.DRPLVL = e->search.TSTLVL = 1;
    EXPECT_EQ(DROPRI(*e), Status::GoOn);
    EXPECT_EQ(e->song.cart, 5);
    EXPECT_EQ(e->search.POS, 2);
    // Offered once at this level: next time the search drops on and gives up.
    EXPECT_EQ(DROPRI(*e), Status::NoMore);
    EXPECT_EQ(e->song.cart, 0);
    EXPECT_EQ(e->search.DRPLVL, 0);
}

} // namespace
} // namespace kad
