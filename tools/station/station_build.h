#pragma once
// Builds a station's files from its text description.

#include <filesystem>
#include <string>

namespace kad::station {

/// Reads the text directory `text_dir` and writes a full set of station files into `station_dir` (made
/// when missing). A mistake in the text, or a `station_dir` that already holds station files, ends with a
/// Fatal and leaves `station_dir` as it was. Returns a one-line summary of what was built.
std::string build_station(const std::filesystem::path& text_dir, const std::filesystem::path& station_dir);

}  // namespace kad::station
