#pragma once
// What the builder will write, worked out from the text before any file is touched: the set-up, the
// numbered titles and artists, the songs with their list links, the packets, the format tables, the
// special-artist list, the album entries, the clocks and the catalog.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "data/records.h"
#include "screen/day_numbers.h"
#include "screen/printing.h"
#include "tools/station/station_text.h"

namespace kad::station {

/// A packet entry and its place.
struct PlannedPacket {
    int category = 0, level = 0, slot = 0;
    Word first = 0, last = 0, count = 0, forward = 0, backward = 0;
};

/// One entry of the album index: album code, code within the album, cart.
struct AlbumEntry {
    Text<4> code;
    Text<2> sub;
    Cart cart = 0;
};

/// The per-cart index words: title and album number, first and second artist.
struct CartIndex {
    Word title = 0, album = 0, artist1 = 0, artist2 = 0;
};

/// One of the nine formats as it goes into format tables A to D, with its search depths.
struct PlannedFormat {
    FORMAT_TABLES tables;
    Table1<Word, LIST_COUNT> depth{};
};

/// A clock as stored: the clock record and its break list record.
struct PlannedClock {
    int key = 0;
    std::array<Byte, CLOCKS_RECORD> clock{};
    std::array<Byte, CLOCKS_RECORD> breaks{};
};


struct StationPlan {
    SETUP_RECORD setup;
    DayNumber base_day = 0;
    LISTS lists;
    CATEGORY_NAMES category_names;
    CATEGORY_SETUP category_setup;
    SPLIST_TABLE splist;
    std::array<PlannedFormat, FORMATS> formats;
    std::vector<std::string> titles;   // title k at [k - 1]
    std::vector<std::string> artists;  // artist k at [k - 1]
    std::map<Cart, SONG> songs;        // every cart with a song
    std::vector<PlannedPacket> packets;
    std::vector<AlbumEntry> album;
    std::map<Cart, CartIndex> cart_index;
    std::vector<Word> clock_header;                   // 168 values: (w - 1) x 24 + h
    std::vector<PlannedClock> clocks;
    std::map<int, Text<46>> default_breaks;           // 1..20
    std::map<Cart, std::array<Word, 10>> song_themes;
    std::map<int, Text<12>> theme_names;
    bool has_fonts = false;
    PRINTER_FONTS fonts;
};

/// Works out everything that will be written; mistakes that show only across files end with a Fatal
/// naming the file and line. `today` gives the base and backup dates that station.txt leaves to today.
StationPlan plan_station(const StationText& text, DayNumber today);

}  // namespace kad::station
