#pragma once
// The backup archive: the classic ARC layout with stored members, which common archive listers read.
//
//   each member   1Ah, method 2 (stored), name (13 bytes, NUL-ended), stored size (4 bytes), DOS date and
//                 time (2 + 2), CRC-16 of the content (2), original size (4), then the content as it is
//   the end       1Ah 00h
//
// Numbers are little-endian. The CRC is the one ARC uses: polynomial A001h over the bytes, from 0.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/station_names.h"
#include "platform/bytes.h"

namespace kad::arc {

/// One member of an archive.
struct Member {
    std::string name;           ///< at most 12 characters
    std::uint16_t date = 0;     ///< DOS date: (year - 1980) << 9 | month << 5 | day
    std::uint16_t time = 0;     ///< DOS time: hour << 11 | minute << 5 | second / 2
    std::vector<Byte> content;
};

/// The CRC-16 of ARC.
std::uint16_t crc16(std::span<const Byte> bytes);

/// The archive's bytes.
std::vector<Byte> encode(const std::vector<Member>& members);

/// What reading an archive found: its members, or why it cannot be trusted.
struct Contents {
    std::vector<Member> members;
    std::string fault;  ///< empty when every member and the end mark are sound
};

/// Reads every member and checks each CRC and the end mark; a fault names the first thing wrong.
Contents decode(std::span<const Byte> bytes);

/// Why an archive is refused whole, before any file is touched: the exit code and the words.
struct Refusal {
    Result code;
    std::string why;
};

/// The check of a whole archive that a restore makes before it touches any file, and that a backup makes
/// before its archive replaces the last one: every member sound, each a station file's name as a backup
/// writes it (the check sums cover the contents only), and no name twice. `archive` names it in the words.
std::optional<Refusal> whole_archive_refusal(const Contents& contents, const std::string& archive);

/// The name as it may be printed: every byte that is not a visible ASCII character becomes '?', so that a
/// member's name can neither split a listing's line nor send control codes to the terminal.
std::string shown(std::string_view name);

/// The DOS date and time of a file's last write; zero when it cannot be read.
void dos_stamp(const std::string& path, std::uint16_t& date, std::uint16_t& time);

/// Reads a whole plain file; nothing when it cannot be read or is no plain file (last_file_error() says
/// which).
std::optional<std::vector<Byte>> read_file(const std::string& path);

/// The names, upper-cased, as the archive keeps them.
std::string upper(std::string_view text);

}  // namespace kad::arc
