/*
 * Judges whether a song fits at a position by comparing it with the songs around it on the grid,
 * where an hour sits in column hour + 2. The tempo, timbre and mood tests look only at the
 * position and return a Y/N flag for each possible value, so one result serves every candidate
 * there. The type, key, sound-code and role tests judge one song and return a Verdict that is set
 * to 'F' on a conflict and otherwise left at its default. In the tests that take runopt, 'N' makes
 * flow breaks cut off the songs beyond them. The grid is only read; the one state kept between
 * calls is the memo of mood flags.
 */
#include "engine/rules/flow.h"

#include <bitset>

#include "engine/rules/neighbours.h"

namespace kad {
namespace {

/// A value of a neighbour of the position: the song before it (at position 1 the last song of the previous
/// hour) and the song after it (at the hour's last position the first of the next hour).
struct Sides {
    Cell before, after;
    bool has_before = false, has_after = false;
};

/// The two neighbours as the tempo, timbre and type tests see them. A previous hour without positions
/// counts as having one when COUNT_EMPTY_AS_ONE; there is no next hour after hour 24 when STOP_AT_DAY_END.
Sides neighbours(const Judging& in, int pos, bool breaks, bool count_empty_as_one, bool stop_at_day_end) {
    const PositionGrid& grid = in.grid;
    const int h = in.hour.hour, column = h + 2;
    Sides s;
    if (pos == 1) {
        int last = column_positions(grid, column - 1);
        // Raising 0 to 1 makes the side point at position 1 of an empty previous hour, so whatever
        // the grid holds there is judged as the neighbour.
        if (count_empty_as_one) last = std::max(last, 1);
        s.before = {column - 1, last};
        s.has_before = last >= 1;
    } else {
        s.before = {column, pos - 1};
        s.has_before = true;
    }
    // A break belongs to the position it stands before. The song's own position therefore decides
    // whether the earlier side is cut, and the following position decides for the later side.
    if (breaks && flow_break(grid, column, pos)) s.has_before = false;
    if (pos >= in.hour.positions) {
        s.after = {column + 1, 1};
        s.has_after = !(stop_at_day_end && h >= 24);
    } else {
        s.after = {column, pos + 1};
        s.has_after = true;
    }
    if (s.has_after && breaks && flow_break(grid, s.after.column, s.after.position)) s.has_after = false;
    return s;
}

/// The grid value of a side, or 0 when it has none.
template <class Field>
int side_value(const PositionGrid& grid, const Cell& cell, bool present, Field field) {
    // The grid is read only for a side that is present, so the position 0 left by an empty
    // previous hour is not looked up.
    return present ? static_cast<int>(field(grid.get(cell.column, cell.position))) : 0;
}

/// A key brought into the range of major (1..12) or minor (13..24) keys by steps of 12.
int into_range(int key, bool minor) {
    // Example: 14 as a major key becomes 2, and 5 as a minor key becomes 17. Keys already in range
    // are unchanged.
    const int low = minor ? 13 : 1;
    while (key < low) key += 12;
    while (key > low + 11) key -= 12;
    return key;
}

/// The song's four sound codes as they are judged.
const Text<4>& codes(const Judging& in) { return in.song.sound_work; }

/// The limit of a sound-code letter; 0 for a letter outside A..Z.
int letter_limit(const Table1<Word, SOUND_CODES>& limits, char letter) {
    return limits.get(letter - 'A' + 1);
}

/// True when position G carries the sound code LETTER among its four codes.
bool carries(const GridPosition& g, char letter) {
    for (char c : g.sound.bytes)
        if (c == letter) return true;
    return false;
}

/// The mood intensities 1..5 that fit after the moods P2, P1 and before N1, N2 (0: none) under LIMITS.
Text<5> mood_flags(int P2, int P1, int N1, int N2, const MoodLimits& limits) {
    // A rise and a fall have separate limits. Equal moods count as a fall of 0.
    const auto step = [&](int x, int y) { return y > x ? y - x <= limits.rise : x - y <= limits.fall; };
    const auto triple = [&](int x, int y, int z) {
        const int sum = x + y + z;
        return limits.low <= sum && sum <= limits.high;
    };
    // Tries moods 1..5 for a song whose mood is unknown; one that fits is enough.
    const auto some = [](auto condition) {
        for (int j = 1; j <= 5; ++j)
            if (condition(j)) return true;
        return false;
    };
    // Tests m against the two moods before it. A gap is bridged by trying every mood there, so a
    // missing neighbour restricts m only when no mood could fill it. Example: with P2 = 2, P1 = 1,
    // sums of 5 to 12 and a rise of at most 2, this side leaves m = 2 or 3: 1 makes the sum 4, and
    // 4 is a rise of 3.
    const auto backward = [&](int m) {
        if (P1 == 0 && P2 == 0) return true;
        if (P2 == 0) return step(P1, m) && some([&](int j) { return triple(j, P1, m); });
        if (P1 > 0) return triple(P2, P1, m) && step(P1, m);
        return some([&](int j) {
            // The mood j tried between P2 and m must also suit the known song after m, since j, m
            // and N1 form a triple as well.
            return triple(P2, j, m) && step(P2, j) && step(j, m) && (N1 == 0 || triple(j, m, N1));
        });
    };
    // What the song after next asks once N1 follows m.
    const auto beyond = [&](int m) {
        // The step from N1 to N2 is not tested, as it does not depend on m and could not tell one
        // candidate from another.
        if (N2 > 0) return triple(m, N1, N2);
        // The song k comes after N1. The order of arguments to triple does not matter because it
        // only looks at the sum.
        return some([&](int k) { return triple(m, k, N1) && step(N1, k); });
    };
    const auto forward = [&](int m) {
        if (P1 == 0 && N1 == 0) {
            if (N2 == 0) return true;
            // Only the second song after is known, so some mood j must lead from m to N2 within
            // both step limits and the sum limits.
            return some([&](int j) { return step(m, j) && step(j, N2) && triple(m, j, N2); });
        }
        if (P1 == 0)
            return some([&](int j) {
                       return triple(j, m, N1) && step(j, m) && step(m, N1) && (P2 == 0 || step(P2, j));
                   }) &&
                   beyond(m);
        if (N1 > 0) return triple(P1, m, N1) && step(P1, m) && step(m, N1) && beyond(m);
        return some([&](int j) {
            if (!(triple(P1, m, j) && step(m, j) && step(P1, m))) return false;
            return N2 == 0 ? step(j, 1) : step(j, N2) && triple(m, j, N2);
        });
    };
    Text<5> ok;
    // Mood m is stored at index m - 1, and both sides must accept it.
    for (int m = 1; m <= 5; ++m) ok[static_cast<std::size_t>(m - 1)] = backward(m) && forward(m) ? 'Y' : 'N';
    return ok;
}

/// The flags of mood_flags for neighbours of moods 0..5, under the limits last asked for. Every candidate
/// at a position meets the same neighbours, and a day's positions only a few hundred sets of them.
struct MoodMemo {
    MoodLimits limits;
    std::array<Text<5>, 6 * 6 * 6 * 6> flags{};
    // A flags entry is valid only while its bit here is set; clearing the bits is enough to
    // discard all results.
    std::bitset<6 * 6 * 6 * 6> known;
};

// Computes each set of neighbours once per set of limits. The memo outlives the call and holds
// results for a single set of limits, so alternating between two sets recomputes the flags after
// every switch.
Text<5> remembered_mood_flags(int P2, int P1, int N1, int N2, const MoodLimits& limits) {
    static MoodMemo memo;
    const auto in_range = [](int m) { return m >= 0 && m <= 5; };
    // Moods outside 0..5 would index outside the memo or share another set's key, so they are
    // computed directly and not stored.
    if (!in_range(P2) || !in_range(P1) || !in_range(N1) || !in_range(N2)) return mood_flags(P2, P1, N1, N2, limits);
    if (!(memo.limits == limits)) {
        memo.limits = limits;
        // Without this, flags worked out under the former limits would be returned for the new
        // ones.
        memo.known.reset();
    }
    // The four moods are read as digits in base 6: 1, 2, 3, 4 gives 310, and 5, 5, 5, 5 gives
    // 1295, the last entry.
    const auto key = static_cast<std::size_t>(((P2 * 6 + P1) * 6 + N1) * 6 + N2);
    if (!memo.known[key]) {
        memo.flags[key] = mood_flags(P2, P1, N1, N2, limits);
        memo.known.set(key);
    }
    return memo.flags[key];
}

} // namespace

// The third byte packs two limits as tens and units: 32 gives 3 and 2.
MoodLimits mood_limits(const std::array<Byte, 3>& m) {
    return {m[0], m[1], m[2] / 10, m[2] % 10};
}

// Starts with all nine tempos allowed and strikes out those that either neighbour forbids. Flag b
// - 1 stands for tempo b.
Text<9> TTEMPO(const Judging& in, int pos, char runopt, bool relaxed) {
    Text<9> ok("YYYYYYYYY");
    const Sides s = neighbours(in, pos, runopt == 'N', true, true);
    const auto tempo = [](const GridPosition& g) { return g.tempo; };
    const int p = side_value(in.grid, s.before, s.has_before, tempo);
    const int n = side_value(in.grid, s.after, s.has_after, tempo);
    // An entry 'B' forbids the pair in every case, while 'N' gives way when relaxed is set.
    const auto forbids = [&](char entry) { return entry == 'B' || (!relaxed && entry == 'N'); };
    // A tempo outside the table forbids nothing, as the table reads 0 there.
    const Square<9>& table = in.formats.TMPTAB;
    if (p >= 1 && p <= 9)
        for (int b = 1; b <= 9; ++b)
            if (forbids(table.letter(p, b))) ok[static_cast<std::size_t>(b - 1)] = 'N';
    if (n >= 1 && n <= 9)
        for (int b = 1; b <= 9; ++b)
            if (forbids(table.letter(b, n))) ok[static_cast<std::size_t>(b - 1)] = 'N';
    return ok;
}

Text<10> TTIMBR(const Judging& in, int pos, char runopt) {
    Text<10> ok("YYYYYYYYYY");  // closing timbres 1..5, then opening timbres 1..5
    const Sides s = neighbours(in, pos, runopt == 'N', true, true);
    const auto timbre = [](const GridPosition& g) { return g.timbre; };
    const int p = side_value(in.grid, s.before, s.has_before, timbre);
    const int n = side_value(in.grid, s.after, s.has_after, timbre);
    if (p != 0) {
        // A timbre code joins an opening and a closing value as (opening - 1) * 5 + closing. Code
        // 10 thus opens with 2 and closes with 5, the case where the remainder is 0.
        const int closing = p % 5 == 0 ? 5 : p % 5;
        for (int o = 1; o <= 5; ++o)
            if (in.formats.TIMTAB.letter(closing, o) == 'N') ok[static_cast<std::size_t>(4 + o)] = 'N';
    }
    if (n != 0) {
        const int opening = (n - 1) / 5 + 1;
        for (int c = 1; c <= 5; ++c)
            if (in.formats.TIMTAB.letter(c, opening) == 'N') ok[static_cast<std::size_t>(c - 1)] = 'N';
    }
    return ok;
}

// Judges with the limits held in the formats; the overload below takes others from the caller.
Text<5> TMOOD(const Judging& in, int pos, char runopt) {
    return TMOOD(in, pos, runopt, mood_limits(in.formats.MOODPR));
}

// Collects up to two moods on each side, 0 standing for none, and leaves the judgement to the
// remembered flags.
Text<5> TMOOD(const Judging& in, int pos, char runopt, const MoodLimits& limits) {
    const PositionGrid& grid = in.grid;
    const int column = in.hour.hour + 2;
    const int count = std::max(in.hour.positions, 2);
    const bool breaks = runopt == 'N';
    const auto mood = [&](int col, int p) { return static_cast<int>(grid.get(col, p).mood); };
    const auto star = [&](int p) { return flow_break(grid, column, p); };
    const int previous_last = mood(column - 1, column_positions(grid, column - 1));

    int P2 = 0, P1 = 0, N1 = 0, N2 = 0;
    if (pos >= 3) {
        P2 = mood(column, pos - 2);
        P1 = mood(column, pos - 1);
        // A break at pos - 1 lies between the two earlier songs and hides only the farther one; a
        // break at pos hides both.
        if (breaks && star(pos - 1)) P2 = 0;
        if (breaks && star(pos)) P2 = P1 = 0;
    } else if (pos == 2) {
        P1 = mood(column, 1);
        P2 = runopt == 'Y' && star(1) ? previous_last : 0;
    } else if (runopt == 'Y' && star(1)) {
        P2 = P1 = previous_last;
    }
    const std::array<int, 2> next = next_two(grid, column, pos, count, breaks, mood);
    N1 = next[0];
    N2 = next[1];
    return remembered_mood_flags(P2, P1, N1, N2, limits);
}

// Off the diagonal, a table entry of 1 forbids the row's type directly before the column's. The
// diagonal holds the longest run of a type, with 0 for no limit. A song of type 0 is not judged.
Verdict TTYPSQ(const Judging& in, int pos, char runopt) {
    Verdict v;
    const int t = in.song.type;
    if (t == 0) return v;
    const PositionGrid& grid = in.grid;
    const bool breaks = runopt == 'N';
    const Sides s = neighbours(in, pos, breaks, false, true);
    const auto type = [](const GridPosition& g) { return g.type; };
    const int previous = side_value(grid, s.before, s.has_before, type);
    const int next = side_value(grid, s.after, s.has_after, type);
    const Square<4>& table = in.formats.TYPTAB;
    if ((previous != 0 && table.at(previous, t) == 1) || (next != 0 && table.at(t, next) == 1)) {
        v.result = 'F';
        return v;
    }
    const int longest = table.at(t, t);
    if (longest > 0 && (previous == t || next == t)) {
        const Cell here{in.hour.hour + 2, pos};
        const auto same = [t](const GridPosition& g) { return g.type == t; };
        const int before = run_before(grid, here, breaks, longest, 1, same);
        const int after = run_after(grid, here, breaks, longest - before, std::min(here.column + 2, GRID_COLUMNS), same);
        // With a limit of 3, counts of 2 before and 1 after fail, while 1 and 1 pass.
        if (before + after >= longest) v.result = 'F';
    }
    return v;
}

// Tells whether key k is among the four that mode allows beside key x. For x = 3, mode 'Y' allows
// 3, 8, 10 and 24, and mode 'N' allows 5, 4, 17 and 19. Any other mode accepts both sets.
bool harmonises(int x, int k, char mode) {
    if (mode != 'Y' && mode != 'N') return harmonises(x, k, 'Y') || harmonises(x, k, 'N');
    const bool minor = x > 12;
    const auto same = [&](int key) { return into_range(key, minor); };
    const auto other = [&](int key) { return into_range(key, !minor); };
    const std::array<int, 4> allowed =
        mode == 'Y' ? std::array<int, 4>{same(x), same(x + 5), same(x + 7), other(minor ? x - 9 : x + 9)}
                    : std::array<int, 4>{same(x + 2), same(x + 1), other(minor ? x - 4 : x + 14),
                                         other(minor ? x - 14 : x + 16)};
    for (int a : allowed)
        if (a == k) return true;
    return false;
}

// Compares the previous song's closing key with the candidate's opening key, and the candidate's
// closing key with the next song's opening key. A neighbour's key of 0 is not tested. With runopt
// 'N' the songs of adjoining hours are left out altogether.
Verdict THARMO(const Judging& in, int pos, char runopt, char mode) {
    Verdict v;
    const PositionGrid& grid = in.grid;
    const int h = in.hour.hour, column = h + 2;
    const bool across = runopt != 'N';
    int X1 = 0, X2 = 0;
    if (pos > 1) X1 = grid.get(column, pos - 1).key_out;
    else if (across) X1 = grid.get(column - 1, h == 1 ? 1 : column_positions(grid, column - 1)).key_out;
    if (pos < in.hour.positions) X2 = grid.get(column, pos + 1).key_in;
    else if (across) X2 = grid.get(column + 1, 1).key_in;
    if (runopt == 'N' && flow_break(grid, column, pos)) X1 = 0;
    if (runopt == 'N' && flow_break(grid, column, pos + 1)) X2 = 0;
    // The earlier side is tested first, so when both clash only that one is reported: REJVAL holds
    // the neighbour's key and REJDET the side, 1 before or 2 after.
    if (X1 != 0 && !harmonises(X1, in.song.key_in, mode)) {
        v.result = 'F';
        v.REJVAL = X1;
        v.REJDET.value = 1;
    } else if (X2 != 0 && !harmonises(X2, in.song.key_out, mode)) {
        v.result = 'F';
        v.REJVAL = X2;
        v.REJDET.value = 2;
    }
    return v;
}

// Looks for a song with a shared sound code that lies closer in time than that code's limit
// allows, first later, then earlier. REJDET receives the place, 1..4, of the candidate's code that
// clashed.
Verdict TSOUND(const Judging& in, int pos, const Table1<Word, SOUND_CODES>& limits) {
    Verdict v;
    std::array<int, 4> W{};
    int widest = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const char letter = codes(in)[k];
        if (static_cast<unsigned char>(letter) < 'A') continue;
        const int limit = letter_limit(limits, letter);
        // Limits above 1000 are run lengths for TSNDRX and switch the distance test off for that
        // code.
        W[k] = limit > 1000 || limit < 0 ? 0 : limit;
        widest = std::max(widest, W[k]);
    }
    if (widest == 0) return v;
    const PositionGrid& grid = in.grid;
    const int column = in.hour.hour + 2;
    // Each code is held to its own distance; widest only decides when a scan may stop. The result
    // counts from 1 so that 0 can mean no conflict.
    const auto conflict = [&](const GridPosition& g, auto within) {
        for (std::size_t k = 0; k < 4; ++k)
            if (W[k] > 0 && within(W[k]) && carries(g, codes(in)[k])) return static_cast<int>(k) + 1;
        return 0;
    };
    // Forward from the end of the position, no later than the end of its hour.
    const auto forward = [&] {
        // Times run on from the first column at 60 to a column, so hour 1, in column 3, ends at
        // 180.
        const int end = std::min<int>(grid.get(column, pos).end, column * 60);
        for (int c = column; c <= GRID_COLUMNS; ++c) {
            const int first = c == column ? pos + 1 : 1;
            const int last = c == column ? in.hour.positions : 20;
            for (int p = first; p <= last; ++p) {
                const GridPosition& g = grid.get(c, p);
                // Stopping here relies on start times rising along the scan. With an end of 170
                // and a widest limit of 30, a start of 200 is still tested and 201 ends the
                // search.
                if (g.start > end + widest) return 0;
                if (const int k = conflict(g, [&](int w) { return g.start <= end + w; })) return k;
            }
        }
        return 0;
    };
    // Backward from the start of the position.
    const auto backward = [&] {
        const int start = grid.get(column, pos).start;
        for (int c = column; c >= 1; --c)
            for (int p = c == column ? pos - 1 : 20; p >= 1; --p) {
                const GridPosition& g = grid.get(c, p);
                if (g.end < start - widest) return 0;
                if (const int k = conflict(g, [&](int w) { return g.end >= start - w; })) return k;
            }
        return 0;
    };
    int k = forward();
    if (k == 0) k = backward();
    if (k != 0) {
        v.result = 'F';
        v.REJDET.value = k;
    }
    return v;
}

// Limits the number of songs in a row that share a sound code. Codes are taken in the song's order
// and the first to reach its limit is reported.
Verdict TSNDRX(const Judging& in, int pos, char runopt, const Table1<Word, SOUND_CODES>& limits) {
    Verdict v;
    const Cell here{in.hour.hour + 2, pos};
    for (std::size_t k = 0; k < 4; ++k) {
        const char letter = codes(in)[k];
        if (letter == ' ') continue;
        const int limit = letter_limit(limits, letter);
        // A limit of 1003 means a run of 3. Values up to 1000 give no run limit.
        const int longest = limit > 999 ? limit - 1000 : 0;
        if (longest <= 0) continue;
        const auto shares = [letter](const GridPosition& g) { return carries(g, letter); };
        const int before = run_before(in.grid, here, runopt == 'N', longest, 1, shares);
        const int after = run_after(in.grid, here, runopt == 'N', longest, 26, shares);
        if (before + after >= longest) {
            v.result = 'F';
            v.REJDET.value = static_cast<int>(k) + 1;
            return v;
        }
    }
    return v;
}

// Limits runs of songs with the same role. A blank role, a role not in the table and a limit of 0
// are not judged.
Verdict TROLE(const Judging& in, int pos, char runopt) {
    Verdict v;
    const Text<2>& role = in.song.role;
    if (role.blank()) return v;
    int longest = 0;
    for (const ROLE_LIMIT& r : in.formats.ROLTAB)
        if (r.code == role) {
            longest = r.limit;
            // The first entry for a role decides, even if a later one repeats the code.
            break;
        }
    if (longest == 0) return v;
    const Cell here{in.hour.hour + 2, pos};
    const auto same = [&role](const GridPosition& g) { return g.role == role; };
    const int before = run_before(in.grid, here, runopt == 'N', longest, 1, same);
    const int after = run_after(in.grid, here, runopt == 'N', longest, 26, same);
    if (before + after >= longest) {
        v.result = 'F';
        const Text<4>& memo = in.memo.flags.ROLMEM;
        // Reports which two-character half of ROLMEM is blank first: 1, 2, or 0 when both are
        // filled.
        v.REJDET.value = memo[0] == ' ' && memo[1] == ' ' ? 1 : memo[2] == ' ' && memo[3] == ' ' ? 2 : 0;
    }
    return v;
}

} // namespace kad
