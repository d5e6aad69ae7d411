// The scheduling menu's utilities in the built program on a real terminal: MAIN runs in tmux, the operator
// looks at the empty positions, reverses a category's list and unschedules a day, and leaves by the menus.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include "tests/menu/scheduled_station.h"
#include "tests/support/tmux_pane.h"

namespace kad {
namespace {

class Pane : public TmuxPane {
  public:
    explicit Pane(const std::string& script) : TmuxPane(script, "kad-menu-utilities") {}
};

using UtilitiesJourney = ScheduledStation;

TEST_F(UtilitiesJourney, ReportReorderAndUnscheduleFromTheSchedulingMenu) {
    if (std::system("command -v tmux > /dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
    build_scheduled();
    schedule(base(), 1, {1, 5, 8});  // the play of 5 takes it to the back of its list: 7, 5
    auto list_ends = [] {
        OPLP();
        IOSTN('R', SETUP);
        LISTS lists;
        IOLIST('R', lists);
        file_close_range(1, MaxUnit);
        return std::pair<int, int>{lists.heads[list_index(2, 2)], lists.tails[list_index(2, 2)]};
    };
    ASSERT_EQ(list_ends(), (std::pair<int, int>{7, 5}));
    const std::string script = (dir.path() / "pane.sh").string();
    std::ofstream(script) << "cd '" << dir.path().string() << "'\n'" << KADENTRA_BIN_DIR << "/MAIN' 4\nexec sleep 600\n";
    Pane pane(script);
    ASSERT_TRUE(pane.keys_then("", "Category sequence list")) << pane.screen();

    // The report: 9 of the 12 positions of midnight on the base date are empty. The station's last backup
    // is long past: the reminder stays over the report until the first key.
    ASSERT_TRUE(pane.keys_then("3", " 3/15 Sun │9│*│")) << pane.screen();
    EXPECT_NE(pane.screen().find("BACKUPS NOT TAKEN IN TWO WEEKS"), std::string::npos) << pane.screen();
    ASSERT_TRUE(pane.keys_then("IC", "The report is complete")) << pane.screen();
    ASSERT_TRUE(pane.keys_then("R", "THANK YOU")) << pane.screen();

    // Category B, level 2, reversed and saved.
    ASSERT_TRUE(pane.keys_then("5", "Category sequence list ─")) << pane.screen();
    EXPECT_NE(pane.screen().find("BACKUPS NOT TAKEN IN TWO WEEKS"), std::string::npos) << pane.screen();
    ASSERT_TRUE(pane.keys_then("B 2", "type the number of the element")) << pane.screen();
    ASSERT_TRUE(pane.keys_then("2 Tab", "  1    2  CAFE DAYS")) << pane.screen();
    ASSERT_TRUE(pane.keys_then("1 Tab", "S save the new order")) << pane.screen();
    ASSERT_TRUE(pane.keys_then("S", "Type the letter of the category")) << pane.screen();
    ASSERT_TRUE(pane.keys_then("Enter", "Your choice")) << pane.screen();

    // The base date, proposed at once, unscheduled.
    ASSERT_TRUE(pane.keys_then("4", "Unschedule ─")) << pane.screen();
    ASSERT_TRUE(pane.keys_then("Enter U", "TRANSACTION COMPLETE")) << pane.screen();
    ASSERT_TRUE(pane.keys_then("0", "Data version")) << pane.screen();

    EXPECT_EQ(list_ends(), (std::pair<int, int>{5, 7}));
    EXPECT_TRUE(hour_carts(base(), 1).empty());
    expect_sound();
}

}  // namespace
}  // namespace kad
