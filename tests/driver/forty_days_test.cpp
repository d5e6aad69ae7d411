/*
 * Runs the built mkstation and ZANTOR as separate processes in a temporary directory, then opens
 * the files they leave through the data code to judge the result. Each look at the station goes in
 * the same order: OPLP, IOSTN into the shared SETUP, the reads, and file_close_range before
 * another process runs. KADENTRA_NOW sets the clock and the current directory picks the station,
 * so both must be in place before ZANTOR starts. One test walks through many days; the other
 * repeats a day and then gives days and option lines that must be refused.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/day_schedule.h"
#include "data/hour_records.h"
#include "data/play_history.h"
#include "data/station_files.h"
#include "tests/support/station_checker.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

// The year is held as two digits: 73 and up become 19xx and the rest 20xx, so 26 gives 2026 and 99
// gives 1999.
std::string iso(DayNumber day) {
    YMD d = day_to_ymd(day);
    auto two = [](int v) { return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)}; };
    return std::to_string(d.year >= 73 ? 1900 + d.year : 2000 + d.year) + "-" + two(d.month) + "-" + two(d.day);
}

// What the run left: the positions of the day's clocks and how many of them hold a song.
struct Filled {
    int positions = 0;
    int songs = 0;
};

// Call it right after the run for the same day: the songs come from that day's grid, but the
// position counts come from the run work file, which holds no day argument to choose by.
Filled filled(DayNumber day) {
    OPLP();
    IOSTN('R', SETUP);
    Word failed = 0;
    OPQTST('O', failed);
    Filled f;
    YMD d = day_to_ymd(day);
    DayGrid grid;
    HourTables tables;
    IODAY('R', d.year, d.month, d.day, grid, tables);
    for (int h = 1; h <= HOURS; ++h) {
        QHRA hra;
        read_qtest(qtest_record::QHRA(h), hra);
        f.positions += hra.NPOS;
        // A cell of 0 is a position without a song; cells beyond NPOS are left out, as the hour's
        // clock does not reach them.
        for (int p = 1; p <= hra.NPOS; ++p) f.songs += grid.at(p, h) > 0 ? 1 : 0;
    }
    file_close_range(1, 49);
    return f;
}

// The built programs schedule forty days one after another, each run moving the history window on by a
// day, from December into the new year; the station's lists and play chains stay sound throughout.
TEST(ScheduledRuns, FortyDaysInARowAcrossTheMovingWindowAndANewYear) {
    TempDir dir;
    ::setenv("KADENTRA_NOW", "2026-12-01T08:00:00", 1);
    const std::string bin = KADENTRA_BIN_DIR;
    ASSERT_EQ(std::system((bin + "/mkstation " + KADENTRA_SOURCE_DIR + "/sample station > build.log 2>&1").c_str()), 0);
    std::filesystem::current_path("station");

    // Each run sees a clock set to the day before its own, so it schedules tomorrow; the last day,
    // first + 39, is 2027-01-10.
    const DayNumber first = day_from_ymd(26, 12, 2);
    for (int i = 0; i < 40; ++i) {
        DayNumber day = first + i;
        SCOPED_TRACE(iso(day));
        ::setenv("KADENTRA_NOW", (iso(day - 1) + "T08:00:00").c_str(), 1);
        ASSERT_EQ(std::system((bin + "/ZANTOR " + iso(day) + " < /dev/null >> run.log 2>&1").c_str()), 0)
            << "see run.log";
        Filled f = filled(day);
        // Without this floor an empty run would pass the next check, since 0 >= 0.
        EXPECT_GT(f.positions, 250);
        // Nine tenths in whole numbers: 300 positions need at least 270 songs.
        EXPECT_GE(f.songs * 10, f.positions * 9) << f.songs << " of " << f.positions << " positions filled";
        // The whole station is checked after 8, 16, 24, 32 and 40 days.
        if (i % 8 == 7 || i == 39) {
            OPLP();
            IOSTN('R', SETUP);
            CheckOptions check;
            // The bounds are taken while the station is still open; the units are closed before
            // check_station goes over the directory.
            check.bounds = station_window().bounds;
            file_close_range(1, 49);
            EXPECT_EQ(findings_text(check_station(".", check)), "");
        }
    }
    OPLP();
    IOSTN('R', SETUP);
    // Each run leaves the base date on the day it scheduled.
    EXPECT_EQ(day_from_ymd(SETUP.BASDAT[0], SETUP.BASDAT[1], SETUP.BASDAT[2]), first + 39);
    file_close_range(1, 49);
    ::unsetenv("KADENTRA_NOW");
}

// Scheduling a day again keeps the songs already there; a refused day changes nothing.
TEST(ScheduledRuns, ADayScheduledAgainKeepsItsSongsAndARefusedDayChangesNothing) {
    TempDir dir;
    ::setenv("KADENTRA_NOW", "2027-03-10T08:00:00", 1);
    const std::string bin = KADENTRA_BIN_DIR;
    ASSERT_EQ(std::system((bin + "/mkstation " + KADENTRA_SOURCE_DIR + "/sample station > build.log 2>&1").c_str()), 0);
    std::filesystem::current_path("station");
    const DayNumber day = day_from_ymd(27, 3, 11);
    const std::string run = bin + "/ZANTOR " + iso(day) + " < /dev/null >> run.log 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0);

    OPLP();
    IOSTN('R', SETUP);
    YMD d = day_to_ymd(day);
    DayGrid before;
    HourTables tables;
    IODAY('R', d.year, d.month, d.day, before, tables);
    file_close_range(1, 49);
    // The same command again: the day now holds songs, and they must come back cell for cell.
    ASSERT_EQ(std::system(run.c_str()), 0);
    OPLP();
    IOSTN('R', SETUP);
    DayGrid after;
    IODAY('R', d.year, d.month, d.day, after, tables);
    EXPECT_EQ(after, before);
    CheckOptions check;
    check.bounds = station_window().bounds;
    file_close_range(1, 49);
    EXPECT_EQ(findings_text(check_station(".", check)), "");

    auto bytes = [](const char* name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // Taken after both good runs, so a later difference can only come from a run that was refused.
    const std::string station = bytes("11LP.DAT");
    const std::string run_file = bytes("11QTEST.DAT");
    // With today at 03-10 and the base at 03-11, the first is 69 days before the base, the second
    // 36 days after today (though only 35 after the base), and the third is not a calendar date.
    for (const char* refused : {"2027-01-01", "2027-04-15", "2027-02-30"}) {
        SCOPED_TRACE(refused);
        EXPECT_NE(std::system((bin + "/ZANTOR " + refused + " < /dev/null > refused.log 2>&1").c_str()), 0);
        const std::string said = bytes("refused.log");
        EXPECT_EQ(said.find("ZANTOR: "), 0u) << said;
        EXPECT_EQ(said.find("ZANTOR", 1), std::string::npos) << said;  // the program is named once
        EXPECT_EQ(bytes("11LP.DAT"), station);
        EXPECT_EQ(bytes("11QTEST.DAT"), run_file);
    }
    // A bad run-option line is quoted whole in one line, a byte that the terminal cannot show as '?'.
    const struct {
        std::string options, says;
    } bad_options[] = {
        {"passes special\nlog nowhere\n", "log is file, spool, printer or none"},
        {"passes special\nlog\xe9" + std::string(1, '\0') + "\x1b[2J file\n", "unknown option log???[2J"},
    };
    for (const auto& bad : bad_options) {
        // This day is within reach, so only the option file can cause the refusal. Binary mode
        // keeps the odd bytes as they are, and the stream closes at the end of the statement,
        // before ZANTOR reads the file.
        std::ofstream("11RUNOPT.TXT", std::ios::binary) << bad.options;
        EXPECT_NE(std::system((bin + "/ZANTOR 2027-03-12 < /dev/null > refused.log 2>&1").c_str()), 0);
        EXPECT_EQ(bytes("refused.log"), "ZANTOR: 11RUNOPT.TXT line 2: " + bad.says + "; nothing was changed\n");
        EXPECT_EQ(bytes("11LP.DAT"), station);
    }
    ::unsetenv("KADENTRA_NOW");
}

}  // namespace
}  // namespace kad
