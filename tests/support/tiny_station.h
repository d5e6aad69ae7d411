#pragma once
// A tiny station written straight from a description: songs in list order (alone or in packets) and the
// plays of the schedule ring, with every list, packet, chain, last play, play count and rotation word
// consistent. Tests that change a station start from one of these.

#include <array>
#include <string>
#include <vector>

#include "data/play_history.h"
#include "data/records.h"
#include "screen/day_numbers.h"

namespace kad {

struct TinySong {
    Cart cart = 0;
    char letter = 'A';   ///< a letter outside the station's table gives a song of no list
    int level = 1;
    int slot = 0;        ///< packet slot, 0 = alone
    Word artist1 = 0;
    Word artist2 = 0;
};

struct TinyPlay {
    int t = 0;
    Cart cart = 0;
};

struct TinyStation {
    int maxcrt = 0;
    std::string letters = "ABCDEFGHIJKLMN";
    YMD base{26, 6, 15};                     ///< history base date, window day 36
    DaypartBounds bounds{6, 10, 15, 19, 25};
    std::vector<TinySong> songs;              ///< in list order; a packet stands where its first song does
    std::vector<TinyPlay> plays;
    int extra_plays = 0;                      ///< added to each play count beyond the plays in the window
};

/// Writes 11LP.DAT and 11TUNE.DAT of the station into the current directory.
void write_tiny_station(const TinyStation& station);

/// The station's files opened on their units, ready for the list and history routines.
struct OpenStation {
    LISTS lists;
    HistoryWindow window;
};
OpenStation open_tiny_station(const TinyStation& station);

/// Reads the list directory (record 74) of the open station.
LISTS read_list_directory();

}  // namespace kad
