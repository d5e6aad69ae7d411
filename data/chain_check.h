#pragma once
// The rotation chains as the engine follows them: every link, packet word and list head it takes from the
// station is checked before it is followed or relinked, and every walk is bounded.
//
// A pass relinks the chains it walks: past a link that names no song or packet, or round a chain that
// never ends, it would write the damage into further songs and packets, or never end. So a chain that
// does not hold together ends the pass there, before anything more is written, with one line that names
// the file and the record, as a record the file does not hold in full does. The set-up of a run runs the
// same check before it moves the history window, so that a run on damaged lists changes nothing at all.

#include <functional>

#include "data/packets.h"
#include "data/records.h"

namespace kad {

/// True when LINK may stand in a chain: 0 (none), a cart 1..MAXCRT, or the pointer of a packet slot.
bool is_chain_link(Cart link);

/// Ends the pass when song CART links to what is no song or packet, or names a list or slot that does
/// not exist.
void check_song(const LISTS& lists, Cart cart, const SONG& song);

/// Reads the entry of packet (category, level, slot); ends the pass when a word of it names no song or
/// element, or its count is below 0.
PACKET checked_packet(int category, int level, int slot);

/// Ends the pass when a head or tail of the list directory is no chain link.
void check_list_directory(const LISTS& lists);

/// Ends the pass when song CART, reached in list (category, level) alone (slot 0) or inside packet SLOT,
/// is not of that list and slot, or links to what is no song or packet.
void check_arrival(const LISTS& lists, Cart cart, const SONG& song, int category, int level, int slot);

/// Walks the three lists of a category from their heads, reading the song file and the packets: ends the
/// pass, naming the record, at the first link, backward link, packet, tail or count that does not agree
/// with the chain, or at a chain that comes round in a loop. Run before a pass changes anything. READ gives
/// a song as the song file holds it.
void check_category(const LISTS& lists, int category, const std::function<void(Cart, SONG&)>& read);

/// Ends the pass: a walk of list (category, level) has come to LINK, which is no song or packet of it.
[[noreturn]] void chain_broken(const LISTS& lists, int category, int level, Cart link);

/// Ends the pass: a walk of list (category, level) has come round again at the link that CART holds (a
/// song, or a packet pointer).
[[noreturn]] void chain_loops(const LISTS& lists, int category, int level, Cart cart);

} // namespace kad
