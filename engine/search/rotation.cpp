#include "engine/search/rotation.h"

#include "data/chain_check.h"
#include "data/packets.h"
#include "data/play_history.h"
#include "data/rotation_lists.h"
#include "data/station_files.h"
#include "engine/log/rejection_line.h"
#include "engine/search/song_cache.h"
#include "platform/files.h"

namespace kad {
namespace {

/// The song that a walk reaches in list (category, level): a cart of the station, or the chain is broken.
/// (The chains were checked whole when the pass began; this keeps a walk from leaving them.)
Cart arrive(const Engine& e, Cart cart, int category, int level) {
    if (!is_chain_link(cart) || is_packet_pointer(cart)) chain_broken(e.pass.lists, category, level, cart);
    return cart;
}

/// Steps into a packet element: its category, level and slot become the current song's, its links the
/// packet links; the packet's first song is the answer. The packet must be of the list being walked.
Cart enter_packet(Engine& e, Cart pointer) {
    int c = e.song.category, l = e.song.level, slot = e.song.slot;
    UNPKPK(pointer, c, l, slot);
    if (!is_chain_link(pointer) || c != e.song.category || l != e.song.level)
        chain_broken(e.pass.lists, e.song.category, e.song.level, pointer);
    e.song.category = c;
    e.song.level = l;
    e.song.slot = slot;
    const PACKET entry = checked_packet(c, l, slot);
    e.song.packet_forward = entry.forward;
    e.song.packet_backward = entry.backward;
    if (entry.first == 0) {
        console_line("EMPTY PACKET POINTED TO RUN VOSKAT");
        return 0;
    }
    return arrive(e, entry.first, c, l);
}

/// One step along the chain of the current list: a chain that goes on for more steps than the station
/// has songs (each song once, and the first one moved to the back once more) has come round in a loop.
void count_step(Engine& e, Cart from) {
    if (e.search.walked > SETUP.MAXCRT) chain_loops(e.pass.lists, e.song.category, e.song.level, from);
    ++e.search.walked;
}

/// The play-time index of the current position.
int current_play_time(const Engine& e) { return (e.hour.hour - 1) * 20 + e.pass.PTBASE - 1 + e.search.POS; }

} // namespace

Cart NXTCRT(Engine& e, char mode) {
    CurrentSong& s = e.song;
    if (const int c = CATNUM(e.pass.lists, s.letter); c != 0) s.category = c;
    if (s.level == 0) s.level = 1;
    s.cart = 0;
    e.search.walked = 0;
    if (s.category < 1 || s.category > CATEGORIES) return 0;
    for (;;) {
        const int level = std::clamp(s.level, 1, LEVELS);
        const Cart head = e.pass.lists.heads[list_index(s.category, level)];
        if (head == 0) {
            if (mode != '*') return 0;
            if (++s.level > LEVELS) {
                s.level = LEVELS;
                return 0;
            }
            continue;
        }
        if (!is_packet_pointer(head)) {
            s.cart = arrive(e, head, s.category, level);
            return head;
        }
        int c = s.category, l = level, slot = s.slot;
        UNPKPK(head, c, l, slot);
        if (!is_chain_link(head) || c != s.category || l != level) chain_broken(e.pass.lists, s.category, level, head);
        const PACKET entry = checked_packet(c, l, slot);
        s.cart = entry.first == 0 ? 0 : arrive(e, entry.first, c, l);
        s.packet_forward = entry.forward;
        s.packet_backward = entry.backward;
        return s.cart;
    }
}

Cart NXTKEY(Engine& e, char level) {
    CurrentSong& s = e.song;
    const Cart from = s.cart;
    count_step(e, from);
    Cart cart = s.FP;
    bool next_level = false;
    if (!is_chain_link(cart)) chain_broken(e.pass.lists, s.category, s.level, cart);
    if (is_packet_pointer(cart)) return enter_packet(e, cart);
    if (s.slot != 0) {
        if (SETUP.PKWALK > 0 && s.slot <= SETUP.PKWALK && cart > 0) return arrive(e, cart, s.category, s.level);
        const PACKET entry = checked_packet(s.category, s.level, s.slot);
        cart = entry.forward;
        if (is_packet_pointer(cart)) return enter_packet(e, cart);
        if (cart != 0) return arrive(e, cart, s.category, s.level);
        next_level = true;
    } else {
        if (cart != 0) return arrive(e, cart, s.category, s.level);
        if (e.search.rise == 0 || s.level >= 3) return 0;
        next_level = true;
    }
    if (!next_level) return 0;
    const int highest = level >= '0' && level <= '9' ? level - '0' : 0;
    for (;;) {
        if (s.level >= 3 || s.level == highest) {
            s.slot = 0;
            return 0;
        }
        ++s.level;
        e.search.tried = 0;
        cart = e.pass.lists.heads[list_index(s.category, s.level)];
        if (cart == 0) continue;
        if (is_packet_pointer(cart)) return enter_packet(e, cart);
        s.slot = 0;
        return arrive(e, cart, s.category, s.level);
    }
}

int LVSTRT(const Engine& e, const std::array<bool, 3>& flags, int offset) {
    const int start = e.pass.day_number % 17 + offset;
    if (!flags[1] && !flags[2]) return 1;
    int met = 0;
    for (int i = 0;; ++i) {
        const int level = i % 3 + 1;
        if (flags[static_cast<std::size_t>(level - 1)] && ++met >= start) return level;
    }
}

int PICKLV(Engine& e) {
    HourSetup& h = e.hour;
    std::array<bool, 3> eligible{};
    std::int32_t total = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        eligible[i] = h.LVSHR[i] > 0;
        total += h.LVPICK[i];
    }
    int level = 1;
    if (total == 0) {
        level = LVSTRT(e, eligible, e.song.category);
    } else {
        std::array<std::int32_t, 3> deficit{};
        int best = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            if (!eligible[i]) continue;
            deficit[i] = h.LVSHR[i] - (h.LVPICK[i] * 100) / total;
            if (best == 0 || deficit[i] > deficit[static_cast<std::size_t>(best - 1)]) best = static_cast<int>(i) + 1;
        }
        if (best == 0) {
            level = LVSTRT(e, {}, e.song.category);
        } else {
            std::array<bool, 3> tied{};
            int ties = 0;
            for (std::size_t i = 0; i < 3; ++i)
                if (eligible[i] && deficit[i] == deficit[static_cast<std::size_t>(best - 1)]) {
                    tied[i] = true;
                    ++ties;
                }
            level = ties >= 2 ? LVSTRT(e, tied, e.song.category) : best;
        }
    }
    ++h.LVPICK[static_cast<std::size_t>(level - 1)];
    return level;
}

void TOBACK(Engine& e, bool played) {
    CurrentSong& cur = e.song;
    const int c = cur.category, l = cur.level, slot = cur.slot;
    if (c < 1 || c > CATEGORIES || l < 1 || l > LEVELS) return;
    LISTS& lists = e.pass.lists;
    cur.letter = lists.letters[static_cast<std::size_t>(c - 1)];
    const int t = current_play_time(e);
    cur.LSTPLY = static_cast<Word>(t);
    const Cart cart = cur.cart;
    const bool list_was_empty = lists.counts[list_index(c, l)] < 1;
    PACKET entry;
    if (slot != 0) entry = checked_packet(c, l, slot);
    // A song that starts its list or its packet again carries the current song's daypart word into the
    // play; one that joins others keeps its own.
    const bool starts_again = list_was_empty || (slot != 0 && entry.count == 0);

    SONG song;
    IOCSNG(e, 'R', cart, song);
    if (played) {
        if (starts_again) song.DPROT = cur.DPROT;
        ++song.PLAYS;
        ADDLOG(e.pass.window, cart, song.LSTPLY, t, song);
        IOCSNG(e, 'W', cart, song);
    }

    ListPosition at;
    at.cart = cart;
    at.category = c;
    at.level = l;
    at.slot = slot;
    ADDSNG(cache_store(e), lists, at);
    cur.FP = at.FP;
    cur.BP = at.BP;
    if (slot == 0) return;

    // Word 6 dates the packet's last offering. A packet that stood empty in a list of other elements
    // takes the song's own last play.
    IOPACK('R', c, l, slot, entry);
    const bool joined_others = !list_was_empty && entry.count > 1;
    entry.last_play = list_was_empty || joined_others ? cur.LSTPLY : song.LSTPLY;
    IOPACK('W', c, l, slot, entry);
    if (joined_others) UPDLGE(e, c, l, slot);
}

void KICKBK(Engine& e, Cart cart) {
    const int c = e.pass.category;
    KICK_BACK& kick = e.pass.control.kick[c];
    if (e.hour.hour < kick.hour || kick.count == 0 || e.pass.first_hour > kick.hour) return;
    const int level = std::clamp(e.song.level, 1, LEVELS);
    const int m = std::min<int>(kick.count, e.pass.lists.counts[list_index(c, level)] - 1);
    const Word walk = SETUP.PKWALK;
    SETUP.PKWALK = 0;
    for (int i = 0; i < m && cart != 0; ++i) {
        LDSONG(e, cart);
        LNREJ(e, RULE_KICKED, Verdict{}, e.search.POS);
        const CurrentSong kicked = e.song;
        const Cart next = NXTKEY(e, ' ');
        e.song = kicked;
        DELSGE(e, e.song.cart);
        TOBACK(e, false);
        cart = next;
    }
    SETUP.PKWALK = walk;
    kick.count = 0;
}

} // namespace kad
