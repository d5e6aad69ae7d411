/*
 * Tests links, packets and list heads, and ends the pass through station_damaged at the first that
 * fails. is_chain_link, check_song, checked_packet and check_list_directory judge values on their
 * own, without following them; check_arrival adds the list and slot a song was reached in.
 * check_category joins these into a full walk of a category's lists, taking songs from the
 * caller's read function and packets from IOPACK, and compares what it finds with the directory's
 * tails and counts. The directory comes in as a const LISTS, and SETUP.MAXCRT sets the highest
 * cart number accepted.
 */
#include "data/chain_check.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/songs.h"
#include "data/station_files.h"
#include "platform/fatal.h"

namespace kad {
namespace {

/// "A1": a list by its category letter and level.
std::string list_name(const LISTS& lists, int category, int level) {
    // A category outside 1..CATEGORIES shows as '?', so that building a message never indexes past
    // the letters.
    const char letter = category >= 1 && category <= CATEGORIES ? lists.letters[static_cast<std::size_t>(category - 1)] : '?';
    return std::string(1, letter) + std::to_string(level);
}

/// Ends the pass naming the record of 11TUNE.DAT or 11LP.DAT that holds the damage.
[[noreturn]] void damaged(int unit, long record, const std::string& what, const std::string& how) {
    station_damaged(unit, "record " + std::to_string(record) + " (" + what + ") " + how);
}

[[noreturn]] void song_damaged(Cart cart, const std::string& how) {
    damaged(TUNE_UNIT, cart, "the song of cart " + std::to_string(cart), how);
}

[[noreturn]] void packet_damaged(int category, int level, int slot, const std::string& how) {
    damaged(LP_UNIT, packet_place(category, level, slot).record,
            "packet " + std::to_string(packet_pointer(category, level, slot)), how);
}

/// A category letter as the message shows it: the letter, or its code when it is no printable character.
std::string letter_text(char letter) {
    const auto code = static_cast<unsigned char>(letter);
    return code > ' ' && code < 0x7F ? std::string(1, letter) : "code " + std::to_string(code);
}

std::string no_link(Cart link) { return "links to " + std::to_string(link) + ", which is no song or packet"; }

} // namespace

bool is_chain_link(Cart link) {
    if (link == 0) return true;
    if (link < 0) return false;
    // Packet pointers are told apart first, so the MAXCRT limit applies to plain carts only.
    if (!is_packet_pointer(link)) return link <= SETUP.MAXCRT;
    int category = 0, level = 0, slot = 0;
    UNPKPK(link, category, level, slot);
    // Packing the decoded parts again must give the same number; a value that merely falls among
    // the packet pointers but names no slot is refused here.
    return packet_place(category, level, slot).record != 0 && packet_pointer(category, level, slot) == link;
}

void check_song(const LISTS& lists, Cart cart, const SONG& song) {
    for (const Cart link : {Cart{song.FP}, Cart{song.BP}})
        if (!is_chain_link(link)) song_damaged(cart, no_link(link));
    const int category = list_category(lists, song.CAT);
    // Slot 0 means the song stands in the list itself. valid_slot is asked only once the category
    // is known to be a list's.
    if (category == 0 || song.LV < 1 || song.LV > LEVELS || (song.PK != 0 && !valid_slot(category, song.PK)))
        song_damaged(cart, "names category " + letter_text(song.CAT) + ", level " + std::to_string(song.LV) +
                               ", slot " + std::to_string(song.PK) + ", which is no list");
}

PACKET checked_packet(int category, int level, int slot) {
    PACKET entry;
    IOPACK('R', category, level, slot, entry);
    // The first and last of a packet must be plain carts or 0, so a packet cannot hold another
    // packet, whereas its forward and backward links may lead to either kind.
    const auto song = [](Cart c) { return c == 0 || (c >= 1 && c <= SETUP.MAXCRT); };
    if (!song(entry.first) || !song(entry.last))
        packet_damaged(category, level, slot, no_link(song(entry.first) ? entry.last : entry.first));
    if (!is_chain_link(entry.forward) || !is_chain_link(entry.backward))
        packet_damaged(category, level, slot, no_link(is_chain_link(entry.forward) ? entry.backward : entry.forward));
    if (entry.count < 0) packet_damaged(category, level, slot, "holds " + std::to_string(entry.count) + " songs");
    return entry;
}

void check_list_directory(const LISTS& lists) {
    for (int c = 1; c <= CATEGORIES; ++c)
        for (int l = 1; l <= LEVELS; ++l) {
            const int i = list_index(c, l);
            for (const bool head : {true, false})
                if (const Cart link = head ? lists.heads[i] : lists.tails[i]; !is_chain_link(link))
                    damaged(LP_UNIT, LIST_RECORD, "the list directory",
                            "gives list " + list_name(lists, c, l) + " the " + (head ? "head " : "tail ") +
                                std::to_string(link) + ", which is no song or packet");
        }
}

void check_arrival(const LISTS& lists, Cart cart, const SONG& song, int category, int level, int slot) {
    // check_song runs first, so a caller that gets back from here may follow the song's links as
    // well as rely on its list.
    check_song(lists, cart, song);
    if (list_category(lists, song.CAT) != category || song.LV != level || song.PK != slot)
        song_damaged(cart, "stands in list " + list_name(lists, category, level) +
                               (slot != 0 ? " in packet " + std::to_string(packet_pointer(category, level, slot)) : "") +
                               " but names category " + letter_text(song.CAT) + ", level " + std::to_string(song.LV) +
                               ", slot " + std::to_string(song.PK));
}

void check_category(const LISTS& lists, int category, const std::function<void(Cart, SONG&)>& read) {
    const auto directory = [&](int level, const std::string& how) {
        damaged(LP_UNIT, LIST_RECORD, "the list directory", "gives list " + list_name(lists, category, level) + how);
    };
    // Indexed by cart number, with entry 0 unused. Both this and the packet set live through all
    // levels, so a song or packet that stands in two lists of the category is caught, as well as
    // one met twice in the same list.
    std::vector<bool> seen(static_cast<std::size_t>(std::max<int>(SETUP.MAXCRT, 0)) + 1, false);
    std::unordered_set<Cart> packets;
    // A song of the chain, reached from FROM (0 = the list's head): each once, of its list and slot,
    // linking back to FROM.
    const auto reach = [&](Cart from, Cart cart, int level, int slot) {
        // The order matters: only after the first three tests is the cart known to be 1..MAXCRT
        // and fit to index seen. The message names the element that holds the bad link, or the
        // cart itself when the link came from the list's head.
        if (!is_chain_link(cart) || is_packet_pointer(cart) || cart == 0 || seen[static_cast<std::size_t>(cart)])
            chain_loops(lists, category, level, from == 0 ? cart : from);
        // Each song reached marks a new cart, so a walk ends after at most MAXCRT songs even if
        // the chain is a ring.
        seen[static_cast<std::size_t>(cart)] = true;
        SONG song;
        read(cart, song);
        check_arrival(lists, cart, song, category, level, slot);
        if (song.BP != from)
            song_damaged(cart, "links back to " + std::to_string(song.BP) + ", not " + std::to_string(from));
        return song;
    };
    for (int level = 1; level <= LEVELS; ++level) {
        const int list = list_index(category, level);
        int songs = 0;
        // Starting from 0 makes the first element of the list prove that its backward link is 0.
        Cart before = 0;
        for (Cart element = lists.heads[list]; element != 0;) {
            if (!is_packet_pointer(element)) {
                const SONG song = reach(before, element, level, 0);
                ++songs;
                before = element;
                element = song.FP;
                continue;
            }
            int c = category, l = level, slot = 0;
            UNPKPK(element, c, l, slot);
            // The insert stands last, so a packet is noted as visited only once it is known to
            // belong to this list; a second visit makes the insert fail.
            if (!is_chain_link(element) || c != category || l != level || !packets.insert(element).second)
                chain_loops(lists, category, level, before == 0 ? element : before);
            const PACKET entry = checked_packet(c, l, slot);
            if (entry.backward != before)
                packet_damaged(c, l, slot, "links back to " + std::to_string(entry.backward) + ", not " + std::to_string(before));
            // Inside a packet the chain starts from the packet itself: its first song must link
            // back to the packet pointer, and its last song has forward link 0.
            Cart inside = element;
            int held = 0;
            for (Cart cart = entry.first; cart != 0; ++held) {
                const SONG song = reach(inside, cart, level, slot);
                inside = cart;
                cart = song.FP;
            }
            if (held == 0) packet_damaged(c, l, slot, "stands in list " + list_name(lists, category, level) + " but holds no song");
            // With first 12, song 12 leading to 15 and 15 to 0, the walk ends with held 2 and
            // inside 15, so the entry must give last 15 and count 2.
            if (entry.last != inside || entry.count != held)
                packet_damaged(c, l, slot, "gives " + std::to_string(entry.count) + " songs ending at " +
                                               std::to_string(entry.last) + ", but its chain holds " + std::to_string(held) +
                                               " ending at " + std::to_string(inside));
            // A packet adds its songs to the list's count, not itself, but it is the packet
            // pointer that counts as the element before the next one. A list of one song and then
            // a packet of two has count 3 and the packet pointer as tail.
            songs += held;
            before = element;
            element = entry.forward;
        }
        // An empty list skips the walk and must therefore have tail 0 and count 0.
        if (lists.tails[list] != before)
            directory(level, " the tail " + std::to_string(lists.tails[list]) + ", but its chain ends at " + std::to_string(before));
        if (lists.counts[list] != songs)
            directory(level, " " + std::to_string(lists.counts[list]) + " songs, but its chain holds " + std::to_string(songs));
    }
}

void chain_broken(const LISTS& lists, int category, int level, Cart link) {
    station_damaged(TUNE_UNIT, "list " + list_name(lists, category, level) + " leads to " + std::to_string(link) +
                                   ", which is no song or packet of it");
}

void chain_loops(const LISTS& lists, int category, int level, Cart cart) {
    const std::string how = "leads back into list " + list_name(lists, category, level) + ", which never ends";
    if (!is_packet_pointer(cart)) song_damaged(cart, how);
    // The pointer itself tells which packet to name, so the category and level passed in serve
    // only the list's name in the message.
    int c = category, l = level, slot = 0;
    UNPKPK(cart, c, l, slot);
    packet_damaged(c, l, slot, how);
}

} // namespace kad
