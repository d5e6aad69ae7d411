/*
 * Moves the category set-up to and from its two records, with one layout per record for both
 * directions, and looks up an hour's format number in it.
 */
#include "data/station_files.h"

namespace kad {

namespace {
constexpr long SETUP_A_REC = 86;
constexpr long SETUP_B_REC = 87;
}  // namespace

void IOCAT(char mode, CATEGORY_SETUP& setup) {
    if (mode == 'W') {
        write_fields(LP_UNIT, SETUP_A_REC, [&](auto& io) { layout_86(io, setup); });
        write_fields(LP_UNIT, SETUP_B_REC, [&](auto& io) { layout_87(io, setup); });
    } else {
        read_fields(LP_UNIT, SETUP_A_REC, CATSET_A_BYTES, "the category set-up",
                    [&](auto& io) { layout_86(io, setup); });
        read_fields(LP_UNIT, SETUP_B_REC, CATSET_B_BYTES, "the sound-code names",
                    [&](auto& io) { layout_87(io, setup); });
    }
}

int format_number(const CATEGORY_SETUP& setup, int hour, int weekday) {
    if (hour < 1 || hour > 24 || weekday < 1 || weekday > 7) return 1;
    // Seven digits an hour: hour 2, weekday 3 reads digit 1 x 7 + 2 = 9. Anything but '1' to '9'
    // gives 1.
    char digit = setup.FMTDIG[std::size_t((hour - 1) * 7 + (weekday - 1))];
    return digit >= '1' && digit <= '9' ? digit - '0' : 1;
}

}  // namespace kad
