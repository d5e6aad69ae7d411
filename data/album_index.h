#pragma once
// The album index 11ALBUM.DAT: from an album code and the code within the album to a cart.
//
// Record 1 is the header, 120 keys of 6 bytes: key k is the key of the last entry of data record k + 1, 6
// blanks when that record is unused. Records 2..121 hold 90 entries of 8 bytes each (album code, code within
// the album, cart word), in ascending key order across the records, used entries first and unused ones 8
// blanks. Used data records always come first, so that no empty record stands between two used ones.

#include <array>

#include "data/records.h"

namespace kad {

constexpr int ALBUM_DATA_RECORDS = 120;
constexpr int ALBUM_ENTRIES = 90;
constexpr int ALBUM_ENTRY_BYTES = 8;
constexpr int ALBUM_KEY_BYTES = 6;

using AlbumRecord = std::array<Byte, ALBUM_RECORD>;

/// The header of the open album index, kept in memory; blank until the index is opened.
extern AlbumRecord ALBHDR;

/// 'O' opens the existing album index and reads its header into `header` and memory; when it cannot be
/// opened, the album audit program VOSKAT is started in place of this one. 'N' opens the index, creating it
/// empty when missing, and takes its header into memory only. Any other letter does nothing.
void OPALB(char mode, AlbumRecord& header);

/// 'R' reads record `recno` (1..121) into `buf`, the header from memory, a record the file lacks as
/// blanks; 'W' writes `buf` as that record (the header also into memory); any other letter, or a record
/// outside the index, does nothing.
void IOALB(char mode, int recno, AlbumRecord& buf);

/// 'F' sets `cart` to the cart of the entry code + sub, 0 when there is none; 'A' adds the entry code, sub,
/// `value` unless the key is there already; 'D' deletes the entry, and changes nothing when it is absent.
/// An add that finds no room repacks the index; false when even that leaves no room (the index is full).
bool ALBIDX(char mode, Cart& cart, const Text<4>& code, const Text<2>& sub, Word value);

}  // namespace kad
