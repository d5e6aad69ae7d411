#pragma once
// The readers of the larger text files, each in a file of its own; read_station_text() calls them.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/station/station_text.h"

namespace kad::station {

/// songs.tsv.
std::vector<Song> read_songs(const std::filesystem::path& dir, const Names& names);
/// week.txt: the format and the clock of every hour of the week.
void read_week(const std::filesystem::path& dir, Clocks& clocks);
/// clocks.txt: default break texts and the clocks.
void read_clocks(const std::filesystem::path& dir, Clocks& clocks);
/// formats.txt.
std::vector<Format> read_formats(const std::filesystem::path& dir, const Names& names);
/// A format that applies no rule and allows every flow: what a format without text is.
Format blank_format(int number, int line);

/// "MF": opening and closing tempo, S, M or F, as the tempo code (opening - 1) x 3 + closing; 0 for blank.
int parse_tempo(const std::string& word, const std::string& file, int line);

}  // namespace kad::station
