// The form layer on a real terminal, through the built menu program on the sample station.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_pane.h"

namespace kad {
namespace {

namespace fs = std::filesystem;

bool have_tmux() { return std::system("command -v tmux > /dev/null") == 0; }

/// The menu program in a tmux pane, on a station built from the sample, with `environment` before it.
class MenuInTmux {
  public:
    explicit MenuInTmux(const std::string& environment = "") {
        const std::string bin = KADENTRA_BIN_DIR;
        ::setenv("SHELL", "/bin/sh", 1);  // tmux starts the pane through it
        std::string build = bin + "/mkstation " + KADENTRA_SOURCE_DIR + "/sample station > build.log 2>&1";
        built = std::system(build.c_str()) == 0;
        const fs::path script = dir.path() / "pane.sh";
        std::ofstream(script) << "cd '" << (dir.path() / "station").string() << "'\n"
                              << environment << " '" << bin << "/MAIN'\nexec sleep 600\n";
        pane = std::make_unique<TmuxPane>(script.string(), "kad-screen-test");
    }

    TempDir dir;
    bool built = false;
    std::unique_ptr<TmuxPane> pane;
};

TEST(ScreenInTmux, CtrlRInAFieldDrawsAGarbledTerminalAgain) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    MenuInTmux menu;
    ASSERT_TRUE(menu.built);
    TmuxPane& pane = *menu.pane;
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

/// True when `text` is drawn in reverse video on the captured screen: the escape sequences before it, in
/// order, leave reverse video on.
bool shown_reverse(const std::string& screen, const std::string& text) {
    std::size_t at = screen.find(text);
    if (at == std::string::npos) return false;
    static const std::regex sgr("\x1b\\[([0-9;]*)m");
    bool reverse = false;
    for (std::sregex_iterator m(screen.begin(), screen.begin() + static_cast<long>(at), sgr), end; m != end; ++m) {
        std::istringstream parameters((*m)[1].str());
        std::string p;
        if ((*m)[1].str().empty()) reverse = false;
        while (std::getline(parameters, p, ';')) {
            if (p.empty() || p == "0" || p == "27") reverse = false;
            if (p == "7") reverse = true;
        }
    }
    return reverse;
}

TEST(ScreenInTmux, AMonochromeTerminalShowsAColourStationInTheMonochromeLook) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    MenuInTmux menu("KADENTRA_MONO=1");  // the sample station asks for colour
    ASSERT_TRUE(menu.built);
    TmuxPane& pane = *menu.pane;
    ASSERT_TRUE(pane.wait_for("Main menu", 60)) << pane.screen();
    pane.keys("99 Enter");
    ASSERT_TRUE(pane.wait_for("INVALID ACTION CODE", 20)) << pane.screen();

    // Windows stay light on dark, as the colour forms' blue would otherwise all turn reverse; the message
    // line is reverse video.
    std::string screen = pane.tmux("capture-pane -p -e -t run");
    EXPECT_FALSE(shown_reverse(screen, "Station KDNT-FM")) << screen;
    EXPECT_TRUE(shown_reverse(screen, "INVALID ACTION CODE")) << screen;
}

}  // namespace
}  // namespace kad
