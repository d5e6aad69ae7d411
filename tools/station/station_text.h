#pragma once
// A station described as a directory of plain text: what the builder reads before it writes any file.
//
// station.txt      set-up: call letters, dayparts, base date and the other station settings
// categories.txt   category letters and names, role, mood, type and sound-code names
// songs.tsv        one song a line, tab-separated, columns named by a header line
// week.txt         the format and the clock of every hour of the week
// clocks.txt       hour clocks: positions with their requests, and the breaks between them
// themes.txt       theme numbers and names
// formats.txt      per format: rule priorities, separations, flow tables and the other rotation policy
// fonts.txt        printer control strings by font letter
//
// Only station.txt, categories.txt and songs.tsv must be there. Every mistake is reported as
// "file:line: what is wrong" through a Fatal, before anything is written.

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/records.h"
#include "platform/bytes.h"

namespace kad::station {

/// A calendar date; years are full (2026), the station files keep two digits.
struct Date {
    int year = 0, month = 0, day = 0;
};

/// station.txt.
struct Settings {
    std::string calls = "KDNT";
    char band = 'F';
    int edition = 1;
    int album_mode = 3;
    int printer = 0;
    int print_mode = 2;
    int language = 1;
    int hour_style = 1;   // 1 = 12-hour display, 2 = 24-hour
    int date_order = 1;   // 1 = month first, 2 = day first
    char colour = 'C';
    char backup_drive = 'A';
    char format_backup = 'N';
    std::string format_parameters;
    int packet_walk = 0;
    int clock_bank = 1;   // 1 or 2
    int data_version = DATA_VERSION;  // shown as nn.nn
    int pattern_types = 0;   // 1 lets patterns accept the combined types 5..7
    std::array<int, 5> daypart_hours{6, 10, 3, 7, 0};  // as stored: hour numbers before their marks
    std::string daypart_marks = "AAPPM";
    std::optional<Date> base_date;    // empty = today
    std::optional<Date> backup_date;  // empty = today
    int highest_cart = 0;             // 0 = the highest cart of songs.tsv
};

struct Category {
    int line = 0;
    char letter = ' ';
    std::string name;
    int pass = 0;
};

struct Role {
    std::string code;  // two characters
    std::string name;
};

/// categories.txt.
struct Names {
    std::vector<Category> categories;          // in station order: category number = place + 1
    std::vector<Role> roles;                   // at most 14
    std::array<std::string, 5> moods;          // mood intensity 1..5
    std::array<std::string, 4> types;          // song type 1..4
    std::array<std::string, 26> sounds;        // sound-code letters A..Z
};

struct Song {
    int line = 0;
    int cart = 0;
    std::string title, artist, artist2, album;
    std::string label_code, label_sub;  // album code (4) and the code within the album (2)
    char category = ' ';
    int level = 1;
    int packet = 0;
    int length = 0;          // seconds
    int tempo = 0;           // (opening - 1) x 3 + closing
    int timbre = 0;          // (opening - 1) x 5 + closing
    int mood = 0;
    int key_in = 0, key_out = 0;
    std::string sounds;      // up to four letters
    std::string role;        // two characters or empty
    int type = 0;
    char opener = ' ';
    char end = ' ';
    std::array<Byte, 9> hold{};     // weekday, Saturday, Sunday masks: bit 128 of byte 1 = hour 1
    std::array<Byte, 6> appeal{};   // per age group: tens = first audience, units = second
    int group = 0;           // artist group 1..26
    std::vector<std::string> themes;  // theme names or numbers as written
};

/// One position of a clock.
struct ClockPosition {
    char category = ' ';   // letter, '*' floating, ' ' unused
    char level = ' ';      // '1'..'3', '*' any
    char opener = ' ';
    char segue = ' ';      // '+', '-' or blank
    char timing = ' ';     // 'T', 'U' or blank
    std::string mood;      // two characters: "3 ", "3N", "3P", "24"
    std::string artist;    // requested artist name
    std::string theme;     // requested theme name or number
    std::string sound;     // two characters
    int line = 0;
};

struct Break {
    int time = 0;      // seconds into the hour
    int length = 0;    // seconds
    std::string text;  // at most 50 characters; "$nn" names default text nn
    int line = 0;
};

/// A clock: its segments, each opened by a break, and possibly one closing break.
struct Clock {
    int line = 0;
    int key = 0;
    std::string name;
    std::vector<Break> breaks;
    std::vector<std::vector<ClockPosition>> segments;
};

/// clocks.txt and week.txt.
struct Clocks {
    std::vector<Clock> clocks;
    std::map<int, std::string> default_breaks;   // 1..20
    std::array<std::array<int, 24>, 7> week_clock{};   // [weekday 0 = Monday][clock hour]
    std::array<std::array<int, 24>, 7> week_format{};  // 0 = not given (format 1)
    std::map<int, int> format_lines;                    // format number -> first line of week.txt using it
    std::map<int, int> clock_lines;                     // clock key -> first line of week.txt using it
};

struct Theme {
    int number = 0;
    std::string name;
};

/// One special-artist entry of a format: artist, category ('*' = all), limit.
struct Special {
    int line = 0;
    std::string artist;
    char category = '*';
    int limit = 0;
};

/// A format's rotation policy, in the units of the station files.
struct Format {
    int line = 0;
    int number = 0;
    // table A
    std::array<std::array<int, 42>, 3> maxsep{};   // days, hours, minutes by list index - 1
    std::array<int, 14> maxpri{};
    std::array<int, 12> audience_min{};             // entry 2 (a - 1) + g - 1
    int audience_default = 0;
    std::vector<Special> specials;
    // table B
    std::array<std::array<int, 2>, 26> group_windows{};  // strict, relaxed minutes
    std::array<int, 26> sound_limits{};
    std::array<int, 26> relaxed_sound_limits{};
    int timing_upper = 0, timing_lower = 0;
    // table C
    std::array<std::array<int, 11>, 14> policy{};    // POLVAL bytes 1..11 by category
    std::array<char, 81> tempo_table{};
    std::array<char, 25> timbre_table{};
    std::array<int, 3> mood_limits{};                // high, low, 10 x fall + rise
    std::array<int, 16> type_table{};
    std::map<std::string, int> role_limits;
    std::array<std::array<int, 42>, 3> minsep{};
    // table D
    std::array<std::array<int, 14>, 35> priorities{};  // [rule - 1][category - 1]
    std::array<std::array<int, 3>, 14> level_shares{};  // -1: the levels' shares of the category's songs
    std::array<int, 42> depth{};                         // -1: every song of the list
    std::array<char, 64> conditional{};
};

/// Printer fonts: letter and control bytes.
struct Font {
    char letter = ' ';
    std::vector<Byte> control;
};

/// Everything the directory says.
struct StationText {
    std::filesystem::path dir;
    Settings settings;
    Names names;
    std::vector<Song> songs;
    Clocks clocks;
    std::vector<Theme> themes;
    std::vector<Format> formats;
    std::vector<Font> fonts;
    bool has_fonts = false;
};

/// Reads and checks the whole directory; a mistake ends with a Fatal naming file and line.
StationText read_station_text(const std::filesystem::path& dir);

/// Category number 1..14 of a letter in the station's order; 0 when it is no category.
int category_number(const Names& names, char letter);

}  // namespace kad::station
