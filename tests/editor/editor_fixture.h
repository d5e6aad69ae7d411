#pragma once
// The sample station built into a temporary directory, the suite's own forms, keys in and cells out.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "data/day_schedule.h"
#include "data/hour_update.h"
#include "editor/editor.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "tests/support/station_checker.h"
#include "tests/support/temp_dir.h"
#include "tools/station/station_build.h"

namespace kad {

class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        key_clear_queue();
        station::build_station(std::string(KADENTRA_SOURCE_DIR) + "/sample", dir.path());
        set_program_directory(KADENTRA_BIN_DIR);
    }
    void TearDown() override {
        fms_close_lib();
        file_close_range(1, 49);
        key_clear_queue();
        set_program_directory("");
    }

    /// The sample station as built and a new editor, for the next case of a table.
    void fresh_station() {
        TearDown();
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry.path());
        SetUp();
        ed = Editor{};
    }

    /// Runs the editor on the keys: the command it ended with, or empty when the keys ran out first.
    std::string run(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) key_push(k);
        try {
            return EDITOR(ed).str();
        } catch (const Fatal& f) {
            if (f.code != ExitCode::NoInput) throw;
            return "";
        }
    }

    /// Typed text as keys.
    static void type(std::string_view text) { key_push_text(text); }

    static std::string row(int r, int col = 0, int n = 80) {
        std::string s;
        for (int c = col; c < col + n; ++c) s += static_cast<char>(video_cell(r, c).ch);
        return s;
    }
    /// The title column of screen line n of the hour (lines start at screen row 3).
    static std::string title(int n) { return row(n + 2, 7, 24); }
    static std::string message() { return row(0); }

    /// The station's findings, after closing the editor's files.
    std::vector<std::string> findings() {
        file_close_range(1, 49);
        return check_station(dir.path());
    }

    TempDir dir;
    Editor ed;
};

/// The carts the station stores for an hour of a day.
inline std::array<Word, 20> stored_hour(DayNumber day, int hour) {
    DayGrid grid;
    HourTables tables;
    file_open(LP_UNIT, "11LP.DAT", LP_RECORD, OpenHow::Existing);
    read_day(day, grid, tables);
    file_close(LP_UNIT);
    std::array<Word, 20> carts{};
    for (int p = 1; p <= 20; ++p) carts[static_cast<std::size_t>(p - 1)] = grid.at(p, hour);
    return carts;
}

}  // namespace kad
