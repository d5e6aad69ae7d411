/*
 * Keeps the category/level rotation lists as doubly linked chains, and walks, extends, shortens
 * and reorders them. A list element is a song or a whole packet; a packet has its own inner chain,
 * whose first song points back to the packet pointer and whose last song has forward link 0. Song
 * and packet records are rewritten at once through SongStore and IOPACK, while heads, tails and
 * counts change only in the caller's LISTS, which no routine here writes to disk. DELSNG works
 * from a song's stored links, so it has to run before an adding routine replaces them.
 */
#include "data/rotation_lists.h"

#include <algorithm>
#include <string>

#include "platform/files.h"
#include "screen/common_messages.h"
#include "screen/settings.h"

namespace kad {
namespace {

int index_of(int category, int level) { return list_index(category, level); }

// Category 0, which list_category returns for an unknown letter, fails here; with level 1 it would
// otherwise give list index -2.
bool valid_list(int category, int level) {
    return category >= 1 && category <= CATEGORIES && level >= 1 && level <= LEVELS;
}

PACKET read_packet(int category, int level, int slot) {
    PACKET entry;
    IOPACK('R', category, level, slot, entry);
    return entry;
}

PACKET read_packet(Cart pointer) {
    int category = 0, level = 0, slot = 0;
    UNPKPK(pointer, category, level, slot);
    return read_packet(category, level, slot);
}

// The whole packet record is replaced, so the entry should be one just read, with only the wanted
// fields changed.
void write_packet(Cart pointer, PACKET& entry) {
    int category = 0, level = 0, slot = 0;
    UNPKPK(pointer, category, level, slot);
    IOPACK('W', category, level, slot, entry);
}

void set_forward(const SongStore& songs, Cart element, Cart link) { set_link(songs, element, Link::Forward, link); }

void set_backward(const SongStore& songs, Cart element, Cart link) { set_link(songs, element, Link::Backward, link); }

// Sets both links with one read and one write. The cart must be a song, because packet pointers
// are told apart in set_link, not here.
void set_links(const SongStore& songs, Cart cart, Cart forward, Cart backward) {
    SONG song;
    songs.read(cart, song);
    song.FP = static_cast<Word>(forward);
    song.BP = static_cast<Word>(backward);
    songs.write(cart, song);
}

// Takes an element with the given links out of its list.
void unlink_element(const SongStore& songs, LISTS& lists, int list, Cart forward, Cart backward) {
    // Backward link 0 marks the head. If forward is 0 as well, the element was alone: the tail is
    // cleared too, and set_backward ignores element 0.
    if (backward == 0) {
        lists.heads[list] = static_cast<Word>(forward);
        if (forward == 0) lists.tails[list] = 0;
        set_backward(songs, forward, 0);
    } else if (forward == 0) {
        lists.tails[list] = static_cast<Word>(backward);
        set_forward(songs, backward, 0);
    } else {
        set_backward(songs, forward, backward);
        set_forward(songs, backward, forward);
    }
}

// Makes CART the current cart, with the links and packet slot of its record.
Cart arrive(const SongStore& songs, ListPosition& at, Cart cart) {
    SONG song;
    songs.read(cart, song);
    // Category and level are not taken from the record; the caller has to set them before
    // arriving.
    at.cart = cart;
    at.FP = song.FP;
    at.BP = song.BP;
    at.slot = song.PK;
    return cart;
}

void note_packet(ListPosition& at, const PACKET& entry) {
    at.packet_forward = entry.forward;
    at.packet_backward = entry.backward;
}

// Enters a packet reached by the walk: its first song going forward, its last going backward.
Cart enter_packet(const SongStore& songs, ListPosition& at, Cart pointer, bool forward) {
    // The pointer itself yields category, level and slot, so a walk that enters a packet takes its
    // place from the pointer.
    UNPKPK(pointer, at.category, at.level, at.slot);
    PACKET entry = read_packet(at.category, at.level, at.slot);
    note_packet(at, entry);
    Cart song = forward ? entry.first : entry.last;
    if (song == 0) {
        console_line("EMPTY PACKET POINTED TO RUN CATEGORY AUDIT");
        at.cart = 0;
        return 0;
    }
    return arrive(songs, at, song);
}

// An empty list clears cart, slot and both links, so no link of the former place is left to walk
// from; category and level stay.
Cart resolve_head(const SongStore& songs, ListPosition& at, Cart head) {
    if (is_packet_pointer(head)) return enter_packet(songs, at, head, true);
    if (head == 0) {
        at.cart = 0;
        at.slot = 0;
        at.FP = at.BP = 0;
        return 0;
    }
    return arrive(songs, at, head);
}

}  // namespace

// Element 0 is ignored, so callers can pass the missing neighbour of a head or tail untested. For
// a packet pointer the link changed is the packet's own place in the list, not that of a song
// inside it. The record is read afresh in each call, so two calls on one element keep both
// changes.
void set_link(const SongStore& songs, Cart element, Link which, Cart link) {
    if (element == 0) return;
    const Word value = static_cast<Word>(link);
    if (is_packet_pointer(element)) {
        PACKET entry = read_packet(element);
        (which == Link::Forward ? entry.forward : entry.backward) = value;
        write_packet(element, entry);
        return;
    }
    SONG song;
    songs.read(element, song);
    (which == Link::Forward ? song.FP : song.BP) = value;
    songs.write(element, song);
}

// A letter not in the table gives category 0 without a message; has_valid_list is the test for
// that.
ListPosition position_of(const LISTS& lists, Cart cart, const SONG& song) {
    ListPosition at;
    at.cart = cart;
    at.category = list_category(lists, song.CAT);
    at.level = song.LV;
    at.slot = song.PK;
    at.FP = song.FP;
    at.BP = song.BP;
    return at;
}

bool has_valid_list(const LISTS& lists, const SONG& song) {
    int category = list_category(lists, song.CAT);
    if (!valid_list(category, song.LV)) return false;
    return song.PK == 0 || valid_slot(category, song.PK);
}

// Follows the link held in the position, not the one on disk, so a position kept across a change
// of the list may be stale. At the end of a packet it continues with the packet's neighbour, and
// at the end of a list with the next level of the same category. 0 means that the category is
// exhausted or the direction letter is wrong.
Cart NEXT(const SongStore& songs, const LISTS& lists, ListPosition& at, char direction) {
    if (direction != 'F' && direction != 'B') {
        console_line("IMPROPER DIRECTION IN NEXT");
        return 0;
    }
    const bool forward = direction == 'F';
    Cart result = forward ? at.FP : at.BP;
    // The two ends of a packet look different: its last song has forward link 0, its first has the
    // packet pointer as backward link. With slot 0 a packet pointer is instead a neighbouring
    // packet to be entered.
    if (at.slot > 0 && (forward ? result == 0 : is_packet_pointer(result))) {
        // Leaving the packet: the element after (or before) the packet itself.
        PACKET entry = read_packet(at.category, at.level, at.slot);
        note_packet(at, entry);
        result = forward ? entry.forward : entry.backward;
        at.slot = 0;
    }
    // Empty levels are skipped. For category 3, leaving level 1 (list 7) forward tries the head of
    // list 8, then of list 9; after that level becomes 4, is set back to 3, and the walk ends.
    // Going backward, the tails are tried.
    while (result == 0) {
        at.level += forward ? 1 : -1;
        if (at.level < 1 || at.level > LEVELS || !valid_list(at.category, at.level)) {
            at.level = std::clamp(at.level, 1, LEVELS);
            at.cart = 0;
            return 0;
        }
        int list = index_of(at.category, at.level);
        result = forward ? lists.heads[list] : lists.tails[list];
    }
    if (is_packet_pointer(result)) return enter_packet(songs, at, result, forward);
    return arrive(songs, at, result);
}

// With a bad letter or level the position stays as it was and only the message appears, so the
// caller cannot tell from a return value.
void FSTCAT(const SongStore& songs, const LISTS& lists, ListPosition& at, char letter, int level) {
    int category = list_category(lists, letter);
    if (category == 0 || !valid_list(category, level)) {
        console_line(std::string(common_message(CommonMessage::InvalidCategory, SCRSET.LANG)));
        return;
    }
    at.category = category;
    at.level = level;
    at.slot = 0;
    resolve_head(songs, at, lists.heads[index_of(category, level)]);
}

void CATFST(const SongStore& songs, const LISTS& lists, ListPosition& at, char letter) {
    int category = list_category(lists, letter);
    if (category == 0) {
        console_line(std::string(common_message(CommonMessage::InvalidCategory, SCRSET.LANG)));
        return;
    }
    at.category = category;
    at.slot = 0;
    // Level 2 is looked at only when level 1 has no head; a head that is a packet pointer is
    // resolved to the packet's first song.
    for (int level = 1; level <= 2; ++level) {
        Cart head = lists.heads[index_of(category, level)];
        if (head != 0) {
            at.level = level;
            resolve_head(songs, at, head);
            return;
        }
    }
    // Both upper levels empty: the head of level 3 as it is stored.
    at.level = 3;
    at.cart = lists.heads[index_of(category, 3)];
}

// The song's own record is only read, so the caller gets it back with its old links. Both refusals
// come before the first change, so after false the lists and packets are as they were.
bool DELSNG(const SongStore& songs, LISTS& lists, Cart cart, SONG& song) {
    songs.read(cart, song);
    int category = list_category(lists, song.CAT);
    if (!valid_list(category, song.LV)) {
        console_line("SONG BEING DELETED HAS BAD CATEGORY");
        return false;
    }
    const int level = song.LV;
    const int slot = song.PK;
    if (slot > 0 && !valid_slot(category, slot)) {
        console_line("PROBLEM WITH PACKETS");
        return false;
    }
    const int list = index_of(category, level);
    lists.counts[list] = static_cast<Word>(lists.counts[list] - 1);

    // The count includes songs inside packets, so 0 means nothing is left in the list, and it can
    // be cleared without mending any neighbour.
    if (lists.counts[list] <= 0) {
        lists.counts[list] = 0;
        lists.heads[list] = 0;
        lists.tails[list] = 0;
        if (slot > 0) {
            PACKET empty;
            IOPACK('W', category, level, slot, empty);
        }
        return true;
    }

    Cart forward = song.FP;
    Cart backward = song.BP;
    if (slot > 0) {
        const Cart pointer = packet_pointer(category, level, slot);
        PACKET entry = read_packet(category, level, slot);
        // While other songs remain, only the inner chain is mended and the packet keeps its place
        // in the list.
        if (entry.count > 1) {
            entry.count = static_cast<Word>(entry.count - 1);
            // A backward link equal to the packet pointer marks the first song. It needs its own
            // branch: set_forward on the pointer would alter the packet's place in the list
            // instead of its first song.
            if (backward == pointer) {
                entry.first = static_cast<Word>(forward);
                set_backward(songs, forward, pointer);
            } else if (forward != 0) {
                set_backward(songs, forward, backward);
                set_forward(songs, backward, forward);
            } else {
                entry.last = static_cast<Word>(backward);
                set_forward(songs, backward, 0);
            }
            IOPACK('W', category, level, slot, entry);
            return true;
        }
        // The packet's only song: the packet leaves the list in its place.
        forward = entry.forward;
        backward = entry.backward;
        PACKET empty;
        IOPACK('W', category, level, slot, empty);
    }
    unlink_element(songs, lists, list, forward, backward);
    return true;
}

// Appends the song at.cart to the list, or to the packet at.slot. Category and level must be
// valid, as they index the tables directly. Only the links of the song are written; CAT, LV and PK
// in its record are the caller's concern.
void ADDSNG(const SongStore& songs, LISTS& lists, ListPosition& at) {
    const int list = index_of(at.category, at.level);
    const Cart cart = at.cart;
    if (at.slot == 0) {
        // The old tail is saved before it is overwritten, since it becomes the new song's backward
        // link; 0 means the list was empty and the song is its head too.
        const Cart old_tail = lists.tails[list];
        lists.tails[list] = static_cast<Word>(cart);
        if (old_tail == 0) lists.heads[list] = static_cast<Word>(cart);
        lists.counts[list] = static_cast<Word>(lists.counts[list] + 1);
        set_forward(songs, old_tail, cart);
        at.FP = 0;
        at.BP = static_cast<Word>(old_tail);
        set_links(songs, cart, 0, old_tail);
        return;
    }
    int level = at.level;
    Cart pointer = 0;
    PACKPK(pointer, at.category, level, at.slot);
    PACKET entry = read_packet(at.category, at.level, at.slot);
    note_packet(at, entry);
    // A packet in use already stands in the list, so the song joins the end of its chain and the
    // list's head and tail stay.
    if (entry.count > 0) {
        const Cart old_last = entry.last;
        set_links(songs, cart, 0, old_last);
        entry.last = static_cast<Word>(cart);
        entry.count = static_cast<Word>(entry.count + 1);
        lists.counts[list] = static_cast<Word>(lists.counts[list] + 1);
        IOPACK('W', at.category, at.level, at.slot, entry);
        set_forward(songs, old_last, cart);
        at.FP = 0;
        at.BP = static_cast<Word>(old_last);
        return;
    }
    // The first song of a packet brings the packet into the list as its new tail. With old tail 40
    // and pointer P, the song points back to P, P points back to 40, and 40 points forward to P.
    set_links(songs, cart, 0, pointer);
    const Cart old_tail = lists.tails[list];
    entry.first = entry.last = static_cast<Word>(cart);
    entry.count = 1;
    entry.last_play = 0;
    entry.forward = 0;
    entry.backward = static_cast<Word>(old_tail);
    lists.tails[list] = static_cast<Word>(pointer);
    if (old_tail == 0) lists.heads[list] = static_cast<Word>(pointer);
    lists.counts[list] = static_cast<Word>(lists.counts[list] + 1);
    IOPACK('W', at.category, at.level, at.slot, entry);
    set_forward(songs, old_tail, pointer);
    note_packet(at, entry);
    at.FP = 0;
    at.BP = static_cast<Word>(pointer);
}

// Inserts the song into its packet by play time, keeping the chain in ascending order of LSTPLY.
// The packet does not move in the list.
void LSTPOS(const SongStore& songs, LISTS& lists, const ListPosition& at, int last_play) {
    PACKET entry = read_packet(at.category, at.level, at.slot);
    if (entry.count <= 0) {
        // An empty packet has no order to keep. ADDSNG works on a copy because it changes the
        // position, which is constant here.
        ListPosition again = at;
        ADDSNG(songs, lists, again);
        return;
    }
    const Cart pointer = packet_pointer(at.category, at.level, at.slot);
    Cart before = pointer;  // the packet itself while the song goes first
    Cart after = entry.first;
    // The step limit ends the walk even if the links form a loop.
    for (int steps = 0; after != 0 && steps < LONGEST_WALK; ++steps) {
        SONG next;
        songs.read(after, next);
        // Equal times are passed over: with plays 10, 20 and 30 in the packet, a song of time 20
        // goes between 20 and 30.
        if (next.LSTPLY > last_play) break;
        before = after;
        after = next.FP;
    }
    set_links(songs, at.cart, after, before);
    // When the song goes first, its predecessor is the packet itself, so the packet's first field
    // changes rather than a forward link.
    if (before == pointer)
        entry.first = static_cast<Word>(at.cart);
    else
        set_forward(songs, before, at.cart);
    if (after == 0)
        entry.last = static_cast<Word>(at.cart);
    else
        set_backward(songs, after, at.cart);
    entry.count = static_cast<Word>(entry.count + 1);
    const int list = index_of(at.category, at.level);
    lists.counts[list] = static_cast<Word>(lists.counts[list] + 1);
    IOPACK('W', at.category, at.level, at.slot, entry);
}

// Mirror of ADDSNG at the front: without a slot the song becomes the list's head, otherwise the
// first song of its packet.
void LSTFRT(const SongStore& songs, LISTS& lists, ListPosition& at) {
    const int list = index_of(at.category, at.level);
    const Cart cart = at.cart;
    if (at.slot == 0) {
        const Cart old_head = lists.heads[list];
        lists.heads[list] = static_cast<Word>(cart);
        if (old_head == 0) lists.tails[list] = static_cast<Word>(cart);
        lists.counts[list] = static_cast<Word>(lists.counts[list] + 1);
        set_backward(songs, old_head, cart);
        set_links(songs, cart, old_head, 0);
        at.FP = static_cast<Word>(old_head);
        at.BP = 0;
        return;
    }
    const Cart pointer = packet_pointer(at.category, at.level, at.slot);
    PACKET entry = read_packet(at.category, at.level, at.slot);
    // Only the front of the inner chain changes; a packet already in use is not moved to the head
    // of the list.
    if (entry.count > 0) {
        const Cart old_first = entry.first;
        set_links(songs, cart, old_first, pointer);
        set_backward(songs, old_first, cart);
        entry.first = static_cast<Word>(cart);
        entry.count = static_cast<Word>(entry.count + 1);
        lists.counts[list] = static_cast<Word>(lists.counts[list] + 1);
        IOPACK('W', at.category, at.level, at.slot, entry);
        note_packet(at, entry);
        at.FP = static_cast<Word>(old_first);
        at.BP = static_cast<Word>(pointer);
        return;
    }
    // A packet that was empty enters the list as its head, with this song as both first and last,
    // and the former head follows it.
    set_links(songs, cart, 0, pointer);
    const Cart old_head = lists.heads[list];
    entry.first = entry.last = static_cast<Word>(cart);
    entry.count = 1;
    entry.last_play = 0;
    entry.forward = static_cast<Word>(old_head);
    entry.backward = 0;
    lists.heads[list] = static_cast<Word>(pointer);
    if (old_head == 0) lists.tails[list] = static_cast<Word>(pointer);
    lists.counts[list] = static_cast<Word>(lists.counts[list] + 1);
    IOPACK('W', at.category, at.level, at.slot, entry);
    set_backward(songs, old_head, pointer);
    note_packet(at, entry);
    at.FP = 0;
    at.BP = static_cast<Word>(pointer);
}

// Moves a packet to the head of its list and takes its play time from its first song.
void PKTFIX(const SongStore& songs, LISTS& lists, int category, int level, int slot) {
    const int list = index_of(category, level);
    PACKET entry = read_packet(category, level, slot);
    // A packet with no backward link is the head already; nothing is written then, and last_play
    // is left alone too.
    if (entry.backward == 0 || lists.counts[list] <= 1) return;
    const Cart pointer = packet_pointer(category, level, slot);
    const Cart before = entry.backward;
    const Cart after = entry.forward;
    // The gap is closed before the packet is linked at the head. If the element before it is the
    // old head, that element receives both a new forward and a new backward link, in separate
    // calls.
    set_forward(songs, before, after);
    if (after == 0)
        lists.tails[list] = static_cast<Word>(before);
    else
        set_backward(songs, after, before);
    const Cart old_head = lists.heads[list];
    set_backward(songs, old_head, pointer);
    lists.heads[list] = static_cast<Word>(pointer);
    entry = read_packet(category, level, slot);
    entry.forward = static_cast<Word>(old_head);
    entry.backward = 0;
    SONG first;
    songs.read(entry.first, first);
    entry.last_play = first.LSTPLY;
    IOPACK('W', category, level, slot, entry);
}

// After a play, moves the packet to the tail of its list and stamps it with the play time; the
// songs inside it are not touched.
void UPDLOG(const SongStore& songs, LISTS& lists, int category, int level, int slot, int play_time) {
    const int list = index_of(category, level);
    PACKET entry = read_packet(category, level, slot);
    // Forward link 0 means the packet is the tail already, so only the time changes.
    if (entry.forward == 0) {
        entry.last_play = static_cast<Word>(play_time);
        IOPACK('W', category, level, slot, entry);
        return;
    }
    if (lists.counts[list] <= 1) return;
    const Cart pointer = packet_pointer(category, level, slot);
    const Cart before = entry.backward;
    const Cart after = entry.forward;
    if (before == 0)
        lists.heads[list] = static_cast<Word>(after);
    else
        set_forward(songs, before, after);
    // The packet is not the tail here, so an element after it exists; it takes over the packet's
    // backward link, which is 0 if the packet was the head.
    set_backward(songs, after, before);
    const Cart old_tail = lists.tails[list];
    // For the list 5, P, 9 the tail 9 is also the element after P: it now points back to 5 and
    // forward to P, giving 5, 9, P.
    set_forward(songs, old_tail, pointer);
    lists.tails[list] = static_cast<Word>(pointer);
    entry = read_packet(category, level, slot);
    entry.forward = 0;
    entry.backward = static_cast<Word>(old_tail);
    entry.last_play = static_cast<Word>(play_time);
    IOPACK('W', category, level, slot, entry);
}

}  // namespace kad
