/*
 * Builds a small station on disk, runs PRTINI and checks that it loads the global SETUP and PFONT
 * and leaves the needed units open.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "data/report_startup.h"
#include "data/station_files.h"
#include "screen/printing.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

TEST(ReportStartup, ReadsTheSetUpAndOpensWhatTheReportsRead) {
    TempDir dir;
    ASSERT_TRUE(file_open(LP_UNIT, "11LP.DAT", LP_RECORD, OpenHow::Replace));
    SETUP_RECORD setup;
    setup.MAXCRT = 12;
    setup.NT = 5;
    setup.NA = 4;
    setup.CALLS = "KDNT";
    std::array<Byte, LP_RECORD> record{};
    encode(setup, std::span<Byte>(record));
    // The set-up is stored as record 73 of the LP file, which stays open for PRTINI to read.
    file_write(LP_UNIT, 73, record);
    struct File {
        int unit;
        const char* name;
        int length;
    } files[] = {{TA_UNIT, "11TA.DAT", TA_RECORD},
                 {TUNE_UNIT, "11TUNE.DAT", TUNE_RECORD},
                 {70, "11FONTS.DAT", static_cast<int>(PRINTER_FONTS::size)}};
    for (const File& f : files) {
        ASSERT_TRUE(file_open(f.unit, f.name, f.length, OpenHow::Replace));
        std::vector<Byte> bytes(static_cast<std::size_t>(f.length), 0);
        if (f.unit == 70) bytes[PRINTER_FONTS::letters_at] = 'N';
        file_write(f.unit, 1, bytes);
        // Closing each unit means that PRTINI has to open the ones checked below itself.
        file_close(f.unit);
    }
    // Cleared so that the values checked later can only come from the file.
    SETUP = SETUP_RECORD{};

    PRTINI();
    EXPECT_EQ(SETUP.MAXCRT, 12);
    EXPECT_EQ(SETUP.CALLS, Text<4>("KDNT"));
    EXPECT_TRUE(file_is_open(CONSOLE));
    EXPECT_TRUE(file_is_open(TA_UNIT));
    EXPECT_TRUE(file_is_open(TUNE_UNIT));
    EXPECT_EQ(PFONT.bytes[PRINTER_FONTS::letters_at], 'N');
    // SETUP is global, so later tests in this process get it back empty.
    SETUP = SETUP_RECORD{};
}

} // namespace
} // namespace kad
