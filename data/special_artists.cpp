/*
 * Moves the special-artist table between memory and its two records of 11LP.DAT, one layout for
 * each record.
 */
#include "data/station_files.h"

namespace kad {

namespace {
constexpr long FIRST_REC = SPLIST_RECORD_A;
constexpr long TIMES_REC = SPLIST_RECORD_B;
}  // namespace

void IO8889(char mode, SPLIST_TABLE& list) {
    if (mode == 'W') {
        write_fields(LP_UNIT, FIRST_REC, [&](auto& io) { layout_splist_a(io, list); });
        write_fields(LP_UNIT, TIMES_REC, [&](auto& io) { layout_splist_b(io, list); });
    } else {
        // Both records are read into a local table first, so a failure on the second leaves the
        // caller's list unchanged.
        SPLIST_TABLE read;
        read_fields(LP_UNIT, FIRST_REC, SPLIST_A_BYTES, "the special artists",
                    [&](auto& io) { layout_splist_a(io, read); });
        read_fields(LP_UNIT, TIMES_REC, SPLIST_B_BYTES, "the special artists' plays",
                    [&](auto& io) { layout_splist_b(io, read); });
        list = read;
    }
}

}  // namespace kad
