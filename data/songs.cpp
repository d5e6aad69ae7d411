#include "data/songs.h"

#include <array>
#include <cstdio>
#include <string>

#include "data/station_files.h"
#include "platform/files.h"

namespace kad {
namespace {

std::string columns(int value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%*d", width, value);
    return buf;
}

}  // namespace

void IOTUNE(char mode, Cart cart, SONG& song) {
    if (cart > SETUP.MAXCRT) {
        console_line("CART KEY TOO LARGE" + columns(cart, 6));
        return;
    }
    if (cart <= 0) {
        console_line("IO,KEY,CAT,LV,PK,FP,BP=" + std::string(1, mode) + columns(cart, 5) + std::string(1, song.CAT) +
                     columns(song.LV, 3) + columns(song.PK, 3) + columns(song.FP, 5) + columns(song.BP, 5));
        return;
    }
    std::array<Byte, TUNE_RECORD> bytes{};
    if (mode == 'W') {
        // Read first so that a record longer than the layout keeps what it holds.
        file_read(TUNE_UNIT, cart, bytes);
        encode(song, std::span<Byte>(bytes));
        file_write(TUNE_UNIT, cart, bytes);
    } else {
        // The song file holds every cart up to MAXCRT; a song missing from it would read as an empty
        // record and be written back with links into lists it never stood in.
        read_record(TUNE_UNIT, cart, bytes, bytes.size(), "the song of cart " + std::to_string(cart));
        decode(std::span<const Byte>(bytes), song);
    }
}

SongStore song_file_store() {
    return SongStore{
        [](Cart cart, SONG& song) { IOTUNE('R', cart, song); },
        [](Cart cart, const SONG& song) {
            SONG copy = song;
            IOTUNE('W', cart, copy);
        },
    };
}

bool is_song(Cart cart, const SONG& song) { return cart >= 1 && cart <= SETUP.MAXCRT && song.TITLID != 0; }

}  // namespace kad
