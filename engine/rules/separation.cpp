/*
 * Judges how far a candidate song lies from other plays of itself, its artists, title, album and
 * group, in grid minutes or in play positions. The artist, title, album and minimum separation
 * tests share window_scan over the placed grid, while TLASTP and TYESTD measure through POSDST,
 * which counts positions around the clock. index_grid and index_comparison_day fill indexes in the
 * memo that only shorten these searches: until an index is built, the tests walk the grid or the
 * day itself. The tests return verdicts and leave the engine unchanged.
 */
#include "engine/rules/separation.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/rules/neighbours.h"

namespace kad {
namespace {

/// The song's list (category and level) for the separation tables; 0 when it has none.
int song_list(const Judging& in) {
    const int c = song_category(in);
    return c == 0 || in.song.level < 1 || in.song.level > LEVELS ? 0 : list_index(c, in.song.level);
}

/// Days, hours and minutes of a separation table for the song's list.
struct Span {
    int days = 0, hours = 0, minutes = 0;
};
Span span_of(const SEPARATION& s, int list) {
    return {s.days.get(list), s.hours.get(list), s.minutes.get(list)};
}

/// The recycling settings of the pass for the candidate's category.
struct Recycling {
    bool on = false;     ///< the recycle switch is 'Y'
    char letter = ' ';   ///< the category's recycle character
    int first = 0, last = 0;  ///< the first and last recycled hour
};
Recycling recycling(const Judging& in) {
    const int c = song_category(in);
    return {in.pass.control.RCYSW == 'Y', static_cast<char>(in.pass.options.RCYCAT.get(c, ' ')),
            in.pass.options.RCYHRS.get(1), in.pass.options.RCYHRS.get(2)};
}

/// The window scan over the grid around a position, WINDOW minutes each way from its start. Forward it ends
/// at the first position that starts after the window; backward it ends the whole scan at the first
/// position of this column or the two before it that ends before the window, and then, from the column two
/// before down to column 1, at the first that starts at or before it. CARTS_ONLY leaves empty positions out
/// of the bounds too; SKIP leaves whole columns out. VISIT(position, minutes away) answers true to stop
/// with a failure; the scan answers whether it did.
template <class Skip, class Visit>
bool window_scan(const Judging& in, int pos, int window, bool carts_only, Skip skip, Visit visit) {
    const PositionGrid& grid = in.grid;
    // Grid columns run two ahead of the hours: hour 1 sits in column 3, and columns 1 and 2 come
    // before it.
    const int column = in.hour.hour + 2;
    const int T = grid.get(column, pos).start;
    // The bounds are clamped to the grid, so a start at minute 30 with a window of 60 gets a lower
    // bound of 0, not -30.
    const int lo = std::max(0, T - window), hi = std::min(GRID_MINUTES, T + window);
    const auto examined = [&](const GridPosition& g) { return !carts_only || g.cart > 0; };

    // Returning false here ends only the forward half; the backward loops still run. Reading
    // starts at pos + 1, so the position being judged never meets itself.
    const auto forward = [&] {
        for (int c = column; c <= GRID_COLUMNS; ++c) {
            if (c != column && skip(c)) continue;
            for (int p = c == column ? pos + 1 : 1; p <= 20; ++p) {
                const GridPosition& g = grid.get(c, p);
                if (!examined(g)) continue;
                if (g.start > hi) return false;
                if (g.cart > 0 && visit(g, g.start - T)) return true;
            }
        }
        return false;
    };
    if (forward()) return true;
    for (int c = column; c >= std::max(1, column - 2); --c) {
        if (c != column && skip(c)) continue;
        for (int p = c == column ? pos - 1 : 20; p >= 1; --p) {
            const GridPosition& g = grid.get(c, p);
            if (!examined(g)) continue;
            if (g.end < lo) return false;
            if (g.cart > 0 && visit(g, T - g.end)) return true;
        }
    }
    // The column two before is read a second time here, now by start instead of end. A visitor can
    // therefore meet one song twice with different distances: a song from minute 40 to 44 is
    // reported first as T - 44, then as T - 40.
    for (int c = column - 2; c >= 1; --c) {
        if (skip(c)) continue;
        for (int p = 20; p >= 1; --p) {
            const GridPosition& g = grid.get(c, p);
            if (!examined(g)) continue;
            if (g.start <= lo) return false;
            if (g.cart > 0 && visit(g, T - g.start)) return true;
        }
    }
    return false;
}

/// Counts one more song of VALUE; values below 1 are not counted.
void count_value(std::vector<std::uint16_t>& counts, int value) {
    if (value < 1) return;
    const auto at = static_cast<std::size_t>(value);
    // The vector grows to the largest value seen, with the slots in between at 0: value 7 in an
    // empty vector leaves eight slots, of which only the last is set.
    if (at >= counts.size()) counts.resize(at + 1, 0);
    ++counts[at];
}

/// Counts the album and the artists of CART.
void count_cart(GridIndex& index, const CartIndex& carts, int cart) {
    // A cart with the same artist in both fields counts twice, which changes nothing, because
    // may_be_in_grid only asks whether a count is above zero.
    count_value(index.album, CartIndex::of(carts.album, cart));
    count_value(index.artist, CartIndex::of(carts.artist1, cart));
    count_value(index.artist, CartIndex::of(carts.artist2, cart));
}

/// False when the index is built and no song of the grid carries VALUE (1..) in COUNTS: a scan for it
/// cannot find one.
bool may_be_in_grid(const GridIndex& index, const std::vector<std::uint16_t>& counts, int value) {
    // An unbuilt index has to answer true, so that the caller scans. A needless true costs only
    // time, whereas a wrong false would hide a song that is too close.
    if (!index.built || value < 1) return true;
    const auto at = static_cast<std::size_t>(value);
    return at < counts.size() && counts[at] > 0;
}

/// The window scan over every column.
template <class Visit>
bool scan(const Judging& in, int pos, int window, bool carts_only, Visit visit) {
    return window_scan(in, pos, window, carts_only, [](int) { return false; }, visit);
}

} // namespace

// ------------------------------------------------------------------------------------ artist, title, album

void index_grid(Engine& e) {
    GridIndex& index = e.memo.grid_songs;
    index = GridIndex{};
    for (int c = 1; c <= GRID_COLUMNS; ++c)
        for (int p = 1; p <= 20; ++p)
            if (const int cart = e.grid.get(c, p).cart; cart > 0) count_cart(index, e.carts, cart);
    // Set last, once the whole grid is counted, because from here on a missing count is taken as
    // proof that the value is absent.
    index.built = true;
}

// Keeps the counts complete as songs are placed, without reading the grid again. A placement that
// is not reported here would let may_be_in_grid rule out an artist or album that is present.
void index_placed(Engine& e, Cart previous, Cart cart) {
    GridIndex& index = e.memo.grid_songs;
    if (!index.built) return;
    if (previous > 0) {
        index.built = false;  // a song replaced: the scans answer again until the grid is indexed anew
        return;
    }
    if (cart > 0) count_cart(index, e.carts, cart);
}

// Compares both artists of the song with both artists of each song the scan visits, so a match
// across the two fields also fails. A window of 0 switches the test off, and the scan is skipped
// when neither artist can be in the grid.
Verdict TARTST(const Judging& in, int pos, int window) {
    Verdict v;
    const int A1 = in.song.artist1, A2 = in.song.artist2;
    if (window == 0 || (A1 == 0 && A2 == 0)) return v;
    const GridIndex& index = in.memo.grid_songs;
    if ((A1 == 0 || !may_be_in_grid(index, index.artist, A1)) && (A2 == 0 || !may_be_in_grid(index, index.artist, A2)))
        return v;
    const CartIndex& carts = in.carts;
    const bool failed = scan(in, pos, window, false, [&](const GridPosition& g, int) {
        const int a1 = CartIndex::of(carts.artist1, g.cart), a2 = CartIndex::of(carts.artist2, g.cart);
        for (int artist : {A1, A2})
            if (artist != 0 && (a1 == artist || a2 == artist)) {
                // The reported artist is the song's first one when both match, because the loop
                // tries A1 before A2.
                v.REJVAL = artist;
                v.REJDET.time = g.start;
                return true;
            }
        return false;
    });
    if (failed) v.result = 'F';
    return v;
}

Verdict TTITLE(const Judging& in, int pos) {
    Verdict v;
    const int title = in.song.title;
    if (title == 0) return v;
    // Only another cart of the same title can fail the song: most titles have none.
    const std::vector<std::uint16_t>& carts_of = in.carts.title_carts;
    // The count of carts with this title includes the song's own cart, which is taken off before
    // deciding. A title with a count of 1 held by the song itself leaves 0 others and passes
    // without a scan.
    if (!carts_of.empty() && title >= 1) {
        int others = static_cast<std::size_t>(title) < carts_of.size() ? carts_of[static_cast<std::size_t>(title)] : 0;
        if (CartIndex::of(in.carts.title, in.song.cart) == title) --others;
        if (others <= 0) return v;
    }
    const bool failed = scan(in, pos, in.hour.title_window, false, [&](const GridPosition& g, int) {
        // The same cart is not a title clash; repeats of one cart are judged by TMINSP.
        return g.cart != in.song.cart && CartIndex::of(in.carts.title, g.cart) == title;
    });
    if (failed) v.result = 'F';
    return v;
}

// Unlike the title test, this one also fails on another play of the same cart, since its album is
// equal.
Verdict TALBUM(const Judging& in, int pos, int window) {
    Verdict v;
    v.REJVAL = window;
    const int album = CartIndex::of(in.carts.album, in.song.cart);
    if (album == 0 || !may_be_in_grid(in.memo.grid_songs, in.memo.grid_songs.album, album)) return v;
    const bool failed = scan(in, pos, window, true, [&](const GridPosition& g, int minutes) {
        // Written for every song visited, before the albums are compared. On a failure it holds
        // the distance of the clashing song; on a pass it holds the distance of the last song
        // visited, or the window if there was none.
        v.REJVAL = minutes;
        return CartIndex::of(in.carts.album, g.cart) == album;
    });
    if (failed) v.result = 'F';
    return v;
}

// Measures from the end of the position going forward and from its start going back, so the song's
// own length does not use up the window. Each break leaves only the current column, and the next
// one is still read.
Verdict TGROUP(const Judging& in, int pos, int window) {
    Verdict v;
    const int G = in.song.group;
    if (window == 0 || G == 0) return v;
    const PositionGrid& grid = in.grid;
    const int column = in.hour.hour + 2, N = in.hour.positions;
    const auto fail = [&] {
        v.result = 'F';
        return v;
    };
    // Forward every column is read to the current hour's position count.
    const int end = grid.get(column, pos).end;
    for (int c = column; c <= GRID_COLUMNS; ++c)
        for (int p = c == column ? pos + 1 : 1; p <= N; ++p) {
            const GridPosition& g = grid.get(c, p);
            if (g.start > end + window) break;
            if (g.group == G) return fail();
        }
    const int start = grid.get(column, pos).start;
    for (int c = column; c >= 2; --c)
        for (int p = c == column ? pos - 1 : 20; p >= 1; --p) {
            const GridPosition& g = grid.get(c, p);
            if (g.end < start - window) break;
            if (g.group == G) return fail();
        }
    return v;
}

// ------------------------------------------------------------------------------------ distances by position

Verdict POSDST(const Judging& in, int limit, int other, int now) {
    // Reduces both indexes to places in a 480-slot day (24 hours of 20), so whole days between the
    // plays do not count and only the distance on the clock remains. OTHER comes in one higher
    // than a play index, hence the subtraction.
    const int a = other - 1, b = now;
    const int ra = a - 480 * (a / 480), rb = b - 480 * (b / 480);
    const int pa = ra % 20, pb = rb % 20;
    const int ha = ra / 20 + 1;
    const int d = ra - rb;
    // The hour before hour 1 is hour 24, which matters when the two places lie on either side of
    // midnight.
    const auto count = [&](int hour) { return in.grid.positions(hour == 0 ? 24 : hour); };
    int dist = d;
    if (std::abs(d) <= 240) {
        // Takes out the unused slots of the hour between the two places. With ra = 42 (hour 3), rb
        // = 35 (hour 2) and 16 positions in hour 2, d is 7 and the correction 20 - 16 = 4, giving
        // 3. The max keeps a place beyond the hour's count from being cut off.
        if (ra > rb && pa < pb) dist = d - (20 - std::max(count(ha - 1), pb));
        else if (ra < rb && pa > pb) dist = d + (20 - std::max(count(ha), pa));
    } else if (ra < rb && pa < pb) {
        // Beyond half a day the shorter way crosses midnight. With ra = 2, rb = 475 and 16
        // positions in hour 24, d is -473 and the result -473 + 460 + 16 = 3.
        dist = d + 460 + std::max(count(ha - 1), pb);
    } else if (ra > rb && pa > pb) {
        dist = d - 460 - std::max(count(ha), pa);
    } else if (ra > rb) {
        dist = d - 480;
    } else if (ra < rb) {
        dist = d + 480;
    }
    Verdict v;
    v.REJVAL = dist;
    // The limit is inclusive, so a limit of 0 still fails a song at the same place of the day.
    if (std::abs(dist) <= limit) v.result = 'F';
    return v;
}

// A song with no last play passes and reports the limit itself. The + 1 offsets the 1 that POSDST
// subtracts from its argument.
Verdict TLASTP(const Judging& in, int now, int limit) {
    if (in.song.LSTPLY == 0) {
        Verdict v;
        v.REJVAL = limit;
        return v;
    }
    return POSDST(in, limit, in.song.LSTPLY + 1, now);
}

Verdict TYESTD(const Judging& in, int now, int yposition, int yhour) {
    const int c = song_category(in);
    const int y = in.pass.comparison.at(yposition, yhour);
    // Places the comparison slot exactly one day before the same slot of the current day, in the
    // form POSDST expects: the same hour and position give a distance of 0.
    const int other = (yhour - 1) * 20 + in.pass.PTBASE - 480 + yposition;
    const auto gate = [&](int rule) { return c != 0 && in.formats.RULPRI[rule][c] > in.search.TSTLVL; };
    const auto judge = [&](int rule, int limit) {
        // The rule number is stored on passes too, so a passing verdict carries the last rule
        // judged.
        Verdict v = POSDST(in, limit, other, now);
        v.rule = rule;
        return v;
    };
    Verdict v;
    int W = policy(in, 8);
    if (W > 0 && y == in.song.cart && gate(20)) {
        v = judge(20, W);
        if (v.failed()) return v;
    }
    const int A1 = in.song.artist1, A2 = in.song.artist2;
    const int y1 = CartIndex::of(in.carts.artist1, y), y2 = CartIndex::of(in.carts.artist2, y);
    W = policy(in, 10);
    // Both the comparison song's first artist and the candidate's first artist must be set before
    // either of the second artists is compared.
    if (W != 0 && y1 != 0 && A1 != 0) {
        if ((y1 == A1 || y1 == A2) && gate(22)) {
            v = judge(22, W);
            if (v.failed()) return v;
        }
        if (y2 > 0 && (y2 == A2 || y2 == A1) && gate(22)) {
            v = judge(22, W);
            if (v.failed()) return v;
        }
    }
    W = policy(in, 9);
    // The same cart was already covered by rule 20 and is not judged again as a title repeat.
    if (W == 0 || y == in.song.cart) return v;
    if (gate(21) && in.song.title != 0 && CartIndex::of(in.carts.title, y) == in.song.title) v = judge(21, W);
    return v;
}

namespace {

constexpr std::size_t KEY_BITS = 1 << 16;

/// The place of a key among the bits of its map.
std::size_t key_bit(int key) { return static_cast<std::size_t>(key) & (KEY_BITS - 1); }

} // namespace

// Lists, for each cart, artist and title, the places where the comparison day holds it, numbered 0
// to 479 from hour 1, position 1. The index reflects the day as it was when this ran, so a changed
// day needs a new call.
void index_comparison_day(Engine& e) {
    ComparisonIndex& index = e.memo.comparison;
    index = ComparisonIndex{};
    index.has_cart.assign(KEY_BITS, false);
    index.has_artist.assign(KEY_BITS, false);
    index.has_title.assign(KEY_BITS, false);
    for (int hour = 1; hour <= 24; ++hour)
        for (int p = 1; p <= 20; ++p) {
            const int y = e.pass.comparison.at(p, hour);
            if (y <= 0) continue;
            const auto place = static_cast<std::uint16_t>((hour - 1) * 20 + p - 1);
            index.by_cart[y].push_back(place);
            index.has_cart[key_bit(y)] = true;
            for (int a : {CartIndex::of(e.carts.artist1, y), CartIndex::of(e.carts.artist2, y)})
                if (a != 0) {
                    index.by_artist[a].push_back(place);
                    index.has_artist[key_bit(a)] = true;
                }
            if (const int t = CartIndex::of(e.carts.title, y); t != 0) {
                index.by_title[t].push_back(place);
                index.has_title[key_bit(t)] = true;
            }
        }
    index.built = true;
}

namespace {

/// The order in which the yesterday walk reaches a place of the comparison day from position POS of hour
/// H: the rest of the hour, the later hours, the hour back to its start, the earlier hours back.
std::pair<int, int> walk_order(int place, int h, int pos) {
    // The pairs sort by stretch first, and negated values make the backward stretches run
    // downwards. For hour 3, position 5, place 44 gives {0, 5}, place 60 {1, 60}, place 43 {2, -4}
    // and place 39 {3, -39}.
    const int hour = place / 20 + 1, p = place % 20 + 1;
    if (hour == h && p >= pos) return {0, p};
    if (hour > h) return {1, place};
    if (hour == h) return {2, -p};
    return {3, -place};
}

/// The yesterday walk over the places of the comparison day that hold the song's cart, one of its artists
/// or its title: the only ones where one of the three rules can fail.
Verdict indexed_walk(const Judging& in, int pos, int now) {
    const ComparisonIndex& index = in.memo.comparison;
    std::vector<int> places;
    const auto add = [&](const std::unordered_map<int, std::vector<std::uint16_t>>& map, const std::vector<bool>& has,
                         int key) {
        // The bit maps have entries only after index_comparison_day has run, so this walk must not
        // be entered before the index is built; TYSTWK checks that.
        if (key == 0 || !has[key_bit(key)]) return;
        if (const auto found = map.find(key); found != map.end()) places.insert(places.end(), found->second.begin(), found->second.end());
    };
    add(index.by_cart, index.has_cart, in.song.cart);
    add(index.by_artist, index.has_artist, in.song.artist1);
    if (in.song.artist2 != in.song.artist1) add(index.by_artist, index.has_artist, in.song.artist2);
    add(index.by_title, index.has_title, in.song.title);
    const int h = in.hour.hour;
    // The order matters because the first failure decides which rule and distance are reported,
    // and it has to match the full walk in TYSTWK. Sorting also brings duplicates together for
    // unique, for example a place found by both cart and title.
    std::sort(places.begin(), places.end(),
              [&](int a, int b) { return walk_order(a, h, pos) < walk_order(b, h, pos); });
    places.erase(std::unique(places.begin(), places.end()), places.end());
    Verdict v;
    for (int place : places) {
        v = TYESTD(in, now, place % 20 + 1, place / 20 + 1);
        if (v.failed()) return v;
    }
    return v;
}

} // namespace

Verdict TYSTWK(const Judging& in, int pos, int now) {
    Verdict v;
    const int c = song_category(in);
    if (c == 0) return v;
    // When none of the three rules stands above the test level, no place could fail, so the walk
    // over up to 480 places is skipped.
    bool gated = false;
    for (int rule : {20, 22, 21}) gated = gated || in.formats.RULPRI[rule][c] > in.search.TSTLVL;
    if (!gated) return v;
    if (in.memo.comparison.built) return indexed_walk(in, pos, now);
    const int h = in.hour.hour;
    const auto at = [&](int hour, int p) -> bool {
        if (in.pass.comparison.at(p, hour) <= 0) return false;
        v = TYESTD(in, now, p, hour);
        return v.failed();
    };
    for (int p = pos; p <= 20; ++p)
        if (at(h, p)) return v;
    for (int hour = h + 1; hour <= 24; ++hour)
        for (int p = 1; p <= 20; ++p)
            if (at(hour, p)) return v;
    for (int p = pos - 1; p >= 1; --p)
        if (at(h, p)) return v;
    for (int hour = h - 1; hour >= 1; --hour)
        for (int p = 20; p >= 1; --p)
            if (at(hour, p)) return v;
    return v;
}

// ------------------------------------------------------------------------------------ maximum separation

char TSEPQK(const Judging& in, int pos) {
    // Answers 'Y' when the song has rested for its maximum separation. Plays far enough back are
    // judged by counting positions, recent ones by walking the grid in minutes.
    const int last = in.song.LSTPLY;
    const int now = play_index(in, pos);
    if (last == 0 || last >= now) return 'N';
    const Span max = span_of(in.formats.MAXSEP, song_list(in));
    const int N = in.hour.positions;
    // Days and hours count as 20 positions an hour, while whole hours within the minutes count as
    // N. With 1 day, 2 hours, 90 minutes and N = 15 the reach is 20 * 26 + 15 = 535.
    const int reach = 20 * (24 * max.days + max.hours) + N * (max.minutes / 60);
    const int gap = now - last;
    if (last < in.pass.PTBASE - 120) return gap >= reach ? 'Y' : 'N';
    if (max.days > 0) return 'N';
    const PositionGrid& grid = in.grid;
    const int column = in.hour.hour + 2;
    const int lo = std::max(0, grid.get(column, pos).start - (60 * max.hours + max.minutes));
    for (int c = column; c >= 1; --c)
        for (int p = c == column ? pos - 1 : 20; p >= 1; --p) {
            const GridPosition& g = grid.get(c, p);
            // Empty positions of other columns are passed over, but those of the current column
            // still take part in the bound check below.
            if (c != column && g.cart == 0) continue;
            if (g.cart != 0 && g.cart == in.song.cart) return 'N';
            // The walk got past the window without meeting the cart. If the grid runs out first,
            // the count of positions decides instead.
            if (g.end < lo) return 'Y';
        }
    return gap >= reach ? 'Y' : 'N';
}

// ------------------------------------------------------------------------------------ special artists

Verdict TSPART(const Judging& in, int pos) {
    Verdict v;
    const int A1 = in.song.artist1, A2 = in.song.artist2;
    const int now = play_index(in, pos);
    const std::vector<bool>& named = in.pass.special_artists;
    const auto special = [&](int artist) {
        return artist > 0 && static_cast<std::size_t>(artist) < named.size() && named[static_cast<std::size_t>(artist)];
    };
    // An empty list gives no information, so the shortcut applies only when the list is filled.
    if (!named.empty() && !special(A1) && !special(A2)) return v;
    // Every candidate meets this walk, twice: it reads the tables' items without their index checks.
    for (std::size_t i = 0; i < in.pass.splist.items.size(); ++i) {
        const SPECIAL_ARTIST& entry = in.pass.splist.items[i];
        if (entry.artist <= 0 || (entry.artist != A1 && entry.artist != A2)) continue;
        if (entry.letter != '*' && entry.letter != in.song.letter) continue;
        // Entry and limit are paired by their index, so both tables must keep the same order.
        const int limit = in.formats.special_limit.items[i];
        // Values above 100 give the separate result 'T' with the excess as its value: 103 reports
        // 3.
        if (limit > 100) {
            v.result = 'T';
            v.REJVAL = limit - 100;
            return v;
        }
        // The first matching entry with limit 0 ends the test with a pass, while an entry whose
        // time has run out lets the loop go on to later ones.
        if (limit == 0) return v;
        if (now <= 480 * limit + entry.latest + 81) {
            v.result = 'F';
            v.REJVAL = entry.artist;
            return v;
        }
    }
    return v;
}

Verdict TSPDAY(const Judging& in, int pos, int window) {
    Verdict v;
    const int A1 = in.song.artist1, A2 = in.song.artist2;
    const int T = in.grid.get(in.hour.hour + 2, pos).start;
    if (T > window || (A1 == 0 && A2 == 0)) return v;
    // D is the part of the window that reaches back before the grid. With a window of 200 and a
    // start at 65, D is 135, so the walk ends in hour 22 - 2 = 20 and M is 15 * 60 = 900 seconds.
    const int D = window - T;
    const int first = std::max(1, 22 - D / 60);
    const int M = (D % 60) * 60;
    for (int y = 22; y >= first; --y) {
        int seconds = 0;
        for (int p = 20; p >= 1; --p) {
            const int k = in.pass.comparison.at(p, y);
            if (k <= 0) continue;
            const int a1 = CartIndex::of(in.carts.artist1, k), a2 = CartIndex::of(in.carts.artist2, k);
            for (int artist : {A1, A2})
                if (artist != 0 && (a1 == artist || a2 == artist)) {
                    v.result = 'F';
                    v.REJVAL = artist;
                    v.REJDET = {y + 500, y};
                    return v;
                }
            if (y == first) {
                // Only the last hour is measured, at 210 seconds a song. With M = 900, four songs
                // make 840 and the fifth 1050, which ends the walk after that song has been
                // compared.
                seconds += 210;
                if (seconds > M) return v;
            }
        }
    }
    return v;
}

// ------------------------------------------------------------------------------------ minimum separation

char MSPWIN(const Judging& in, int column) {
    const Recycling r = recycling(in);
    const int h = in.hour.hour;
    const bool outside = h < r.first || h > r.last;
    // The cast keeps characters above 127 from comparing as negative where char is signed. Adding
    // 2 turns hours into columns, so recycled hours 10 to 14 cover columns 12 to 16.
    return r.on && static_cast<unsigned char>(r.letter) > ' ' && in.pass.control.letter46 == 'N' && outside && r.first + 2 <= column &&
                   column <= r.last + 2
               ? 'Y'
               : 'N';
}

// Looks for an earlier play when the last one fell in the recycled hours: first in the day's hours
// before them, then in the comparison day, latest place first. 'Y' means none was found and the
// returned play is still the recycled one.
LastPlay MSPLST(const Judging& in) {
    const Recycling r = recycling(in);
    const int base = in.pass.PTBASE;
    LastPlay last{'N', in.song.LSTPLY};
    if (last.LSTPLY < (r.first - 1) * 20 + base || last.LSTPLY > (r.last - 1) * 20 + base + 19) return last;
    last.result = 'Y';
    const Cart cart = in.song.cart;
    if (r.first >= 2)
        for (int k = std::min(r.first - 1, 24); k >= 1; --k)  // a first hour past the day reads the whole day
            for (int p = 20; p >= 1; --p)
                if (in.pass.day_grid.at(p, k) == cart) return {'N', (k - 1) * 20 + base - 1 + p};
    // X is the number of days back to the comparison day. With X = 1, hour 24 and position 20 give
    // base - 481 + 480 = base - 1, the slot just before the day's first.
    const int X = in.pass.day_number - in.pass.CMPDAY;
    for (int k = 24; k >= 1; --k)
        for (int p = 20; p >= 1; --p)
            if (in.pass.comparison.at(p, k) == cart) return {'N', base - (480 * X + 1) + (k - 1) * 20 + p};
    return last;
}

Verdict TMINSP(const Judging& in, int pos, int now) {
    Verdict v;
    int last = in.song.LSTPLY;
    if (last == 0) return v;  // a song never played is never too close to itself
    const Span min = span_of(in.formats.MINSEP, song_list(in));
    const int H = min.days * 24 + min.hours;
    const Recycling r = recycling(in);
    const int h = in.hour.hour;

    bool walk_only = false;
    if (r.on && r.letter == '*') {
        if (in.pass.control.letter47 == 'N' && r.first <= h && h <= r.last) return v;
        if (in.pass.control.letter46 == 'N') {
            const LastPlay found = MSPLST(in);
            // The only known play lies in the recycled hours, so its distance must not fail the
            // song; just the grid scan, which can leave those columns out, remains.
            walk_only = found.result == 'Y';
            last = found.LSTPLY;
        }
    }
    if (!walk_only) {
        const int dist = std::abs(last - now);
        // Whole hours are stored as a negative number, while the scan below stores minutes as a
        // positive one: a distance of 47 positions gives -2.
        v.REJVAL = -(dist / 20);
        if (dist < 20 * H) {
            v.result = 'F';
            return v;
        }
        if (now >= last && min.days > 0) return v;
    }
    // The separation in minutes: 1 day, 2 hours and 30 minutes give 1440 + 120 + 30 = 1590.
    // window_scan then clamps the window to the grid.
    const int sep = (min.days < 22 ? min.days * 1440 : 30000) + 60 * min.hours + min.minutes;
    const Cart cart = in.song.cart;
    const bool failed = window_scan(
        in, pos, sep, true, [&](int column) { return MSPWIN(in, column) == 'Y'; },
        [&](const GridPosition& g, int minutes) {
            v.REJVAL = minutes;
            return g.cart == cart;
        });
    if (failed) v.result = 'F';
    return v;
}

} // namespace kad
