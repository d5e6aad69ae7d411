/*
 * Moves the list directory and the category names between memory and their two fixed records;
 * IOLSTX passes its mode on to IOLIST, so both go the same way.
 */
#include "data/station_files.h"

namespace kad {

namespace {
constexpr long LISTS_REC = LIST_RECORD;
constexpr long NAMES_REC = 75;
}  // namespace

void IOLIST(char mode, LISTS& lists) {
    // Any letter but 'W' reads, and so replaces what the caller holds.
    if (mode == 'W')
        write_fields(LP_UNIT, LISTS_REC, [&](auto& io) { layout(io, lists); });
    else
        read_fields(LP_UNIT, LISTS_REC, LISTS_BYTES, "the list directory", [&](auto& io) { layout(io, lists); });
}

void IOLSTX(char mode, CATEGORY_NAMES& names, LISTS& lists) {
    IOLIST(mode, lists);
    if (mode == 'W')
        write_fields(LP_UNIT, NAMES_REC, [&](auto& io) { layout(io, names); });
    else
        read_fields(LP_UNIT, NAMES_REC, CATNAM_BYTES, "the category names", [&](auto& io) { layout(io, names); });
}

}  // namespace kad
