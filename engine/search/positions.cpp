/*
 * Picks the next position and candidate song for one category in one hour. NXTPOS walks the loaded
 * candidate over the positions at full priority through small step functions; a song refused for
 * its type can go to the tried list, and a walk that gives up sets drop level 1. DROPRI then
 * offers tried songs level by level, and CATFBK can switch the search to a fallback letter, after
 * which the walk starts again. The parts share e.search and e.song, so a step that loads a song or
 * changes the letter changes what the next step works on.
 */
#include "engine/search/positions.h"

#include <string>

#include "data/station_files.h"
#include "engine/log/log_lines.h"
#include "engine/rules/flow.h"
#include "engine/rules/timing.h"
#include "engine/search/rotation.h"
#include "engine/search/song_cache.h"
#include "engine/search/tried_list.h"
#include "screen/text.h"

namespace kad {
namespace {

// Anything that is not a digit counts as 0, so a blank code character reads the same as "not set".
int digit_of(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// Positions count from 1 and the array from 0. There is no range check: position 0 would wrap to a
// huge index, so callers check or start at 1.
char& mark(Engine& e, int pos) { return e.hour.marks[static_cast<std::size_t>(pos - 1)]; }
char mark(const Engine& e, int pos) { return e.hour.marks[static_cast<std::size_t>(pos - 1)]; }

/// A position that begins a break, when the hour's break switch lets breaks limit the windows.
bool is_break(const Engine& e, int hour, int pos) {
    return e.hour.break_switch && e.grid.get(hour + 2, pos).mark == '*';
}

/// The search limit of the current category at the current level.
int depth_limit(const Engine& e) {
    const int c = e.song.category, l = e.song.level;
    // A limit of 0 for a bad category or level makes the walk end the level as soon as a song is
    // loaded, since tried >= 0 holds at once.
    if (c < 1 || c > CATEGORIES || l < 1 || l > LEVELS) return 0;
    return e.pass.lists.depth[list_index(c, l)];
}

// Checks the category but not the level, which callers must keep within 1 to LEVELS.
bool has_songs(const Engine& e, int c, int level) {
    return c >= 1 && c <= CATEGORIES && e.pass.lists.counts[list_index(c, level)] > 0;
}

/// The window of positions around POS, clipped to the hour and cut at breaks.
struct Window {
    // These ends may fall below 1 or past the hour; TCATSP uses them to see how far the reach
    // spills into the neighbouring hours.
    int lo = 0, hi = 0;   ///< unclipped ends
    int start = 0, end = 0;
};

// With 12 positions, position 7 and reach 3 give 4 to 10; a break at 9 cuts the end to 9 and one
// at 5 cuts the start to 5, while lo and hi stay 4 and 10. The break position itself stays inside
// the window.
Window window(const Engine& e, int pos, int reach) {
    const int h = e.hour.hour, n = e.hour.positions;
    Window w{pos - reach, pos + reach, std::max(1, pos - reach), std::min(pos + reach, n)};
    for (int q = pos + 1; q <= w.end; ++q)
        if (is_break(e, h, q)) {
            w.end = q;
            break;
        }
    // This scan starts at the position itself, unlike the one above: a position that begins a
    // break has nothing before it in its window.
    for (int q = pos; q >= w.start; --q)
        if (is_break(e, h, q)) {
            w.start = q;
            break;
        }
    return w;
}

/// Accepts or refuses the candidate's type at the position's pattern.
bool pattern_accepts(Engine& e, int pos) {
    const int type = e.song.type;
    // A song without a type fits every pattern.
    if (type == 0) return true;
    // The position's digits of the pattern-code table: pattern, fallback type, fallback priority.
    const int h = e.hour.hour;
    // An hour without a table, or a position outside 1 to 20, gets a blank code, so the hour's own
    // pattern and fallback settings apply.
    const Text<3> code = e.grid.patterns.contains(h) && pos >= 1 && pos <= 20
                             ? e.grid.patterns[h][static_cast<std::size_t>(pos - 1)]
                             : Text<3>();
    int pattern = e.hour.pattern.get(pos);
    // A non-zero first digit overrides the hour's pattern for this position. Code 352 means
    // pattern 3, fallback type 5, fallback priority 2.
    if (digit_of(code[0]) != 0) pattern = digit_of(code[0]);
    if (pattern == 0 || pattern == type) return true;
    // With this setting, types 5, 6 and 7 each fit two neighbouring patterns: 5 fits 1 and 2, 6
    // fits 2 and 3, 7 fits 3 and 4.
    if (SETUP.word52 == 1) {
        if (type == 5 && (pattern == 1 || pattern == 2)) return true;
        if (type == 6 && (pattern == 2 || pattern == 3)) return true;
        if (type == 7 && (pattern == 3 || pattern == 4)) return true;
    }
    int F = e.hour.fallback_type.get(pattern), R = e.hour.fallback_priority.get(pattern);
    // Type and priority are replaced together: a code that names a fallback type also brings its
    // own priority, even when that digit is 0.
    if (digit_of(code[1]) != 0) {
        F = digit_of(code[1]);
        R = digit_of(code[2]);
    }
    // Fallback priority 0 lets the fallback type in at once, without waiting for a drop level.
    if (type == F && R == 0) return true;
    if (pattern >= 1 && pattern <= 7) ++e.counts.pattern_mismatch[pattern];
    LNPATF(e, pos, pattern);
    if (type == F) {
        // The song is still refused here but entered as tried. With code 352 a type 5 song is
        // entered with RULEPR 2. Priority 9 is lowered to 8, the last level DROPRI scans before it
        // gives up at 9.
        e.search.RULEPR = R == 9 ? 8 : R;
        TRYADD(e, pos, -1, RULE_FALLBACK_TYPE);
    }
    return false;
}

/// The opener flag of a position: 'Y' where, in edition 4, its opener request is a timed one (T or U),
/// whose songs are timed at a fixed length rather than against the position's room.
char opener_flag_of(const Engine& e, int pos) {
    const char request = e.grid.get(e.hour.hour + 2, pos).opener;
    return SETUP.EDITN == 4 && (request == 'T' || request == 'U') ? 'Y' : ' ';
}

/// Gives up the walk at full priority: the drop search takes over at level 1.
void give_up_at_full(Engine& e) {
    // Both levels are set together: DROPRI picks tried entries by DRPLVL, while PRETST runs the
    // rules whose priority is above TSTLVL.
    e.search.DRPLVL = 1;
    e.search.TSTLVL = 1;
    e.song.cart = 0;
    e.song.level = 1;
}

/// True when the tried list holds any song.
bool tried_any(const TriedList& t) {
    // Slots whose cart is 0 do not count, so a list with a non-zero count can still be empty in
    // effect.
    for (int i = 0; i < t.count; ++i)
        if (t.slots[static_cast<std::size_t>(i)].cart != 0) return true;
    return false;
}

/// True when a position can still take a song: open for the category and empty in the day.
bool still_open(const Engine& e, int pos) {
    // The range check must come first, because mark() indexes without one.
    return pos >= 1 && pos <= e.hour.positions && mark(e, pos) == ' ' &&
           e.pass.day_grid.at(pos, e.hour.hour) == 0 && e.grid.get(e.hour.hour + 2, pos).cart == 0;
}

/// The position whose fallback the drop search looks at: POS when it lies in the hour and has a
/// fallback, else the first open position of the category (its status byte the current letter) that has
/// one; 0 when none has. A special pass leaves other categories' positions open too, and their drop
/// numbers say nothing about this category's fallbacks.
int fallback_position(const Engine& e) {
    const int h = e.hour.hour;
    const auto has_fallback = [&](int p) {
        // A fallback to the letter already being searched leads nowhere, so it counts as none.
        // This also drops positions whose fallback letter is the one now in use.
        const char f = e.grid.get(h + 2, p).fallback_category;
        return f != ' ' && f != e.song.letter;
    };
    const int pos = e.search.POS;
    if (pos >= 1 && pos <= e.hour.positions && has_fallback(pos)) return pos;
    for (int p = 1; p <= e.hour.positions; ++p)
        if (mark(e, p) == ' ' && e.grid.status_of(h, p) == e.song.letter && has_fallback(p)) return p;
    return 0;
}

} // namespace

void search_note(const Engine& e, std::string_view text) {
    LogLine line;
    line.at(1, text);
    OUTLIN(e.log, line);
}

// ------------------------------------------------------------------------------------------------ NXTPOS

namespace {

/// The steps of the walk at full priority.
enum class Walk { NextPosition, EndOfPositions, NextCandidate, Fallback, LevelDone, GiveUp, Found, Broken };

/// Tries the current candidate at the next position; the step that follows.
Walk next_position(Engine& e) {
    // The tests run from cheap position checks to loading a song. A position that fails leads to
    // NextPosition with the same candidate; a candidate that is finished leads to EndOfPositions.
    Search& s = e.search;
    // A break request is looked at before each position, so a long walk can be interrupted between
    // two of them.
    if (e.pass.break_flag != 0) {
        s.stop = false;
        return Walk::Broken;
    }
    // POS is raised before use, which is why a restart sets it to 0 rather than 1.
    ++s.POS;
    const int pos = s.POS;
    if (pos > e.hour.positions) return Walk::EndOfPositions;
    // Any level other than 2 or 3 is taken as 1, so that the list lookups below get a valid level.
    if (e.song.level != 2 && e.song.level != 3) e.song.level = 1;
    const GridPosition& g = e.grid.get(e.hour.hour + 2, pos);
    s.opener_flag = opener_flag_of(e, pos);
    if (g.category == e.song.letter) {
        // The pattern field is read here as two separate bytes, and a blank byte counts as zero. A
        // position of the current letter with neither byte set is passed over.
        int lo = g.pattern & 0xFF, hi = (g.pattern >> 8) & 0xFF;
        if (lo == ' ') lo = 0;
        if (hi == ' ') hi = 0;
        if (lo == 0 && hi == 0) return Walk::NextPosition;
    }
    // The limit applies only once a song is loaded; with none loaded the walk must first reach the
    // code below that fetches one.
    if (e.song.cart != 0 && s.tried >= depth_limit(e)) return Walk::LevelDone;
    // A stop ends this candidate's walk early. The flag stays set so that next_candidate can see
    // it and leave the tried count alone.
    if (s.stop) return Walk::EndOfPositions;
    if (mark(e, pos) != ' ') return Walk::NextPosition;

    if (e.pass.SPCPAS == 0) {
        // A separation failure marks the position 'F', so later candidates skip it without
        // testing. An adjacency failure below leaves the mark blank, and end_of_positions goes on
        // treating the position as open.
        if (TCATSP(e, pos) == 'F') {
            mark(e, pos) = 'F';
            LNSEPF(e, pos);
            return Walk::NextPosition;
        }
        if (TADJAC(e, pos) == 'F') {
            LNADJF(e, pos);
            return Walk::NextPosition;
        }
    } else if (e.grid.status_of(e.hour.hour, pos) != e.song.letter) {
        // A special pass skips both category tests and takes just the positions whose status byte
        // is already the current letter.
        return Walk::NextPosition;
    }

    // The first candidate is fetched only after a position has passed the tests, because that
    // position's level request decides which level it comes from.
    if (e.song.cart == 0) {
        const char request = g.level_request;
        // Kept beyond this position: next_candidate passes it to NXTKEY when it asks for the
        // following song.
        s.level_request = request;
        s.rise = request == '*' ? '*' : 0;
        const int c = e.song.category;
        if (has_songs(e, c, 2) || has_songs(e, c, 3)) {
            e.song.level = PICKLV(e);
            if (e.song.level == 0) e.song.level = 1;
        }
        const Cart cart = NXTCRT(e, s.rise == '*' ? '*' : ' ');
        // No song, or a number above the highest cart allowed, means the level has nothing to
        // offer.
        if (cart == 0 || cart > SETUP.MAXCRT) return Walk::LevelDone;
        LDSONG(e, cart);
    }
    // A song already standing in this hour cannot be placed again, so its walk ends without trying
    // further positions.
    for (int p = 1; p <= 20; ++p)
        if (e.grid.get(e.hour.hour + 2, p).cart == e.song.cart) {
            ++s.tried;
            LNSAMH(e);
            return Walk::EndOfPositions;
        }
    if (s.tried >= depth_limit(e)) return Walk::LevelDone;
    if (!pattern_accepts(e, pos)) return Walk::NextPosition;
    s.stop = false;
    return Walk::Found;
}

/// The candidate has been walked over the hour: another candidate, a fallback, or the drop search.
Walk end_of_positions(Engine& e) {
    // One position still worth trying is enough to ask for another candidate. In a normal pass
    // that is a blank mark; in a special pass it is a status byte of the current letter without an
    // 'F'.
    const int n = e.hour.positions;
    for (int p = 1; p <= n; ++p) {
        if (e.pass.SPCPAS == 0 && mark(e, p) == ' ') return Walk::NextCandidate;
        if (e.pass.SPCPAS != 0 && e.grid.status_of(e.hour.hour, p) == e.song.letter && mark(e, p) != 'F')
            return Walk::NextCandidate;
    }
    // With no position left, more songs would not help; a fallback category is the last chance
    // before the drop search.
    if (e.search.fallback != Fallback::Done && CATFBK(e) != 0) return Walk::Fallback;
    give_up_at_full(e);
    return Walk::GiveUp;
}

Walk next_candidate(Engine& e) {
    Search& s = e.search;
    // The new candidate starts again at position 1, but the tried count is kept, since the depth
    // limit covers all candidates of the level.
    s.POS = 0;
    if (e.song.cart == 0) return Walk::LevelDone;
    Cart cart = NXTKEY(e, s.level_request);
    if (!s.stop) ++s.tried;
    s.stop = false;
    // Coming to the song noted in first_moved_back is treated as the end of the list, so that the
    // walk does not go over the same songs again.
    if (cart == s.first_moved_back) cart = 0;
    if (cart == 0) return Walk::LevelDone;
    LDSONG(e, cart);
    return Walk::NextPosition;
}

/// Every candidate of the level tried: a higher level for positions that take any, else the drop search.
Walk level_done(Engine& e) {
    // Starts from the highest level that holds songs. When no level does, the level is left as it
    // was.
    Search& s = e.search;
    const int c = e.song.category;
    for (int l = LEVELS; l >= 1; --l)
        if (has_songs(e, c, l)) {
            e.song.level = l;
            break;
        }
    LNMAXC(e);
    bool any_level = false;
    // One '*' in the saved level requests is enough to go on to a higher level; positions without
    // a request are closed below.
    for (const auto& w : e.hour.work)
        if (w[6] == '*') any_level = true;
    if (any_level && e.song.level + 1 <= 3) {
        ++e.song.level;
        s.rise = '*';
        const Cart cart = NXTCRT(e, '*');
        if (cart != 0) {
            LDSONG(e, cart);
            for (int p = 1; p <= 20; ++p)
                if (e.hour.work[p][6] == ' ') mark(e, p) = 'F';
            s.tried = 0;
            s.POS = 0;
            return Walk::NextPosition;
        }
    }
    // CATFBK is called without a check of the fallback state, because it returns 0 by itself once
    // a fallback is done.
    if (CATFBK(e) != 0) return Walk::Fallback;
    s.scan_start = 1;
    give_up_at_full(e);
    if (tried_any(e.tried)) LNTSTP(e, s.POS);
    return Walk::GiveUp;
}

} // namespace

// Runs the steps until one of them settles the matter. The caller tells the outcomes apart by the
// state left behind: Found leaves the song loaded and POS at its position, GiveUp leaves cart 0
// and drop level 1.
void NXTPOS(Engine& e) {
    Walk step = Walk::NextPosition;
    for (;;) {
        switch (step) {
            case Walk::NextPosition: step = next_position(e); break;
            case Walk::EndOfPositions: step = end_of_positions(e); break;
            case Walk::NextCandidate: step = next_candidate(e); break;
            case Walk::LevelDone: step = level_done(e); break;
            case Walk::Fallback:
                // The fallback category has its own list and depth limit, so its tried count
                // starts from 0, and its first song is walked from position 1.
                e.search.tried = 0;
                e.search.POS = 0;
                step = Walk::NextPosition;
                break;
            case Walk::Found:
            case Walk::GiveUp:
            case Walk::Broken: return;
        }
    }
}

// ------------------------------------------------------------------------------------------------ DROPRI

Status DROPRI(Engine& e) {
    // The scan begins again on every call, so the method keeps its place through the drop level
    // and the stamps on the tried entries rather than through a loop position.
    Search& s = e.search;
    TriedList& t = e.tried;
    // Drop level 0 puts the search back at full priority, with the walk to begin at position 1
    // with the fallback song.
    const auto fallback_found = [&](Cart cart) {
        LDSONG(e, cart);
        s.DRPLVL = 0;
        s.tried = 0;
        s.POS = 0;
        return Status::SearchAgain;
    };
    const auto give_up = [&] {
        if (e.pass.SPCPAS != 0 && s.DRPLVL >= 9) {
            LNNOMU(e, s.POS);
        } else if (e.pass.SPCPAS == 0) {
            // CATCNT counts by e.song.letter, so it has to run before the letter is set back to
            // the pass's own below.
            const CategoryCount count = CATCNT(e);
            e.hour.placed = count.placed;
            e.hour.quota_now = count.quota;
        }
        e.song.cart = 0;
        s.tried = 0;
        s.TSTLVL = 0;
        s.POS = 0;
        s.DRPLVL = 0;
        // The category is its own again; the fallback state stays until a song is placed.
        e.song.letter = e.pass.letter;
        e.song.category = e.pass.category;
        return Status::NoMore;
    };
    const auto try_fallback = [&](bool empty_list) -> Cart {
        const int p = fallback_position(e);
        // One fallback is allowed until the state is reset, so a second attempt ends here.
        if (p == 0 || s.fallback == Fallback::Done) return 0;
        const int n = digit_of(e.grid.get(e.hour.hour + 2, p).fallback_drop);
        if (!empty_list && n <= 0) return 0;
        // CATFBK accepts positions whose drop number is TSTLVL + 1. With no tried songs there is
        // no level to wait for, so the test level is set to fit: drop number 4 gives 3, and CATFBK
        // matches 4 at once.
        if (empty_list) s.TSTLVL = n - 1;
        const Cart cart = CATFBK(e);
        return s.fallback == Fallback::Done ? cart : 0;
    };

    for (;;) {
        // Without tried songs there is nothing to offer at any drop level, so the choice is
        // between a fallback and giving up.
        if (!tried_any(t)) {
            const Cart cart = try_fallback(true);
            if (cart != 0) return fallback_found(cart);
            return give_up();
        }
        if (e.pass.break_flag != 0) return Status::Started;
        for (int i = std::max(s.scan_start, 1); i <= t.count; ++i) {
            Tried& entry = t.slots[static_cast<std::size_t>(i - 1)];
            // Entries belong to one drop level; those with another priority wait until DRPLVL
            // reaches theirs.
            if (entry.cart == 0 || entry.priority != s.DRPLVL) continue;
            // An entry is offered once at each drop level, and only while its position is open.
            if (entry.offered == s.DRPLVL + 1 || !still_open(e, entry.position)) continue;
            // The stamp is the drop level plus one, so level 0 would not be stored as 0. The
            // method does not move scan_start on when it hands out a song, so the stamp is what
            // keeps the next call from returning this entry again.
            entry.offered = static_cast<Byte>(s.DRPLVL + 1);
            if (entry.rule == RULE_FALLBACK_TYPE) {
                // The first tried song at the same position, which may be this entry itself, takes
                // over the rule and the current drop level. If it stands earlier in the list, a
                // later scan at this level can still offer it.
                for (int j = 1; j <= t.count; ++j) {
                    Tried& first = t.slots[static_cast<std::size_t>(j - 1)];
                    if (first.cart != 0 && first.position == entry.position) {
                        first.rule = RULE_FALLBACK_TYPE;
                        first.priority = static_cast<Byte>(s.DRPLVL);
                        break;
                    }
                }
                search_note(e, " TESTING SONGS IN POSITION " + std::string(txt_from_int<2>(entry.position).view()) +
                                   " WITH FALLBACK TYPE.");
            }
            s.POS = entry.position;
            // The song is judged at its own position: the flag is that position's, not the walk's last.
            s.opener_flag = opener_flag_of(e, s.POS);
            LDSONG(e, entry.cart);
            return Status::GoOn;
        }
        // Falling back is tried before the level rises: at test level 3, positions with drop
        // number 4 fall back before the tried songs of level 4 are offered.
        if (const Cart cart = try_fallback(false); cart != 0) return fallback_found(cart);
        ++s.DRPLVL;
        s.TSTLVL = s.DRPLVL;
        // Level 8 is therefore the last one scanned; entries with priority 9 are not reached by
        // dropping.
        if (s.DRPLVL >= 9) return give_up();
        LNTSTP(e, s.POS);
        s.scan_start = 1;
    }
}

// ------------------------------------------------------------------------------------------------ CATFBK

Cart CATFBK(Engine& e) {
    // Needs e.song.letter and TSTLVL set by the caller. It moves the positions over to their
    // fallback letters first and then looks for a song, taking the letter back when there is none.
    Search& s = e.search;
    if (s.fallback == Fallback::Done) return 0;
    const int h = e.hour.hour;
    // Kept apart because e.song.letter changes at the first match, while the remaining positions
    // must still be compared with the original letter.
    const char own = e.song.letter;
    bool found = false;
    char request = ' ';  // the last fallen-back position's request before the fallback
    for (int i = 1; i <= 20; ++i) {
        GridPosition& g = e.grid.at(h + 2, i);
        if (mark(e, i) == 'F' || g.fallback_category == ' ') continue;
        // With TSTLVL 2, positions with drop number 3 fall back now. A blank drop number reads as
        // 0 and matches only a test level of -1, which DROPRI sets when it has no tried songs.
        if (digit_of(g.fallback_drop) != s.TSTLVL + 1 || e.grid.status_of(h, i) != own) continue;
        // The first matching position gives the letter to search; the level, POS and the logged
        // text come from the last one.
        if (!found) e.song.letter = g.fallback_category;
        found = true;
        e.grid.status[h][static_cast<std::size_t>(i - 1)] = g.fallback_category;
        e.hour.fallen_back[static_cast<std::size_t>(i - 1)] = 'Y';
        request = g.level_request;
        g.level_request = g.fallback_level;
        s.POS = i;
        e.song.level = digit_of(g.fallback_level);
    }
    if (!found) return 0;
    // Set before a song is looked for, so an empty fallback category also uses up the one attempt.
    s.fallback = Fallback::Done;
    const GridPosition& at = e.grid.get(h + 2, s.POS);
    search_note(e, "CATEGORY FALLS BACK TO " + std::string(1, at.fallback_category) + " LEVEL " +
                       std::string(1, at.fallback_level) + "  AFTER PRIORITY DROP " + std::string(1, at.fallback_drop));
    // All rules with a positive priority apply again to the fallback category.
    s.TSTLVL = 0;
    if (e.song.level != 2 && e.song.level != 3) e.song.level = 1;
    // Letter, level and category must all be in place before NXTCRT is asked for a song of the new
    // list.
    e.song.category = CATNUM(e.pass.lists, e.song.letter);
    if (e.song.category != 0) {
        const Cart cart = NXTCRT(e, ' ');
        if (cart != 0) {
            LDSONG(e, cart);
            e.song.category = CATNUM(e.pass.lists, e.song.letter);
            s.DRPLVL = 0;
            s.tried = 0;
            s.first_moved_back = 0;
            return cart;
        }
    }
    e.song.letter = own;
    e.song.category = CATNUM(e.pass.lists, own);
    // The position asks for its own level again: the request kept when it was first judged in this hour,
    // or, before that, the one it had.
    GridPosition& g = e.grid.at(h + 2, s.POS);
    const Text<7>& saved = e.hour.work[s.POS];
    g.level_request = saved[5] == 'Y' ? saved[6] : request;
    // A request that is not a digit, such as '*' or a blank, reads as 0 and becomes level 1.
    e.song.level = std::max(1, digit_of(g.level_request));
    s.TSTLVL = 0;
    return 0;
}

// ----------------------------------------------------------------------------------------- position tests

char TCATSP(const Engine& e, int pos) {
    const int c = e.song.category;
    // A category outside the table has no separation settings, so nothing can fail.
    if (c < 1 || c > CATEGORIES) return 'P';
    const int h = e.hour.hour;
    const char L = e.song.letter;
    const int S = e.hour.separation[c], M = e.hour.max_count[c];
    // The window includes the position itself, so a position that already has this letter fails as
    // well.
    const Window w = window(e, pos, S);
    for (int q = w.start; q <= w.end; ++q)
        if (e.grid.status_of(h, q) == L) return 'F';
    if (w.lo <= 0) {
        const int previous = e.grid.positions(h - 1);
        // The part of the reach below position 1 is looked up from the end of the previous hour.
        // Position 2 with separation 4 gives lo = -2, so three positions are read: 14, 13 and 12
        // when that hour has 14.
        for (int k = 1; k <= 1 - w.lo; ++k) {
            if (is_break(e, h, k)) break;
            if (e.grid.status_of(h - 1, previous - k + 1) == L) return 'F';
        }
    }
    const int next = e.grid.positions(h + 1);
    if (w.hi > next)
        for (int k = 1; k <= w.hi - next; ++k) {
            if (is_break(e, h, k)) break;
            if (e.grid.status_of(h + 1, k) == L) return 'F';
        }
    // A maximum of 0 means no limit.
    if (M != 0) {
        int count = 0;
        for (int q = pos - 1; q >= 1; --q) {
            // Going back, the break position is counted before the loop stops; going forward it
            // stops the loop uncounted. A break belongs to the stretch it begins.
            if (e.grid.status_of(h, q) == L) ++count;
            if (is_break(e, h, q)) break;
        }
        for (int q = pos + 1; q <= e.hour.positions; ++q) {
            if (is_break(e, h, q)) break;
            if (e.grid.status_of(h, q) == L) ++count;
        }
        // The position under test is not counted, so with a maximum of 2 it fails once two others
        // stand in the same stretch.
        if (count >= M) return 'F';
    }
    return 'P';
}

char TADJAC(const Engine& e, int pos) {
    const int c = e.song.category;
    if (c < 1 || c > CATEGORIES) return 'P';
    // Four letters are kept for each category in one string: category 3 uses offsets 8 to 11.
    const std::string_view list = e.hour.ADJ.view().substr(static_cast<std::size_t>(4 * (c - 1)), 4);
    if (list.find_first_not_of(' ') == std::string_view::npos) return 'P';
    // Blank entries pad the list, so an empty status must be ruled out first or it would match the
    // padding.
    const auto banned = [&](char status) { return status != ' ' && list.find(status) != std::string_view::npos; };
    const int h = e.hour.hour;
    const Window w = window(e, pos, 1);
    for (int q = w.start; q <= w.end; ++q)
        if (q != pos && banned(e.grid.status_of(h, q))) return 'F';
    const bool opens_with_break = is_break(e, h, 1);
    // Position 1 looks back to the last position of the hour before, unless this is hour 1 or a
    // break at position 1 separates the two.
    if (h != 1 && !opens_with_break && pos == 1 && banned(e.grid.status_of(h - 1, e.grid.positions(h - 1))))
        return 'F';
    const int next = e.grid.positions(h + 1);
    if (pos + 1 > next && h != 24 && !opens_with_break)
        for (int q = 1; q <= pos + 1 - next; ++q)
            if (banned(e.grid.status_of(h + 1, q))) return 'F';
    return 'P';
}

CategoryCount CATCNT(const Engine& e) {
    CategoryCount count;
    const int h = e.hour.hour;
    // Counts by the letter being searched, but the quota below is that of the pass's category;
    // after a fallback the two differ.
    for (int p = 1; p <= 20; ++p)
        if (e.grid.status_of(h, p) == e.song.letter && e.grid.get(h + 2, p).cart > 0) ++count.placed;
    count.quota = e.hour.quota.get(e.pass.category);
    return count;
}

void POSTXT(Engine& e) {
    for (int h = 1; h <= 24; ++h)
        for (int p = 1; p <= 20; ++p) {
            // The field is read unsigned, and values above 779 are no pattern code. Two blank
            // bytes read as 8224, for instance, and become 0, so pattern_accepts falls back on the
            // hour's settings.
            int v = static_cast<std::uint16_t>(e.grid.get(h + 2, p).pattern);
            if (v > 779) v = 0;
            Text<3>& t = e.grid.patterns[h][static_cast<std::size_t>(p - 1)];
            t = txt_from_int<3>(v);
        }
}

// ------------------------------------------------------------------------------------------------ PRETST

Status PRETST(Engine& e, int pos, int& key) {
    // Each rule is worked out only while its priority is above the test level; at TSTLVL 4, rules
    // of priority 1 to 4 are passed over and their flags stay as they were.
    Search& s = e.search;
    RuleMemo& memo = e.memo;
    const int c = e.song.category, h = e.hour.hour;
    const char runopt = e.pass.options.RUNOPT;
    const auto priority = [&](int rule) {
        return c >= 1 && c <= CATEGORIES ? static_cast<int>(FMTTAB.RULPRI[rule][c]) : 0;
    };
    const auto all_refused = [](std::string_view flags) { return flags.find_first_not_of('N') == std::string_view::npos; };
    const auto key_moved = [&] {
        // Keeps the same report from being repeated: position 5, category 3 and hour 14 give 22,
        // and while key holds 22 no further line is written through this check.
        const int sum = pos + c + h;
        if (key == sum) return false;
        key = sum;
        return true;
    };
    // A line about the position to the console when switch A is 'Y' and to the print unit as PRINT says.
    const auto position_line = [&](std::string_view reason, bool print) {
        LogSwitches out = e.log;
        out.B = print ? 'Y' : 'N';
        LogLine line;
        line.at(1, " POS " + std::string(txt_from_int<2>(pos).view()) + " IN HOUR " +
                       std::string(txt_from_int<2>(h).view()) + " FOR CAT " + std::string(1, e.song.letter) +
                       std::string(reason));
        OUTLIN(out, line);
    };
    const Judging in = judging(e);

    s.RULEPR = priority(3);
    if (s.RULEPR > s.TSTLVL) {
        memo.flags.MOODOK = TMOOD(in, pos, runopt);
        // When every mood is refused no song could pass, so the flags are opened instead. A
        // mandatory priority of 9, or a key of 1, leaves the refusal standing. Valid numbers sum
        // to at least 3, so key_moved does not produce that 1.
        if (key != 1 && s.RULEPR != 9 && all_refused(memo.flags.MOODOK.view())) {
            memo.flags.MOODOK = Text<5>("YYYYY");
            if (key_moved()) LNPOSN(e, pos, 127, 128);
        }
    }
    s.RULEPR = priority(1);
    if (s.RULEPR > s.TSTLVL) {
        const Text<9> tempo = TTEMPO(in, pos, runopt);
        // TEMPOK holds 19 flags: 0 to 8 for tempo, 9 to 13 for closing timbre and 14 to 18 for
        // opening timbre.
        for (std::size_t i = 0; i < 9; ++i) memo.flags.TEMPOK[i] = tempo[i];
        if (all_refused(tempo.view())) {
            for (std::size_t i = 0; i < 9; ++i) memo.flags.TEMPOK[i] = 'Y';
            if (key_moved()) position_line("; NO TEMPO SETTING POSSIBLE, NOT TESTING TEMPO", e.log.B == 'N');
        }
    }
    s.RULEPR = priority(11);
    if (s.RULEPR > s.TSTLVL) {
        const Text<10> timbre = TTIMBR(in, pos, runopt);
        for (std::size_t i = 0; i < 10; ++i) memo.flags.TEMPOK[9 + i] = timbre[i];
        // The second half of the timbre result is the opening side. The two sides are opened
        // separately, so one that can be met stays in force.
        if (all_refused(timbre.view().substr(5, 5))) {
            position_line("; NO OPENING TIMBRE POSSIBLE, NOT TESTING OPENING TIMBRE", e.log.B != 'Y');
            for (std::size_t i = 14; i < 19; ++i) memo.flags.TEMPOK[i] = 'Y';
        }
        if (all_refused(timbre.view().substr(0, 5))) {
            position_line("; NO CLOSING TIMBRE POSSIBLE, NOT TESTING CLOSING TIMBRE", e.log.B == 'N');
            for (std::size_t i = 9; i < 14; ++i) memo.flags.TEMPOK[i] = 'Y';
        }
    }
    s.RULEPR = priority(RULE_EXACT_TIMING);
    if (s.RULEPR > s.TSTLVL) {
        // The windows are worked out at every position, so that the exact-timing test reads this
        // position's own. A timed opener's length is fixed: lack of room does not give its position up.
        const TimingWindow w = timing_window(memo.timing, in, pos, e.hour.a, e.hour.b);
        memo.TIMTGT = w.TIMTGT;
        memo.timing_result = w.result;
        if (w.result == 'F' && s.opener_flag != 'Y') {
            LNPOSN(e, pos, 125, 126);
            return Status::SkipPosition;
        }
    }
    return Status::Passed;
}

// --------------------------------------------------------------------------------------- position lines

void LNADJF(const Engine& e, int pos) {
    if (!position_gate(e)) return;
    LogLine line;
    line.at(10, LOGMSG[158].MSGTXT.view());
    line.at(37, LOGMSG[20].MSGTXT.view());
    // The column given for the position number is that of the last character of message 20.
    line.number(37 + LOGMSG[20].MSGLEN - 1, pos, 2);
    OUTLIN(e.log, line);
}

void LNSEPF(const Engine& e, int pos) {
    if (!position_gate(e)) return;
    LogLine line;
    line.at(10, LOGMSG[161].MSGTXT.view());
    line.at(37, LOGMSG[20].MSGTXT.view());
    line.number(37 + LOGMSG[20].MSGLEN - 1, pos, 2);
    OUTLIN(e.log, line);
}

void LNPATF(const Engine& e, int pos, int pattern) {
    if (!position_gate(e)) return;
    LogLine line;
    int p = LNPFX(e, line);
    line.at(p, LOGMSG[159].MSGTXT.view());
    line.number(p + LOGMSG[159].MSGLEN - 1, pattern, 1);
    // Moves past the message and leaves one blank column before the next one.
    p += LOGMSG[159].MSGLEN + 1;
    line.at(p, LOGMSG[160].MSGTXT.view());
    line.number(p + LOGMSG[160].MSGLEN - 1, e.song.type, 1);
    p += LOGMSG[160].MSGLEN + 1;
    line.at(p, LOGMSG[20].MSGTXT.view());
    line.number(p + LOGMSG[20].MSGLEN - 1, pos, 2);
    OUTLIN(e.log, line);
}

} // namespace kad
