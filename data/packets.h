#pragma once
// Packets: groups of songs that stand in their category/level list as one element.
//
// A list link of 10000 or more points at a packet: level x 10000 + category x 100 + slot for slots 1..35,
// or category x 10000 + 2000 + slot for the overflow slots 36..245 of categories 1 and 2 (always level 1).
// Packet entries live in records 90 to 143 of 11LP.DAT, 35 entries a record, each word of the entry in
// its own array of 35 words.

#include "data/records.h"

namespace kad {

/// One packet entry: its own chain of songs and its place in the category/level list.
struct PACKET {
    Word first = 0;      ///< word 1: first song of the chain, the one offered when the list reaches the packet
    Word last = 0;       ///< word 2: last song of the chain
    Word count = 0;      ///< word 3: songs in the chain
    Word forward = 0;    ///< word 4: next element of the list
    Word backward = 0;   ///< word 5: previous element of the list
    Word last_play = 0;  ///< word 6: play time of the packet's last play; 0 = none
};

constexpr int REGULAR_SLOTS = 35;
constexpr int HIGHEST_SLOT = 245;  ///< overflow slots 36..245 exist for categories 1 and 2 only
constexpr int FIRST_PACKET_RECORD = 90;
constexpr int LAST_PACKET_RECORD = 143;

/// Whether a slot can be addressed for a category: 1..35 for every category, up to 245 for 1 and 2.
bool valid_slot(int category, int slot);

/// Record of 11LP.DAT and entry 1..35 in it that hold a packet slot; record 0 for an invalid slot.
struct PacketPlace {
    int record = 0;
    int entry = 0;
};
PacketPlace packet_place(int category, int level, int slot);

/// Reads or writes a packet entry: 'W' writes it (rewriting its whole record), 'Z' zeroes every packet
/// record, 'M' takes W6 off word 6 of every entry (not below 0), any other letter reads it. A slot that
/// cannot be addressed gives "PROBLEM WITH PACKETS" and nothing else.
void IOPACK(char mode, int category, int level, int slot, PACKET& entry);

/// Splits a packet pointer into category, level and slot; a pointer below 10000 leaves them as they are.
void UNPKPK(Cart pointer, int& category, int& level, int& slot);

/// The packet pointer of a slot; an overflow slot (above 35) sets the level to 1.
void PACKPK(Cart& pointer, int category, int& level, int slot);

/// The pointer of a slot, as PACKPK builds it.
Cart packet_pointer(int category, int level, int slot);

/// Returns the word's value (callers that need a copy of a word in an expression).
int IVALUE(int word);

}  // namespace kad
