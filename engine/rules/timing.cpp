/*
 * Holds the rule tests for daypart and hour rotation, song length, audience appeal and the clock's
 * opener and mood requests. The tests read a Judging and hand back a verdict without changing the
 * engine. For timing, TIMWIN lays the hour out as a chain of breaks and positions and derives the
 * lengths that would fill it, timing_window reuses that result while its inputs are unchanged, and
 * TTIMNG compares a song with the targets in the memo, which must already belong to the position.
 * The rotation tests likewise need the song's hour marks to be in the memo first.
 */
#include "engine/rules/timing.h"

#include <cstdlib>
#include <algorithm>
#include <array>

#include "data/play_history.h"
#include "engine/rules/neighbours.h"

namespace kad {
namespace {

/// A rotation word as the tests read it: four characters, right-aligned and blank-filled.
Text<4> rotation_text(int word) {
    Text<4> t;
    const std::string digits = std::to_string(word);
    const std::size_t n = std::min<std::size_t>(digits.size(), 4);
    // Alignment decides what a shallow depth can see: 52 reads as two blanks, 5, 2, so depth 2
    // finds no digit and depth 3 finds the 5. Of a longer number the last four digits are kept.
    for (std::size_t i = 0; i < n; ++i) t[4 - n + i] = digits[digits.size() - n + i];
    return t;
}

/// True when one of the first K characters of TEXT is C.
bool among_first(const Text<4>& text, int k, char c) {
    // A depth of zero or less finds nothing, so callers may let their depth sink below zero.
    for (int i = 0; i < std::min(k, 4); ++i)
        if (text[static_cast<std::size_t>(i)] == c) return true;
    return false;
}

/// The hours of daypart d (1..5) and how many of them the song's hour marks forbid.
struct DaypartHours {
    int hours = 0;
    int forbidden = 0;
};
DaypartHours daypart_hours(const Judging& in, int d) {
    const DaypartBounds& b = in.pass.window.bounds;
    if (d < 1 || d > 5) return {};
    const int from = b[static_cast<std::size_t>(d - 1)];
    // The fifth daypart runs past midnight up to the first one's start: with a first bound of 6 it
    // ends at 30, and hour 25 of the loop is looked up as hour 1.
    const int to = d < 5 ? b[static_cast<std::size_t>(d)] : b[0] + 24;
    DaypartHours r{std::max(0, to - from), 0};
    for (int x = from; x < to; ++x) {
        const int hour = x >= 1 && x <= 48 ? (x > 24 ? x - 24 : x) : (x - 1) % 24 + 1;  // the common case without a division
        if (hour >= 1 && in.memo.hour_marks[static_cast<std::size_t>(hour - 1)] == 'N') ++r.forbidden;
    }
    return r;
}

/// One piece of the hour's timing chain: a break fixed in time (1), a floating break (2), an open
/// position (3) or a filled one (4), with its start and end in seconds from the hour's start.
struct Segment {
    int type = 0;
    int start = 0, end = 0;
};

// Limits how far TIMWIN looks for the closing break. The chain itself can be longer; a fixed break
// beyond this many segments is not found.
constexpr int SEGMENTS_WALKED = 33;

/// The segments of an hour in order: the opening break, then each position and each break after it. The
/// engine builds one for every candidate it times, so it lives on the stack.
struct Chain {
    std::array<Segment, 1 + 2 * 20 + 7> items{};
    std::size_t count = 0;

    // The bounds-checked at throws when the 48 places are used up, instead of writing past the
    // array. back relies on the opening break having been pushed first.
    void push_back(const Segment& s) { items.at(count++) = s; }
    Segment& back() { return items[count - 1]; }
    std::size_t size() const { return count; }
    const Segment& operator[](std::size_t i) const { return items[i]; }
};

} // namespace

// ------------------------------------------------------------------------------------------ rotation

Verdict TDPROT(const Judging& in, int depth) {
    Verdict v;
    int K = 4;
    for (int d = 1; d <= 5; ++d) {
        const DaypartHours part = daypart_hours(in, d);
        // Four digits are looked at, less one for each daypart in which at least half of the hours
        // are forbidden: 3 of 6 is enough, and a daypart without hours counts too. Two such
        // dayparts leave 2, even if the depth asked for is 3. The song fails when the current
        // daypart's digit is among those left.
        if (2 * part.forbidden >= part.hours) --K;
    }
    K = std::min(K, depth);
    const char digit = static_cast<char>('0' + in.hour.daypart);
    if (among_first(rotation_text(in.song.DPROT), K, digit)) v.result = 'F';
    return v;
}

Verdict THRROT(const Judging& in, int depth, int pos) {
    Verdict v;
    const int h = in.hour.hour, d = in.hour.daypart;
    const int offset = hour_offset(in.pass.window.bounds, d, h);
    v.REJDET.value = offset;
    // At this depth the rotation word is not used. The song fails if the same cart stands in the
    // same hour of the comparison day at this position or one beside it, with the neighbours
    // clamped to positions 1 to 20.
    if (depth == 100) {
        for (int p = std::max(1, pos - 1); p <= std::min(20, pos + 1); ++p)
            if (in.pass.comparison.at(p, h) == in.song.cart && in.song.cart != 0) {
                v.REJVAL = 100;
                v.result = 'F';
                return v;
            }
        return v;
    }
    int K = depth;
    const DaypartHours part = daypart_hours(in, d);
    if (part.forbidden > 1 && part.hours > 0)
        K = static_cast<int>(static_cast<double>(depth) * (part.hours - part.forbidden) / part.hours + 0.5);
    const char first_digit = std::to_string(offset)[0];
    const int word = d >= 1 && d <= 5 ? in.song.HRROT[static_cast<std::size_t>(d - 1)] : 0;
    if (among_first(rotation_text(word), K, first_digit)) v.result = 'F';
    return v;
}

Verdict TCONDP(const Judging& in) {
    Verdict v;
    const int h = in.hour.hour;
    if (h < 14 || h > 21) return v;
    // Hours 14 to 21 become rows 1 to 8, and column j stands for hour 5 + j, so the columns cover
    // hours 6 to 13. In hour 16 an 'N' in row 3, column 4 rejects a cart that already plays in
    // hour 9 of the day.
    const int k = h - 13;
    for (int j = 1; j <= 8; ++j) {
        if (in.formats.conditional_daypart.letter(k, j) != 'N') continue;
        for (int p = 1; p <= 20; ++p)
            if (in.song.cart != 0 && in.pass.day_grid.at(p, 5 + j) == in.song.cart) {
                v.result = 'F';
                return v;
            }
    }
    return v;
}

// ------------------------------------------------------------------------------------------ timing

TimingWindow TIMWIN(const Judging& in, int pos, const QHRA& a, const QHRB& b) {
    TimingWindow w;
    const PositionGrid& grid = in.grid;
    const int column = in.hour.hour + 2, N = in.hour.positions;
    Chain chain;
    // The opening break is pushed as a fixed one starting at 0, which guarantees that the walk
    // backwards has an end and that back has something to return.
    chain.push_back({1, 0, std::abs(static_cast<int>(a.breaks.get(1)))});
    int next_item = 2;
    const auto fixed_item = [&] {
        const int length = a.breaks.get(next_item);
        // The sign of a break's length tells its kind: a negative one is fixed at its listed
        // start, while another floats and begins where the previous segment ended. The duration is
        // the absolute value in both cases.
        Segment s;
        if (length < 0) s = {1, b.starts.get(next_item), 0};
        else s = {2, chain.back().end, 0};
        s.end = s.start + std::abs(length);
        chain.push_back(s);
        ++next_item;
    };
    int here = 0;  // the segment of POS, 0-based
    for (int p = 1; p <= N; ++p) {
        const GridPosition& g = grid.get(column, p);
        // A mark puts the next break in front of its position. Position 1 is left out because the
        // opening break already stands there.
        if (p > 1 && g.mark != ' ' && g.mark != '\0' && g.mark != 'U') fixed_item();
        const int start = chain.back().end;
        chain.push_back({g.cart > 0 ? 4 : 3, start, start + g.length});
        if (p == pos) here = static_cast<int>(chain.size()) - 1;
    }
    fixed_item();
    const int walked = std::min<int>(static_cast<int>(chain.size()), SEGMENTS_WALKED);

    int first = pos, last = pos;
    int before = here, after = here;
    const bool fixed_here = pos != N && grid.get(column, pos).flag == 'E';
    // A position flagged 'E', unless it is the last, starts the count at itself; otherwise the
    // walk goes back to the nearest fixed break, so open positions before this one share the time
    // too.
    if (!fixed_here)
        for (int s = here - 1; s >= 0; --s) {
            before = s;
            if (chain[static_cast<std::size_t>(s)].type == 3) --first;
            if (chain[static_cast<std::size_t>(s)].type == 1) break;
        }
    bool closed = false;
    for (int s = here + 1; s < walked; ++s) {
        after = s;
        if (chain[static_cast<std::size_t>(s)].type == 3) ++last;
        if (chain[static_cast<std::size_t>(s)].type == 1) {
            closed = true;
            break;
        }
    }
    // Without a fixed break ahead there is no time to aim for, and the window goes back as it was
    // constructed.
    if (!closed) return w;

    int n = 0, T = 0;
    for (int s = before; s <= after; ++s) {
        const Segment& seg = chain[static_cast<std::size_t>(s)];
        if (seg.type == 3) {
            ++n;
            T += seg.end - seg.start;
        }
    }
    // The slack before the fixed break that closes the chain.
    T += chain[static_cast<std::size_t>(after)].start - chain[static_cast<std::size_t>(after - 1)].end;
    const int U = in.formats.timing_upper, D = in.formats.timing_lower;
    // The time is shared among the n open positions, and a second pair of targets assumes one song
    // fewer. With n = 3, T = 630 and both limits 30, the first pair is 180 to 240 and the second
    // 285 to 345. With a single open position the second pair is not set.
    if (n > 0 && U + T > 90) {
        if (n > 1) {
            w.TIMTGT[2] = static_cast<Word>(T / (n - 1) - D);
            w.TIMTGT[3] = static_cast<Word>(U + T / (n - 1));
        }
        w.TIMTGT[0] = static_cast<Word>(T / n - D);
        w.TIMTGT[1] = static_cast<Word>(U + T / n);
        w.result = 'P';
    } else {
        w.result = 'F';
    }
    return w;
}

namespace {

/// A position as the timing window reads it.
TimingMemo::Cell timing_cell(const GridPosition& g) {
    return {g.cart > 0, g.length, g.mark, g.flag};
}

/// True when the memo's entry was worked out from the hour as it stands.
bool still_holds(const TimingMemo::Entry& last, const Judging& in, int pos, const QHRA& a, const QHRB& b) {
    const int column = in.hour.hour + 2, positions = std::min(in.hour.positions, 20);
    // These comparisons must cover whatever TIMWIN reads. If TIMWIN starts to use another input,
    // it has to be added here, in the cell and in timing_window, or an outdated window will be
    // reused.
    if (!last.valid || last.hour != in.hour.hour || last.positions != in.hour.positions ||
        last.upper != in.formats.timing_upper || last.lower != in.formats.timing_lower || last.breaks != a.breaks.items ||
        last.starts != b.starts.items)
        return false;
    if (in.grid.cells.contains(column)) {
        // Every candidate at a position asks again: the hour's cells are read straight from its column.
        const auto& cells = in.grid.cells.items[static_cast<std::size_t>(column - 1)].items;
        for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(positions, 0)); ++i) {
            const GridPosition& g = cells[i];
            const TimingMemo::Cell& was = last.cells[i];
            if (was.filled != (g.cart > 0) || was.length != g.length || was.mark != g.mark || was.flag != g.flag)
                return false;
        }
    } else {
        for (int p = 1; p <= positions; ++p)
            if (!(last.cells[static_cast<std::size_t>(p - 1)] == timing_cell(in.grid.get(column, p)))) return false;
    }
    return pos <= positions || last.cells[static_cast<std::size_t>(pos - 1)].flag == in.grid.get(column, pos).flag;
}

} // namespace

TimingWindow timing_window(TimingMemo& memo, const Judging& in, int pos, const QHRA& a, const QHRB& b) {
    // Only positions 1 to 20 have an entry; others are worked out afresh, which also keeps the
    // indexes below and in still_holds in range.
    if (pos < 1 || pos > 20) return TIMWIN(in, pos, a, b);
    TimingMemo::Entry& last = memo.at[static_cast<std::size_t>(pos)];
    TimingWindow w;
    if (still_holds(last, in, pos, a, b)) {
        w.result = last.result;
        w.TIMTGT = last.TIMTGT;
        return w;
    }
    w = TIMWIN(in, pos, a, b);
    // The entry is reset before it is filled, so that cells from an earlier hour with more
    // positions do not linger.
    last = TimingMemo::Entry{};
    last.valid = true;
    last.hour = in.hour.hour;
    last.positions = in.hour.positions;
    last.upper = in.formats.timing_upper;
    last.lower = in.formats.timing_lower;
    last.breaks = a.breaks.items;
    last.starts = b.starts.items;
    const int column = in.hour.hour + 2;
    for (int p = 1; p <= std::min(last.positions, 20); ++p)
        last.cells[static_cast<std::size_t>(p - 1)] = timing_cell(in.grid.get(column, p));
    // The window reads the position's fixed flag also beyond the hour's positions.
    if (pos > last.positions) last.cells[static_cast<std::size_t>(pos - 1)].flag = in.grid.get(column, pos).flag;
    last.result = w.result;
    last.TIMTGT = w.TIMTGT;
    return w;
}

TimingVerdict TTIMNG(const Judging& in, int relax) {
    TimingVerdict r;
    // A limit of zero counts as 30 seconds here, though TIMWIN uses the stored figure as it is.
    const int U = in.formats.timing_upper != 0 ? in.formats.timing_upper : 30;
    const int D = in.formats.timing_lower != 0 ? in.formats.timing_lower : 30;
    const std::array<Word, 4>& t = in.memo.TIMTGT;
    const int length = in.song.length;
    // Each step widens the window by one lower and one upper limit: 180 to 240 with limits of 30
    // and two steps becomes 120 to 300, both ends included.
    const std::array<int, 2> first{t[0] - relax * D, relax * U + t[1]};
    r.bounds = first;
    const auto within = [&](const std::array<int, 2>& b) { return b[0] <= length && length <= b[1]; };
    if (within(first)) {
        r.verdict.REJVAL = relax;
        return r;
    }
    if (t[3] > 0) {
        // The second window must be computed before relax is overwritten, because from then on
        // relax no longer holds steps but the code that goes into REJVAL.
        const std::array<int, 2> second{t[2] - relax * D, relax * U + t[3]};
        r.bounds = second;
        relax = 2;
        if (within(second)) {
            r.verdict.REJVAL = relax;
            return r;
        }
    }
    if (relax != 2) relax = 1;
    // A failed song is reported with the first window's bounds, even when the second was tried
    // last.
    r.bounds = first;
    r.verdict.result = 'F';
    r.verdict.REJVAL = relax;
    return r;
}

// ------------------------------------------------------------------------------------------ audience

int TGDIGT(const Judging& in, int column, int position, int g, int a) {
    if (a < 1 || a > 6) return 0;
    const int byte = in.grid.get(column, position).target[static_cast<std::size_t>(a - 1)];
    // One byte packs two digits: 47 means 4 for group 1 and 7 for group 2.
    return g == 1 ? byte / 10 : byte % 10;
}

Verdict TAPPEL(const Judging& in, int pos, char runopt) {
    Verdict v;
    const int h = in.hour.hour, column = h + 2;
    const int N = h == 1 ? in.hour.positions : std::max(in.hour.positions, 2);
    const bool breaks = runopt == 'N';
    const auto star = [&](int p) { return flow_break(in.grid, column, p); };
    const int previous_last = column_positions(in.grid, column - 1);
    for (int a = 1; a <= 6; ++a)
        for (int g = 1; g <= 2; ++g) {
            const int t = static_cast<int>(in.song.target[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(g - 1)]);
            // The minimums lie in pairs per audience: audience 3, group 2 is entry 6. A song digit
            // or a minimum of zero leaves that audience untested.
            const int M = in.formats.audience_minimum.get(2 * (a - 1) + g);
            if (t == 0 || M == 0) continue;
            const auto digit = [&](int col, int p) { return TGDIGT(in, col, p, g, a); };
            int P2 = 0, P1 = 0, N1 = 0, N2 = 0;
            const bool previous_hour = h != 1 && !breaks;
            if (pos >= 3) {
                P2 = digit(column, pos - 2);
                P1 = digit(column, pos - 1);
                // With breaks respected, a break at a position cuts it off from the songs before
                // it. Their digits are cleared to 0, and the default takes their place further
                // down.
                if (breaks && star(pos - 1)) P2 = 0;
                if (breaks && star(pos)) P2 = P1 = 0;
            } else if (pos == 2) {
                P1 = digit(column, 1);
                P2 = previous_hour ? digit(column - 1, previous_last) : 0;
            } else if (previous_hour) {
                // At the top of the hour the last song of the previous hour stands for both
                // earlier neighbours.
                P2 = P1 = digit(column - 1, previous_last);
            }
            const std::array<int, 2> next = next_two(in.grid, column, pos, N, breaks, digit);
            N1 = next[0];
            N2 = next[1];
            const int fill = in.formats.audience_default;
            for (int* d : {&P2, &P1, &N1, &N2})
                if (*d == 0) *d = fill;
            // Each run of three songs that includes this one must reach the minimum. With a
            // minimum of 12, digits 3 and 4 before a song of 4 make 11 and fail. REJVAL packs
            // group and audience: group 2, audience 5 gives 25.
            if (P2 + P1 + t < M || P1 + t + N1 < M || t + N1 + N2 < M) {
                v.result = 'F';
                v.REJVAL = 10 * g + a;
                return v;
            }
        }
    return v;
}

// ------------------------------------------------------------------------------------------ the clock

Verdict TOPENR(const Judging& in, int pos) {
    Verdict v;
    v.result = 'Y';
    v.rule = 31;
    const char O = in.grid.get(in.hour.hour + 2, pos).opener;
    if (O == '\0' || O == ' ') return v;
    const int c = song_category(in);
    // A priority at or below the test level lets the song through, so the rule drops out here
    // without the stage's gate.
    if (c == 0 || in.formats.RULPRI[31][c] <= in.search.TSTLVL) return v;
    const char own = in.song.opener;
    if (O == own) {
        // On this pass REJVAL is a song length in seconds, which STAGE1 puts in place of the
        // song's own.
        if (in.search.opener_flag == 'Y' && own == 'T') v.REJVAL = 210;
        if (in.search.opener_flag == 'Y' && own == 'U') v.REJVAL = 180;
        return v;
    }
    // Two requests are wildcards: 'Z' takes a song with no opener code, 'X' one with any code.
    if ((O == 'Z' && own == ' ') || (O == 'X' && own != ' ')) return v;
    v.result = 'F';
    return v;
}

Text<2> clock_mood_shown(const GridPosition& g) {
    const char c1 = static_cast<char>(g.mood_request[0]);
    char c2 = static_cast<char>(g.mood_request[1]);
    if (c2 == '\0') c2 = ' ';
    Text<2> shown;
    shown[0] = c1;
    // A request of 4N is shown as 4- and 4P as 4+; a plain digit or a blank stays as it is.
    shown[1] = c2 == 'N' ? '-' : c2 == 'P' ? '+' : c2;
    return shown;
}

Verdict TCLOMD(const Judging& in, int pos) {
    Verdict v;
    v.result = 'Y';
    v.rule = 30;
    const GridPosition& g = in.grid.get(in.hour.hour + 2, pos);
    const char c1 = static_cast<char>(g.mood_request[0]);
    const char c2 = g.mood_request[1] == 0 ? ' ' : static_cast<char>(g.mood_request[1]);
    if (c1 == ' ' || c1 == '\0') return v;
    const int c = song_category(in);
    const int priority = c == 0 ? 0 : in.formats.RULPRI[30][c];
    if (priority == 0 || priority <= in.search.TSTLVL) return v;
    const int m = in.song.mood;
    if (m == 0) return v;
    const int d1 = c1 - '0', d2 = c2 - '0';
    // Two digits form an inclusive range, so 24 takes moods 2 to 4. A blank second character gives
    // a negative upper end, which no positive mood meets, and the next line handles it: 3 alone
    // takes only 3, 3N takes 3 and below, 3P takes 3 and above.
    if (c2 != 'P' && c2 != 'N' && d1 <= m && m <= d2) return v;
    if ((c2 == ' ' && m == d1) || (c2 == 'N' && m <= d1) || (c2 == 'P' && m >= d1)) return v;
    v.result = 'F';
    return v;
}

} // namespace kad
