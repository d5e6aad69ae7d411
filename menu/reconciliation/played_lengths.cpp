/*
 * Keeps the seconds played of each position and hour in a direct-access file, two records to a
 * day, one for each half of it. OPVARN opens the unit and has to run before IOVARN, which moves a
 * whole day between the file and the grid.
 */
#include "menu/reconciliation/played_lengths.h"

#include <vector>

#include "data/station_files.h"
#include "platform/files.h"

namespace kad {
namespace {

constexpr int ZERO_RECORDS = 291;
constexpr Word READS_AS_ZERO = 8442;
constexpr std::size_t GROUP_BYTES = 24;
constexpr int HALF_DAY = 12;

std::size_t offset(int position, int hour) {
    // Hours 12 apart share an offset, in different records: position 2 at hour 2 or 14 gives 24 +
    // 2 = 26.
    return static_cast<std::size_t>(position - 1) * GROUP_BYTES + static_cast<std::size_t>((hour - 1) % HALF_DAY) * 2;
}

}  // namespace

void OPVARN() {
    // An existing file is left as it is, since the fill below would wipe its recorded lengths.
    if (file_open(VARN_UNIT, "11VARN.DAT", VARN_RECORD, OpenHow::Existing)) return;
    if (!file_open(VARN_UNIT, "11VARN.DAT", VARN_RECORD, OpenHow::Replace))
        fatal("cannot make 11VARN.DAT: " + file_error_text(last_file_error()));
    std::vector<Byte> zeros(VARN_RECORD, 0), blanks(VARN_RECORD, ' ');
    for (int rec = 1; rec <= VARN_RECORDS; ++rec) file_write(VARN_UNIT, rec, rec <= ZERO_RECORDS ? zeros : blanks);
}

void IOVARN(char mode, int year, int month, int day, DayGrid& grid) {
    const int slot = ring_slot(day_from_ymd(year, month, day));
    for (int half = 0; half < 2; ++half) {
        // Slot 5 has hours 1 to 12 in record 6 and hours 13 to 24 in record 42.
        const long rec = 1 + slot + half * RING_DAYS;
        std::vector<Byte> bytes(VARN_RECORD);
        file_read(VARN_UNIT, rec, bytes);
        for (int p = 1; p <= POSITIONS; ++p)
            for (int h = 1 + half * HALF_DAY; h <= HALF_DAY + half * HALF_DAY; ++h) {
                std::size_t at = offset(p, h);
                if (mode == 'W') {
                    Word v = grid.at(p, h);
                    bytes[at] = static_cast<Byte>(v & 0xFF);
                    bytes[at + 1] = static_cast<Byte>((v >> 8) & 0xFF);
                } else {
                    // Words are stored low byte first. NO_LENGTH passes through unchanged, so
                    // callers have to test for it.
                    Word v = static_cast<Word>(bytes[at] | (bytes[at + 1] << 8));
                    grid.at(p, h) = v == READS_AS_ZERO ? Word{0} : v;
                }
            }
        if (mode == 'W') file_write(VARN_UNIT, rec, std::span<const Byte>(bytes.data(), POSITIONS * GROUP_BYTES));
    }
}

}  // namespace kad
