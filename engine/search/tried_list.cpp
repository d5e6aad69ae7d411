/*
 * Keeps the list of songs a search has tried and carries out the bookkeeping when a candidate is
 * rejected or placed. The slots hold the songs, while a count per cart and an index by cart and
 * position let lookups avoid a scan; all three must change together, so slots are filled and
 * emptied through the helpers. A rejection reaches the list through REJECT and TRYADD. A placement
 * reads the song's rule mark from the list, clears its entries, fills the grid, shifts later times
 * and finally unlinks the song.
 */
#include "engine/search/tried_list.h"

#include <algorithm>

#include "data/station_files.h"
#include "engine/log/log_lines.h"
#include "engine/log/rejection_line.h"
#include "engine/rules/separation.h"
#include "engine/rules/stages.h"
#include "engine/search/song_cache.h"

namespace kad {

namespace {

// The number of slots that hold the cart, in a table that grows on demand, at least doubling.
// Growing moves the table, so the reference must not be kept across another call.
std::uint16_t& entries_of(TriedList& t, Cart cart) {
    const auto at = static_cast<std::size_t>(std::max(cart, 0));
    if (at >= t.entries.size()) t.entries.resize(std::max<std::size_t>(at + 1, 2 * t.entries.size()), 0);
    return t.entries[at];
}

/// The index's entry for a cart at a position; null for a position the index does not keep.
std::int16_t* index_entry(TriedList& t, Cart cart, int pos) {
    // Callers must allow for null: such a song still has its slot and its count, and slot_holding
    // finds it by scanning.
    if (cart < 0 || pos < 0 || pos >= TRIED_INDEX_POSITIONS) return nullptr;
    // Each cart owns a run of TRIED_INDEX_POSITIONS entries, so no two pairs share a key.
    const auto key = static_cast<std::size_t>(cart) * TRIED_INDEX_POSITIONS + static_cast<std::size_t>(pos);
    if (key >= t.slot_of.size()) t.slot_of.resize(std::max(key + 1, 2 * t.slot_of.size()), 0);
    return &t.slot_of[key];
}

/// Counts and indexes the song that slot i now holds.
void remember(TriedList& t, int i) {
    const Tried& slot = t.slots[static_cast<std::size_t>(i)];
    ++entries_of(t, slot.cart);
    // The index stores the slot number plus one, so that the zero of a new entry means "not
    // listed": slot 0 is stored as 1.
    if (std::int16_t* at = index_entry(t, slot.cart, slot.position)) *at = static_cast<std::int16_t>(i + 1);
}

/// Empties slot i, which holds a song.
void forget(TriedList& t, int i) {
    Tried& slot = t.slots[static_cast<std::size_t>(i)];
    --entries_of(t, slot.cart);
    if (std::int16_t* at = index_entry(t, slot.cart, slot.position)) *at = 0;
    // Cleared last, because the count and the index are found through the slot's own cart and
    // position.
    slot = Tried{};
    ++t.holes;
}

/// The slot (0-based) that holds the cart at the position, or -1. A cart stands once at a position.
int slot_holding(TriedList& t, Cart cart, int pos) {
    if (entries_of(t, cart) == 0) return -1;
    // An indexed position is settled here either way: a stored 0 gives -1, the answer for a song
    // not listed.
    if (const std::int16_t* at = index_entry(t, cart, pos)) return *at - 1;
    for (int i = 0; i < t.count; ++i) {
        const Tried& s = t.slots[static_cast<std::size_t>(i)];
        if (s.cart == cart && s.position == pos) return i;
    }
    return -1;
}

/// Empties every slot of the cart.
void forget_cart(TriedList& t, Cart cart) {
    if (entries_of(t, cart) == 0) return;
    for (int i = 0; i < t.count; ++i)
        if (t.slots[static_cast<std::size_t>(i)].cart == cart) forget(t, i);
}

} // namespace

void TRYCLR(Engine& e) {
    TriedList& t = e.tried;
    // Slots are emptied one by one so that the counts and index entries of their songs return to
    // zero with them.
    for (int i = 0; i < t.count; ++i)
        if (t.slots[static_cast<std::size_t>(i)].cart != 0) forget(t, i);
    t.count = 0;
    t.holes = 0;
    e.search.scan_start = 1;
    e.search.tried = 0;
}

void TRYCMP(TriedList& tried) {
    if (tried.holes == 0) return;  // every slot up to the count holds a song already
    int kept = 0;
    for (int i = 0; i < tried.count; ++i) {
        const Tried slot = tried.slots[static_cast<std::size_t>(i)];
        if (slot.cart == 0) continue;
        tried.slots[static_cast<std::size_t>(kept)] = slot;
        // The song has moved, so its index entry must follow. With songs in slots 0 and 2, the
        // second moves to slot 1, its entry changes from 3 to 2, and the count becomes 2. The
        // counts per cart stay as they are.
        if (std::int16_t* at = index_entry(tried, slot.cart, slot.position)) *at = static_cast<std::int16_t>(kept + 1);
        ++kept;
    }
    for (int i = kept; i < tried.count; ++i) tried.slots[static_cast<std::size_t>(i)] = Tried{};
    tried.count = kept;
    tried.holes = 0;
}

void TRYADD(Engine& e, int pos, int /*kind*/, int rule) {
    TriedList& t = e.tried;
    const Cart k = e.song.cart;
    const int priority = e.search.RULEPR;
    // At priority 9 the song is taken off the list at this position instead of being recorded; a
    // daypart rejection takes it off at every position.
    if (priority == 9 || rule == RULE_DAYPART) {
        if (rule == RULE_DAYPART) {
            forget_cart(t, k);
        } else if (const int i = slot_holding(t, k, pos); i >= 0) {
            forget(t, i);
        }
        TRYCMP(t);
        return;
    }
    if (const int i = slot_holding(t, k, pos); i >= 0) {
        Tried& s = t.slots[static_cast<std::size_t>(i)];
        // A repeated rejection keeps the highest priority reached but always the latest rule.
        if (priority > s.priority) s.priority = static_cast<Byte>(priority);
        s.rule = static_cast<Byte>(rule);
        return;
    }
    ++t.count;
    if (t.count > TRIED_LIMIT) {
        TRYCMP(t);
        t.count = std::min(t.count + 1, TRIED_LIMIT);
    }
    const int last = t.count - 1;
    if (t.slots[static_cast<std::size_t>(last)].cart != 0) {
        forget(t, last);  // a full list gives its last entry to the newest
        // forget counted a hole, but the slot is refilled at once, so the hole is taken back.
        --t.holes;
    }
    t.slots[static_cast<std::size_t>(last)] =
        Tried{static_cast<Word>(k), static_cast<Byte>(pos), static_cast<Byte>(rule), static_cast<Byte>(priority), 0};
    remember(t, last);
}

void TRYDEL(Engine& e) {
    if (e.song.cart != 0) forget_cart(e.tried, e.song.cart);
}

Status REJECT(Engine& e, int rule, int& pos, const Verdict& verdict, int kind) {
    Search& s = e.search;
    if (rule == RULE_NO_REPEAT) {
        LNREJ(e, rule, verdict, pos);
        TRYDEL(e);
        s.stop = true;
        return Status::GoOn;
    }
    TRYADD(e, pos, kind, rule);
    // Rule 0 is listed as tried, but is neither logged nor counted.
    if (rule == 0) return Status::GoOn;
    LNREJ(e, rule, verdict, pos);
    if (rule >= 1 && rule <= 40) ++e.counts.rejections[rule];
    ++e.counts.rejections[40];
    if (s.DRPLVL != 0) return Status::GoOn;
    s.stop = kind == 1 && s.RULEPR == 9;
    if (rule != RULE_DAYPART) return Status::GoOn;
    s.stop = kind == 1;
    TRYDEL(e);
    // The caller's position jumps to the hour's last one; the log line above has already used the
    // old value.
    pos = e.hour.positions;
    const int c = e.song.category;
    const bool hour_rotation = c >= 1 && c <= CATEGORIES && FMTTAB.POLVAL[c][2] != 0;
    if (e.song.slot == 0 && e.song.FP != 0 && hour_rotation) return Status::ToBack;
    return Status::GoOn;
}

void PLACED(Engine& e, int pos) {
    Search& s = e.search;
    CurrentSong& song = e.song;
    const int h = e.hour.hour;
    const int column = h + 2;
    song.category = CATNUM(e.pass.lists, song.letter);
    ++e.counts.placed;
    s.DRPLVL = 0;
    GridPosition& g = e.grid.at(column, pos);
    if (s.TSTLVL > 0) {
        // The rule mark must be copied to the grid before TRYDEL empties the slot it comes from.
        for (const Tried& t : e.tried.slots)
            if (t.cart == song.cart && t.position == pos) {
                g.POSMRK = t.rule;
                break;
            }
        TRYDEL(e);
        if (s.TSTLVL <= 9) ++e.counts.priority[s.TSTLVL];
        if (g.POSMRK > 0 && g.POSMRK <= 40) ++e.counts.failures[g.POSMRK];
        if (s.MSFLAG == 1) {
            LNPNTS(e, pos);
            s.MSFLAG = 0;
        } else {
            LNPDRP(e, pos);
        }
    } else {
        TRYDEL(e);
        ++e.counts.full_priority;
    }
    NRPSET(e);

    // The old cart is saved before it is overwritten, because index_placed needs both.
    const Cart previous = g.cart;
    g.cart = static_cast<Word>(song.cart);
    index_placed(e, previous, song.cart);
    if (e.grid.status.contains(h)) e.grid.status[h][static_cast<std::size_t>(pos - 1)] = song.letter;
    g.category = song.letter;
    g.level = static_cast<Byte>(song.level);
    g.test_level = static_cast<Byte>(s.TSTLVL);
    g.mood = song.mood;
    g.tempo = song.tempo;
    g.type = song.type;
    g.timbre = song.timbre;
    g.key_in = song.key_in;
    g.key_out = song.key_out;
    g.group = song.group;
    g.role = song.role;
    g.sound = song.sound;
    // Two digits are packed into one number: 3 and 4 become 34.
    for (std::size_t a = 0; a < 6; ++a) g.target[a] = static_cast<Byte>(song.target[a][0] * 10 + song.target[a][1]);

    // The song's real length moves the end of its position and the positions after it, up to the first
    // one whose time is fixed.
    const int planned = g.end - g.start;
    const int seconds = song.length;
    g.length = song.length;
    // Rounds to whole minutes, up only past 30 seconds: 210 seconds give 3 and 215 give 4. If 3
    // were planned, 215 seconds move the end and the following positions by 1.
    const int minutes = seconds / 60 + (seconds % 60 > 30 ? 1 : 0);
    const int delta = minutes - planned;
    if (delta != 0) {
        g.end = static_cast<Word>(g.end + delta);
        if (pos < e.hour.positions)
            for (int q = pos + 1; q <= 20; ++q) {
                GridPosition& next = e.grid.at(column, q);
                if (next.flag == 'E') break;
                next.start = static_cast<Word>(next.start + delta);
                next.end = static_cast<Word>(next.end + delta);
            }
    }

    // A running position number with 20 to the hour: hour 2, PTBASE 1 and position 5 give 25.
    const int now = (h - 1) * 20 + e.pass.PTBASE - 1 + pos;
    for (auto& entry : e.pass.splist) {
        if (entry.artist == 0 || (entry.artist != song.artist1 && entry.artist != song.artist2)) continue;
        // An entry already marked later than this position is left alone, so latest never moves
        // backwards.
        if ((entry.letter == '*' || entry.letter == song.letter) && entry.latest <= now) {
            entry.previous = entry.latest;
            entry.latest = static_cast<Word>(now);
        }
        break;
    }
    DELSGE(e, song.cart);
}

} // namespace kad
