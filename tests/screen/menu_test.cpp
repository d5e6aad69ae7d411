/*
 * Runs fms_menu on a six-line menu with queued keys and checks the number of the line it returns,
 * where 0 means that the menu was left. Number keys, hot letters and function keys choose a line
 * at once, while the arrows only move the highlight and need Enter. When the keys run out, the
 * menu throws Fatal with its window still open, which lets a test look at the highlight and the
 * help line.
 */
#include "platform/fatal.h"
#include "tests/screen/forms_fixture.h"

namespace kad {
namespace {

/// A two-column menu of six lines, three in each column; line 2 has a help line.
FedForm menu_form(const char* choice = "112 3 3") {
    // The CHOICE text gives the highlight attribute, 112, and then the number of lines in each
    // column. It must agree with the LINE fields below.
    FedForm f;
    f.name = "SMENU";
    f.width = 40;
    f.height = 5;
    f.lines = {" Schedule         Backup", " Edit             Restore", " Print            Print files",
               "", " Choice:"};
    const char* names[] = {"LINE01", "LINE02", "LINE03", "LINE04", "LINE05", "LINE06"};
    // Lines are numbered down the first column and then down the second: k = 4 is LINE05, at
    // column 18 on form row 2.
    for (int k = 0; k < 6; ++k) f.fields.push_back({names[k], 1, k < 3 ? 1 : 18, k % 3 + 1, 12, 0, DisplayOnly});
    // One cell that ends when full, so a typed character is acted on without waiting for Enter.
    f.fields.push_back({"ACTION", 1, 9, 5, 1, EndsWhenFull, Printable});
    f.texts = {{"CHOICE", choice}, {"LINE02", "Review and change the scheduled hours. Revoir."}};
    f.default_col = 0;
    f.default_row = 1;
    return f;
}

class Menu : public FormsTest {
  protected:
    int run(std::initializer_list<KeyCode> list) {
        install({menu_form()});
        keys(list);
        int chosen = fms_menu("SMENU");
        // A key left over means that the menu ended sooner than the script expected.
        EXPECT_FALSE(key_waiting());
        EXPECT_EQ(_fms.open, 0);
        return chosen;
    }
};

TEST_F(Menu, LinesAreChosenByNumberEnterArrowsColumnsLettersAndFunctionKeys) {
    struct Case {
        const char* what;
        std::initializer_list<KeyCode> keys;
        int chosen;
    } cases[] = {
        {"a typed number", {'5'}, 5},
        {"Enter on the first line", {BiosKey::Enter}, 1},
        {"Down twice", {BiosKey::Down, BiosKey::Down, BiosKey::Enter}, 3},
        {"Up from the first line wraps to the last", {BiosKey::Up, BiosKey::Enter}, 6},
        {"Down from the last line wraps to the first", {BiosKey::End, BiosKey::Down, BiosKey::Enter}, 1},
        {"Tab keeps the place in the next column", {BiosKey::Down, BiosKey::Tab, BiosKey::Enter}, 5},
        {"Right from the last column wraps", {BiosKey::Down, BiosKey::Right, BiosKey::Right, BiosKey::Enter}, 2},
        {"Left to the previous column", {BiosKey::End, BiosKey::Left, BiosKey::Enter}, 3},
        {"Esc moves back and does not leave", {BiosKey::Esc, BiosKey::Enter}, 4},
        {"PgDn and PgUp: the ends of the column", {BiosKey::PgDn, BiosKey::Enter}, 3},
        {"PgUp in the second column", {BiosKey::End, BiosKey::PgUp, BiosKey::Enter}, 4},
        {"Home", {BiosKey::End, BiosKey::Home, BiosKey::Enter}, 1},
        {"a hot letter, after the current line", {'p'}, 3},
        {"the next line of that letter", {BiosKey::Down, BiosKey::Down, 'P'}, 6},
        {"the current line's own letter alone does not choose it", {'s', BiosKey::Enter}, 1},
        {"a letter no line has", {'z', BiosKey::Down, BiosKey::Enter}, 2},
        {"a number past the lines", {'9', BiosKey::Enter}, 1},
        {"F4", {BiosKey::function(4)}, 4},
        {"F11 does not choose", {BiosKey::F11, BiosKey::Enter}, 1},
        {"F10 with only six lines", {BiosKey::F10, BiosKey::Enter}, 1},
        {"0 leaves", {'0'}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(c.keys), c.chosen);
    }
}

TEST_F(Menu, TheMenuLiesFlushRightAndHighlightsTheCurrentLineWithItsHelp) {
    install({menu_form()});
    keys({BiosKey::Down});  // then the keys run out while line 2 is current
    EXPECT_THROW(fms_menu("SMENU"), Fatal);
    // The form is 40 columns wide on a screen of 80, so flush right means column 80 - 40 = 40.
    EXPECT_EQ(top_window().col_at, 40);
    EXPECT_EQ(top_window().rows_at, 1);
    EXPECT_EQ(screen_attr(2, 41), 112);  // line 2 in the highlight
    EXPECT_EQ(screen_attr(1, 41), 0x17);  // line 1 back as it was
    EXPECT_EQ(message(), "Review and change the scheduled hours");
    EXPECT_FALSE(top_window().saved.has_value());
}

TEST_F(Menu, TypingIsNotShownAndLeavingPutsTheHighlightBack) {
    install({menu_form()});
    // Column 80 leaves no room for the form, so the window is moved left until it fits, to column
    // 40.
    win_open("SMENU", 1, 80, 1);
    keys({'0'});
    EXPECT_EQ(fms_menu(""), 0);  // run on the top window, which is closed afterwards
    EXPECT_EQ(_fms.open, 0);
    // This is the ACTION cell, at screen column 40 + 9.
    EXPECT_EQ(screen_text(5, 49, 1), " ");
}

TEST_F(Menu, AMenuWithNoLinesCanOnlyBeLeft) {
    // The text holds the highlight attribute and no line counts, so Down, 3 and Enter have nothing
    // to act on.
    install({menu_form("112")});
    keys({BiosKey::Down, '3', BiosKey::Enter, '0'});
    EXPECT_EQ(fms_menu("SMENU"), 0);
}

}  // namespace
}  // namespace kad
