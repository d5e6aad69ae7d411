// A working day on the sample station, with the built programs on a real terminal: from the main menu the
// operator schedules tomorrow, edits and saves an hour, reconciles it, looks at the empty positions,
// unschedules a category, schedules the day again, reorders a list, reads the work sheet, backs up,
// restores and leaves. After each step the station files hold what the step should have changed, and the
// checker of lists, packets and play chains finds nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/clocks.h"
#include "data/day_schedule.h"
#include "data/names.h"
#include "data/play_history.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "platform/files.h"
#include "screen/text.h"
#include "tests/support/file_takes.h"
#include "tests/support/station_checker.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_pane.h"

namespace kad {
namespace {

namespace fs = std::filesystem;

constexpr const char* NOW = "2027-03-15T09:05:42";  // a Monday; the run schedules Tuesday 16 March
constexpr double SLOW = 240;                        // a scheduling run on a loaded machine, sanitizers on
constexpr double SCREEN = 60;                       // any other screen

/// The newest print file of a report number, by name (the names sort by their time).
fs::path newest_print(const fs::path& station, int report) {
    char tail[16];
    std::snprintf(tail, sizeof tail, "%02d.PRN", report);
    fs::path newest;
    for (const auto& entry : fs::directory_iterator(station)) {
        std::string name = entry.path().filename().string();
        if (name.size() == 12 && name.substr(6) == tail && (newest.empty() || name > newest.filename().string()))
            newest = entry.path();
    }
    return newest;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

/// What the test reads of the station between the steps, with the station's files open only meanwhile,
/// so that the programs find them as they left them.
class StationView {
  public:
    explicit StationView(fs::path dir) : dir_(std::move(dir)) {}

    template <class Read>
    auto with_files(Read read) const {
        const fs::path here = fs::current_path();
        fs::current_path(dir_);
        OPLP();
        OPTUNE();
        OPTA();
        IOSTN('R', SETUP);
        auto result = read();
        file_close_range(1, MaxUnit);
        fs::current_path(here);
        return result;
    }

    DayGrid day(DayNumber d) const { return tables_and_day(d).second; }
    HourTables tables(DayNumber d) const { return tables_and_day(d).first; }

    SONG song(Cart cart) const {
        return with_files([&] {
            SONG s;
            IOTUNE('R', cart, s);
            return s;
        });
    }

    std::string title(Cart cart) const {
        return with_files([&] {
            SONG s;
            IOTUNE('R', cart, s);
            Name t;
            IOTITL('R', s.TITLID, t);
            return trimmed(t.str());
        });
    }

    DayNumber base_day() const {
        return with_files([] { return station_window().base_day; });
    }

    /// The elements of a category's list at one level, from its head.
    std::vector<Word> list(char letter, int level) const {
        return with_files([&] {
            LISTS lists;
            IOLIST('R', lists);
            std::vector<Word> order;
            Word at = lists.heads[list_index(CATNUM(lists, letter), level)];
            while (at != 0 && order.size() < 1000) {
                order.push_back(at);
                if (at > 9999) break;  // a packet: the lists this test reorders have none
                SONG s;
                IOTUNE('R', at, s);
                at = s.FP;
            }
            return order;
        });
    }

    /// The number of clock positions of every hour of a day.
    std::array<int, HOURS + 1> clock_positions(DayNumber d) const {
        return with_files([&] {
            OPCLOC();
            ClockTable week;
            IOCHDR('R', week);
            std::array<int, HOURS + 1> counts{};
            const int weekday = (d - 1) % 7 + 1;
            for (int h = 1; h <= HOURS; ++h) {
                const int key = week[(weekday - 1) * HOURS + h];
                if (key < 1 || key > CLOCK_KEYS) continue;
                ClockRecord clock{};
                char status = ' ';
                IOFLO('R', key, clock, status);
                constexpr std::size_t segment_counts = 377;  // twelve two-digit counts, one per segment
                for (std::size_t s = 0; s < 12; ++s)
                    counts[static_cast<std::size_t>(h)] += txt_to_int(
                        std::string(reinterpret_cast<const char*>(clock.data()) + segment_counts + 2 * s, 2));
            }
            return counts;
        });
    }

    /// The checker's findings, with the rotation words checked against the station's dayparts.
    std::string findings() const {
        CheckOptions options;
        options.bounds = with_files([] { return station_window().bounds; });
        return findings_text(check_station(dir_, options));
    }

  private:
    std::pair<HourTables, DayGrid> tables_and_day(DayNumber d) const {
        return with_files([&] {
            YMD date = day_to_ymd(d);
            DayGrid grid;
            HourTables tables;
            IODAY('R', date.year, date.month, date.day, grid, tables);
            return std::pair{tables, grid};
        });
    }

    fs::path dir_;
};

int filled(const DayGrid& grid) {
    return static_cast<int>(std::count_if(grid.cells.begin(), grid.cells.end(), [](Word c) { return c != 0; }));
}

/// The line of the screen that holds a text, or an empty one.
std::string screen_line(const std::string& screen, const std::string& text) {
    for (const std::string& line : lines_of(screen))
        if (line.find(text) != std::string::npos) return line;
    return {};
}

/// The not-scheduled report's 24 cells of a day: how many of each hour's clock positions are empty.
std::string expected_cells(const DayGrid& grid, const std::array<int, HOURS + 1>& positions) {
    std::string cells;
    for (int h = 1; h <= HOURS; ++h) {
        const int n = positions[static_cast<std::size_t>(h)];
        int empty = 0;
        for (int p = 1; p <= std::min(n, POSITIONS); ++p) empty += grid.at(p, h) == 0;
        cells += empty == 0 ? ' ' : (empty == n || empty >= 10) ? '*' : static_cast<char>('0' + empty);
    }
    return cells;
}

class WorkingDay : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v tmux > /dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
        ::setenv("KADENTRA_NOW", NOW, 1);
        const std::string bin = KADENTRA_BIN_DIR;
        ASSERT_EQ(std::system((bin + "/mkstation " + KADENTRA_SOURCE_DIR + "/sample station > build.log 2>&1").c_str()),
                  0)
            << read_file("build.log");
        // The pager that VIEW starts: it keeps a copy of what it was given and waits for Enter.
        std::ofstream(dir.path() / "daypager") << "#!/bin/sh\ncp \"$1\" '" << (dir.path() / "viewed.txt").string()
                                               << "'\necho THE PAGER HAS THE FILE\nread line\n";
        fs::permissions(dir.path() / "daypager", fs::perms::owner_all);
        std::ofstream(dir.path() / "pane.sh") << "cd '" << station.string() << "'\n"
                                              << "export KADENTRA_NOW=" << NOW << "\n"
                                              << "export PATH='" << dir.path().string() << "':\"$PATH\"\n"
                                              << "export PAGER=daypager\n"
                                              << "'" << bin << "/MAIN'\n"
                                              << "echo EXIT=$? > '" << (dir.path() / "exit").string() << "'\n"
                                              << "exec sleep 600\n";
    }
    void TearDown() override { ::unsetenv("KADENTRA_NOW"); }

    TempDir dir;
    const fs::path station = dir.path() / "station";
    StationView view{station};
};

TEST_F(WorkingDay, FromTheMenuThroughADayAndOut) {
    TmuxPane pane((dir.path() / "pane.sh").string(), "kad-day");
    auto wait_for = [&](const std::string& text, double seconds = SCREEN) { return pane.wait_for(text, seconds); };
    auto keys_then = [&](const std::string& keys, const std::string& text, double seconds = SCREEN) {
        pane.keys(keys);
        return pane.wait_for(text, seconds);
    };
    // The scheduling menu back after a run: the run ends by starting the menu on it.
    auto run_done = [&] {
        return TmuxPane::wait(
            [&] {
                std::string s = pane.screen();
                return s.find("Back to the main menu") != std::string::npos &&
                       s.find("Day to schedule") == std::string::npos;
            },
            SLOW);
    };

    // From the scheduling menu to the main menu, which may lie under it.
    auto to_main_menu = [&] {
        pane.keys("0");
        return TmuxPane::wait(
            [&] {
                std::string s = pane.screen();
                return s.find("Main menu") != s.npos && s.find("Back to the main menu") == s.npos;
            },
            SCREEN);
    };

    // The main menu of a menu program started afresh, the choice field blank: the one before it showed
    // the choice that left it, and the keys typed now reach the new program.
    auto fresh_main_menu = [&] {
        return TmuxPane::wait(
            [&] {
                std::string s = pane.screen();
                std::string choice = screen_line(s, "Your choice");
                choice = choice.substr(std::min(choice.size(), choice.find("Your choice") + 11));
                return choice.find_first_of("0123456789") == std::string::npos && !choice.empty() &&
                       s.find("Backup and restore ─") == s.npos && s.find("THE BACKUP IS DONE") == s.npos &&
                       s.find("Restoring") == s.npos;
            },
            SCREEN);
    };

    ASSERT_TRUE(wait_for("Main menu")) << pane.screen();
    EXPECT_EQ(view.findings(), "") << "the sample station as built";
    const DayNumber day = view.base_day() + 1;  // tomorrow
    ASSERT_EQ(day_to_ymd(day).day, 16);
    EXPECT_EQ(filled(view.day(day)), 0);

    // Schedule tomorrow: the set-up form proposes it. The day fills and the window moves on to it.
    ASSERT_TRUE(keys_then("4 Enter", "Category sequence list")) << pane.screen();
    ASSERT_TRUE(keys_then("1", "Day to schedule   2027-03-16")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(run_done()) << pane.screen();
    EXPECT_EQ(view.base_day(), day);
    const DayGrid scheduled = view.day(day);
    EXPECT_GT(filled(scheduled), 250);
    EXPECT_FALSE(newest_print(station, 28).empty()) << "a work sheet";
    EXPECT_EQ(view.findings(), "") << "after scheduling";

    // Edit: the day prompt opens on the newest scheduled day; hour 12M, the next song of its list on the
    // first line, saved with C, and R leaves. The editor holds the song file for itself, so that what the
    // test reads of it is read before or after.
    const Cart first = scheduled.at(1, 1);
    ASSERT_NE(first, 0);
    const std::string first_title = view.title(first);
    ASSERT_TRUE(keys_then("2", "Date  3/16 Tuesday")) << pane.screen();
    ASSERT_TRUE(keys_then("Enter", "Hour 12M  Clock")) << pane.screen();
    ASSERT_TRUE(wait_for(first_title)) << pane.screen();
    pane.keys("N");
    ASSERT_TRUE(TmuxPane::wait([&] { return pane.screen().find(first_title) == std::string::npos; }, SCREEN))
        << pane.screen();
    const std::string next_line = lines_of(pane.screen()).at(3);
    ASSERT_TRUE(keys_then("Enter", "ACTION: C save")) << pane.screen();
    pane.keys("C");
    pane.keys("R");
    ASSERT_TRUE(wait_for("Back to the main menu")) << pane.screen();
    const DayGrid edited = view.day(day);
    const Cart next = edited.at(1, 1);
    ASSERT_NE(next, 0);
    EXPECT_NE(next, first);
    EXPECT_NE(next_line.find(view.title(next)), std::string::npos) << "the saved song is the one shown:\n"
                                                                   << next_line;
    EXPECT_EQ(view.song(next).CAT, view.song(first).CAT);
    {
        DayGrid expected = scheduled;
        expected.at(1, 1) = static_cast<Word>(next);
        EXPECT_TRUE(edited == expected) << "only the edited position changed";
    }
    EXPECT_EQ(view.findings(), "") << "after the edit";

    // Reconcile hour 12M of the day: line 2 was played as another song, typed by its album code and Cd;
    // line 3 was not played ("0000" "00"); Enter on line 4 goes to the action, and C writes the hour.
    Cart played = 0;
    for (Cart c = 101; c <= 999 && played == 0; ++c) {
        bool in_hour = false;
        for (int p = 1; p <= POSITIONS; ++p) in_hour |= edited.at(p, 1) == c;
        if (!in_hour && view.song(c).TITLID != 0 && view.song(c).ALBSUB.str() != "  ") played = c;
    }
    ASSERT_NE(played, 0);
    const SONG played_song = view.song(played);
    ASSERT_TRUE(to_main_menu()) << pane.screen();
    ASSERT_TRUE(keys_then("5 Enter", "Played  Cd")) << pane.screen();
    ASSERT_TRUE(keys_then("Tab Tab 0316", view.title(next))) << pane.screen();
    pane.keys("Tab " + played_song.ALBCOD.str() + " " + played_song.ALBSUB.str());
    ASSERT_TRUE(wait_for(view.title(played))) << pane.screen();
    pane.keys("0000 00 Enter");
    ASSERT_TRUE(keys_then("C", "TRANSACTION COMPLETE")) << pane.screen();
    ASSERT_TRUE(keys_then("Enter", "Your choice")) << pane.screen();
    EXPECT_EQ(pane.screen().find("Write, next hour"), std::string::npos) << "nothing of the reconciliation is left:\n"
                                                                         << pane.screen();
    const DayGrid reconciled = view.day(day);
    {
        DayGrid expected = edited;
        expected.at(2, 1) = static_cast<Word>(played);
        expected.at(3, 1) = 0;
        EXPECT_TRUE(expected == reconciled) << "lines 2 and 3 of hour 12M changed, and nothing else";
        int seconds = 0;
        for (int p = 1; p <= POSITIONS; ++p)
            if (reconciled.at(p, 1) != 0) seconds += view.song(reconciled.at(p, 1)).SNGLEN;
        EXPECT_EQ(static_cast<unsigned char>(view.tables(day).letters[0]), (seconds + 30) / 60)
            << "the hour's minutes";
        const int played_at = (RING_DAYS - 1) * PLAYS_PER_DAY + 2;  // hour 12M, position 2 of the newest day
        EXPECT_GE(view.song(played).LSTPLY, played_at) << "the played song's last play";
    }
    EXPECT_EQ(view.findings(), "") << "after the reconciliation";

    // The not-scheduled report: the newest day's line shows the empty positions of each hour, on the
    // screen and in the printed report.
    ASSERT_TRUE(keys_then("4 Enter", "Category sequence list")) << pane.screen();
    ASSERT_TRUE(keys_then("3", "The report is complete", SLOW)) << pane.screen();
    const std::string cells = expected_cells(reconciled, view.clock_positions(day));
    ASSERT_NE(cells[0], ' ') << "line 3 of hour 12M is empty";
    {
        std::string shown;
        const std::string line = screen_line(pane.screen(), " 3/16 Tue ");
        for (std::size_t i = line.find("│", line.find("Tue")); i != std::string::npos && shown.size() < HOURS;
             i = line.find("│", i + 1))
            if (i + 3 < line.size()) shown += line[i + 3];  // the cell after each bar
        EXPECT_EQ(shown, cells) << pane.screen();
    }
    ASSERT_TRUE(keys_then("P", "REPORT SENT TO PRINT FILE MANAGER")) << pane.screen();
    {
        std::string printed;
        for (const std::string& line : lines_of(read_file(newest_print(station, 15))))
            if (line.find("03/16   Tue") != std::string::npos)
                for (std::size_t h = 1; h <= HOURS; ++h) printed += line.size() > 15 + 2 * h ? line[15 + 2 * h] : ' ';
        EXPECT_EQ(printed, cells);
    }
    ASSERT_TRUE(keys_then("R", "THANK YOU")) << pane.screen();
    EXPECT_TRUE(view.day(day) == reconciled) << "the report changes nothing";

    // Unschedule category E on the whole day, which the screen proposes: the date and hour fields are
    // passed with Tab, pass 0, category E, then U.
    ASSERT_TRUE(keys_then("4", "Unschedule ─")) << pane.screen();
    ASSERT_TRUE(wait_for(" 3/16     hour 11P")) << pane.screen();
    ASSERT_TRUE(keys_then("Tab Tab Tab Tab Tab Tab Tab Tab Tab E U", "TRANSACTION COMPLETE", SLOW)) << pane.screen();
    const DayGrid unscheduled = view.day(day);
    {
        DayGrid expected = reconciled;
        int emptied = 0;
        for (Word& cart : expected.cells)
            if (cart != 0 && view.song(cart).CAT == 'E') {
                cart = 0;
                ++emptied;
            }
        EXPECT_GT(emptied, 20);
        EXPECT_TRUE(expected == unscheduled) << "every song of E is gone, and nothing else";
    }
    EXPECT_EQ(view.findings(), "") << "after unscheduling";

    // Schedule the day again: it keeps its songs and fills what is empty.
    ASSERT_TRUE(keys_then("1", "Day to schedule   2027-03-16")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(run_done()) << pane.screen();
    const DayGrid again = view.day(day);
    {
        int kept = 0, refilled_e = 0;
        for (std::size_t i = 0; i < again.cells.size(); ++i) {
            if (unscheduled.cells[i] != 0) kept += again.cells[i] == unscheduled.cells[i];
            else if (again.cells[i] != 0) refilled_e += view.song(again.cells[i]).CAT == 'E';
        }
        EXPECT_EQ(kept, filled(unscheduled)) << "every song left in the day stays";
        EXPECT_GT(refilled_e, 20) << "the positions of E are filled again";
    }
    EXPECT_EQ(view.findings(), "") << "after scheduling again";

    // Reorder category A, level 2: the list is printed in its order, and the numbers typed from the last
    // to the first turn it round.
    const std::vector<Word> old_order = view.list('A', 2);
    ASSERT_GE(old_order.size(), 2u);
    ASSERT_LE(old_order.size(), 18u);
    ASSERT_TRUE(keys_then("5", "Type the letter of the category")) << pane.screen();
    ASSERT_TRUE(keys_then("A", "Type the level")) << pane.screen();
    ASSERT_TRUE(keys_then("2", "REPORT SENT TO PRINT FILE MANAGER")) << pane.screen();  // over START
    {
        std::vector<std::string> printed;
        for (const std::string& line : lines_of(read_file(newest_print(station, 22))))
            if (line.size() > 21 && line.find("S E Q U E N C E") == std::string::npos &&
                line.find_first_not_of(' ') != std::string::npos && line[0] != '\0')
                printed.push_back(trimmed(line.substr(21)));
        std::vector<std::string> titles;
        for (Word cart : old_order) titles.push_back(view.title(cart));
        EXPECT_EQ(printed, titles) << "the printed list";
    }
    std::string numbers;
    for (std::size_t n = old_order.size(); n >= 1; --n) numbers += std::to_string(n) + " Tab ";
    ASSERT_TRUE(keys_then(numbers, "S save the new order")) << pane.screen();
    ASSERT_TRUE(keys_then("S", "Type the letter of the category")) << pane.screen();
    ASSERT_TRUE(keys_then("Enter", "Back to the main menu")) << pane.screen();
    EXPECT_EQ(view.list('A', 2), std::vector<Word>(old_order.rbegin(), old_order.rend()));
    EXPECT_EQ(view.findings(), "") << "after the reordering";

    // The work sheet of the day, the newest print file of its kind, viewed from the print-file list.
    ASSERT_TRUE(to_main_menu()) << pane.screen();
    ASSERT_TRUE(keys_then("10 Enter", "WORK SHEET")) << pane.screen();
    {
        std::vector<std::string> rows = lines_of(pane.screen());
        auto heading = std::find_if(rows.begin(), rows.end(), [](auto& r) { return r.find("Mark Date") != r.npos; });
        auto sheet = std::find_if(heading, rows.end(), [](auto& r) { return r.find("WORK SHEET") != r.npos; });
        for (auto r = heading + 1; r < sheet; ++r) pane.keys("Down");
    }
    ASSERT_TRUE(keys_then("V", "THE PAGER HAS THE FILE")) << pane.screen();
    // The list drawn again means that the terminal is the manager's again: an Enter before it would reach
    // the manager as a line feed.
    pane.keys("Enter");
    ASSERT_TRUE(TmuxPane::wait([&] { return pane.screen().find("THE PAGER HAS THE FILE") == std::string::npos; },
                               SCREEN))
        << pane.screen();
    ASSERT_TRUE(keys_then("Enter", "G carry out the marks")) << pane.screen();
    ASSERT_TRUE(keys_then("R", "Your choice")) << pane.screen();
    {
        const std::string sheet = read_file(dir.path() / "viewed.txt");
        EXPECT_EQ(sheet.find_first_of(std::string("\x1b\x0f\x12\0", 4)), std::string::npos)
            << "no printer control strings";
        std::vector<std::string> lines = lines_of(sheet);
        auto top = std::find_if(lines.begin(), lines.end(), [](auto& l) {
            return l.find(" 12 MM  Tuesday    03/16/27") == 0 && l.find("W O R K     S H E E T") != l.npos;
        });
        ASSERT_NE(top, lines.end()) << "the heading of hour 12M";
        const int positions = view.clock_positions(day)[1];
        for (int p = 1; p <= positions; ++p) {
            char number[8];
            std::snprintf(number, sizeof number, " %2d. ", p);
            auto line = std::find_if(top, lines.end(), [&](auto& l) { return l.find(number) == 0; });
            ASSERT_NE(line, lines.end()) << "position " << p;
            const Cart cart = again.at(p, 1);
            EXPECT_NE(line->find(cart != 0 ? view.title(cart) : std::string("POSITION   UNSCHEDULED")),
                      std::string::npos)
                << *line;
            top = line;
        }
    }

    // Back up to drive A; the backup menu ends by starting the menu afresh.
    ASSERT_TRUE(keys_then("12 Enter", "Quick backup to drive A")) << pane.screen();
    ASSERT_TRUE(keys_then("1", "THE BACKUP IS DONE", SLOW)) << pane.screen();
    const fs::path archive = station / "backup" / "KDNT-FM.ARC";
    ASSERT_TRUE(fs::exists(archive));
    const auto backed_up = station_files(station);
    for (const auto& [name, bytes] : backed_up)
        EXPECT_NE(read_file(archive).find(name), std::string::npos) << name << " is in the archive";
    // Esc and the next keys must not arrive together, or they read as one Alt key.
    pane.keys("Escape");
    ASSERT_TRUE(fresh_main_menu()) << pane.screen();

    // Lose the song file's second half and the clocks, then restore all from drive A: every station file
    // is back as it was backed up, and the menu starts afresh.
    fs::resize_file(station / "11TUNE.DAT", fs::file_size(station / "11TUNE.DAT") / 2);
    fs::remove(station / "11CLOCKS.DAT");
    ASSERT_TRUE(keys_then("12 Enter", "Quick restore from drive A")) << pane.screen();
    pane.keys("3");
    ASSERT_TRUE(TmuxPane::wait([&] { return station_files(station) == backed_up; }, SLOW))
        << "the restored files differ from the backup";
    ASSERT_TRUE(fresh_main_menu()) << pane.screen();
    EXPECT_EQ(view.findings(), "") << "after the restore";

    // Leave: the logo stays and the program ends well.
    pane.keys("0 Enter");
    ASSERT_TRUE(TmuxPane::wait([&] { return !read_file(dir.path() / "exit").empty(); }, SCREEN)) << pane.screen();
    EXPECT_EQ(trimmed(lines_of(read_file(dir.path() / "exit")).at(0)), "EXIT=0");
    EXPECT_NE(pane.screen().find("Music scheduling"), std::string::npos) << pane.screen();
    EXPECT_EQ(view.findings(), "") << "at the end";
}

}  // namespace
}  // namespace kad
