/*
 * Moves position records between the run work file and their two forms in memory. Reading decodes
 * the same bytes as both forms, and the cart word, first in either layout, tells which one counts.
 * Writing a song stores the full form; writing an empty position stores the short form with its
 * cart forced to 0.
 */
#include "data/position_records.h"

#include <algorithm>
#include <vector>

#include "data/station_files.h"
#include "platform/fatal.h"

namespace kad {

namespace {

constexpr int HIGHEST_PATTERN_CODE = 779;

struct KindCode {
    char mark;
    char flag;
};
// Code k (1..6) at index k - 1.
constexpr KindCode KIND_CODES[] = {{' ', ' '}, {' ', 'E'}, {'*', ' '}, {'*', 'E'}, {'$', ' '}, {'$', 'E'}};

} // namespace

int pattern_code(const QPOS_SHORT& p) {
    // The unsigned cast keeps a negative word from spreading its sign into the high byte. Low byte
    // 44 and high byte 1 give 300; blanks are replaced byte by byte before the two are combined.
    auto low = static_cast<int>(static_cast<std::uint16_t>(p.PATCOD) & 0xFF);
    auto high = static_cast<int>(static_cast<std::uint16_t>(p.PATCOD) >> 8);
    if (low == ' ') low = 0;
    if (high == ' ') high = 0;
    int code = low + 256 * high;
    return code > HIGHEST_PATTERN_CODE ? 0 : code;
}

void LOGCOD(char mode, Byte& code, char& flag) {
    if (mode == 'U') {
        if (code < 1 || code > 6) return;
        const KindCode& k = KIND_CODES[code - 1];
        code = static_cast<Byte>(k.mark);
        flag = k.flag;
        return;
    }
    const char mark = static_cast<char>(code);
    const bool timed = flag != ' ';
    for (int k = 1; k <= 6; ++k) {
        const KindCode& kind = KIND_CODES[k - 1];
        // Mark '*' with a non-blank flag packs to 4, and 4 unpacks to '*' and 'E'.
        if (kind.mark == mark && (kind.flag == 'E') == timed) {
            code = static_cast<Byte>(k);
            return;
        }
    }
}

bool read_position(int record, QPOS& position) {
    std::array<Byte, QTEST_RECORD> bytes{};
    std::size_t got = file_read(QTEST_UNIT, record, bytes);
    decode(std::span<const Byte>(bytes), position.song);
    decode(std::span<const Byte>(bytes), position.open);
    // The last record in the file may end right after its form, so the length is checked against
    // that form and not the full record size.
    const int needed = position.has_cart() ? QPOS_FULL::BYTES : QPOS_SHORT::BYTES;
    return got >= static_cast<std::size_t>(needed);
}

void read_positions(int first, std::span<QPOS> positions) {
    constexpr auto size = static_cast<std::size_t>(QTEST_RECORD);
    std::vector<Byte> bytes(positions.size() * size);
    file_read(QTEST_UNIT, first, bytes);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const auto record = std::span<const Byte>(bytes).subspan(i * size, size);
        decode(record, positions[i].song);
        decode(record, positions[i].open);
    }
}

void write_position(int record, const QPOS_FULL& song) {
    write_qtest(record, song);
}

void write_positions(int first, std::span<const std::optional<QPOS_FULL>> songs) {
    const auto given = [](const std::optional<QPOS_FULL>& song) { return song.has_value(); };
    const auto from = std::find_if(songs.begin(), songs.end(), given);
    if (from == songs.end()) return;
    // base() is one past the last given song, hence the step back. With songs at indexes 2 and 5
    // and first 101, the block starts at record 103 and spans 4 records.
    const auto last = std::find_if(songs.rbegin(), songs.rend(), given).base() - 1;
    if (!file_is_open(QTEST_UNIT)) fatal("write to " + unit_name(QTEST_UNIT) + ", which is not open");
    constexpr auto size = static_cast<std::size_t>(QTEST_RECORD);
    const auto count = static_cast<std::size_t>(last - from) + 1;
    const int start = first + static_cast<int>(from - songs.begin());
    // Read first, as each single write does, so that the records between and the bytes that no layout
    // names go back as they are.
    std::vector<Byte> bytes(count * size);
    file_read(QTEST_UNIT, start, bytes);
    for (std::size_t i = 0; i < count; ++i)
        if (const auto& song = from[static_cast<std::ptrdiff_t>(i)]) encode(*song, std::span<Byte>(bytes).subspan(i * size, size));
    // The last record stops after the 38 bytes of the song, so the write does not reach what
    // follows them.
    const std::size_t written = (count - 1) * size + static_cast<std::size_t>(QPOS_FULL::BYTES);
    file_write(QTEST_UNIT, start, std::span<const Byte>(bytes).first(written));
}

void write_position(int record, const QPOS_SHORT& open) {
    QPOS_SHORT empty = open;
    // With a non-zero cart the record would be taken for the full form when read back.
    empty.CART = 0;
    write_qtest(record, empty);
}

char position_mark(const QPOS& position) {
    if (!position.has_cart()) return position.open.MARK;
    // LOGCOD overwrites its argument, so it gets a copy and the position keeps its kind code.
    Byte code = position.song.KIND;
    char flag = ' ';
    LOGCOD('U', code, flag);
    return static_cast<char>(code);
}

} // namespace kad
