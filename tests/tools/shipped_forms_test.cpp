// Every form and help page that the build puts into bin/forms.lib loads through the form layer, draws,
// and finds every help page that F1 can ask for.

#include <gtest/gtest.h>

#include <string>

#include "platform/fatal.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "screen/fms.h"

namespace kad {
namespace {

// Runs on the library in the build's output directory. The call of fms_init is left to the tests,
// because one of them goes through the library in two colour settings.
class ShippedForms : public ::testing::Test {
  protected:
    void SetUp() override {
        key_clear_queue();
        win_cls();
        set_program_directory(KADENTRA_BIN_DIR);
    }
    void TearDown() override {
        while (_fms.open > 0) win_close();
        // The first test sets this flag by hand, and an assertion that ends it early would
        // otherwise leave the flag on for the next test.
        _fms.help_loading = 0;
        fms_close_lib();
        key_clear_queue();
        set_program_directory("");
    }
    static std::string screen_text(int row, int col, int n) {
        std::string s;
        for (int c = col; c < col + n; ++c) s += static_cast<char>(video_cell(row, c).ch);
        return s;
    }
};

TEST_F(ShippedForms, EveryOneLoadsDrawsAndFindsItsHelp) {
    for (char colour : {'C', 'M'}) {
        fms_init(colour, 'N');
        ASSERT_FALSE(_fms.directory.empty()) << "no forms.lib in " << KADENTRA_BIN_DIR;
        // A copy, so that the loop does not depend on what the form layer does with its own
        // directory while windows open and close.
        const std::vector<LIBENT> directory = _fms.directory;
        for (const LIBENT& entry : directory) {
            std::string name(entry.name.data());
            SCOPED_TRACE(name + (entry.kind == 1 ? ".help" : ".form") + " in " + colour);
            try {
                // A form and its help page can share a name, as jump.form and jump.help do, so the
                // kind of entry has to be set before win_open looks the name up.
                _fms.help_loading = entry.kind;
                win_open(name, -1, -1, 1);
                const WINREC& w = top_window();
                for (int r = 1; r <= w.height; ++r)
                    for (int c = 0; c < w.width; ++c) {
                        // The window counts its rows from 1 and the screen from 0, hence r - 1;
                        // columns count from 0 in both.
                        const Cell& cell = video_cell(w.rows_at + r - 1, w.col_at + c);
                        ASSERT_EQ(cell.ch, w.chars[w.cell(r, c)]) << "row " << r << " column " << c;
                        ASSERT_EQ(cell.attr, w.attrs[w.cell(r, c)]) << "row " << r << " column " << c;
                    }
                for (const FLDREC& f : w.fields) EXPECT_NE(fms_find_field(f.name, f.index), nullptr);
                if (entry.kind == 0) {
                    // F1 has to be pressed in the ordinary state, with the form on top and no help
                    // page being loaded by hand.
                    _fms.help_loading = 0;
                    // F1 opens the help, F1 again each following page, and a key closes the last one.
                    for (int i = 0; i < 4; ++i) key_push(BiosKey::F1);
                    key_push(BiosKey::typed('x'));
                    // The key that closes the last help page is not used up by it: the caller
                    // still receives the x.
                    EXPECT_EQ(fms_get_key(), BiosKey::typed('x'));
                    for (const FLDREC& f : top_window().fields) {
                        if (f.help_number() == 0) continue;
                        key_push(BiosKey::F1);
                        key_push(BiosKey::typed('x'));
                        EXPECT_EQ(fms_field_key(f), BiosKey::typed('x'))
                            << f.name.str() << " " << int(f.index);
                    }
                }
                // A help page that could not be found is reported in the top line of the screen,
                // so that line is searched before the window closes.
                EXPECT_EQ(screen_text(0, 0, ScreenCols).find("not found"), std::string::npos)
                    << screen_text(0, 0, 80);
                win_close();
                _fms.help_loading = 0;
            } catch (const Fatal& f) {
                // The failure is noted under the entry's name, and the state is put back so that
                // the remaining entries are still tried.
                ADD_FAILURE() << f.what();
                while (_fms.open > 0) win_close();
                _fms.help_loading = 0;
            }
        }
        fms_close_lib();
    }
}

TEST_F(ShippedForms, TheJumpPopUpShowsTheListAndTakesANumber) {
    fms_init('C', 'N');
    struct Case {
        const char* typed;
        KeyCode ending;
        int chosen;
    };
    // The typed number counts from 1 and the result from 0: 25 gives 24. Numbers outside the list
    // are drawn in to its ends, so 0 gives item 0 and 999 gives 49, the last of 50. Esc gives back
    // the item passed in, 9.
    for (const Case& c : {Case{"25", BiosKey::F2, 24}, Case{"0", BiosKey::Enter, 0},
                          Case{"999", BiosKey::F2, 49}, Case{"7", BiosKey::Esc, 9}}) {
        key_push_text(c.typed);
        key_push(c.ending);
        EXPECT_EQ(fms_list_jump(50, 9), c.chosen) << c.typed;
    }
    // The numbers stand where the drawing leaves room for them, the share right before its '%'.
    win_open("jump", -1, -1, 1);
    const WINREC& w = top_window();
    fms_put("  50", "TOTAL", 1);
    fms_put("  10", "ITEM", 1);
    fms_put(" 18", "PERCNT", 1);
    const FLDREC* total = fms_find_field("TOTAL", 1);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(screen_text(w.rows_at + total->row - 1, w.col_at + total->col, 4), "  50");
    const FLDREC* percent = fms_find_field("PERCNT", 1);
    ASSERT_NE(percent, nullptr);
    // Three characters were put into the field; the fourth cell read is the '%' of the drawing,
    // which must have survived.
    EXPECT_EQ(screen_text(w.rows_at + percent->row - 1, w.col_at + percent->col, 4), " 18%");
    // Only the window opened above is left, so the four jumps closed their own pop-ups.
    EXPECT_EQ(_fms.open, 1);
}

} // namespace
} // namespace kad
