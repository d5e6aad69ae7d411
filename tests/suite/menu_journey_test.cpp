// A journey through the built menu program on a real terminal: the main menu's choice field, its help page,
// the print-file list, the backup menu (which starts the menu afresh) and the scheduling menu, and then the
// end. Afterwards the terminal must be as it was: the same line modes, the normal screen back, the suite's
// last screen still in sight.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_pane.h"

namespace kad {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

constexpr double PATIENCE = 60;  // seconds; a loaded machine gets a generous time

// A pane whose shell records the terminal's modes before and after the program, and its exit code, and
// then stays so that the last screen can be read.
class Pane {
  public:
    Pane(const fs::path& dir, const fs::path& station, const std::string& program)
        : dir_(dir), pane_(write_script(dir, station, program), "kad-suite") {}

    std::string tmux(const std::string& args) const { return pane_.tmux(args); }
    std::string screen() const { return pane_.screen(); }
    void keys(const std::string& keys) const { pane_.keys(keys); }
    bool shows(const std::string& text) const { return screen().find(text) != std::string::npos; }
    bool wait_for(const std::string& text) const { return pane_.wait_for(text, PATIENCE); }
    bool wait_gone(const std::string& text) const {
        return TmuxPane::wait([&] { return !shows(text); }, PATIENCE);
    }
    /// The program's exit line, once the shell has written it and the modes after it.
    std::string exit_line() const {
        std::string e;
        TmuxPane::wait([&] { return !(e = read_file(dir_ / "exit")).empty(); }, PATIENCE);
        return e.substr(0, e.find('\n'));
    }
    /// A flag of the pane's terminal state, as tmux reports it ("1" set, "0" clear).
    std::string flag(const std::string& name) const {
        std::string f = tmux("display -p -t run '#{" + name + "}'");
        return f.substr(0, f.find('\n'));
    }
    std::string modes_before() const { return read_file(dir_ / "before"); }
    std::string modes_after() const { return read_file(dir_ / "after"); }

  private:
    static std::string write_script(const fs::path& dir, const fs::path& station, const std::string& program) {
        auto q = [](const fs::path& p) {
            std::string quoted = "'";
            quoted += p.string();
            quoted += "'";
            return quoted;
        };
        std::ofstream(dir / "pane.sh") << "cd " << q(station) << "\n"
                                       << "stty -g > " << q(dir / "before") << "\n"
                                       << "KADENTRA_NOW=2027-03-15T09:05:42 " << q(program) << "\n"
                                       << "echo EXIT=$? > " << q(dir / "exit.tmp") << "\n"
                                       << "stty -g > " << q(dir / "after") << "\n"
                                       << "mv " << q(dir / "exit.tmp") << " " << q(dir / "exit") << "\n"
                                       << "exec sleep 600\n";
        return (dir / "pane.sh").string();
    }
    fs::path dir_;
    TmuxPane pane_;
};

TEST(MenuJourney, FieldsHelpListAndMenusThenTheTerminalIsGivenBack) {
    if (std::system("command -v tmux > /dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    const std::string bin = KADENTRA_BIN_DIR;
    ASSERT_EQ(std::system((bin + "/mkstation " + KADENTRA_SOURCE_DIR + "/sample station > build.log 2>&1").c_str()),
              0)
        << read_file("build.log");
    const fs::path station = dir.path() / "station";
    // Two reports of 15 March, a titles list at 09:05 and a work sheet at 13:07, for the print-file list.
    std::ofstream(station / "2E905L33.PRN") << "TITLES\n";
    std::ofstream(station / "2ED07028.PRN") << "WORK SHEET\n";

    Pane pane(dir.path(), station, bin + "/MAIN");
    ASSERT_TRUE(pane.wait_for("Main menu")) << pane.screen();

    // The choice field: F1 shows its own help page; Esc closes it and the edit goes on.
    pane.keys("F1");
    ASSERT_TRUE(pane.wait_for("Help: Your choice")) << pane.screen();
    pane.keys("Escape");
    ASSERT_TRUE(pane.wait_gone("Help: Your choice")) << pane.screen();
    EXPECT_TRUE(pane.shows("Main menu"));

    // A choice that is none is refused on the message line and asked for again.
    pane.keys("99 Enter");
    ASSERT_TRUE(pane.wait_for("INVALID ACTION CODE")) << pane.screen();

    // The print-file list, newest first; its help page names the marks; the list is left by its command
    // line.
    pane.keys("10 Enter");
    ASSERT_TRUE(pane.wait_for("Files   2")) << pane.screen();
    std::string list = pane.screen();
    auto work_sheet = list.find("3/15  1:07P WORK SHEET");
    auto titles = list.find("3/15  9:05A TITLES LIST");
    ASSERT_NE(work_sheet, std::string::npos) << list;
    ASSERT_NE(titles, std::string::npos) << list;
    EXPECT_LT(work_sheet, titles) << "newest first";
    pane.keys("Down F1");
    ASSERT_TRUE(pane.wait_for("Help: Print files")) << pane.screen();
    pane.keys("Escape");
    ASSERT_TRUE(pane.wait_gone("Help: Print files")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.wait_for("G carry out the marks")) << pane.screen();
    pane.keys("R");
    ASSERT_TRUE(pane.wait_gone("Files   2")) << pane.screen();
    ASSERT_TRUE(pane.wait_for("Main menu")) << pane.screen();

    // The backup menu: the cursor keys move its bar, and 0 leaves it by starting the menu program afresh.
    pane.keys("12 Enter");
    ASSERT_TRUE(pane.wait_for("Backup and restore ─")) << pane.screen();
    pane.keys("Down Down 0");
    ASSERT_TRUE(pane.wait_gone("Quick backup to drive A")) << pane.screen();
    ASSERT_TRUE(pane.wait_for("Main menu")) << pane.screen();

    // The scheduling menu opens over the main menu and goes back to it.
    pane.keys("4 Enter");
    ASSERT_TRUE(pane.wait_for("Category sequence list")) << pane.screen();
    pane.keys("0");
    ASSERT_TRUE(pane.wait_gone("Category sequence list")) << pane.screen();
    EXPECT_TRUE(pane.shows("Main menu"));

    // The end: the terminal is given back as it was, with the suite's last screen in sight.
    pane.keys("0 Enter");
    EXPECT_EQ(pane.exit_line(), "EXIT=0") << pane.screen();
    EXPECT_EQ(pane.modes_after(), pane.modes_before()) << "the line modes differ after the program";
    EXPECT_EQ(pane.flag("alternate_on"), "0") << "the normal screen is back";
    EXPECT_EQ(pane.flag("cursor_flag"), "1") << "the cursor is shown again";
    EXPECT_EQ(pane.flag("wrap_flag"), "1") << "lines wrap again";
    EXPECT_TRUE(pane.shows("Music scheduling")) << pane.screen();
}

}  // namespace
}  // namespace kad
