// Journeys through the built menu program on a real terminal. One goes through the main menu's choice field,
// its help page, the print-file list, the backup menu (which starts the menu afresh) and the scheduling menu,
// and then the end: afterwards the terminal must be as it was, the same line modes, the normal screen back,
// the suite's last screen still in sight. The others meet an error on the way, in a program that the menu
// starts in its place or in a screen of its own, and must come back to the menu they were chosen from.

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
    /// `before` is shell text run first in the station (a limit on the files it may write); `now` fixes the clock.
    Pane(const fs::path& dir, const fs::path& station, const std::string& program, const std::string& before = "",
         const std::string& now = "2027-03-15T09:05:42")
        : dir_(dir), pane_(write_script(dir, station, program, before, now), "kad-suite") {}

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
    static std::string write_script(const fs::path& dir, const fs::path& station, const std::string& program,
                                    const std::string& before, const std::string& now) {
        auto q = [](const fs::path& p) {
            std::string quoted = "'";
            quoted += p.string();
            quoted += "'";
            return quoted;
        };
        std::ofstream(dir / "pane.sh") << "cd " << q(station) << "\n"
                                       << "stty -g > " << q(dir / "before") << "\n"
                                       << before << "\n"
                                       << "KADENTRA_NOW=" << now << " " << q(program) << "\n"
                                       << "echo EXIT=$? > " << q(dir / "exit.tmp") << "\n"
                                       << "stty -g > " << q(dir / "after") << "\n"
                                       << "mv " << q(dir / "exit.tmp") << " " << q(dir / "exit") << "\n"
                                       << "exec sleep 600\n";
        return (dir / "pane.sh").string();
    }
    fs::path dir_;
    TmuxPane pane_;
};

/// Makes the sample station in station/ of the test's directory.
void make_sample(const std::string& bin) {
    ASSERT_EQ(std::system((bin + "/mkstation " + KADENTRA_SOURCE_DIR + "/sample station > build.log 2>&1").c_str()),
              0)
        << read_file("build.log");
}

TEST(MenuJourney, FieldsHelpListAndMenusThenTheTerminalIsGivenBack) {
    if (std::system("command -v tmux > /dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    const std::string bin = KADENTRA_BIN_DIR;
    make_sample(bin);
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

TEST(MenuJourney, AnErrorOnTheWayShowsItsLineAndBringsTheOperatorBackToTheMenuChosenFrom) {
    if (std::system("command -v tmux > /dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
    const std::string bin = KADENTRA_BIN_DIR;
    const std::string scheduling = "Category sequence list", main_menu = "Main menu";
    const std::string restore = " is damaged; restore it from the backup - Press Escape (Esc)";
    const std::string left_marked = " could not finish writing; restore it from the backup - Press Escape (Esc)";
    const std::string bad_clock = "KADENTRA_NOW gives the year 9999, not one from 1980 to 2072 - Press Escape (Esc)";
    enum class Station { Sample, Scheduled };
    struct Row {
        const char* what;
        Station from;
        const char* cut;     ///< a station file cut short, or none
        const char* before;  ///< shell text before MAIN
        const char* now;
        const char* keys;
        std::string says;     ///< the message line
        std::string back_in;  ///< the menu after Esc
        const char* leave;    ///< keys from there to the end
    } rows[] = {
        {"the editor on a damaged song file", Station::Sample, "11TUNE.DAT", "", "2027-03-15T09:05:42", "4 Enter 2",
         "11TUNE.DAT" + restore, scheduling, "0 0 Enter"},
        {"the run's set-up on damaged clocks", Station::Sample, "11CLOCKS.DAT", "", "2027-03-15T09:05:42",
         "4 Enter 1 Enter", "11CLOCKS.DAT" + restore, scheduling, "0 0 Enter"},
        {"the album index's rebuild on a damaged song file", Station::Sample, "11TUNE.DAT", "", "2027-03-15T09:05:42",
         "11 Enter", "11TUNE.DAT" + restore, main_menu, "0 Enter"},
        {"the run's set-up on a clock it cannot take", Station::Sample, nullptr, "", "9999-12-31T23:59:59", "4 Enter 1",
         bad_clock, scheduling, "0 0 Enter"},
        {"the editor on a clock it cannot take", Station::Sample, nullptr, "", "9999-12-31T23:59:59", "4 Enter 2",
         bad_clock, scheduling, "0 0 Enter"},
        {"the not-scheduled report on a clock it cannot take", Station::Sample, nullptr, "", "9999-12-31T23:59:59",
         "4 Enter 3", bad_clock, scheduling, "0 0 Enter"},
        {"the reconciliation on a clock it cannot take", Station::Sample, nullptr, "", "9999-12-31T23:59:59",
         "5 Enter", bad_clock, main_menu, "0 Enter"},
        // A limit on the size of the files written stands for a station that cannot be written, which
        // permissions do not give when the tests run as the superuser.
        {"the unscheduling on a station that cannot be written", Station::Scheduled, nullptr, "ulimit -f 1",
         "2027-03-15T09:05:42", "4 Enter 4 Enter U", "cannot write 11LP.DAT: File too large - Press Escape (Esc)",
         scheduling, "0 0 Enter"},
        // A write that fails after it changed the station leaves it marked, and the line says to restore it;
        // a marked station opens the main menu, where the restore is.
        {"the unscheduling that fails part-way", Station::Scheduled, nullptr,
         "export KADENTRA_FAIL_AT_WRITE=MAIN:5:EIO", "2027-03-15T09:05:42", "4 Enter 4 Enter U",
         "MAIN" + left_marked, scheduling, "0 0 Enter"},
        {"the run's pass that fails part-way", Station::Sample, nullptr,
         "export KADENTRA_FAIL_AT_WRITE=MURZEL:3:ENOSPC", "2027-03-15T09:05:42", "4 Enter 1 Enter",
         "MURZEL" + left_marked, main_menu, "0 Enter"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        make_sample(bin);
        const fs::path station = dir.path() / "station";
        if (row.from == Station::Scheduled) {
            ASSERT_EQ(std::system(("cd station && KADENTRA_NOW=2027-03-15T09:05:42 " + bin +
                                   "/ZANTOR 2027-03-16 < /dev/null > ../run.log 2>&1").c_str()),
                      0)
                << read_file(dir.path() / "run.log");
        }
        if (row.cut) fs::resize_file(station / row.cut, 3000);

        Pane pane(dir.path(), station, bin + "/MAIN", row.before, row.now);
        ASSERT_TRUE(pane.wait_for("Your choice")) << pane.screen();
        pane.keys(row.keys);
        ASSERT_TRUE(pane.wait_for(row.says)) << pane.screen();
        EXPECT_EQ(pane.screen().substr(0, row.says.size()), row.says) << "the line stands whole on the message line";
        pane.keys("Escape");
        ASSERT_TRUE(pane.wait_gone(row.says)) << pane.screen();
        ASSERT_TRUE(pane.wait_for(row.back_in)) << pane.screen();
        if (row.back_in == main_menu) {
            EXPECT_FALSE(pane.shows(scheduling)) << pane.screen();
        }
        pane.keys(row.leave);
        EXPECT_EQ(pane.exit_line(), "EXIT=0") << pane.screen();
    }
}

// A run given its day is a script's, even on a terminal: a failure in its pass ends at the shell, told by
// the exit code, and does not send a script into the menu.
TEST(MenuJourney, ARunGivenItsDayEndsOnAFailureOfItsPassForTheScriptThatStartedIt) {
    if (std::system("command -v tmux > /dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    make_sample(KADENTRA_BIN_DIR);
    const fs::path script = dir.path() / "schedule.sh";
    std::ofstream(script) << "exec '" << KADENTRA_BIN_DIR << "/ZANTOR' 2027-03-16\n";
    fs::permissions(script, fs::perms::owner_exec, fs::perm_options::add);
    Pane pane(dir.path(), dir.path() / "station", script.string(), "export KADENTRA_FAIL_AT_WRITE=MURZEL:3:ENOSPC");
    EXPECT_EQ(pane.exit_line(), "EXIT=1") << pane.screen();
    EXPECT_NE(pane.screen().find("MURZEL: cannot write 11LP.DAT: No space left on device"), std::string::npos)
        << pane.screen();
}

}  // namespace
}  // namespace kad
