#pragma once
// A station for the menu's screens: built from a few lines of text in a fresh directory, with the shipped
// forms and programs beside it; keys go in through the queue and the screen is read back cell by cell.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/day_schedule.h"
#include "data/hour_update.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "screen/fms.h"
#include "tests/support/temp_dir.h"
#include "tools/station/station_build.h"

namespace kad {

namespace fs = std::filesystem;

/// Two categories, a packet, songs with album codes, and clocks of eight positions.
inline std::map<std::string, std::string> tiny_station_text() {
    return {
        {"station.txt",
         "call letters = KTST\n"
         "band = F\n"
         "album mode = 0\n"
         "hour style = 12\n"
         "date order = month first\n"
         "dayparts = 6am 10am 3pm 7pm midnight\n"
         "base date = 2026-03-15\n"
         "backup date = 2026-03-14\n"
         "data version = 11.36\n"},
        {"categories.txt",
         "[categories]\n"
         "A 1 CURRENT\n"
         "B 2 GOLD\n"},
        {"songs.tsv",
         "cart\ttitle\tartist\tlabel\tcat\tlevel\tpacket\tlength\n"
         "1\tBLUE RIVER\tANNA ASH\tR001-01\tA\t1\t\t3:20\n"
         "2\tGREEN TREE\tBEN BELL\tR001-02\tA\t1\t3\t3:35\n"
         "3\tGREEN HILL\tBEN BELL\tR002\tA\t1\t3\t3:10\n"
         "4\tHELLO\tCARA CROSS\t\tA\t1\t\t3:00\n"
         "5\tCAFE DAYS\tANNA ASH\t\tB\t2\t\t3:10\n"
         "7\tLAST ONE\tDAN DUNN\t\tB\t2\t\t2:59\n"},
    };
}

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        key_clear_queue();
        win_cls();
        set_program_directory(KADENTRA_BIN_DIR);
    }
    void TearDown() override {
        while (_fms.open > 0) win_close();
        fms_close_lib();
        file_close_range(1, MaxUnit);
        key_clear_queue();
        set_program_directory("");
    }

    /// Builds the station in the test's directory, with some of its text files replaced.
    void build(const std::map<std::string, std::string>& changes = {}) {
        auto files = tiny_station_text();
        for (const auto& [name, body] : changes) files[name] = body;
        fs::path text = dir.path() / "text";
        fs::create_directories(text);
        for (const auto& [name, body] : files) std::ofstream(text / name) << body;
        station::build_station(text, dir.path());
        fs::remove_all(text);
    }

    /// Queues typed text: "\r" is Enter, "\x1b" Esc.
    static void type(std::string_view text) { key_push_text(text); }
    static void keys(std::initializer_list<KeyCode> list) {
        for (KeyCode k : list) key_push(k);
    }

    /// The characters of a screen row from a column on.
    static std::string screen_text(int row, int col = 0, int n = ScreenCols) {
        std::string s;
        for (int c = col; c < col + n; ++c) s += static_cast<char>(video_cell(row, c).ch ? video_cell(row, c).ch : ' ');
        return s;
    }
    static std::string message() { return screen_text(0); }
    /// Every row of the screen, one a line.
    static std::string screen() {
        std::string s;
        for (int r = 0; r < ScreenRows; ++r) s += screen_text(r) + "\n";
        return s;
    }
    static bool on_screen(std::string_view text) { return screen().find(text) != std::string::npos; }

    static std::string bytes_of(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TempDir dir;
};

/// Schedules CARTS into an hour of a day through the hour update, as the editor saves an hour.
inline HourChange schedule_hour(const YMD& date, int hour, const std::vector<Word>& carts) {
    LISTS lists;
    IOLIST('R', lists);
    DayGrid grid;
    HourTables tables;
    IODAY('R', date.year, date.month, date.day, grid, tables);
    HourCarts next{};
    for (std::size_t i = 0; i < carts.size(); ++i) next[i] = carts[i];
    SPLIST_TABLE splist;
    SongStore songs = song_file_store();
    HistoryWindow window = station_window();
    HourUpdate work{songs, lists, splist, window, {date.year, date.month, date.day, hour}};
    int base = (35 - (window.base_day - day_from_ymd(date.year, date.month, date.day))) * 480 + hour * 20;
    return HRCHG(work, base, grid, next, tables);
}

}  // namespace kad
