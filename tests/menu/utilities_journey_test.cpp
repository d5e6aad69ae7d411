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

namespace kad {
namespace {

std::string shell(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

/// A tmux pane of 80 x 25 on a server of its own, running a shell script.
class Pane {
  public:
    explicit Pane(const std::string& script) : socket_("kad-menu-utilities-" + std::to_string(::getpid())) {
        tmux("new-session -d -s run -x 80 -y 25 \"sh '" + script + "'\"");
    }
    ~Pane() { tmux("kill-server"); }
    Pane(const Pane&) = delete;
    Pane& operator=(const Pane&) = delete;

    std::string screen() const { return tmux("capture-pane -p -t run"); }
    /// Sends tmux key names and waits until the screen shows the text.
    bool keys_then(const std::string& keys, const std::string& text) const {
        tmux("send-keys -t run " + keys);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

  private:
    std::string tmux(const std::string& args) const {
        return shell("TERM=xterm-256color tmux -L " + socket_ + " " + args + " 2>/dev/null");
    }
    std::string socket_;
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

    // The report: 9 of the 12 positions of midnight on the base date are empty.
    ASSERT_TRUE(pane.keys_then("3", "The report is complete")) << pane.screen();
    EXPECT_NE(pane.screen().find(" 3/15 Sun │9│*│"), std::string::npos) << pane.screen();
    ASSERT_TRUE(pane.keys_then("R", "THANK YOU")) << pane.screen();

    // Category B, level 2, reversed and saved.
    ASSERT_TRUE(pane.keys_then("5", "Type the letter of the category")) << pane.screen();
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
