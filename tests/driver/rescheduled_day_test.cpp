// A day set up for scheduling again keeps the songs it holds; each scheduled position goes into the run
// work file with the length that the engine gave it, which is what the work sheet shows and counts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "companions/run_setup.h"
#include "driver/day_reports.h"
#include "data/day_schedule.h"
#include "data/position_records.h"
#include "data/run_work_file.h"
#include "data/station_files.h"
#include "platform/files.h"
#include "tests/screen/print_fixture.h"

namespace kad {
namespace {

// Positions timed T and U, one untimed; the opener rule applies to category A and not to B.
void write_station_text(const std::filesystem::path& text) {
    std::filesystem::create_directories(text);
    auto put = [&](const char* name, const char* body) { std::ofstream(text / name) << body; };
    put("station.txt",
        "call letters = KTST\nedition = 4\nalbum mode = 0\ndayparts = 6am 10am 3pm 7pm midnight\n"
        "base date = 2027-03-15\n");
    put("categories.txt", "[categories]\nA 1 CURRENT\nB 1 GOLD\n");
    put("songs.tsv",
        "cart\ttitle\tartist\tcat\tlevel\tlength\topener\n"
        "1\tOPENS TIMED\tANNA ASH\tA\t1\t4:33\tT\n"
        "2\tOPENS UNTIMED\tBEN BELL\tA\t1\t4:08\tU\n"
        "3\tGOLD OPENER\tCARA CROSS\tB\t1\t3:50\tT\n"
        "4\tNOT TIMED HERE\tDAN DUNN\tA\t1\t3:45\tT\n"
        "5\tOTHER OPENER\tEVA EAST\tA\t1\t2:59\tU\n");
    put("clocks.txt",
        "[clock 1 ALL DAY]\nbreak 0:00 0:10 NEWS\nA 1 timing=T\nA * timing=U\nB * timing=T\nA *\n"
        "A * timing=T\nbreak 59:50 0:10 ID\n");
    put("week.txt", "clock mon-fri 1*24\nclock sat-sun 1*24\n");
    put("formats.txt", "[format 1]\npriorities A B\n31 OPENER 7 0\n");
}

class RescheduledDay : public PrintTest {
  protected:
    /// The lines of the one work sheet left in the station directory.
    static std::vector<std::string> work_sheet() {
        auto files = find_files("??????" + std::to_string(WORK_SHEET_REPORT) + ".PRN");
        if (files.size() != 1) return {};
        std::ifstream in(files.front(), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(RescheduledDay, ATimedOpenerKeepsTheLengthThatTheEngineGaveItOnTheWorkSheet) {
    write_station_text(dir.path() / "text");
    const std::string build = std::string(KADENTRA_BIN_DIR) + "/mkstation text station > build.log 2>&1";
    ASSERT_EQ(std::system(build.c_str()), 0);
    std::filesystem::current_path("station");
    auto open_station = [] {
        file_close_range(1, 49);
        OPLP();
        OPTUNE();
        OPTA();
        OPCLOC();
    };
    open_station();
    IOSTN('R', SETUP);
    const DayNumber day = day_from_ymd(27, 3, 15);
    DayGrid grid;
    HourTables tables;
    for (int p = 1; p <= 5; ++p) grid.at(p, 9) = static_cast<Word>(p);
    IODAY('W', 27, 3, 15, grid, tables);

    // Each position's length in the run work file, and its running time and length on the work sheet.
    struct Case {
        int position;
        Word edition_4, edition_1;
        const char *sheet_4, *sheet_1;
    } cases[] = {
        {1, 210, 273, " 0:10  3:30", " 0:10  4:33"},  // timed T, opener T
        {2, 180, 248, " 3:40  3: 0", " 4:43  4: 8"},  // timed U, opener U
        {3, 230, 230, " 6:40  3:50", " 8:51  3:50"},  // timed T, opener T: the opener rule is off for B
        {4, 225, 225, "10:30  3:45", "12:41  3:45"},  // not timed
        {5, 179, 179, "14:15  2:59", "16:26  2:59"},  // timed T, opener U
    };
    for (Word edition : {Word{4}, Word{1}}) {
        open_station();
        SETUP.EDITN = edition;
        write_run_file(day, RUN_OPTIONS{});
        for (const std::string& old : find_files("*.PRN")) std::filesystem::remove(old);
        REPRTS(1, 11, 11, 11);
        const std::vector<std::string> sheet = work_sheet();
        for (const Case& c : cases) {
            SCOPED_TRACE("edition " + std::to_string(edition) + ", position " + std::to_string(c.position));
            QPOS q;
            ASSERT_TRUE(read_position(qtest_record::QPOS(9 + 2, c.position), q));
            ASSERT_EQ(q.song.CART, c.position);
            EXPECT_EQ(q.song.LENGTH, edition == 4 ? c.edition_4 : c.edition_1);
            // The hour's lines are the only ones with songs: the other hours of the day hold none.
            std::string line;
            for (const std::string& l : sheet)
                if (l.starts_with("  " + std::to_string(c.position) + ". A") ||
                    l.starts_with("  " + std::to_string(c.position) + ". B"))
                    line = l;
            ASSERT_GE(line.size(), 111u) << "no song line";
            EXPECT_EQ(line.substr(100, 11), edition == 4 ? c.sheet_4 : c.sheet_1) << line;
        }
    }
}

}  // namespace
}  // namespace kad
