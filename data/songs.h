#pragma once
// Songs: reading and writing the records of 11TUNE.DAT, and the song store that the list operations use.
//
// The list operations read and write the songs they relink through a SongStore, so that the same code
// serves the song file and the engine's cache in front of it.

#include <functional>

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

}  // namespace kad
