/*
 * Reorders the song chains of a category: recycling at one hour, restoring at a later one, and
 * shuffling. RECYCL reads a level into the table e.rotation.work with RDCHN, saves that order to a
 * file, brings played songs to the front and relinks the chain with WRCHN; UNRCYC takes the saved
 * order back, adjusts it for later plays and relinks. WRCHN builds the links and counts from the
 * table alone, so the table must hold the whole level at that point. SHUFFL works on the chain
 * directly and moves a packet of songs as one element.
 */
#include "engine/search/recycling.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "data/chain_check.h"
#include "data/packets.h"
#include "data/rotation_lists.h"
#include "data/station_files.h"
#include "engine/log/log_lines.h"
#include "engine/search/song_cache.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "screen/dos_services.h"
#include "screen/fms.h"
#include "screen/printing.h"
#include "screen/text.h"

namespace kad {
namespace {

// The starting state of RANDOM's table. RANDOM overwrites entries as it draws, so SHUFFL copies
// this in again before it begins.
constexpr std::array<Word, 55> INITIAL_TABLE = {
    324,  598,  183,  7532, 2976, 1294, 2349, 5933, 12845, 3248, 4383, 394,  2373, 9139,  932,  7492, 3222, 9502, 2930,
    4392, 5904, 1932, 9833, 3494, 1222, 9039, 3293, 9502,  9832, 4233, 1244, 2565, 4323,  4657, 8435, 2894, 9024, 2833,
    4511, 2930, 29243, 1293, 4904, 9294, 5959, 2933, 6192, 7392, 3924, 3747, 7273, 838, 5933, 8435, 2331};

/// Steps a generator may take for one draw before the shuffle takes the first free place.
constexpr int DRAW_STEPS = 1000;

/// The recycle file of a category letter.
std::string recycle_file(char letter) { return std::string("11RECYC") + letter + ".DAT"; }

/// A message to the console and the log's print unit.
void report(std::string_view text) {
    console_line(text);
    prt_line(text);
}

/// The grid of the day whose plays are recycled: the run's day, or the day before it.
const DayGrid& recycle_grid(const Engine& e, int first, int recycle_hour) {
    // With a recycle hour of 15, a first hour of 6 has already been played today, while a first
    // hour of 20 can only mean the day before.
    return first < recycle_hour ? e.pass.day_grid : e.pass.comparison;
}

/// Moves entry k (0-based) of the table to place `to`, shifting the entries between.
void move_entry(std::vector<WorkEntry>& work, std::size_t k, std::size_t to) {
    // In A B C D, moving place 3 to 1 gives A D B C, and moving place 0 to 2 gives B C A D. The
    // other entries keep their order.
    const WorkEntry moved = work[k];
    if (k > to) {
        for (std::size_t i = k; i > to; --i) work[i] = work[i - 1];
    } else {
        for (std::size_t i = k; i < to; ++i) work[i] = work[i + 1];
    }
    work[to] = moved;
}

/// The unit of the recycle file while it is written.
constexpr int RECYCLE_UNIT = 95;

// Writes the value's bytes as they lie in memory, so the reader must ask for the same types in the
// same order.
template <class T>
void put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
template <class T>
bool get(std::istream& in, T& v) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&v), sizeof v));
}

/// One level's saved order as the recycle file gives it back.
struct SavedLevel {
    std::vector<WorkEntry> entries;
};

} // namespace

void CLRWRK(Engine& e) { e.rotation.work.clear(); }

// Fills the table with the level's songs in chain order and returns how many there are. Packets
// are opened up, so their songs stand next to each other with the packet's slot. The walk also
// stops when the table is full.
int RDCHN(Engine& e, int level) {
    std::vector<WorkEntry>& work = e.rotation.work;
    work.clear();
    const int c = e.pass.category;
    const LISTS& lists = e.pass.lists;
    // Every element once: one seen again means the chain has come round in a loop.
    std::vector<bool> seen(static_cast<std::size_t>(SETUP.MAXCRT) + 1, false);
    const auto reach = [&](Cart from, Cart cart, int slot) {
        // The link is checked before it is used as an index into seen.
        if (!is_chain_link(cart) || is_packet_pointer(cart) || seen[static_cast<std::size_t>(cart)])
            chain_loops(lists, c, level, from);
        seen[static_cast<std::size_t>(cart)] = true;
        SONG song;
        IOCSNG(e, 'R', cart, song);
        check_arrival(lists, cart, song, c, level, slot);
        return song;
    };
    std::vector<Cart> packets;
    Cart from = 0;
    Cart element = lists.heads[list_index(c, level)];
    while (element != 0 && work.size() < WORK_ENTRIES) {
        if (!is_packet_pointer(element)) {
            const SONG song = reach(from, element, 0);
            // A song outside any packet carries its DPROT as the value that is saved and later put
            // back.
            work.push_back(WorkEntry{static_cast<Word>(element), song.PK, song.DPROT, ' '});
            from = element;
            element = song.FP;
            continue;
        }
        int pc = 0, pl = 0, slot = 0;
        UNPKPK(element, pc, pl, slot);
        // A packet pointer must name this category and level and may appear once; otherwise the
        // chain runs into another list or back into itself.
        if (!is_chain_link(element) || pc != c || pl != level || std::find(packets.begin(), packets.end(), element) != packets.end())
            chain_loops(lists, c, level, from == 0 ? element : from);
        packets.push_back(element);
        const PACKET entry = checked_packet(pc, pl, slot);
        Cart inside = element;
        // Inside a packet the songs have a chain of their own that ends at 0; the outer chain goes
        // on from the packet's forward link.
        for (Cart song_cart = entry.first; song_cart != 0 && work.size() < WORK_ENTRIES;) {
            const SONG song = reach(inside, song_cart, slot);
            work.push_back(WorkEntry{static_cast<Word>(song_cart), static_cast<Byte>(slot), song.DPROT, ' '});
            inside = song_cart;
            song_cart = song.FP;
        }
        from = element;
        element = entry.forward;
    }
    return static_cast<int>(work.size());
}

// Relinks the level in table order. A table of 12, 7 (packet 3), 9, 8 (packet 3) becomes three
// elements: song 12, packet 3 with songs 7 and 8, then song 9.
void WRCHN(Engine& e, int level, int n) {
    const int c = e.pass.category;
    LISTS& lists = e.pass.lists;
    const int list = list_index(c, level);
    std::vector<WorkEntry>& work = e.rotation.work;
    // Asking for more entries than the table holds is cut back to its size.
    n = std::min<int>(n, static_cast<int>(work.size()));

    // The elements of the chain in table order; a packet stands where its first song does, and every
    // song of it joins its own chain there, so that a packet is never split.
    struct Element {
        Cart link = 0;
        std::vector<Cart> songs;
    };
    std::vector<Element> elements;
    std::map<int, std::size_t> packet_at;
    for (int i = 0; i < n; ++i) {
        const Cart cart = work[static_cast<std::size_t>(i)].cart;
        SONG song;
        IOCSNG(e, 'R', cart, song);
        // The packet is taken from the song's record and not from the table, whose slots SRTRUN
        // clears before this is called.
        const int slot = song.PK;
        if (slot == 0) {
            elements.push_back(Element{cart, {cart}});
            continue;
        }
        auto at = packet_at.find(slot);
        if (at == packet_at.end()) {
            packet_at[slot] = elements.size();
            elements.push_back(Element{packet_pointer(c, level, slot), {cart}});
        } else {
            elements[at->second].songs.push_back(cart);
        }
    }
    // The count is in songs, while head and tail are elements, so either of them may be a packet
    // pointer.
    lists.counts[list] = static_cast<Word>(n);
    lists.heads[list] = elements.empty() ? Word{0} : static_cast<Word>(elements.front().link);
    lists.tails[list] = elements.empty() ? Word{0} : static_cast<Word>(elements.back().link);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element& el = elements[i];
        // The ends of the chain are marked by a link of 0 on both sides, which is what RDCHN stops
        // at.
        const Cart before = i == 0 ? 0 : elements[i - 1].link;
        const Cart after = i + 1 == elements.size() ? 0 : elements[i + 1].link;
        if (!is_packet_pointer(el.link)) {
            SONG song;
            IOCSNG(e, 'R', el.link, song);
            song.FP = static_cast<Word>(after);
            song.BP = static_cast<Word>(before);
            IOCSNG(e, 'W', el.link, song);
            continue;
        }
        int pc = 0, pl = 0, slot = 0;
        UNPKPK(el.link, pc, pl, slot);
        PACKET entry = checked_packet(pc, pl, slot);
        entry.first = static_cast<Word>(el.songs.front());
        entry.last = static_cast<Word>(el.songs.back());
        entry.count = static_cast<Word>(el.songs.size());
        entry.forward = static_cast<Word>(after);
        entry.backward = static_cast<Word>(before);
        IOPACK('W', pc, pl, slot, entry);
        for (std::size_t k = 0; k < el.songs.size(); ++k) {
            SONG song;
            IOCSNG(e, 'R', el.songs[k], song);
            // The first song of a packet points back to the packet itself, and the last has no
            // forward link.
            song.BP = static_cast<Word>(k == 0 ? el.link : el.songs[k - 1]);
            song.FP = static_cast<Word>(k + 1 == el.songs.size() ? 0 : el.songs[k + 1]);
            IOCSNG(e, 'W', el.songs[k], song);
        }
    }
}

// Sorts the table by rising value without tearing packets apart. Values 5, then 3 and 9 in one
// packet, then 7 first become 5, 9, 9, 7 and end as 5, 7, 9, 9.
void SRTRUN(std::vector<WorkEntry>& work) {
    for (std::size_t i = 0; i < work.size();) {
        std::size_t j = i + 1;
        if (work[i].slot != 0) {
            while (j < work.size() && work[j].slot == work[i].slot) ++j;
            // The whole run takes its highest value, so a packet is placed by that one song.
            Word top = work[i].value;
            for (std::size_t k = i; k < j; ++k) top = std::max(top, work[k].value);
            for (std::size_t k = i; k < j; ++k) {
                work[k].value = top;
                work[k].slot = 0;
            }
        }
        i = j;
    }
    for (std::size_t pass = 0; pass + 1 < work.size(); ++pass) {
        bool swapped = false;
        for (std::size_t k = 0; k + 1 < work.size() - pass; ++k)
            if (work[k + 1].value < work[k].value) {
                std::swap(work[k], work[k + 1]);
                swapped = true;
            }
        if (!swapped) break;
    }
}

void RECYCL(Engine& e) {
    Pass& pass = e.pass;
    const int h = e.hour.hour;
    const auto& hours = pass.options.RCYHRS;
    const int c = CATNUM(pass.lists, pass.letter);
    // Acts in the one hour set for recycling, and only for a category whose recycle option is
    // above a blank.
    if (c == 0 || h != hours[3] || static_cast<unsigned char>(pass.options.RCYCAT[c]) <= ' ') return;
    CLRWRK(e);
    // Opened before any list changes, so that a name that cannot be written ends the pass with nothing
    // recycled; the saved order is written once it is all known.
    if (!file_open_text(RECYCLE_UNIT, recycle_file(pass.letter), TextMode::Write, OpenHow::Replace))
        fatal("cannot write " + recycle_file(pass.letter) + ": " + file_error_text(last_file_error()));
    std::string out;
    // Saved once until it is restored: a second category recycled meanwhile would otherwise save
    // the 0 set below as the real value.
    if (!e.rotation.pkwalk_saved) {
        e.rotation.saved_PKWALK = SETUP.PKWALK;
        e.rotation.pkwalk_saved = true;
    }
    SETUP.PKWALK = 0;
    const int first = hours[1], last = hours[2];
    for (int level = 1; level <= LEVELS; ++level) {
        const int count = pass.lists.counts[list_index(c, level)];
        // Levels of three songs or fewer are left alone; UNRCYC uses the same limits, so both
        // treat the same levels.
        if (count <= 3) continue;
        if (count > WORK_ENTRIES) {
            report("CAN'T RECYCLE A CATEGORY/LEVEL WITH MORE THAN 1000 SONGS");
            continue;
        }
        LNRCYC(e, level);
        const int n = RDCHN(e, level);
        // A table that misses songs must not reach WRCHN, which would drop them from the chain.
        // The level is left as it is and the category's option is cleared for this pass.
        if (n != count) {
            prt_line("ON RECYCLING DIDNT FIND ALL THE MUSIC, EXPECTED" + std::string(txt_from_int<5>(count).view()) +
                     " FOUND " + std::string(txt_from_int<4>(n).view()) + " IN CATEGORY " + std::string(1, pass.letter));
            prt_line("YOU SHOULD RUN A CATEGORY AUDIT.");
            pass.options.RCYCAT[c] = ' ';
            continue;
        }
        std::vector<WorkEntry>& work = e.rotation.work;
        const DayGrid& grid = recycle_grid(e, first, hours[3]);
        for (int hh = first; hh <= last && hh >= 1 && hh <= 24; ++hh)
            for (int p = 1; p <= 20; ++p)
                if (const Word x = grid.at(p, hh); x > 0)
                    for (WorkEntry& w : work)
                        if (w.cart == x) w.flag = 'R';
        // One block for each level: level, count, then all carts, slots, values and flags, and one
        // zero byte per song. UNRCYC reads the same sequence and skips the zero bytes.
        put<Word>(out, static_cast<Word>(level));
        put<Word>(out, static_cast<Word>(n));
        for (const WorkEntry& w : work) put<Word>(out, w.cart);
        for (const WorkEntry& w : work) put<Byte>(out, w.slot);
        for (const WorkEntry& w : work) put<Word>(out, w.value);
        for (const WorkEntry& w : work) put<char>(out, w.flag);
        for (int i = 0; i < n; ++i) put<Byte>(out, 0);

        // The songs played in the recycled hours come to the front in the order of their plays, each
        // with its packet behind it; the head of the list stays where it is.
        std::size_t front = 0;
        for (int hh = first; hh <= last && hh >= 1 && hh <= 24; ++hh)
            for (int p = 1; p <= 20; ++p) {
                const Word x = grid.at(p, hh);
                if (x <= 0) continue;
                // The search starts at 1 so that the head is not picked up while it stands at
                // place 0.
                std::size_t k = 1;
                while (k < work.size() && work[k].cart != x) ++k;
                // Passes over songs already brought forward and the old head, which the moves push
                // along to place front. In H A B C with plays B and H, B moves to give B H A C; H
                // is then found at 1, which is not above front, and stays.
                if (k >= work.size() || k <= front) continue;
                const Byte slot = work[k].slot;
                move_entry(work, k, front++);
                if (slot != 0)
                    for (std::size_t j = front; j < work.size(); ++j)
                        if (work[j].slot == slot) move_entry(work, j, front++);
            }
        WRCHN(e, level, n);
        // Reads the new chain back through the checks in RDCHN, so the table holds what the links
        // now say.
        RDCHN(e, level);
    }
    // All levels go out in one write, after the last of them has been handled.
    file_write_bytes(RECYCLE_UNIT, out);
    file_close(RECYCLE_UNIT);
    e.rotation.recycled[static_cast<std::size_t>(c)] = true;
}

void UNRCYC(Engine& e) {
    Pass& pass = e.pass;
    const int h = e.hour.hour;
    const auto& hours = pass.options.RCYHRS;
    const int c = CATNUM(pass.lists, pass.letter);
    // The counterpart of RECYCL's test, for the hour set for restoring.
    if (c == 0 || h != hours[4] || static_cast<unsigned char>(pass.options.RCYCAT[c]) <= ' ') return;
    CLRWRK(e);
    // The packet walk setting comes back with the first category restored; for later ones the flag
    // is already down and the setting is left alone.
    if (e.rotation.pkwalk_saved) {
        SETUP.PKWALK = e.rotation.saved_PKWALK;
        e.rotation.pkwalk_saved = false;
    }
    const std::optional<std::string> bytes = read_plain_file(recycle_file(pass.letter));
    // Needs both the file and the mark RECYCL left in memory, so a file alone is not enough to
    // change the lists.
    if (!e.rotation.recycled[static_cast<std::size_t>(c)] || !bytes) {
        prt_line("UNABLE TO RESTORE CATEGORY AFTER RECYCLE PERIOD");
        return;
    }
    // Cleared before the work starts, so one recycling is restored once.
    e.rotation.recycled[static_cast<std::size_t>(c)] = false;
    std::map<int, SavedLevel> saved;
    std::istringstream in(*bytes);
    for (Word level = 0, n = 0; get(in, level) && get(in, n);) {
        SavedLevel& s = saved[level];
        // A negative count is taken as no entries; such a level is then left out by the check on
        // empty entries below.
        s.entries.assign(static_cast<std::size_t>(std::max<Word>(n, 0)), WorkEntry{});
        for (auto& w : s.entries) get(in, w.cart);
        for (auto& w : s.entries) get(in, w.slot);
        for (auto& w : s.entries) get(in, w.value);
        for (auto& w : s.entries) get(in, w.flag);
        for (int i = 0; i < n; ++i) {
            Byte skip = 0;
            get(in, skip);
        }
    }
    for (int level = 1; level <= LEVELS; ++level) {
        const int count = pass.lists.counts[list_index(c, level)];
        if (count <= 3 || count > WORK_ENTRIES) continue;
        const std::string text = "RESTORING CATEGORY " + std::string(1, pass.letter) + ", LEVEL " +
                                 std::string(1, static_cast<char>('0' + level)) + ".";
        msg_show(text);
        prt_line(text);
        const auto it = saved.find(level);
        // Only an order that still holds the level's songs is put back.
        if (it == saved.end() || it->second.entries.empty() || static_cast<int>(it->second.entries.size()) != count)
            continue;
        std::vector<WorkEntry>& work = e.rotation.work;
        work = it->second.entries;
        // In this mode the saved order is not kept: the songs are sorted by LSTPLY, lowest first,
        // and a packet goes by its highest one.
        if (pass.control.restore_mode == 'M') {
            for (WorkEntry& w : work) {
                SONG song;
                IOCSNG(e, 'R', w.cart, song);
                w.value = song.LSTPLY;
            }
            SRTRUN(work);
        } else {
            for (const WorkEntry& w : work) {
                // Songs recycled earlier get the saved DPROT back. The others keep their current
                // one, since they were not part of the recycled hours.
                if (w.flag != 'R') continue;
                SONG song;
                IOCSNG(e, 'R', w.cart, song);
                song.DPROT = w.value;
                IOCSNG(e, 'W', w.cart, song);
            }
            for (int hh = hours[3]; hh <= hours[4] && hh >= 1 && hh <= 24; ++hh)
                for (int p = 1; p <= 20; ++p) {
                    const Word x = pass.day_grid.at(p, hh);
                    if (x <= 0) continue;
                    std::size_t k = 0;
                    while (k < work.size() && work[k].cart != x) ++k;
                    // A recycled song keeps its saved place even when played again; another song
                    // goes to the end in order of play. With A recycled, A B C D and plays C then
                    // A give A B D C.
                    if (k >= work.size() || work[k].flag == 'R') continue;
                    const Byte slot = work[k].slot;
                    move_entry(work, k, work.size() - 1);
                    work.back().flag = ' ';
                    if (slot == 0) continue;
                    // Its packet mates follow it to the end, flagged or not, so that no packet is split.
                    std::size_t remaining = 0;
                    for (std::size_t j = 0; j + 1 < work.size(); ++j)
                        if (work[j].slot == slot) ++remaining;
                    // Each move shifts the rest one place left, so j stays put after it. The count
                    // made beforehand ends the loop before it reaches the mates already at the
                    // end.
                    for (std::size_t j = 0; remaining > 0 && j + 1 < work.size();) {
                        if (work[j].slot == slot) {
                            move_entry(work, j, work.size() - 1);
                            // A mate that was marked 'R' loses the mark, so if it was itself
                            // played later in these hours it moves to the end in its turn.
                            work.back().flag = ' ';
                            --remaining;
                        } else {
                            ++j;
                        }
                    }
                }
        }
        WRCHN(e, level, static_cast<int>(work.size()));
        RDCHN(e, level);
    }
}

// Puts the packet walk setting back when a recycling has changed it; without one, or after UNRCYC
// has done so, nothing happens.
void restore_packet_walk(Engine& e) {
    if (!e.rotation.pkwalk_saved) return;
    SETUP.PKWALK = e.rotation.saved_PKWALK;
    e.rotation.pkwalk_saved = false;
}

// --------------------------------------------------------------------------------------------- shuffle

void RNDRST(Rotation& rotation) { rotation.T = INITIAL_TABLE; }

// Draws a number from 1 to limit, which must not be 0, or returns 0 when the step budget runs out.
// The r passed in steers the draw and receives the result, so it carries on from one draw to the
// next.
int RANDOM(Rotation& rotation, int& r, int limit, int& budget) {
    auto& T = rotation.T;
    const auto t = [&](int i) -> Word& { return T[static_cast<std::size_t>(i - 1)]; };
    for (;;) {
        r %= limit;
        int J = rotation.S;
        for (;;) {
            if (budget-- <= 0) return 0;
            // Steps two places at a time around the 55 entries: 53, 55, 2, 4 and so on to 54, then
            // 1. Because 55 is odd, each place is visited before any comes round again.
            J = ((J + 1) % 55) + 1;
            int A = ((3 * r + J) % 55) + 1, B = ((7 * r + J) % 55) + 1, C = ((r + J) % 55) + 1;
            // A negative r can make these places fall below 1; the fixed numbers keep the index
            // within the table.
            if (A < 1 || A > 55) A = 12;
            if (B < 1 || B > 55) B = 14;
            if (C < 1 || C > 55) C = 19;
            // The result is cut to 16 bits, so it may come out negative, which the sign change
            // below allows for.
            t(J) = static_cast<Word>(static_cast<std::uint16_t>(t(B) - t(C) + t(A)));
            // The range is drawn a little too wide and misfits are drawn again. With limit 10, an
            // entry of 37 gives 9, then 10, then 8, which is accepted; an entry of 13 gives 12 and
            // is refused.
            r = t(J) % (limit + 4) + 1;
            if (r < 0) r = -r;
            r -= 2;
            if (r <= limit && r >= 0) break;
        }
        rotation.S = J;
        if (r != 0) return r;
        // Zero is within the accepted range but is not a valid place, so the draw starts over from
        // another table entry.
        r = t(23);
    }
}

int RANDOM(Rotation& rotation, int& r, int limit) {
    int budget = DRAW_STEPS;
    return RANDOM(rotation, r, limit, budget);
}

void SHUFFL(Engine& e, char letter) {
    if (letter == ' ' || letter == '\0') return;
    // The clock's second is the starting number, so two shuffles of the same list need not give
    // the same order.
    int r = sys_time().second;
    RNDRST(e.rotation);
    const int c = CATNUM(e.pass.lists, letter);
    if (c == 0) return;
    msg_show("DOING THE SHUFFLE.");
    LISTS& lists = e.pass.lists;
    const SongStore songs = cache_store(e);
    for (int level = 1; level <= LEVELS; ++level) {
        const int list = list_index(c, level);
        if (lists.counts[list] < 2) continue;
        const std::string text = "SHUFFLING CATEGORY " + std::string(1, letter);
        msg_show(text);
        prt_line(text);
        std::vector<Cart> a;
        // A list with too many elements is left in its old order rather than shuffled in part,
        // because links are written only after the whole chain has been read.
        bool too_long = false;
        for (Cart el = lists.heads[list], from = 0; el != 0;) {
            if (static_cast<int>(a.size()) >= SHUFFLE_ELEMENTS) {
                too_long = true;
                break;
            }
            if (!is_chain_link(el) || std::find(a.begin(), a.end(), el) != a.end()) chain_loops(lists, c, level, from);
            a.push_back(el);
            from = el;
            if (is_packet_pointer(el)) {
                int pc = 0, pl = 0, slot = 0;
                UNPKPK(el, pc, pl, slot);
                // A packet pointer to another category or level would pull foreign songs into this
                // list.
                if (pc != c || pl != level) chain_loops(lists, c, level, el);
                el = checked_packet(pc, pl, slot).forward;
            } else {
                SONG song;
                IOCSNG(e, 'R', el, song);
                check_arrival(lists, el, song, c, level, 0);
                el = song.FP;
            }
        }
        const int m = static_cast<int>(a.size());
        // The count checked above is in songs; a level made of a single packet passes that check
        // but has one element and nothing to shuffle.
        if (too_long || m < 2) continue;
        std::vector<Cart> b(static_cast<std::size_t>(m), 0);
        // Three quarters of the elements are placed by chance and the rest fill the gaps in their
        // old order: of 10 elements, 7 are drawn and the last 3 take the free places.
        const int k = (3 * m) / 4;
        for (int i = 0; i < k; ++i) {
            // One budget covers all draws for this element, so many occupied places cannot keep
            // the loop going without end.
            int budget = DRAW_STEPS;
            int place = 0;
            for (;;) {
                const int drawn = RANDOM(e.rotation, r, m, budget);
                if (drawn == 0) break;
                if (drawn >= 1 && drawn <= m && b[static_cast<std::size_t>(drawn - 1)] == 0) {
                    place = drawn;
                    break;
                }
            }
            if (place == 0) {
                // The generator found no free place in its steps: the first free one takes the element.
                while (b[static_cast<std::size_t>(place)] != 0) ++place;
                ++place;
            }
            b[static_cast<std::size_t>(place - 1)] = a[static_cast<std::size_t>(i)];
        }
        std::size_t free_place = 0;
        for (int i = k; i < m; ++i) {
            while (b[free_place] != 0) ++free_place;
            b[free_place] = a[static_cast<std::size_t>(i)];
        }
        for (int i = 0; i < m; ++i) {
            const Cart el = b[static_cast<std::size_t>(i)];
            // Links between elements are all that changes: a packet is relinked as a whole and the
            // order of its songs stays as it was.
            set_link(songs, el, Link::Forward, i + 1 < m ? b[static_cast<std::size_t>(i + 1)] : 0);
            set_link(songs, el, Link::Backward, i > 0 ? b[static_cast<std::size_t>(i - 1)] : 0);
            if (is_packet_pointer(el) && i > 0 && i + 1 < m) msg_show("SCHEDULING CATEGORY " + std::string(1, letter));
        }
        lists.heads[list] = static_cast<Word>(b.front());
        lists.tails[list] = static_cast<Word>(b.back());
    }
    // The heads and tails of all levels are written together once the links are in place.
    IOLIST('W', lists);
}

void SHFDUE(Engine& e, int hour) {
    const int c = CATNUM(e.pass.lists, e.pass.letter);
    if (c == 0) return;
    const int v = e.pass.options.SHFLAG[c];
    // Runs in the one hour the option names; 0 means no shuffle is wanted, and a pass that starts
    // after that hour leaves it alone.
    if (v == 0 || hour != v || e.pass.first_hour > v) return;
    SHUFFL(e, e.pass.letter);
    // Only the category's own byte changes on disk: the log letters of this pass stay in memory.
    QOPT stored;
    read_qtest(qtest_record::QOPT, stored);
    // Cleared in the stored record and in memory, so the shuffle is not repeated in this pass or
    // by a later read of the record.
    stored.SHFLAG[c] = 0;
    write_qtest(qtest_record::QOPT, stored);
    e.pass.options.SHFLAG[c] = 0;
}

void X5TRIP(Engine& e) {
    // The windows are the pass's category's, also while a position has fallen back to another one.
    const int c = e.pass.category;
    if (c < 1 || c > CATEGORIES) return;
    // The table values count in steps of five: a value of 12 gives a window of 60.
    e.hour.title_window = 5 * FMTTAB.POLVAL[c][4];
    e.hour.artist_window = 5 * FMTTAB.POLVAL[c][5];
    e.hour.relaxed_artist_window = 5 * FMTTAB.POLVAL[c][6];
}

} // namespace kad
