// Ctrl-R on a real terminal: whatever another program wrote over the screen, the next key's redraw sends
// every cell again, not only those that changed since the last one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_pane.h"

namespace kad {
namespace {

namespace fs = std::filesystem;

TEST(RedrawInTmux, CtrlRInAFieldDrawsAGarbledTerminalAgain) {
    if (std::system("command -v tmux > /dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    const std::string bin = KADENTRA_BIN_DIR;
    ASSERT_EQ(
        std::system((bin + "/mkstation " + KADENTRA_SOURCE_DIR + "/sample station > build.log 2>&1").c_str()),
        0);
    const fs::path script = dir.path() / "pane.sh";
    std::ofstream(script) << "cd '" << (dir.path() / "station").string() << "'\n'" << bin
                          << "/MAIN'\nexec sleep 600\n";
    TmuxPane pane(script.string(), "kad-screen-test");
    ASSERT_TRUE(pane.wait_for("Main menu", 60)) << pane.screen();

    // Something else writes over the terminal: the program's picture of it is now wrong.
    std::string tty = pane.tmux("display -p -t run '#{pane_tty}'");
    tty = tty.substr(0, tty.find('\n'));
    std::ofstream(tty) << "\x1b[2J\x1b[5;5HSCRIBBLE" << std::flush;
    ASSERT_TRUE(pane.wait_for("SCRIBBLE", 10)) << pane.screen();
    ASSERT_EQ(pane.screen().find("Main menu"), std::string::npos);

    pane.keys("C-r");
    EXPECT_TRUE(pane.wait_for("Main menu", 20)) << pane.screen();
    EXPECT_EQ(pane.screen().find("SCRIBBLE"), std::string::npos) << pane.screen();
}

} // namespace
} // namespace kad
