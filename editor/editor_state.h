#pragma once
// The schedule editor's working state: the song table loaded at start, the chosen day and its
// neighbours, the 20 lines of the hour on screen, the song list that the picks offer, and the modes of
// the screens. `main` owns one Editor and hands it to every routine of the editor.

#include <array>
#include <vector>

#include "data/clocks.h"
#include "data/day_schedule.h"
#include "data/play_history.h"
#include "data/records.h"
#include "data/rotation_lists.h"
#include "data/songs.h"
#include "platform/text_field.h"
#include "screen/day_numbers.h"

namespace kad {

constexpr int MOST_SONGS = 7500;  ///< the song table's size; a station with more songs cannot be edited
constexpr int LINES = 20;         ///< lines of the hour screen
constexpr int SONG_LIST = 1000;   ///< entries of the song list
constexpr int HOUR_MARKER = 20000;   ///< a song-list entry 20000 + h heads hour h of another day
constexpr int THEME_MARKER = 30000;  ///< a song-list entry 30000 + n is theme n
constexpr int NO_PLAY_DISTANCE = 30000;

/// Four values per cart, loaded once from the song file: what the searches and orderings read.
struct SongTable {
    std::vector<Byte> list_code;  ///< category x 3 + level - 3; 0 = the song is in no list
    std::vector<Byte> slot;       ///< packet slot
    std::vector<Word> title;
    std::vector<Word> artist1;
    std::vector<Word> artist2;
    int count = 0;                ///< carts 1..count are loaded
};

/// What travels with a song when its line moves, is inserted before or deleted.
struct LineSong {
    Word cart = 0;
    char category = ' ';  ///< the requested category letter; the song's own once a song stands there
    char level = ' ';     ///< the requested level digit, '*' any level of the category
    int length = 0;       ///< seconds
    int end_time = 0;     ///< seconds from the hour's start to the end of the song, breaks included
    Byte type = 0, mood = 0, tempo = 0;
    char group = ' ';     ///< the song's artist group as a letter, blank none
    Text<3> clp;          ///< category letter and the level/slot code shown in CLP
    Text<15> attributes;  ///< the attribute column as shown with the timbre pair
    std::array<Text<2>, 6> extra{};  ///< columns 12-13 of the attribute column in each extra-column mode
    Text<15> breaks_text; ///< the display-mode 4 text
    bool request = false; ///< an empty line: the attribute texts hold the clock's request
};

/// What stays with the position when songs move.
struct LinePosition {
    int break_length = 0;  ///< seconds of the break before this position
    char code = ' ';       ///< '*' for the first position after a break
    char timing = ' ';     ///< the clock's timing mark (T or U) in edition 4
    Word loaded_cart = 0;
    char loaded_category = ' ';
    int sweep = 0;         ///< seconds of music since the last break, to the end of this song
};

/// The N and B walk through a rotation list.
struct Walk {
    ListPosition at;
    bool started = false;
};

/// The whole editor.
struct Editor {
    SongTable songs;
    SongStore store;

    // The station, as read at start.
    LISTS lists;
    CATEGORY_NAMES category_names;
    CATEGORY_SETUP category_setup;
    SPLIST_TABLE splist;
    HistoryWindow window;
    ClockTable clock_table{};
    int clock_loaded = 999;
    ClockRecord clock{};
    int format_loaded = 0;

    // The chosen day and hour.
    DayNumber day = 0;
    int hour = 1;
    int working_hour = 1;
    int weekday = 1;
    YMD date;
    int days_back = 0;
    int base_index = 0;  ///< play time of position 20 of the current hour
    int daypart = 0;

    DayGrid previous, grid, next, saved;
    HourTables tables;
    DayNumber play_day = 0;  ///< the day whose 36-day plays are collected
    std::vector<Word> before, after, closest;  ///< per cart: latest play before, earliest after, scratch

    // The hour on screen.
    std::array<LineSong, LINES + 1> line{};      ///< 1-based
    std::array<LinePosition, LINES + 1> pos{};   ///< 1-based
    std::array<char, 61> neighbours{};          ///< 1-based: artist groups of the previous, this and the next hour
    bool changed = false;

    // The hour screen's own state.
    int current = 1;
    int jmark = 0;
    Walk walk;
    int depth = 0;
    char pick = ' ';

    // The song list that the picks offer.
    std::array<Word, SONG_LIST + 1> list{};  ///< entry 0 is the step index
    std::array<Word, SONG_LIST + 1> work{};
    int offered = 0;
    int steps = 0;
    int list_mark = SONG_LIST;
    bool list_full = false;  ///< the last list stopped at SONG_LIST entries
    DayNumber other_day = 0; ///< the day whose songs the other-day list holds

    int display_mode = 1;
    int extra_mode = 1;
    int list_layout = 1;

    Word break_flag = 0;
};

/// The editor's working state after the station's files are open and its tables read.
void open_editor(Editor& ed);

/// The play time of position 20 of an hour of the chosen day.
int hour_base_index(const Editor& ed, int hour);

/// The play time of a position of the chosen day.
int position_time(const Editor& ed, int hour, int position);

/// The window day (1..36) of the chosen day.
inline int window_day(const Editor& ed) { return RING_DAYS - ed.days_back; }

/// Reads a day of the schedule ring into a grid, with its per-hour tables.
void read_day(DayNumber day, DayGrid& grid, HourTables& tables);

}  // namespace kad
