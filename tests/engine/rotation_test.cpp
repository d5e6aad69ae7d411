/*
 * Runs the song rotation over tiny stations written to a temporary directory and compares the
 * resulting chain order with the expected carts. The fixture writes the station, loads an engine
 * from it and sets the category, hour and position that the pass would have set. Tests then load a
 * song, take it out of its chain and put it at the back, or call the walk, kick-back, recycling
 * and shuffle routines that build on those steps. Song records are changed in a cache, so they
 * must be flushed before the station checker reads the files. The last tests break a chain on
 * purpose and expect the pass to end with a message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/packets.h"
#include "data/play_history.h"
#include "data/run_work_file.h"
#include "data/station_files.h"
#include "engine/pass.h"
#include "platform/fatal.h"
#include "engine/search/recycling.h"
#include "engine/search/rotation.h"
#include "engine/search/song_cache.h"
#include "screen/printing.h"
#include "tests/engine/engine_station.h"
#include "tests/engine/log_capture.h"
#include "tests/support/station_checker.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

/// A pass loaded over a tiny station of category A, ready for the rotation routines.
class Rotation : public ::testing::Test {
  protected:
    TempDir dir;
    EngineRun run;
    std::unique_ptr<Engine> e = std::make_unique<Engine>();

    void load(std::vector<TinySong> songs) {
        run.station.songs = std::move(songs);
        // The largest cart number has to cover the songs given, since tests skip numbers:
        // lone({9}) needs 9 and not 1.
        for (const auto& s : run.station.songs) run.station.maxcrt = std::max(run.station.maxcrt, s.cart);
        run.quota = {{'A', 1}};
        // The files must exist before ENGINI and load_run, which build the engine's state from
        // them.
        write_engine_run(run);
        ENGINI(*e);
        load_run(*e);
        e->pass.category = 1;
        e->pass.letter = 'A';
        e->song.letter = 'A';
        e->song.category = 1;
        // Hour 1 and position 1 give the time stamp recorded by TOBACK, the play_time(RING_DAYS,
        // 1, 1) that the tests compare with.
        e->hour.hour = 1;
        e->search.POS = 1;
    }
    /// The carts of a level in chain order, packets opened.
    std::vector<Cart> chain(int level) {
        std::vector<Cart> carts;
        e->pass.category = 1;
        // Refills the engine's work list, so whatever it held before the call is lost.
        RDCHN(*e, level);
        for (const WorkEntry& w : e->rotation.work) carts.push_back(w.cart);
        return carts;
    }
    /// Writes what the pass holds and runs the checker over the station.
    std::vector<std::string> findings() {
        // The checker reads files, so cached songs and the list heads, tails and counts in memory
        // are written out first.
        FLUSHC(*e);
        IOLIST('W', e->pass.lists);
        CheckOptions options;
        options.bounds = run.station.bounds;
        return check_open_station(options);
    }
    void TearDown() override { close_station(); }
};

// Songs outside any packet, linked in the order given, which is also the chain order at the start.
std::vector<TinySong> lone(std::initializer_list<Cart> carts, int level = 1) {
    std::vector<TinySong> songs;
    for (Cart c : carts) songs.push_back(TinySong{c, 'A', level, 0, 1, 0});
    return songs;
}

TEST_F(Rotation, PlacedSongGoesToTheTailWithItsPlayRecorded) {
    load(lone({1, 2, 3}));
    // The three calls belong together: load the song, unlink it, then append it. TOBACK works on
    // the song that LDSONG brought in.
    LDSONG(*e, 1);
    DELSGE(*e, 1);
    // True records a play as well as moving the song; with false the song just loses its turn.
    TOBACK(*e, true);
    EXPECT_EQ(chain(1), (std::vector<Cart>{2, 3, 1}));
    SONG song;
    IOCSNG(*e, 'R', 1, song);
    EXPECT_EQ(song.PLAYS, 1);
    EXPECT_EQ(song.LSTPLY, play_time(RING_DAYS, 1, 1));
    // With the day written as the pass writes it at its end, the play chain agrees with the ring.
    e->pass.day_grid.at(1, 1) = 1;
    IODAY('W', e->pass.year, e->pass.month, e->pass.day_of_month, e->pass.day_grid, e->pass.day_tables);
    const auto f = findings();
    EXPECT_TRUE(f.empty()) << findings_text(f);
}

TEST_F(Rotation, RejectedSongLosesItsTurnButKeepsItsLastPlay) {
    load(lone({1, 2, 3}));
    LDSONG(*e, 2);
    DELSGE(*e, 2);
    TOBACK(*e, false);
    EXPECT_EQ(chain(1), (std::vector<Cart>{1, 3, 2}));
    SONG song;
    IOCSNG(*e, 'R', 2, song);
    // The move alone leaves the play count and the last play untouched.
    EXPECT_EQ(song.PLAYS, 0);
    EXPECT_EQ(song.LSTPLY, 0);
    const auto f = findings();
    EXPECT_TRUE(f.empty()) << findings_text(f);
}

TEST_F(Rotation, PacketsMoveAsOneAndTheirSongsTakeTurnsInside) {
    // 1, packet 1 of (2, 3, 4), 5.
    load({{1, 'A', 1, 0, 1, 0}, {2, 'A', 1, 1, 1, 0}, {3, 'A', 1, 1, 1, 0}, {4, 'A', 1, 1, 1, 0}, {5, 'A', 1, 0, 1, 0}});
    LDSONG(*e, 2);
    // Unlinking the packet's first song makes the next one first: 3 follows 2, while the packet
    // itself is still in use.
    DELSGE(*e, 2);
    PACKET entry;
    IOPACK('R', 1, 1, 1, entry);
    EXPECT_EQ(entry.first, 3);
    TOBACK(*e, false);
    // The packet's first song went to the end of the packet, and the packet to the tail of the list.
    EXPECT_EQ(chain(1), (std::vector<Cart>{1, 5, 3, 4, 2}));
    const auto f = findings();
    EXPECT_TRUE(f.empty()) << findings_text(f);
}

TEST_F(Rotation, OnlySongOfAPacketComesBackAsHeadAndTail) {
    load({{7, 'A', 2, 3, 1, 0}});
    LDSONG(*e, 7);
    DELSGE(*e, 7);
    const int list = list_index(1, 2);
    // Taking out the last song empties the packet, and an empty packet leaves its list, so level 2
    // counts nothing.
    EXPECT_EQ(e->pass.lists.counts[list], 0);
    PACKET empty;
    IOPACK('R', 1, 2, 3, empty);
    EXPECT_EQ(empty.count, 0);
    TOBACK(*e, false);
    const Cart pointer = packet_pointer(1, 2, 3);
    // The list holds the packet's pointer and not cart 7, and as the one element it is head and
    // tail at once.
    EXPECT_EQ(e->pass.lists.heads[list], pointer);
    EXPECT_EQ(e->pass.lists.tails[list], pointer);
    PACKET entry;
    IOPACK('R', 1, 2, 3, entry);
    EXPECT_EQ(entry.first, 7);
    EXPECT_EQ(entry.last, 7);
    EXPECT_EQ(entry.count, 1);
    const auto f = findings();
    EXPECT_TRUE(f.empty()) << findings_text(f);
}

TEST_F(Rotation, ARejectedSongKeepsItsStoredLastPlayAndDatesItsPacket) {
    // Level 1: 1, packet 1 of (2, 3), packet 2 of (8). Level 2: packet 3 of (7) alone.
    run.station.plays = {{play_time(34, 5, 1), 7}, {play_time(34, 6, 1), 8}};
    load({{1, 'A', 1, 0, 1, 0}, {2, 'A', 1, 1, 1, 0}, {3, 'A', 1, 1, 1, 0}, {8, 'A', 1, 2, 1, 0}, {7, 'A', 2, 3, 1, 0}});
    const Word now = static_cast<Word>(play_time(RING_DAYS, 1, 1));
    struct Case {
        const char* name;
        Cart cart;
        int level, slot;
        Word last_play;   ///< the song's stored last play, before and after
        Word packet_play; ///< word 6 of its packet afterwards
    };
    const Case cases[] = {
        {"the packet joins other songs", 2, 1, 1, 0, now},
        {"the packet stood empty behind other elements", 8, 1, 2, static_cast<Word>(play_time(34, 6, 1)), static_cast<Word>(play_time(34, 6, 1))},
        {"the list stood empty", 7, 2, 3, static_cast<Word>(play_time(34, 5, 1)), now},
    };
    // The cases share one station and build on each other. Level 1 goes from 1, 2, 3, 8 to 1, 8,
    // 3, 2 and then to the 1, 3, 2, 8 checked at the end.
    for (const Case& c : cases) {
        LDSONG(*e, c.cart);
        // Noted before the move, because the count must come out the same, whatever it was.
        const Word plays = e->song.plays;
        DELSGE(*e, c.cart);
        TOBACK(*e, false);
        SONG song;
        IOCSNG(*e, 'R', c.cart, song);
        EXPECT_EQ(song.LSTPLY, c.last_play) << c.name;
        EXPECT_EQ(song.PLAYS, plays) << c.name;
        PACKET entry;
        IOPACK('R', 1, c.level, c.slot, entry);
        // The packet's date and the song's are separate: the first and third cases stamp the
        // packet with the present, while the second keeps the song's own earlier play.
        EXPECT_EQ(entry.last_play, c.packet_play) << c.name;
        EXPECT_EQ(entry.last, c.cart) << c.name;
    }
    PACKET only;
    IOPACK('R', 1, 2, 3, only);
    EXPECT_EQ(only.first, 7);
    EXPECT_EQ(chain(1), (std::vector<Cart>{1, 3, 2, 8}));
    const auto f = findings();
    EXPECT_TRUE(f.empty()) << findings_text(f);
}

TEST_F(Rotation, NextCandidateWalksIntoPacketsAndUpTheLevels) {
    load({{1, 'A', 1, 0, 1, 0}, {2, 'A', 1, 1, 1, 0}, {3, 'A', 1, 1, 1, 0}, {4, 'A', 2, 0, 1, 0}});
    e->song.level = 1;
    // NXTCRT gives the head of the level; NXTKEY goes on from the song loaded last, which is why
    // LDSONG stands before each step.
    EXPECT_EQ(NXTCRT(*e, ' '), 1);
    LDSONG(*e, 1);
    EXPECT_EQ(NXTKEY(*e, '3'), 2);  // the packet's first song
    EXPECT_EQ(e->song.slot, 1);
    LDSONG(*e, 2);
    // Without a packet walk the packet ends at its first song; the chain ends and level 2 follows.
    EXPECT_EQ(NXTKEY(*e, '3'), 4);
    EXPECT_EQ(e->song.level, 2);
    // The step before moved the engine on to level 2, so song 2 is loaded again to start from the
    // same place.
    LDSONG(*e, 2);
    // With the packet walk on, the same step stays inside the packet and gives its second song.
    SETUP.PKWALK = 1;
    EXPECT_EQ(NXTKEY(*e, '3'), 3);
    SETUP.PKWALK = 0;
    // A request of level 1 does not step up.
    LDSONG(*e, 2);
    EXPECT_EQ(NXTKEY(*e, '1'), 0);
}

TEST_F(Rotation, APacketWithoutAFirstSongEndsTheWalkWithAMessage) {
    LogCapture log;
    load({{1, 'A', 1, 0, 1, 0}, {2, 'A', 1, 1, 1, 0}, {3, 'A', 1, 0, 1, 0}});
    PACKET entry;
    IOPACK('R', 1, 1, 1, entry);
    // The packet stays in the chain but names no first song, so a walk that enters it has nowhere
    // to go.
    entry.first = 0;
    IOPACK('W', 1, 1, 1, entry);
    LDSONG(*e, 1);
    EXPECT_EQ(NXTKEY(*e, '3'), 0);
    EXPECT_EQ(log.console, (std::vector<std::string>{"EMPTY PACKET POINTED TO RUN VOSKAT"}));
}

TEST_F(Rotation, EmptyLevelsAreSteppedOverOnlyWhenAsked) {
    load(lone({9}, 3));
    e->song.level = 1;
    EXPECT_EQ(NXTCRT(*e, ' '), 0);
    // Set again so that both calls start from level 1. With a blank the empty level ends the
    // search; with '*' it goes on up to level 3.
    e->song.level = 1;
    EXPECT_EQ(NXTCRT(*e, '*'), 9);
    EXPECT_EQ(e->song.level, 3);
}

TEST_F(Rotation, KickBackSendsSongsToTheBackOnceAndKeepsOneAtTheHead) {
    load(lone({1, 2, 3}));
    // Ten kicks are asked for on level 1, more than its three songs.
    e->pass.control.kick[1] = KICK_BACK{10, 1};
    e->song.level = 1;
    KICKBK(*e, NXTCRT(*e, ' '));
    // Songs 1 and 2 go to the back and 3 stays at the head. Ten full kicks would have carried the
    // songs round more than once.
    EXPECT_EQ(chain(1), (std::vector<Cart>{3, 1, 2}));
    // The request is used up although fewer than ten songs moved, so it is not carried out a
    // second time.
    EXPECT_EQ(e->pass.control.kick[1].count, 0);
    const auto f = findings();
    EXPECT_TRUE(f.empty()) << findings_text(f);
}

TEST_F(Rotation, KickBackEndsWhereTheWalkEnds) {
    // One packet is the whole level: without a packet walk the walk leaves it after its first song.
    load({{1, 'A', 1, 1, 1, 0}, {2, 'A', 1, 1, 1, 0}, {3, 'A', 1, 1, 1, 0}, {4, 'A', 1, 1, 1, 0}});
    // A packet walk is switched on beforehand to show that KICKBK works without it and puts the
    // setting back afterwards.
    SETUP.PKWALK = 3;
    e->pass.control.kick[1] = KICK_BACK{10, 1};
    e->song.level = 1;
    KICKBK(*e, NXTCRT(*e, ' '));
    // Just one song moves: once the walk has left the packet, nothing follows on this level.
    EXPECT_EQ(chain(1), (std::vector<Cart>{2, 3, 4, 1}));
    EXPECT_EQ(e->pass.control.kick[1].count, 0);
    EXPECT_EQ(SETUP.PKWALK, 3);
    const auto f = findings();
    EXPECT_TRUE(f.empty()) << findings_text(f);
}

/// Recycles category A's plays of hour 1 at hour 2 and restores at hour 3.
void recycle_hours(Engine& e) {
    // Index 1 is category A, the category that the fixture works on.
    e.pass.options.RCYCAT[1] = 'R';
    e.pass.options.RCYHRS = {};
    e.pass.options.RCYHRS[1] = 1;
    e.pass.options.RCYHRS[2] = 1;
    e.pass.options.RCYHRS[3] = 2;
    e.pass.options.RCYHRS[4] = 3;
}

TEST_F(Rotation, ARestoreSendsAPacketPlayedInThePeriodToTheBackWhole) {
    // 1, 2, packet 1 of (3, 4), 5, 6. Song 3 was played in hour 1 and is recycled; its packet mate 4 is
    // played during the period, so the whole packet goes to the back.
    load({{1, 'A', 1, 0, 1, 0}, {2, 'A', 1, 0, 1, 0}, {3, 'A', 1, 1, 1, 0}, {4, 'A', 1, 1, 1, 0}, {5, 'A', 1, 0, 1, 0},
          {6, 'A', 1, 0, 1, 0}});
    recycle_hours(*e);
    SETUP.PKWALK = 2;
    // The day grid takes position, then hour: cart 3 played at position 1 of hour 1.
    e->pass.day_grid.at(1, 1) = 3;
    e->hour.hour = 2;
    RECYCL(*e);
    // Cart 4 comes to the front with cart 3 although it was not played, because a packet moves
    // whole.
    EXPECT_EQ(chain(1), (std::vector<Cart>{3, 4, 1, 2, 5, 6}));
    // The packet walk is off while the period lasts; the restore brings back the 2 set above.
    EXPECT_EQ(SETUP.PKWALK, 0);
    // A play inside the recycle period, which keeps the packet from returning to its place between
    // 2 and 5.
    e->pass.day_grid.at(1, 2) = 4;
    e->hour.hour = 3;
    UNRCYC(*e);
    EXPECT_EQ(chain(1), (std::vector<Cart>{1, 2, 5, 6, 4, 3}));
    EXPECT_EQ(SETUP.PKWALK, 2);
    const auto f = findings();
    EXPECT_TRUE(f.empty()) << findings_text(f);
}

TEST_F(Rotation, ARestoreOfAnotherPassesRecyclingLeavesTheOrderAlone) {
    LogCapture log;
    load(lone({1, 2, 3, 4, 5, 6}));
    recycle_hours(*e);
    e->pass.day_grid.at(1, 1) = 5;
    e->hour.hour = 2;
    RECYCL(*e);
    ASSERT_EQ(chain(1), (std::vector<Cart>{5, 1, 2, 3, 4, 6}));
    // The print file is closed before the station, as the second pass opens its own log.
    ENDPRT(e->pass.log_name);
    close_station();

    // The next pass finds the file of this one; its rotation has moved on since.
    e = std::make_unique<Engine>();
    ENGINI(*e);
    load_run(*e);
    e->pass.category = 1;
    e->pass.letter = e->song.letter = 'A';
    e->song.category = 1;
    e->search.POS = 1;
    e->hour.hour = 1;
    // Moves the rotation on, so the order stored by the first pass no longer fits this list.
    LDSONG(*e, 1);
    DELSGE(*e, 1);
    TOBACK(*e, false);
    recycle_hours(*e);
    e->hour.hour = 3;
    UNRCYC(*e);
    // The order grows out of 1 to 6 and not out of the recycled 5, 1, 2: the first pass closed
    // without flushing, so its new order was not on file.
    EXPECT_EQ(chain(1), (std::vector<Cart>{2, 3, 4, 5, 6, 1}));
    ENDPRT(e->pass.log_name);
    const auto printed = LogCapture::report(e->pass.S);
    EXPECT_NE(std::find(printed.begin(), printed.end(), "UNABLE TO RESTORE CATEGORY AFTER RECYCLE PERIOD"), printed.end());
    const auto f = findings();
    EXPECT_TRUE(f.empty()) << findings_text(f);
}

// The share wanted for each level, the picks made so far, and the level that must come next.
struct LevelCase {
    std::array<std::int32_t, 3> shares, picks;
    int level;
};

TEST_F(Rotation, LevelChoiceFollowsTheSharesAndTheDateOnATie) {
    load(lone({1}));
    // Ties are settled by the date: an odd start picks level 1 and an even one level 2. The
    // expected value is worked out here, so the test holds on any day.
    const int start = e->pass.day_number % 17 + 1;  // category 1
    // In the first case level 3 has one of nine picks, about 11 in 100 against a share of 20,
    // while the other two are above theirs. Without shares the choice is level 1.
    const std::vector<LevelCase> cases = {
        {{50, 30, 20}, {5, 3, 1}, 3},
        {{0, 0, 0}, {4, 1, 2}, 1},
        {{50, 50, 0}, {0, 0, 0}, start % 2 == 1 ? 1 : 2},
        {{50, 50, 0}, {1, 1, 0}, start % 2 == 1 ? 1 : 2},
        {{0, 100, 0}, {0, 5, 0}, 2},
    };
    for (const LevelCase& c : cases) {
        e->hour.LVSHR = c.shares;
        e->hour.LVPICK = c.picks;
        EXPECT_EQ(PICKLV(*e), c.level) << c.shares[0] << "/" << c.shares[1] << "/" << c.shares[2];
        // PICKLV counts the pick itself, so a caller must not add to it again.
        EXPECT_EQ(e->hour.LVPICK[static_cast<std::size_t>(c.level - 1)], c.picks[static_cast<std::size_t>(c.level - 1)] + 1);
    }
}

TEST(Shuffle, EndsAtEverySecondAndKeepsEveryElementOfEachLevel) {
    // At these seconds the generator would draw for ever for some element of these levels.
    struct Case {
        const char* moment;
        std::vector<int> sizes;  ///< songs of levels 1, 2, 3
    };
    const Case cases[] = {{"2026-06-15T10:00:15", {159, 452}}, {"2026-06-15T10:00:04", {390, 332, 100}}};
    for (const Case& c : cases) {
        TempDir dir;
        // Fixes the clock at the given second, which the random generator starts from.
        LogCapture clock(c.moment);
        EngineRun run;
        Cart cart = 0;
        for (std::size_t l = 0; l < c.sizes.size(); ++l)
            for (int i = 0; i < c.sizes[l]; ++i) run.station.songs.push_back(TinySong{++cart, 'A', int(l) + 1, 0, 1, 0});
        // Carts are numbered on through the levels, so the last number is also the largest: 611
        // for 159 and 452 songs.
        run.station.maxcrt = cart;
        run.quota = {{'A', 1}};
        write_engine_run(run);
        auto e = std::make_unique<Engine>();
        ENGINI(*e);
        load_run(*e);
        e->pass.category = 1;
        // The order of each level before the shuffle, copied because the next RDCHN refills the
        // work list.
        std::vector<std::vector<Cart>> before;
        for (int l = 1; l <= LEVELS; ++l) {
            RDCHN(*e, l);
            before.emplace_back();
            for (const WorkEntry& w : e->rotation.work) before.back().push_back(w.cart);
        }
        SHUFFL(*e, 'A');
        for (int l = 1; l <= LEVELS; ++l) {
            RDCHN(*e, l);
            std::vector<Cart> after;
            for (const WorkEntry& w : e->rotation.work) after.push_back(w.cart);
            std::vector<Cart> expected = before[std::size_t(l - 1)];
            // A level with one song or none has no other order, so it is left out of this check.
            // Level 3 of the first case is empty.
            if (expected.size() > 1) {
                EXPECT_NE(after, expected) << c.moment << " level " << l;
            }
            // Once sorted, both lists must be equal: a song lost, doubled or moved to another
            // level would show.
            std::sort(after.begin(), after.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(after, expected) << c.moment << " level " << l;
        }
        FLUSHC(*e);
        const auto f = check_open_station();
        EXPECT_TRUE(f.empty()) << c.moment << "\n" << findings_text(f);
        close_station();
    }
}

TEST(Random, GivesNumbersInRangeAndOneForALimitOfOne) {
    // The namespace is spelled out because the plain name would find the test fixture above
    // instead of the engine's rotation state.
    kad::Rotation r;
    RNDRST(r);
    int value = 15;
    // A limit of 1 leaves a single possible number, so the answer must not depend on the state of
    // the generator.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(RANDOM(r, value, 1), 1);
    for (int limit : {2, 4, 159, 452, 500}) {
        // Each limit starts from the same reset state and the same value, so a failure can be
        // repeated.
        RNDRST(r);
        value = 4;
        for (int i = 0; i < 200; ++i) {
            const int n = RANDOM(r, value, limit);
            ASSERT_GE(n, 0) << limit;  // 0 only when the step budget ran out
            ASSERT_LE(n, limit);
        }
    }
}

TEST(Random, StopsWithinItsStepBudget) {
    kad::Rotation r;
    RNDRST(r);
    // RANDOM takes the budget down in the caller's variable, so one allowance covers a series of
    // calls and a 0 says that it is spent.
    int value = 15, budget = 3;
    int calls = 0;
    while (RANDOM(r, value, 452, budget) != 0) ++calls;
    EXPECT_LE(calls, 3);
    EXPECT_LE(budget, 0);
}

TEST(RestoreOrder, SortsByLastPlayWithPacketsKeptTogether) {
    // Carts 2 and 3 share packet 4, and its later play, 70, places both. Cart 5 has 70 as well and
    // stays behind them, as it was in the input.
    std::vector<WorkEntry> work = {{1, 0, 50, ' '}, {2, 4, 10, ' '}, {3, 4, 70, ' '}, {4, 0, 20, ' '}, {5, 0, 70, ' '}};
    SRTRUN(work);
    std::vector<Word> carts;
    for (const auto& w : work) carts.push_back(w.cart);
    EXPECT_EQ(carts, (std::vector<Word>{4, 1, 2, 3, 5}));
}

// The chains are checked whole when a pass begins; should one still come apart under a walk (here changed
// in the cache behind the check), the walk ends the pass naming the list, within as many steps as the
// station has songs, and never follows the chain round or out of the station.
TEST_F(Rotation, AWalkThatComesRoundOrLeavesTheChainEndsThePass) {
    // Goes through the song cache after load(), so the check made at loading has already passed on
    // an intact chain.
    const auto relink = [this](Cart cart, Word forward) {
        SONG song;
        IOCSNG(*e, 'R', cart, song);
        song.FP = forward;
        IOCSNG(*e, 'W', cart, song);
    };
    // The rotation's own way through level 1, from the head until a step gives 0; on the damaged
    // chains below it must throw before that.
    const auto walk = [this] {
        e->song.level = 1;
        for (Cart cart = NXTCRT(*e, ' '); cart != 0; cart = NXTKEY(*e, '1')) LDSONG(*e, cart);
    };
    struct Case {
        const char* what;
        Word forward;       ///< the new forward link of cart 3
        const char* walked; ///< what the rotation walk says
        const char* read;   ///< what the recycling's reading of the chain says
    } cases[] = {
        {"a loop back to the head", 1, "record 3 (the song of cart 3) leads back into list A1, which never ends",
         "record 3 (the song of cart 3) leads back into list A1"},
        {"a loop onto itself", 3, "leads back into list A1, which never ends", "leads back into list A1"},
        {"a cart the station lacks", 83, "list A1 leads to 83, which is no song or packet of it",
         "record 3 (the song of cart 3) links to 83, which is no song or packet"},
        {"a packet that does not exist", 10199, "list A1 leads to 10199", "record 3 (the song of cart 3) links to 10199"},
    };
    for (const Case& c : cases) {
        load(lone({1, 2, 3, 4}));
        relink(3, c.forward);
        // Both readers get the same damaged chain: first the rotation walk, then the chain reading
        // that recycling uses, each with its own wording.
        for (const auto& [step, expected] : {std::pair<std::function<void()>, const char*>{walk, c.walked},
                                            {[this] { chain(1); }, c.read}}) {
            try {
                step();
                // Reached only when nothing was thrown, which means that the reader took the
                // damage for a normal end.
                ADD_FAILURE() << c.what << ": the walk ended";
            } catch (const Fatal& f) {
                EXPECT_NE(std::string(f.what()).find(expected), std::string::npos) << c.what << ": " << f.what();
                // rfind with position 0 matches at the very start, so the message has to open with
                // the name of the damaged file.
                EXPECT_EQ(std::string(f.what()).rfind("11TUNE.DAT is damaged: ", 0), 0u) << f.what();
            }
        }
        // The bound that matters for a loop: with four songs the walk gives up within five steps.
        EXPECT_LE(e->search.walked, run.station.maxcrt + 1) << c.what;
        close_station();
        // The pass has ended with the damage still in its cache, so the next case starts with a
        // new engine.
        e = std::make_unique<Engine>();
    }
}

} // namespace
} // namespace kad
