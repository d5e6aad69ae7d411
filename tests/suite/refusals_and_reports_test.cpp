// The built programs on a real terminal, where an operator meets a station that another program holds, a
// printer that cannot be written and a report shown on the screen: each must leave the operator where they
// can read what happened and go on from the menu.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/file_takes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_pane.h"

namespace kad {
namespace {

namespace fs = std::filesystem;

constexpr double PATIENCE = 60;  // seconds; a loaded machine gets a generous time

std::string quoted(const fs::path& p) {
    std::string q = "'";
    q += p.string();
    q += "'";
    return q;
}

// The sample station, with lines of its set-up replaced ("print mode = 0"), in dir/station.
fs::path make_station(const fs::path& dir, const std::map<std::string, std::string>& settings = {}) {
    fs::path text = dir / "text";
    fs::copy(fs::path(KADENTRA_SOURCE_DIR) / "sample", text, fs::copy_options::recursive);
    std::istringstream lines(read_file(text / "station.txt"));
    std::string changed, line;
    while (std::getline(lines, line)) {
        for (const auto& [key, value] : settings)
            if (line.starts_with(key + " ")) line = key + " = " + value;
        changed += line + "\n";
    }
    std::ofstream(text / "station.txt") << changed;
    std::string made = std::string(KADENTRA_BIN_DIR) + "/mkstation " + quoted(text) + " " + quoted(dir / "station") +
                       " > " + quoted(dir / "made.log") + " 2>&1";
    EXPECT_EQ(std::system(made.c_str()), 0) << read_file(dir / "made.log");
    return dir / "station";
}

// A pane running one program of the suite in the station, with the clock fixed and the environment given;
// its exit line goes to a file, and the pane stays so that its last screen can be read.
class Pane {
  public:
    Pane(const fs::path& dir, const std::string& name, const fs::path& station, const std::string& program,
         const std::string& environment = "")
        : exit_(dir / (name + ".exit")), pane_(script(dir, name, station, program, environment), "kad-" + name) {}

    std::string screen() const { return pane_.screen(); }
    std::string row(int n) const {
        std::istringstream rows(screen());
        std::string line;
        for (int i = 0; i <= n && std::getline(rows, line); ++i) {
        }
        return line.substr(0, line.find_last_not_of(' ') + 1);
    }
    void keys(const std::string& names) const { pane_.keys(names); }
    bool shows(const std::string& text) const { return screen().find(text) != std::string::npos; }
    bool wait_for(const std::string& text) const { return pane_.wait_for(text, PATIENCE); }
    bool wait_row(int n, const std::string& text) const {
        return TmuxPane::wait([&] { return row(n) == text; }, PATIENCE);
    }
    std::string exit_line() const {
        std::string e;
        TmuxPane::wait([&] { return !(e = read_file(exit_)).empty(); }, PATIENCE);
        return e.substr(0, e.find('\n'));
    }

  private:
    static std::string script(const fs::path& dir, const std::string& name, const fs::path& station,
                              const std::string& program, const std::string& environment) {
        fs::path file = dir / (name + ".sh");
        std::ofstream(file) << "cd " << quoted(station) << "\n"
                            << "KADENTRA_NOW=2027-03-15T09:05:42 " << environment << " " << quoted(program) << "\n"
                            << "echo EXIT=$? > " << quoted(dir / (name + ".tmp")) << "\n"
                            << "mv " << quoted(dir / (name + ".tmp")) << " " << quoted(dir / (name + ".exit")) << "\n"
                            << "exec sleep 600\n";
        return file.string();
    }
    fs::path exit_;
    TmuxPane pane_;
};

const std::string BIN = KADENTRA_BIN_DIR;
const std::string HELD = "cannot open 11TUNE.DAT: in use by another program - Press Escape (Esc)";

TEST(Refusals, WhileTheEditorHoldsTheStationEveryEntryThatNeedsItGoesBackToItsMenu) {
    if (std::system("command -v tmux > /dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    const fs::path station = make_station(dir.path());
    Pane editor(dir.path(), "editor", station, BIN + "/VERANT");
    ASSERT_TRUE(editor.wait_for("VERANT  Date")) << editor.screen();  // at the day prompt: the song file is held
    const auto before = station_files(station);

    Pane menu(dir.path(), "menu", station, BIN + "/MAIN");
    ASSERT_TRUE(menu.wait_for("Main menu")) << menu.screen();
    menu.keys("4 Enter");
    ASSERT_TRUE(menu.wait_for("Category sequence list")) << menu.screen();
    // The not-scheduled report, unscheduling and the sequence list run inside the menu, over which they are
    // refused; the run's set-up and the editor start in its place and come back to it as "MAIN 4".
    struct Choice {
        const char* key;
        bool inside;
    } choices[] = {{"3", true}, {"4", true}, {"5", true}, {"1", false}, {"2", false}};
    for (const Choice& c : choices) {
        SCOPED_TRACE(std::string("scheduling menu ") + c.key);
        menu.keys(c.key);
        ASSERT_TRUE(menu.wait_row(0, HELD)) << menu.screen();
        EXPECT_TRUE(!c.inside || menu.shows("Category sequence list")) << menu.screen();
        menu.keys("Escape");
        ASSERT_TRUE(menu.wait_row(0, "")) << menu.screen();
        ASSERT_TRUE(menu.wait_for("Category sequence list")) << menu.screen();
    }
    menu.keys("0");
    ASSERT_TRUE(menu.wait_for("Your choice")) << menu.screen();
    menu.keys("5 Enter");  // the reconciliation, from the main menu
    ASSERT_TRUE(menu.wait_row(0, HELD)) << menu.screen();
    menu.keys("Escape");
    ASSERT_TRUE(menu.wait_row(0, "")) << menu.screen();
    EXPECT_TRUE(menu.shows("Your choice")) << menu.screen();
    menu.keys("0 Enter");
    EXPECT_EQ(menu.exit_line(), "EXIT=0") << menu.screen();
    EXPECT_TRUE(station_files(station) == before) << "a station file changed";
}

// From the main menu to the category sequence list of category A, printed as element 1 asks; false
// when a screen on the way does not come.
bool print_sequence_list(Pane& menu) {
    if (!menu.wait_for("Main menu")) return false;
    menu.keys("4 Enter");
    if (!menu.wait_for("Category sequence list")) return false;
    menu.keys("5");
    if (!menu.wait_for("Category sequence list ─")) return false;
    menu.keys("A 1");
    return true;
}

// The list of category A runs longer than the screen: it stops with its heading and first elements in
// sight until a key, then goes on to its end.
TEST(ScreenReports, AReportOnTheScreenStopsAtEachFullScreenAndWaitsAtItsEndUnderTheMessageLine) {
    if (std::system("command -v tmux > /dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    const fs::path station = make_station(dir.path(), {{"print mode", "0"}});
    Pane menu(dir.path(), "report", station, BIN + "/MAIN", "");
    ASSERT_TRUE(print_sequence_list(menu)) << menu.screen();
    ASSERT_TRUE(menu.wait_row(0, "MORE OF THE REPORT - Press any key")) << menu.screen();
    EXPECT_TRUE(menu.shows("C A T E G O R Y    S E Q U E N C E    L I S T")) << menu.screen();
    EXPECT_TRUE(std::regex_match(menu.row(6), std::regex(" +1    [A-Z].*"))) << menu.screen();
    const std::string last_before_the_key = menu.row(24);
    menu.keys("Space");
    ASSERT_TRUE(menu.wait_row(0, "END OF REPORT - Press Escape (Esc)")) << menu.screen();
    EXPECT_TRUE(menu.shows(last_before_the_key)) << "the next screen goes on from the last line read";
    // The list's last element stands on the bottom row, and none of the screen it covers shows through.
    EXPECT_TRUE(std::regex_match(menu.row(24), std::regex(" +[0-9]+    [A-Z].*"))) << menu.screen();
    EXPECT_FALSE(menu.shows("Category sequence list")) << menu.screen();
    menu.keys("Escape");
    ASSERT_TRUE(menu.wait_row(0, "The list is printed: type the number of the element for each new position"))
        << menu.screen();
    EXPECT_TRUE(menu.row(1).starts_with("┌─ Category sequence list")) << menu.screen();
}

TEST(ScreenReports, EscEndsTheWaitForAPrinterThatCannotBeWrittenAndTheListIsKept) {
    if (std::system("command -v tmux > /dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    const fs::path station = make_station(dir.path(), {{"print mode", "1"}, {"printer", "1"}});
    Pane menu(dir.path(), "printer", station, BIN + "/MAIN",
              "KADENTRA_PRINTER=" + quoted(dir.path() / "no such folder" / "prn"));
    ASSERT_TRUE(print_sequence_list(menu)) << menu.screen();
    ASSERT_TRUE(menu.wait_row(0, "Error on PRN: Please check your printer - Press Escape (Esc)")) << menu.screen();
    menu.keys("Escape");
    ASSERT_TRUE(menu.wait_row(0, "PRINTER NOT READY, REPORT KEPT AS PRINT FILE 2E905L22")) << menu.screen();
    EXPECT_NE(read_file(station / "2E905L22.PRN").find("S E Q U E N C E"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path() / "no such folder"));
}

TEST(ScreenReports, APrintFileThatCannotBeShownIsSaidOverTheList) {
    if (std::system("command -v tmux > /dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
    // With no pager the viewer's text would scroll past under the redrawn list; a file gone since the list
    // was read cannot be shown either.
    struct Case {
        const char* name;
        std::string environment;
        bool removed;
    } cases[] = {{"nopager", "PATH=" + quoted(fs::path(BIN)), false}, {"removed", "", true}};
    const std::string not_shown = "The file could not be shown: no pager worked, or the file cannot be read";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path station = make_station(dir.path());
        std::ofstream(station / "2E905L33.PRN", std::ios::binary) << " TITLES LIST\r\n";
        Pane menu(dir.path(), c.name, station, BIN + "/MAIN", c.environment);
        ASSERT_TRUE(menu.wait_for("Main menu")) << menu.screen();
        menu.keys("10 Enter");
        ASSERT_TRUE(menu.wait_for("TITLES LIST")) << menu.screen();
        if (c.removed) fs::remove(station / "2E905L33.PRN");
        menu.keys("V");
        ASSERT_TRUE(menu.wait_row(0, not_shown)) << menu.screen();
        EXPECT_NE(menu.row(3).find(" 3/15  9:05A TITLES LIST"), std::string::npos) << menu.screen();
        menu.keys("Enter");
        ASSERT_TRUE(menu.wait_for("G carry out the marks")) << menu.screen();
        menu.keys("R");
        ASSERT_TRUE(menu.wait_for("Your choice")) << menu.screen();
        menu.keys("0 Enter");
        EXPECT_EQ(menu.exit_line(), "EXIT=0") << menu.screen();
    }
}

}  // namespace
}  // namespace kad
