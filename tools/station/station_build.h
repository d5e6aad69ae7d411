#pragma once
// Builds a station's files from its text description (station_text.h says what the directory holds).
//
// The files are written through the station's own record routines, which work on the files of the
// current directory: the builder works in a fresh directory inside the station's, changes into it while it
// writes, and moves the finished files into place. The station files are left closed, and the
// set-up block SETUP holds the new station's set-up.

#include <filesystem>
#include <string>

namespace kad::station {

/// Reads the text directory `text_dir` and writes a full set of station files into `station_dir` (made
/// when missing). A mistake in the text, a `station_dir` that already holds station files or anything else
/// under their names, or a failed step of the file system ends with a Fatal and leaves `station_dir` as it
/// was. Returns a one-line summary of what was built.
std::string build_station(const std::filesystem::path& text_dir, const std::filesystem::path& station_dir);

}  // namespace kad::station
