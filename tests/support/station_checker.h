#pragma once
// The one checker of a station's rotation lists, packets and play chains that every test uses.
//
// It reads the station's bytes and reports, in plain sentences, every place where the lists, packets or
// histories disagree: heads, tails and counts; links both ways; packet chains, slots and counts; each
// song's category and level against its list; and each song's chain of plays against the schedule ring,
// with its last play, play count and rotation words. No finding means a sound station. Every walk is
// bounded, so a looped chain is reported, never followed for ever.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kad {

struct CheckOptions {
    /// The daypart boundaries as hour numbers; without them the rotation words are not checked.
    std::optional<std::array<int, 5>> bounds;
    /// When every play count started equal to the plays in the window, it must stay equal to them.
    bool exact_plays = false;
};

/// The daypart boundaries of the station in DIR, as `CheckOptions::bounds` takes them.
std::array<int, 5> station_bounds(const std::filesystem::path& dir);

/// Checks the station whose 11LP.DAT and 11TUNE.DAT lie in DIR.
std::vector<std::string> check_station(const std::filesystem::path& dir, const CheckOptions& options = {});

/// Checks the station open on units 13 (11LP.DAT) and 14 (11TUNE.DAT).
std::vector<std::string> check_open_station(const CheckOptions& options = {});

/// The findings as one text, one a line, for a test's failure message.
std::string findings_text(const std::vector<std::string>& findings, std::size_t most = 20);

}  // namespace kad
