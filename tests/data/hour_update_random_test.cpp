#include <gtest/gtest.h>

#include <random>
#include <string>

#include "data/hour_update.h"
#include "platform/files.h"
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
    for (int i = 0; i < 400; ++i) {
        const int t = time(random);
        if (taken[static_cast<std::size_t>(t)]) continue;
        taken[static_cast<std::size_t>(t)] = true;
        st.plays.push_back({t, st.songs[pick(random)].cart});
    }
    return st;
}

// One to three random changes of an hour: adds, removals, moves, repeated carts, replacements.
HourCarts edit_hour(HourCarts carts, const TinyStation& st, std::mt19937& random) {
    std::uniform_int_distribution<int> position(0, POSITIONS - 1);
    std::uniform_int_distribution<std::size_t> song(0, st.songs.size() - 1);
    std::uniform_int_distribution<int> kind(0, 7);
    const int changes = std::uniform_int_distribution<int>(1, 3)(random);
    for (int i = 0; i < changes; ++i) {
        const int p = position(random), q = position(random);
        auto& a = carts[static_cast<std::size_t>(p)];
        auto& b = carts[static_cast<std::size_t>(q)];
        switch (kind(random)) {
            case 0:
            case 1: a = static_cast<Word>(st.songs[song(random)].cart); break;  // add or replace
            case 2: a = 0; break;                                                // remove
            case 3:
            case 4: std::swap(a, b); break;                                      // move
            case 5: if (a != 0) b = a; break;                                    // repeat a cart
            case 6: std::rotate(carts.begin(), carts.begin() + 1, carts.end()); break;
            default:
                if (std::uniform_int_distribution<int>(0, 9)(random) == 0) carts.fill(0);  // empty the hour
                break;
        }
    }
    return carts;
}

TEST(HourUpdateRandom, ThousandsOfHourEditsKeepListsAndChainsSound) {
    for (unsigned seed : {11u, 2026u, 31337u}) {
        TempDir dir;
        std::mt19937 random(seed);
        const TinyStation st = mixed_station(random);
        OpenStation open = open_tiny_station(st);
        CheckOptions options{st.bounds, true};
        ASSERT_EQ(findings_text(check_open_station(options)), "") << "the fixture itself, seed " << seed;

        SPLIST_TABLE splist;
        std::vector<std::string> console;
        set_console_sink([&](std::string_view line) { console.emplace_back(line); });
        // Most edits fall on the newest days, where plays are newer than the songs' last plays and
        // move songs in their lists; the rest reach back over the whole window.
        std::uniform_int_distribution<int> day(1, RING_DAYS), recent(RING_DAYS - 2, RING_DAYS), hour(1, HOURS);
        for (int step = 1; step <= 1200; ++step) {
            const int k = step % 3 == 0 ? day(random) : recent(random), h = hour(random);
            const YMD date = day_to_ymd(window_day_number(open.window, k));
            DayGrid grid;
            HourTables tables;
            IODAY('R', date.year, date.month, date.day, grid, tables);
            HourCarts old_carts{};
            for (int p = 1; p <= POSITIONS; ++p) old_carts[static_cast<std::size_t>(p - 1)] = grid.at(p, h);
            const HourCarts new_carts = edit_hour(old_carts, st, random);

            HourUpdate work{song_file_store(), open.lists, splist, open.window, {date.year, date.month, date.day, h}};
            const HourChange result = HRCHG(work, (k - 1) * PLAYS_PER_DAY + h * POSITIONS, grid, new_carts, tables);
            ASSERT_EQ(result, old_carts == new_carts ? HourChange::Unchanged : HourChange::Applied);
            const std::vector<std::string> findings = check_open_station(options);
            ASSERT_TRUE(findings.empty()) << "seed " << seed << ", step " << step << ", day " << k << ", hour " << h
                                          << "\n" << findings_text(findings);
        }
        set_console_sink(nullptr);
        EXPECT_TRUE(console.empty()) << console.front();
    }
}

}  // namespace
}  // namespace kad
