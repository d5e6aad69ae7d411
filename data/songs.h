#pragma once
// Songs: reading and writing the records of 11TUNE.DAT, one at a time or in blocks, and the song store that
// the list operations use.
//
// The list operations read and write the songs they relink through a SongStore, so that the same code
// serves the song file and the engine's cache in front of it.

#include <functional>
#include <span>
#include <vector>

#include "data/records.h"

namespace kad {

/// Reads or writes one song: 'W' writes record CART from SONG, any other letter reads it. A cart above
/// the set-up's MAXCRT or below 1 is reported on the console and left alone, SONG unchanged.
void IOTUNE(char mode, Cart cart, SONG& song);

/// Where the list operations read and write songs. The song file is one store; the engine's cache is another.
struct SongStore {
    std::function<void(Cart, SONG&)> read;
    std::function<void(Cart, const SONG&)> write;
};

/// The song file itself, through IOTUNE.
SongStore song_file_store();

/// True for a cart 1..MAXCRT whose record holds a song (a title number other than 0).
bool is_song(Cart cart, const SONG& song);

/// The songs as a program last read them from the song file, read whole in large blocks the first time a
/// song is wanted, so that no song is then read from the file one at a time. A song written to the file
/// alone is forgotten, and the next read takes it from the file.
struct SongFileImage {
    std::vector<SONG> songs;  ///< by cart
    std::vector<bool> held;   ///< by cart: songs[cart] is what the file holds
    std::vector<Byte> bytes;  ///< the records' bytes, cart c at (c - 1) x TUNE_RECORD
    std::vector<bool> exact;  ///< by cart: its bytes are what the file holds
    bool loaded = false;      ///< the file has been read whole once
};

/// A song as the song file holds it: from the image while it holds the song, else read from the file (and
/// reported as IOTUNE reports it). The first song wanted loads the whole image; a record that the file
/// does not hold whole is left out of it, to be read, and reported, when it is wanted.
void read_file_song(SongFileImage& image, Cart cart, SONG& song);

/// Writes one song to the file at once, as IOTUNE does; the image forgets it.
void write_file_song(SongFileImage& image, Cart cart, const SONG& song);

/// Rewrites the songs of CARTS, each named once: its song as the file holds it is given to CHANGE, and
/// the changed songs go back by cart, a run of neighbouring records in one write. Each record is written
/// over what the file holds, so that bytes no layout names stay as they are; the image then holds what was
/// written.
void rewrite_file_songs(SongFileImage& image, std::span<const Cart> carts,
                        const std::function<void(Cart, SONG&)>& change);

}  // namespace kad
