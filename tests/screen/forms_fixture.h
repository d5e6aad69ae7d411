#pragma once
// A test station for screens: a forms.lib built from test forms, keys in through the queue, cells out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/terminal.h"
#include "screen/fms.h"
#include "tests/support/fed_image.h"
#include "tests/support/temp_dir.h"

namespace kad {

class FormsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        key_clear_queue();
        win_cls();
    }
    void TearDown() override {
        fms_close_lib();
        key_clear_queue();
        set_program_directory("");
    }

    /// Writes forms.lib with the forms and starts the form layer on it.
    void install(const std::vector<FedForm>& forms, char colour = 'C') {
        write_bytes(dir.path() / "forms.lib", forms_library(forms));
        start(colour);
    }
    void start(char colour = 'C') {
        set_program_directory(dir.path().string());
        fms_init(colour, 'N');
    }

    /// The characters of a screen row from a column on.
    static std::string screen_text(int row, int col, int n) {
        std::string s;
        for (int c = col; c < col + n; ++c) s += static_cast<char>(video_cell(row, c).ch);
        return s;
    }
    static Byte screen_attr(int row, int col) { return video_cell(row, col).attr; }
    /// Row 0 up to its first cleared cell.
    static std::string message() {
        std::string s;
        for (int c = 0; c < ScreenCols && video_cell(0, c).ch != 0; ++c) s += static_cast<char>(video_cell(0, c).ch);
        return s;
    }
    static void keys(std::initializer_list<KeyCode> list) {
        for (KeyCode k : list) key_push(k);
    }

    TempDir dir;
};

/// A form of one field: NAME at row 1, column 2, eight cells long, of the type and flags given.
inline FedForm one_field_form(std::uint8_t type = Printable, std::uint8_t flags = 0, int length = 8) {
    FedForm f;
    f.name = "ENTRY";
    f.width = 20;
    f.height = 3;
    f.lines = {"Name:", "", "bottom"};
    f.fields = {{"NAME", 1, 2, 2, length, flags, type}};
    f.default_col = 10;
    f.default_row = 5;
    return f;
}

}  // namespace kad
