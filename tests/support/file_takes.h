#pragma once
// Takes of a directory's files, to show that a refusal or a failure left every byte as it was.

#include <filesystem>
#include <map>
#include <string>

namespace kad {

/// The bytes of one file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

/// The bytes of every file of a directory, by name.
std::map<std::string, std::string> files_in(const std::filesystem::path& dir);

/// The bytes of every station file (11*) of a station directory, by name.
std::map<std::string, std::string> station_files(const std::filesystem::path& station);

/// Every entry below a directory by its path there, each as what it is: a regular file with its bytes, a
/// link with where it leads, and a directory, a FIFO or any other kind by its kind alone, never followed
/// nor opened.
std::map<std::string, std::string> tree_of(const std::filesystem::path& dir);

/// The names of the files that are not the same in both takes, each followed by a blank.
std::string differing(const std::map<std::string, std::string>& a,
                      const std::map<std::string, std::string>& b);

} // namespace kad
