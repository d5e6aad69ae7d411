/*
 * Runs long series of random hour edits on a small station and has the station checker look for
 * damage to lists and play chains. The station mixes the kinds of songs and packets the update
 * treats differently, and is checked before the first edit, so a later finding comes from the
 * edits. Fixed seeds repeat the same runs.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "data/hour_update.h"
#include "platform/files.h"
#include "tests/support/random_hour_edits.h"
#include "tests/support/station_checker.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tiny_station.h"

namespace kad {
namespace {

// Lone songs, packets of several songs and of one, an overflow packet, one-song lists, and songs that
// stand in no list (an unknown letter, a level of 0).
TinyStation mixed_station(std::mt19937& random) {
    TinyStation st;
    st.maxcrt = 80;
    Cart cart = 1;
    auto add = [&](char letter, int level, int slot, int n) {
        std::uniform_int_distribution<int> artist(1, 12);
        for (int i = 0; i < n; ++i)
            st.songs.push_back({cart++, letter, level, slot, static_cast<Word>(artist(random)),
                                static_cast<Word>(i % 3 == 0 ? artist(random) : 0)});
    };
    add('A', 1, 0, 6);
    add('A', 1, 3, 3);
    add('A', 1, 0, 4);
    add('A', 1, 40, 2);
    add('A', 2, 0, 1);
    add('A', 3, 5, 1);
    add('B', 1, 1, 4);
    add('B', 1, 0, 8);
    add('B', 2, 0, 3);
    add('B', 2, 9, 1);
    add('B', 2, 0, 2);
    add('C', 1, 0, 3);
    add('C', 1, 2, 2);
    add('C', 1, 0, 3);
    add('C', 1, 7, 3);
    add('Z', 1, 0, 2);
    add('B', 0, 0, 1);
    std::uniform_int_distribution<int> time(1, LAST_PLAY_TIME);
    std::uniform_int_distribution<std::size_t> pick(0, st.songs.size() - 1);
    std::vector<bool> taken(LAST_PLAY_TIME + 1, false);
    // A play time holds one cart, so a time drawn twice is skipped and the station may get fewer
    // than 400 plays.
    for (int i = 0; i < 400; ++i) {
        const int t = time(random);
        if (taken[static_cast<std::size_t>(t)]) continue;
        taken[static_cast<std::size_t>(t)] = true;
        st.plays.push_back({t, st.songs[pick(random)].cart});
    }
    return st;
}

TEST(HourUpdateRandom, ThousandsOfHourEditsKeepListsAndChainsSound) {
    for (unsigned seed : {11u, 2026u, 31337u}) {
        TempDir dir;
        std::mt19937 random(seed);
        const TinyStation st = mixed_station(random);
        OpenStation open = open_tiny_station(st);
        CheckOptions options{st.bounds, true};
        ASSERT_EQ(findings_text(check_open_station(options)), "") << "the fixture itself, seed " << seed;

        std::vector<std::string> console;
        // The sink keeps a reference to console, which ends with this pass of the loop, so it has
        // to be removed before then.
        set_console_sink([&](std::string_view line) { console.emplace_back(line); });
        RandomEdits edits;
        for (const TinySong& song : st.songs) edits.carts.push_back(song.cart);
        edits.seed = seed;
        edits.steps = 1200;
        edits.check = options;
        EXPECT_EQ(run_random_hour_edits(open.lists, open.window, edits), "");
        set_console_sink(nullptr);
        // The message is built only when the check fails, so front() is not called on an empty
        // vector.
        EXPECT_TRUE(console.empty()) << console.front();  // no fault message of the data layer
    }
}

}  // namespace
}  // namespace kad
