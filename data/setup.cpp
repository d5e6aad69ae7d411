/*
 * Moves the set-up record between disk and memory; a read also checks its counts and passes its
 * screen settings on to SCRSET.
 */
#include "data/station_files.h"
#include "screen/settings.h"

namespace kad {

SETUP_RECORD SETUP;

namespace {

constexpr long SETUP_REC = 73;

/// Counts that address records of other files; values no station can have would send reads astray.
void check_counts(const SETUP_RECORD& s) {
    auto damaged = [](const std::string& what, int value) {
        station_damaged(LP_UNIT, "the set-up gives " + what + " " + std::to_string(value));
    };
    if (s.MAXCRT < 0 || s.MAXCRT >= FIRST_PACKET_POINTER) damaged("a highest cart number of", s.MAXCRT);
    if (s.NT < 0) damaged("a title count of", s.NT);
    // Titles and artists together must stay within a signed 16-bit number: with NT at 20000, NA
    // may be 12767 at most.
    if (s.NA < 0 || s.NT + s.NA > 32767) damaged("an artist count of", s.NA);
    if (s.NSONGS < 0) damaged("a song count of", s.NSONGS);
}

}  // namespace

void IOSTN(char mode, SETUP_RECORD& setup) {
    if (mode == 'R') {
        // Reading into a local leaves the caller's set-up and SCRSET untouched until
        // check_counts() has returned.
        SETUP_RECORD read;
        read_fields(LP_UNIT, SETUP_REC, SETUP_BYTES, "the set-up", [&](auto& io) { layout(io, read); });
        check_counts(read);
        setup = read;
        SCRSET.LANG = read.LANG;
        SCRSET.HRSTYL = read.HRSTYL;
        SCRSET.DATORD = read.DATORD;
        SCRSET.PRTMOD = read.PRTMOD;
        SCRSET.PRNNO = read.PRNNO;
    } else {
        // Any mode but 'R' ends here and writes; SCRSET is not updated from the record.
        write_fields(LP_UNIT, SETUP_REC, [&](auto& io) { layout(io, setup); });
    }
}

}  // namespace kad
