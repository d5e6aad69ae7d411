#pragma once
// The engine's song cache and the current song. The cache is a song store in front of the song file, so
// the list operations of the data layer relink songs through it.

#include "data/songs.h"
#include "engine/pass_state.h"

namespace kad {

/// Reads ('W' writes) a song through the cache: a cached song is served and changed there, an uncached
/// read is cached, an uncached write goes to the file.
void IOCSNG(Engine& e, char mode, Cart cart, SONG& song);

/// The cache as a song store for the list operations.
SongStore cache_store(Engine& e);

/// Makes CART the current song, from the cache or the song file.
void LDSONG(Engine& e, Cart cart);

/// Reads the current song's cart from the song file into CURSNG; a bad cart is reported and ignored.
void UNPSNG(Engine& e);

/// Puts the current song into the cache.
void CSHPUT(Engine& e);

/// Puts a song record into the cache.
void CSHSTO(Engine& e, Cart cart, const SONG& song);

/// Empties the cache.
void CSHCLR(Engine& e);

/// Writes the rotation fields of every cached song back to the song file.
void FLUSHC(Engine& e);

/// Unlinks a song from its chain through the cache; returns the song as read.
SONG DELSGE(Engine& e, Cart cart);

/// Moves a packet entry to the tail of its category/level chain through the cache.
void UPDLGE(Engine& e, int category, int level, int slot);

} // namespace kad
