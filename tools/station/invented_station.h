#pragma once
// An invented station of any size, written as the builder's text: for measuring the programs on
// stations far larger than the sample. The same song count and seed always give the same text.
//
// Every hour of the week has 20 positions (480 a day) in eight categories, every list may be searched
// 500 songs deep, and every rule but perfect harmony is on, with the priorities a careful music director
// would give: the strict forms of a rule fall first, the relaxed forms and the daypart last.

#include <filesystem>
#include <string>

namespace kad::station {

/// Writes station.txt, categories.txt, songs.tsv, week.txt, clocks.txt, themes.txt and formats.txt of an
/// invented station of `songs` songs (carts 1..songs) into `text_dir`, made when missing. A song count
/// outside 1..7500 ends with a Fatal.
void write_invented_station(const std::filesystem::path& text_dir, int songs, unsigned seed);

}  // namespace kad::station
