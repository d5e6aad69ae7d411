#pragma once
// Drive letters. The station's own drive is C, the current directory. KADENTRA_DRIVE_A (B, ...) names the
// directory behind a drive letter, which then counts as a diskette drive; drive A, when not named, is the
// folder backup/ in the station directory.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kad {

/// The drive letter of the station directory.
constexpr char StationDrive = 'C';

/// The directory behind a diskette drive letter (either case); nothing when the letter is no diskette drive.
std::optional<std::string> drive_directory(char letter);
/// Free bytes on the drive (the station drive for its own letter); nothing when it cannot be asked.
std::optional<std::uint64_t> drive_free_space(char letter);
/// A DOS path as a path here: "A:\REPORTS\X.PRN" is the directory behind A with REPORTS/X.PRN, "C:X" is
/// X in the station directory, back-slashes become slashes. Nothing for a drive letter with no directory.
std::optional<std::string> dos_path(std::string_view path);

}  // namespace kad
