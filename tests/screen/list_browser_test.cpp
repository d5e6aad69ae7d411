/*
 * Runs the list browser fms_list on a form with one field for each page row, and checks the
 * current item, its page row and the rows on the screen. fms_list changes count, current, mode and
 * row in place and the fixture keeps them, so a browse goes on from where the last one ended. It
 * draws items through the draw callback and takes its moves from a key routine or, when none is
 * given, from the key queue. Typically a browse in mode 0 or 1 draws the page first, and mode 9
 * then goes on with the page as it stands.
 */
#include <deque>

#include "platform/fatal.h"
#include "tests/screen/forms_fixture.h"

namespace kad {
namespace {

/// A list form whose list region has `rows` rows (window rows 2 onward), one ROW field on each.
FedForm list_form(int rows) {
    FedForm f;
    f.name = "PLIST";
    f.width = 30;
    f.height = rows + 2;
    f.lines = {"Files"};
    // The occurrence number r is the page row counted from 1. Form rows also count from 1 and row
    // 1 holds the title, hence r + 1.
    for (int r = 1; r <= rows; ++r) f.fields.push_back({"ROW", r, 1, r + 1, 12, 0, Printable});
    f.list[0] = 1;
    f.list[1] = 2;
    f.list[2] = 12;
    // The region's last row must match the last ROW field: with 5 rows the fields lie on form rows
    // 2 to 6.
    f.list[3] = static_cast<std::uint8_t>(rows + 1);
    f.default_col = 0;
    f.default_row = 1;
    return f;
}

/// The "jump" pop-up.
FedForm jump_form() {
    FedForm j;
    j.name = "jump";
    j.width = 30;
    j.height = 4;
    j.lines = {"Items:      Now:", "Percent:", "Go to:"};
    // Columns count from 0, so 7 is just past "Items: " and 17 just past "Now: ". Only JUMP can be
    // typed into; the other fields are filled in by the browser.
    j.fields = {{"TOTAL", 1, 7, 1, 4, 0, DisplayOnly},
                {"ITEM", 1, 17, 1, 4, 0, DisplayOnly},
                {"PERCNT", 1, 9, 2, 3, 0, DisplayOnly},
                {"JUMP", 1, 7, 3, 5, 0, Numeric}};
    j.default_col = 40;
    j.default_row = 10;
    return j;
}

class ListBrowser : public FormsTest {
  protected:
    void open_list(int rows, int items) {
        // The pop-up's form must be in the same library, because Ctrl-J opens it from inside the
        // browse.
        install({list_form(rows), jump_form()});
        win_open("PLIST", -1, -1, 1);
        count = items;
    }

    /// Draws "item N" (1-based), a blank row past the count; remembers which items were drawn.
    ListDraw draw = [this](std::string_view form, const Text<6>& field, int page_row, int item) {
        // Items count from 0 and page rows from 1. Rows past the count are filled with blanks and
        // not skipped, so text from an earlier page cannot stay on them.
        drawn.push_back(item);
        fms_put_in(item < count ? "item " + std::to_string(item + 1) : "", field, page_row, form);
    };

    /// A key routine that plays back actions, then ends the browse with F2.
    ListKey script(std::initializer_list<Action> actions) {
        queue.assign(actions);
        // The routine reads the queue member and not a local, so it stays valid after script
        // returns. Each call hands out one action, and F2 on an empty queue keeps the browse from
        // running on.
        return [this](int, int) {
            if (queue.empty()) return Action::F2;
            Action a = queue.front();
            queue.pop_front();
            return a;
        };
    }

    Action browse(int mode_in, const ListKey& key = nullptr) {
        // mode is an output too: after a typed character it holds that character, so it must be
        // set again for each browse.
        mode = mode_in;
        return fms_list("PLIST", "ROW", count, current, mode, row, draw, key);
    }

    /// The text of page row r (1-based) as the screen shows it.
    static std::string shown(int r) { return screen_text(r + 1, 1, 12); }

    int count = 0, current = 0, mode = 0, row = 0;
    std::vector<int> drawn;
    std::deque<Action> queue;
};

TEST_F(ListBrowser, AShortListDrawsEveryPageRowWithBlanksPastTheCount) {
    open_list(5, 3);
    EXPECT_EQ(browse(1), Action::Enter);
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(shown(3), "item 3      ");
    EXPECT_EQ(shown(4), "            ");
    EXPECT_EQ(current, 0);
}

TEST_F(ListBrowser, MovesStopAtTheEndsOfTheList) {
    open_list(5, 3);
    // Up on item 0 stays there, and the four Downs give items 1, 2, 2 and 2.
    EXPECT_EQ(browse(0, script({Action::Up, Action::Down, Action::Down, Action::Down, Action::Down})), Action::F2);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(browse(9, script({Action::Up, Action::Up, Action::Up, Action::Up})), Action::F2);
    EXPECT_EQ(current, 0);
}

TEST_F(ListBrowser, ALongPageScrollsFromItsThirdRowFromTheBottom) {
    open_list(10, 30);
    browse(0, script({Action::Down, Action::Down, Action::Down, Action::Down, Action::Down, Action::Down,
                      Action::Down}));
    EXPECT_EQ(row, 7);  // the lower turning row: page - 3
    EXPECT_EQ(current, 7);
    drawn.clear();
    // The eighth Down moves the page and not the cursor: the top item becomes 1, so the row that
    // comes in at the bottom is item 1 + 9 = 10.
    browse(9, script({Action::Down}));
    EXPECT_EQ(row, 7);
    EXPECT_EQ(current, 8);
    EXPECT_EQ(drawn, (std::vector<int>{10}));  // one row scrolled in, no page redraw
    EXPECT_EQ(shown(1), "item 2      ");
    EXPECT_EQ(shown(10), "item 11     ");

    // Up scrolls back from the margin row 2.
    browse(9, script({Action::Up, Action::Up, Action::Up, Action::Up, Action::Up, Action::Up}));
    // From row 7 and item 8, five Ups reach row 2 and item 3; the sixth scrolls, which gives item
    // 2 with item 0 at the top.
    EXPECT_EQ(row, 2);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(shown(1), "item 1      ");
}

TEST_F(ListBrowser, AShortPageScrollsOnlyFromItsLastRow) {
    open_list(5, 30);
    browse(0, script({Action::Down, Action::Down, Action::Down, Action::Down}));
    EXPECT_EQ(row, 4);
    // Tab acts as Down here, and from the last row it scrolls by one.
    browse(9, script({Action::Tab}));
    EXPECT_EQ(row, 4);
    EXPECT_EQ(current, 5);
    EXPECT_EQ(shown(5), "item 6      ");
    browse(9, script({Action::Up, Action::Up, Action::Up, Action::Up, Action::Up}));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(shown(1), "item 1      ");
}

TEST_F(ListBrowser, PagesAndEndsMoveByWholePages) {
    open_list(5, 23);
    // The steps form a chain, each starting where the one before ended, so their order matters.
    // PgDn from item 19 would reach 24 and stops at 22, the last of 23 items. CtrlM goes to the
    // middle, 23 / 2 = 11, on row 5 / 2 = 2.
    struct Case {
        Action action;
        int current, row;
    } steps[] = {
        {Action::PgDn, 5, 0},     {Action::End, 9, 4},       {Action::CtrlPgDn, 19, 4}, {Action::PgDn, 22, 4},
        {Action::Home, 18, 0},    {Action::PgUp, 13, 0},     {Action::CtrlPgUp, 3, 0},  {Action::PgUp, 0, 0},
        {Action::CtrlEnd, 22, 4}, {Action::CtrlHome, 0, 0},  {Action::CtrlM, 11, 2},
    };
    browse(1);
    for (const auto& s : steps) {
        SCOPED_TRACE(code(s.action));
        browse(9, script({s.action}));
        EXPECT_EQ(current, s.current);
        EXPECT_EQ(row, s.row);
        // A field is 12 cells wide: "item 9" needs 6 blanks after it and "item 10" needs 5.
        EXPECT_EQ(shown(row + 1), "item " + std::to_string(current + 1) + std::string(current + 1 < 10 ? 6 : 5, ' '));
    }
}

TEST_F(ListBrowser, TheBrowserReadsKeysItselfAndATypedCharacterEndsIt) {
    open_list(5, 8);
    keys({BiosKey::Down, BiosKey::Del, BiosKey::Down, BiosKey::typed('d')});
    EXPECT_EQ(browse(0), Action::Typed);
    EXPECT_EQ(mode, 'd');
    EXPECT_EQ(current, 2);  // Del is ignored without a key routine
    EXPECT_EQ(count, 8);

    keys({BiosKey::Esc});
    EXPECT_EQ(browse(9), Action::Escape);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(current, 2);
}

TEST_F(ListBrowser, ModesFourAndFiveMoveOneRowAndReturn) {
    open_list(5, 8);
    current = 3;
    row = 3;
    // No keys are queued for modes 5 and 4, so reading one would throw.
    EXPECT_EQ(browse(5), Action::Down);
    EXPECT_EQ(current, 4);
    EXPECT_EQ(browse(4), Action::Up);
    EXPECT_EQ(current, 3);
    // Mode 3 moves down and then browses.
    keys({BiosKey::Enter});
    EXPECT_EQ(browse(3), Action::Enter);
    EXPECT_EQ(current, 4);
}

TEST_F(ListBrowser, DelFromAKeyRoutineClosesTheGap) {
    open_list(5, 3);
    browse(1);
    std::vector<std::string> items = {"a", "b", "c"};
    // Draws from the items that are left, so a redraw after a deletion shows the gap closed.
    draw = [&](std::string_view form, const Text<6>& field, int page_row, int item) {
        fms_put_in(item < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(item)] : "", field,
                   page_row, form);
    };
    browse(1);
    // The key routine removes the item from the caller's data before it returns Del; fms_list then
    // lowers count itself. Lowering count here as well would take off two.
    auto deleting = [&](int, int item) {
        items.erase(items.begin() + item);
        return Action::Del;
    };
    current = 1;
    row = 1;
    EXPECT_EQ(browse(9, deleting), Action::Del);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(shown(1).substr(0, 1), "a");
    EXPECT_EQ(shown(2).substr(0, 1), "c");
    EXPECT_EQ(shown(3).substr(0, 1), " ");
    EXPECT_EQ(browse(9, deleting), Action::DeletedLast);  // "c" was the last item
    EXPECT_EQ(count, 1);
    EXPECT_EQ(current, 0);
}

TEST_F(ListBrowser, TheJumpPopUpGoesToTheTypedItem) {
    open_list(5, 40);
    // The typed number counts from 1 and the result from 0, so 17 gives 16. It is held inside the
    // list: 0 gives 0 and 99 gives 39. Esc gives back the item passed in, 7.
    struct Case {
        std::vector<KeyCode> typed;
        int want;
    } cases[] = {
        {{'1', '7', BiosKey::Enter}, 16},
        {{'0', BiosKey::F2}, 0},
        {{'9', '9', BiosKey::Enter}, 39},
        {{'5', BiosKey::Esc}, 7},
        {{BiosKey::Down, '2', BiosKey::Enter}, 1},  // other keys go on editing
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.typed) key_push(k);
        EXPECT_EQ(fms_list_jump(40, 7), c.want);
        EXPECT_EQ(_fms.open, 1);
        EXPECT_FALSE(key_waiting());
    }
    // What the pop-up shows, looked at while it waits for its first key.
    EXPECT_THROW(fms_list_jump(40, 9), Fatal);
    EXPECT_EQ(screen_text(10, 40, 21), "Items:   40 Now:   10");
    // The percentage uses the item counted from 0: 9 * 100 / 40 = 22.5, cut to 22.
    EXPECT_EQ(screen_text(11, 40, 12), "Percent:  22");
    // The exception left the pop-up open, so it has to be closed by hand.
    win_close();

    // An empty list: no division by its count, and the first item.
    EXPECT_THROW(fms_list_jump(0, 0), Fatal);
    EXPECT_EQ(screen_text(11, 40, 12), "Percent:   0");
    win_close();
    keys({'3', BiosKey::Enter});
    // With no items the last index would be -1, and the result must still be 0.
    EXPECT_EQ(fms_list_jump(0, 0), 0);
}

TEST_F(ListBrowser, CtrlJCentresTheChosenItem) {
    open_list(5, 40);
    browse(1);
    keys({BiosKey::CtrlJ, '2', '5', BiosKey::Enter, BiosKey::Esc});
    EXPECT_EQ(browse(9), Action::Escape);
    EXPECT_EQ(current, 24);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(shown(3), "item 25     ");
    keys({BiosKey::CtrlJ, '2', BiosKey::Enter, BiosKey::Esc});
    browse(9);
    // Item 1 on the middle row would need an item -1 at the top, so the page starts at item 0 and
    // the cursor sits on row 1.
    EXPECT_EQ(current, 1);
    EXPECT_EQ(row, 1);  // among the first items: higher than the middle
}

}  // namespace
}  // namespace kad
