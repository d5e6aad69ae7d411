// The ways of drawing a menu and a list that forms/README.md gives work with the real menu driver and
// list browser, together with the shipped jump pop-up.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fatal.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "screen/fms.h"
#include "tests/support/temp_dir.h"
#include "tools/formc/formc.h"

namespace kad {
namespace {

// The drawing is 37 columns wide, and its lines start three columns in from the left border.
// TheMenuOpensFlushRightWithItsLinesHighlighted counts its screen columns from these figures, so a
// change to the width or the indent moves what it expects. The numbers drawn beside the lines are
// what fms_menu returns for them.
constexpr const char* menu_source = R"(# a menu of two columns
help DMENU

screen
┌─ Station ─────────────────────────┐
│  1 Songs            4 Backup      │
│  2 Clocks           5 Restore     │
│  3 Reports                        │
└─ Esc Back ─ F1 Help ──────────────┘
end

field LINE01 over "Songs"   display length 13
field LINE02 over "Clocks"  display length 13
field LINE03 over "Reports" display length 13
field LINE04 over "Backup"  display length 10
field LINE05 over "Restore" display length 10
field ACTION at 35 3 full-leaves upper
paint x 35 3 1 1

text CHOICE "112 3 2"
text LINE04 "Copies the station to a diskette."
)";

// Three marked rows make a page of three items. The list test relies on this height, both for row
// 2 as the last row and for the middle row after a jump.
constexpr const char* list_source = R"(
screen
┌─ Print files ──────┐
│ {row______________}│
│ {row______________}│
│ {row______________}│
└─ Esc Back ─────────┘
end
list  {row}
field LINE {row} display
)";

class FormRecipes : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<formc::SourceFile> sources = {{"DMENU.form", menu_source},
                                                  {"DMENU.help", "screen\n╔═ Help ═╗\nend\n"},
                                                  {"PLIST.form", list_source}};
        for (const char* shipped : {"jump.form", "jump.help", "keys.help"}) {
            std::ifstream in(std::string(KADENTRA_SOURCE_DIR) + "/forms/common/" + shipped);
            std::ostringstream text;
            text << in.rdbuf();
            sources.push_back({shipped, text.str()});
        }
        // A compile error becomes a failure that does not stop the setup, so all mistakes in the
        // sources are listed at once.
        std::vector<formc::SourceError> errors;
        std::vector<formc::FormDef> forms = formc::compile_forms(sources, errors);
        for (const formc::SourceError& e : errors) ADD_FAILURE() << formc::format_error(e);
        std::vector<formc::LibraryItem> items;
        for (const formc::FormDef& f : forms) items.push_back({f.name, f.kind, formc::fed_image(f)});
        std::vector<std::uint8_t> lib = formc::form_library(items);
        // The stream is a temporary that closes at the end of this statement, so the library is
        // whole on disk before fms_init needs it.
        std::ofstream(dir.path() / "forms.lib", std::ios::binary)
            .write(reinterpret_cast<const char*>(lib.data()), static_cast<std::streamsize>(lib.size()));

        key_clear_queue();
        win_cls();
        set_program_directory(dir.path().string());
        fms_init('C', 'N');
    }
    // Runs before dir is destroyed, so windows left by a failed test and the library are closed
    // while the directory still exists.
    void TearDown() override {
        while (_fms.open > 0) win_close();
        fms_close_lib();
        key_clear_queue();
        set_program_directory("");
    }
    static std::string screen_text(int row, int col, int n) {
        std::string s;
        for (int c = col; c < col + n; ++c) s += static_cast<char>(video_cell(row, c).ch);
        return s;
    }

    TempDir dir;
};

TEST_F(FormRecipes, AMenuIsChosenByKeysNumbersAndHotLetters) {
    struct Case {
        std::vector<KeyCode> keys;
        int chosen;
    };
    const std::vector<Case> cases = {
        {{BiosKey::Down, BiosKey::Down, BiosKey::Enter}, 3},
        {{BiosKey::typed('5')}, 5},          // one typed digit chooses at once
        {{BiosKey::typed('r')}, 3},          // the hot letter of the next line that has it
        {{BiosKey::Tab, BiosKey::Enter}, 4}, // the same place in the next column
        {{BiosKey::typed('0')}, 0},          // leaves without a choice
        {{BiosKey::F1, BiosKey::Esc, BiosKey::Up, BiosKey::Enter}, 5}, // help, then on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // The keys must be queued before fms_menu starts, since it returns only after it has read
        // the one that ends it.
        for (KeyCode k : c.keys) key_push(k);
        try {
            EXPECT_EQ(fms_menu("DMENU"), c.chosen);
        } catch (const Fatal& f) {
            ADD_FAILURE() << f.what();
        }
        while (_fms.open > 0) win_close();
    }
}

TEST_F(FormRecipes, TheMenuOpensFlushRightWithItsLinesHighlighted) {
    key_push(BiosKey::Tab);
    key_push(BiosKey::typed('0'));
    fms_menu("DMENU");
    // 80 - 37 = 43 is the left edge of the window, and the digit stands three columns further in,
    // at 46.
    EXPECT_EQ(screen_text(2, 80 - 37 + 3, 7), "1 Songs");
    EXPECT_EQ(video_cell(2, 80 - 37 + 5).attr, 0x17); // the highlight is swapped back on leaving
    EXPECT_EQ(video_cell(3, 80 - 37).attr, 0x13);
}

TEST_F(FormRecipes, AListPagesThroughItsMarkedRowsAndJumps) {
    win_open("PLIST", -1, -1, 1);
    int count = 40, current = 0, mode = 0, row = 0;
    // Items count from 0 and their texts from 1, so item 3 shows as "item 4". Rows past the last
    // item get an empty text.
    auto draw = [](std::string_view, const Text<6>& field, int page_row, int item) {
        fms_put(item < 40 ? "item " + std::to_string(item + 1) : "", field, page_row);
    };
    for (KeyCode k : {BiosKey::Down, BiosKey::Down, BiosKey::Down, BiosKey::Enter}) key_push(k);
    EXPECT_EQ(fms_list("PLIST", "LINE", count, current, mode, row, draw), Action::Enter);
    EXPECT_EQ(current, 3);
    EXPECT_EQ(row, 2); // a page of three rows scrolls from its last row

    const WINREC& w = top_window();
    // The marked item 3 is in row 2, so the page begins with item 1, shown as "item 2". Adding 1
    // to rows_at steps over the top border, and adding 2 to col_at over the side border and a
    // blank.
    EXPECT_EQ(screen_text(w.rows_at + 1, w.col_at + 2, 6), "item 2");
    EXPECT_EQ(screen_text(w.rows_at + 3, w.col_at + 2, 6), "item 4");

    key_push(BiosKey::CtrlJ);
    key_push_text("30");
    // F2 ends the pop-up with number 30, which is item 29. The Enter after it is read by the list
    // itself and ends the call.
    key_push(BiosKey::F2);
    key_push(BiosKey::Enter);
    mode = 9;
    EXPECT_EQ(fms_list("PLIST", "LINE", count, current, mode, row, draw), Action::Enter);
    EXPECT_EQ(current, 29);
    EXPECT_EQ(screen_text(w.rows_at + 2, w.col_at + 2, 7), "item 30"); // in the middle row
}

} // namespace
} // namespace kad
