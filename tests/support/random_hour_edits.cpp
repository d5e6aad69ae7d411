/*
 * Drives the hour update with a seeded stream of random changes and checks the whole station after
 * each, stopping at the first wrong answer or finding. Each step reads one day, changes a copy of
 * one hour with edit_hour and passes the new carts to HRCHG. One generator feeds every choice in
 * turn, so an added or dropped draw changes all the edits that follow it for a given seed.
 */
#include "tests/support/random_hour_edits.h"

#include <algorithm>
#include <random>

namespace kad {
namespace {

// One to three random changes of an hour: adds, removals, moves, repeated carts, replacements.
HourCarts edit_hour(HourCarts carts, const std::vector<Cart>& pool, std::mt19937& random) {
    std::uniform_int_distribution<int> position(0, POSITIONS - 1);
    // The pool must hold at least one cart: with none, size() - 1 would wrap round to a huge
    // number.
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    // Eight equal chances: two add, two move, and the last empties the hour one time in ten, so
    // about one change in eighty.
    std::uniform_int_distribution<int> kind(0, 7);
    const int changes = std::uniform_int_distribution<int>(1, 3)(random);
    for (int i = 0; i < changes; ++i) {
        // a and b may be the same place, and then a move or a repeat changes nothing.
        auto& a = carts[static_cast<std::size_t>(position(random))];
        auto& b = carts[static_cast<std::size_t>(position(random))];
        switch (kind(random)) {
            case 0:
            case 1: a = static_cast<Word>(pool[pick(random)]); break;  // add or replace
            case 2: a = 0; break;                                       // remove
            case 3:
            case 4: std::swap(a, b); break;                             // move
            case 5:
                if (a != 0) b = a;                                      // repeat a cart
                break;
            case 6: std::rotate(carts.begin(), carts.begin() + 1, carts.end()); break;
            default:
                if (std::uniform_int_distribution<int>(0, 9)(random) == 0) carts.fill(0);  // empty the hour
                break;
        }
    }
    return carts;
}

}  // namespace

std::string run_random_hour_edits(LISTS& lists, const HistoryWindow& window, const RandomEdits& edits) {
    std::mt19937 random(edits.seed);
    SPLIST_TABLE splist;
    const SongStore songs = song_file_store();
    // Most edits fall on the newest days, where plays are newer than the songs' last plays and move
    // songs in their lists; every third reaches back over the whole window.
    std::uniform_int_distribution<int> any_day(1, RING_DAYS), recent(RING_DAYS - 2, RING_DAYS), hour(1, HOURS);
    for (int step = 1; step <= edits.steps; ++step) {
        // Steps 3, 6, 9 and so on draw from all days, the others from the newest three.
        const int k = step % 3 == 0 ? any_day(random) : recent(random), h = hour(random);
        const YMD date = day_to_ymd(window_day_number(window, k));
        DayGrid grid;
        HourTables tables;
        // The day is read anew in each step, so an edit starts from what the earlier ones left.
        IODAY('R', date.year, date.month, date.day, grid, tables);
        HourCarts old_carts{};
        for (int p = 1; p <= POSITIONS; ++p) old_carts[static_cast<std::size_t>(p - 1)] = grid.at(p, h);
        const HourCarts new_carts = edit_hour(old_carts, edits.carts, random);

        HourUpdate work{songs, lists, splist, window, {date.year, date.month, date.day, h}};
        // Hours count from 1, so h * POSITIONS is the number of the hour's last position in its
        // day, not of its first.
        const HourChange result = HRCHG(work, (k - 1) * PLAYS_PER_DAY + h * POSITIONS, grid, new_carts, tables);
        const std::string where = "seed " + std::to_string(edits.seed) + ", step " + std::to_string(step) +
                                  ", day " + std::to_string(k) + ", hour " + std::to_string(h) + "\n";
        // Changes can cancel out, such as a removal from an empty place, so the expected answer
        // comes from comparing the carts.
        if (result != (old_carts == new_carts ? HourChange::Unchanged : HourChange::Applied))
            return where + "the hour update answered " + std::to_string(static_cast<int>(result));
        const std::vector<std::string> findings = check_open_station(edits.check);
        if (!findings.empty()) return where + findings_text(findings);
    }
    return {};
}

}  // namespace kad
