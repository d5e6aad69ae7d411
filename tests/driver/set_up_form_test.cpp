// The set-up form on a real terminal: ZANTOR runs in tmux, refuses a day too far ahead on its message
// line, takes the next one typed, and the run goes through to the printed work sheet.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "data/day_schedule.h"
#include "data/station_files.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_pane.h"

namespace kad {
namespace {

class Pane : public TmuxPane {
  public:
    explicit Pane(const std::string& script) : TmuxPane(script, "kad-driver-test") {}
};

TEST(SetUpForm, RefusesADayTooFarAheadAndSchedulesTheNextOneTyped) {
    if (std::system("command -v tmux > /dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    const std::string bin = KADENTRA_BIN_DIR;
    ASSERT_EQ(std::system((bin + "/mkstation " + KADENTRA_SOURCE_DIR + "/sample station > build.log 2>&1").c_str()), 0);
    const std::filesystem::path station = dir.path() / "station";
    const std::filesystem::path script = dir.path() / "pane.sh";
    // NIBRO ends the run by opening the menu on a terminal; without the menu the pane just waits.
    std::ofstream(script) << "cd '" << station.string() << "'\nKADENTRA_NOW=2027-03-10T08:00:00 '" << bin
                          << "/ZANTOR'\nexec sleep 600\n";
    Pane pane(script.string());
    ASSERT_TRUE(pane.wait_for("Set up a scheduling run")) << pane.screen();
    EXPECT_TRUE(pane.wait_for("2027-03-11")) << "tomorrow is offered";

    pane.keys("2027-09-01 Enter");
    EXPECT_TRUE(pane.wait_for("more than 35 days after today")) << pane.screen();
    pane.keys("Home 2027-03-12 Enter");
    // The engine writes the day into the ring at the end of its pass, and the driver then prints.
    std::filesystem::current_path(station);
    auto songs = [] {
        OPLP();
        IOSTN('R', SETUP);
        DayGrid grid;
        HourTables tables;
        IODAY('R', 27, 3, 12, grid, tables);
        file_close_range(1, 49);
        int n = 0;
        for (Word cart : grid.cells) n += cart > 0 ? 1 : 0;
        return n;
    };
    EXPECT_TRUE(Pane::wait([&] { return songs() > 250; })) << songs() << " songs\n" << pane.screen();
    EXPECT_EQ(SETUP.BASDAT, (std::array<Word, 3>{27, 3, 12}));
    EXPECT_TRUE(Pane::wait([&] { return find_files("??????44.PRN").size() == 1; })) << "the reports were not printed";
}

}  // namespace
}  // namespace kad
