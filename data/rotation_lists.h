#pragma once
// Rotation lists: walking a category and taking songs out of their list or packet and putting them back.
//
// Every song stands in the list of its category and level, alone or inside a packet. The elements of a
// list (lone songs and packets) form a doubly linked chain from head to tail through the songs' FP and BP
// and the packets' words 4 and 5; inside a packet its songs form their own chain, whose first song's BP is
// the packet's pointer. Songs are read and written through a SongStore, packets straight through IOPACK,
// and the list directory is the caller's LISTS, written back by the caller.

#include "data/packets.h"
#include "data/records.h"
#include "data/songs.h"

namespace kad {

/// The current position of a list walk and of the list operations that follow it.
struct ListPosition {
    Cart cart = 0;
    int category = 0;        ///< category number 1..14
    int level = 0;           ///< level 1..3
    int slot = 0;            ///< packet slot of the current song; 0 = it stands alone
    Word FP = 0;             ///< links of the song last read
    Word BP = 0;
    Word packet_forward = 0; ///< words 4 and 5 of the packet entry last read
    Word packet_backward = 0;
};

/// Most elements a walk follows before it takes the chain for a loop.
constexpr int LONGEST_WALK = 10000;

/// The two links of a list element.
enum class Link { Forward, Backward };

/// Sets one link of a list element: a song's FP or BP, or word 4 or 5 of a packet. 0 is no element.
void set_link(const SongStore& songs, Cart element, Link which, Cart link);

/// The position of a song as it is stored: its list, packet slot and links.
ListPosition position_of(const LISTS& lists, Cart cart, const SONG& song);

/// True when the song's category letter, level and packet slot name a list and packet that exist.
bool has_valid_list(const LISTS& lists, const SONG& song);

/// The next element of the current category after the current position, walking level 1 to 3 ('F') or
/// back from 3 to 1 ('B'); packets are entered at their first (or last) song. 0 at the end of the
/// category. The position moves to the result.
Cart NEXT(const SongStore& songs, const LISTS& lists, ListPosition& at, char direction);

/// Makes the head of a category/level list the current cart (a packet's first song for a packet head).
void FSTCAT(const SongStore& songs, const LISTS& lists, ListPosition& at, char letter, int level);

/// Makes the first song of the category the current cart: the head of level 1, else of level 2, else of 3.
void CATFST(const SongStore& songs, const LISTS& lists, ListPosition& at, char letter);

/// Takes a song out of its list or packet; SONG receives the record as read. False, with a console
/// message, when the song's category, level or slot names no list. The song's own record is not changed.
bool DELSNG(const SongStore& songs, LISTS& lists, Cart cart, SONG& song);

/// Puts the song of the current position at the tail of its list, or at the end of its packet, and
/// stores its new links in the song and in the position.
void ADDSNG(const SongStore& songs, LISTS& lists, ListPosition& at);

/// Puts a song that DELSNG took out of a packet back into the packet's chain, which is kept in order of
/// last play, oldest first; LAST_PLAY is the song's own. Restores the counts that DELSNG took down.
void LSTPOS(const SongStore& songs, LISTS& lists, const ListPosition& at, int last_play);

/// The mirror of ADDSNG for the front: the song becomes the head of its list, or the first of its packet
/// (an empty packet joins the front of its list).
void LSTFRT(const SongStore& songs, LISTS& lists, ListPosition& at);

/// Moves a packet that is not the head of its list to the head; word 6 becomes its first song's last play.
void PKTFIX(const SongStore& songs, LISTS& lists, int category, int level, int slot);

/// Moves a packet to the tail of its list with word 6 := PLAY_TIME; a packet already at the tail only
/// takes the play time.
void UPDLOG(const SongStore& songs, LISTS& lists, int category, int level, int slot, int play_time);

}  // namespace kad
