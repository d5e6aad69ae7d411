/*
 * Queues keys, runs the form layer's field calls on a small form, and compares the returned text
 * and Action and the character cells on the screen. install must come before win_open, since it
 * writes the forms library and starts the form layer on it. Keys must be queued before the edit,
 * because the edit reads them from that queue. A read from an empty queue throws Fatal, and some
 * tests use that to stop an edit midway and look at the screen. Edited text comes back padded with
 * blanks to the field's length.
 */
#include <cstdlib>

#include "platform/fatal.h"
#include "tests/screen/forms_fixture.h"

namespace kad {
namespace {

using FieldEntry = FormsTest;
using K = std::vector<KeyCode>;

K typed(std::string_view s) {
    K out;
    for (char c : s) out.push_back(BiosKey::typed(c));
    return out;
}
// Takes the left operand by value, so a key script can be built in one expression, as typed("abc")
// + K{BiosKey::Enter}, without changing its parts.
K operator+(K a, const K& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Edited {
    std::string text;
    Action action;
};

/// Opens the one-field form, puts a starting text, feeds the keys and edits the field.
Edited edit_with(const K& keys_in, std::string_view start = "") {
    // The two -1 arguments take the form's own default place, row 5 and column 10 for ENTRY.
    win_open("ENTRY", -1, -1, 1);
    fms_put(start, "NAME", 1);
    // The script must hold a key that ends the edit: if the queue runs dry first, fms_edit throws
    // and win_close below is not reached.
    for (KeyCode k : keys_in) key_push(k);
    Edited e;
    e.action = fms_edit(e.text, "NAME", 1);
    win_close();
    return e;
}

TEST_F(FieldEntry, PutFillsTheFieldUpToItsNulAndGetReturnsItsFullLength) {
    install({one_field_form()});
    win_open("ENTRY", -1, -1, 1);  // at row 5, column 10: the field is on screen row 6 from column 12
    // The explicit length 5 keeps the nul and the two letters after it in the view. Built from the
    // bare literal, the view would end at the nul and the cut in fms_put would go untested.
    fms_put(std::string_view("ab\0cd", 5), "NAME", 1);
    EXPECT_EQ(fms_get_field("NAME", 1), "ab      ");
    EXPECT_EQ(screen_text(6, 12, 8), "ab      ");
    fms_put("a text longer than the field", "NAME", 1);
    EXPECT_EQ(fms_get_field("NAME", 1), "a text l");
    EXPECT_EQ(screen_text(6, 20, 1), " ");  // nothing beyond the field
    // A Text of four takes just the first four of the field's eight cells.
    Text<4> four;
    fms_get_field(four, "NAME", 1);
    EXPECT_EQ(four.view(), "a te");

    // NAME has no second occurrence, so the call reports that and waits; without an Esc in the
    // queue the wait would throw.
    key_push(BiosKey::Esc);
    fms_put("x", "NAME", 2);
    EXPECT_EQ(message(), "");  // the not-found message waited for its Esc and went
    EXPECT_FALSE(key_waiting());
    key_push(BiosKey::Esc);
    std::string text = "kept";
    EXPECT_EQ(fms_edit(text, "NAME", 2), Action::Missing);
    EXPECT_EQ(text, "kept");
}

// Each row gives one field, its starting text and a key script. An edit starts in overwrite and
// Ins switches to insert: in "abcd" with five cells, Right, Ins and X give "aXbcd", and Y then
// gives "aXYbc", the d falling off the end. A refused character leaves the cursor where it is, so
// "-1.5x+" in a numeric field gives "-1.5+".
TEST_F(FieldEntry, KeysEditTheFieldAndTheEndingKeyGivesTheAction) {
    install({one_field_form(Printable, 0, 8), one_field_form()});
    struct Case {
        const char* what;
        K keys;
        std::uint8_t type, flags;
        int length;
        const char* start;
        const char* text;
        Action action;
    } cases[] = {
        {"typing then Enter", typed("abc") + K{BiosKey::Enter}, Printable, 0, 8, "", "abc     ", Action::Enter},
        {"Tab", typed("x") + K{BiosKey::Tab}, Printable, 0, 8, "", "x       ", Action::Tab},
        {"Left at the first cell is Esc", {BiosKey::Left}, Printable, 0, 8, "old", "old     ", Action::Escape},
        {"Right past the last cell", K(3, BiosKey::Right), Printable, 0, 3, "", "   ", Action::Right},
        {"Right in a field that it leaves", {BiosKey::Right}, Printable, RightLeaves, 8, "", "        ",
         Action::Right},
        {"typing into the last cell of a full-ending field", typed("abc"), Printable, EndsWhenFull, 3, "", "abc",
         Action::Typed},
        {"the last cell is overwritten in other fields", typed("abcd") + K{BiosKey::Enter}, Printable, 0, 3, "",
         "abd", Action::Enter},
        {"insert moves the rest right", K{BiosKey::Right, BiosKey::Ins} + typed("XY") + K{BiosKey::Esc}, Printable,
         0, 5, "abcd", "aXYbc", Action::Escape},
        {"Del closes up", K{BiosKey::Right, BiosKey::Del, BiosKey::Enter}, Printable, 0, 5, "abcd", "acd  ",
         Action::Enter},
        {"Backspace blanks in overwrite", typed("abc") + K{BiosKey::Backspace, BiosKey::Enter}, Printable, 0, 5, "",
         "ab   ", Action::Enter},
        {"Backspace closes up in insert",
         K{BiosKey::Right, BiosKey::Right, BiosKey::Ins, BiosKey::Backspace, BiosKey::Enter}, Printable, 0, 5,
         "abcd", "acd  ", Action::Enter},
        {"Backspace at the first cell only beeps", K{BiosKey::Backspace, BiosKey::Enter}, Printable, 0, 4, "ab",
         "ab  ", Action::Enter},
        {"Alt-F10 blanks the field", K{BiosKey::Right, BiosKey::AltF10} + typed("z") + K{BiosKey::Enter}, Printable,
         0, 4, "abcd", "z   ", Action::Enter},
        {"upper case", typed("ab1") + K{BiosKey::Enter}, LettersDigits, UpperCase, 4, "", "AB1 ", Action::Enter},
        {"letters refuse digits", typed("a1 b") + K{BiosKey::Enter}, Letters, 0, 5, "", "a b  ", Action::Enter},
        {"numeric refuses letters", typed("-1.5x+") + K{BiosKey::Enter}, Numeric, 0, 6, "", "-1.5+ ", Action::Enter},
        {"letters and digits refuse signs", typed("a-9") + K{BiosKey::Enter}, LettersDigits, 0, 4, "", "a9  ",
         Action::Enter},
        {"printable refuses line drawing", K{0x00E9, 0x00B3, 0x0041, BiosKey::Enter}, Printable, 0, 3, "",
         "\xE9" "A ", Action::Enter},
        {"a function key ends the edit", typed("q") + K{BiosKey::F2}, Printable, 0, 3, "", "q  ", Action::F2},
        {"Ctrl-J ends the edit", K{BiosKey::CtrlJ}, Printable, 0, 3, "", "   ", Action::CtrlJ},
        {"display only: a letter ends at once", typed("x"), DisplayOnly, 0, 3, "ab", "ab ", Action::Typed},
        {"display only: Backspace and Ctrl-R do not end it",
         K{BiosKey::Backspace, BiosKey::CtrlR, BiosKey::Down}, DisplayOnly, 0, 3, "ab", "ab ", Action::Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        install({one_field_form(c.type, c.flags, c.length)});
        // A case that fails may leave keys behind, and they must not reach the next case's edit.
        key_clear_queue();
        Edited e = edit_with(c.keys, c.start);
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(e.action, c.action);
        // The ending key is the last one in each script, so a key still waiting means that the
        // edit ended too early.
        EXPECT_FALSE(key_waiting());
    }
}

TEST_F(FieldEntry, ARefusedCharacterBeepsAndShowsItsMessageUntilTheNextKey) {
    install({one_field_form(Numeric)});
    win_open("ENTRY", -1, -1, 1);
    msg_show("Enter a count");
    key_push(BiosKey::typed('x'));  // and then no more keys: the edit stops in its next read
    std::string text;
    EXPECT_THROW(fms_edit(text, "NAME", 1), Fatal);
    EXPECT_EQ(message(), "Numeric required (0 - 9)");
    // 0xCF is the error attribute on a colour screen; a plain msg_show gives 0x1E.
    EXPECT_EQ(screen_attr(0, 0), 0xCF);

    // The edit was left by an exception and the window is still open, so it is closed before the
    // same form is opened afresh.
    win_close();
    win_open("ENTRY", -1, -1, 1);
    msg_show("Enter a count");
    keys({BiosKey::typed('x'), BiosKey::typed('7'), BiosKey::Enter});
    EXPECT_EQ(fms_edit(text, "NAME", 1), Action::Enter);
    EXPECT_EQ(text, "7       ");
    EXPECT_EQ(message(), "");  // the message shown before the edit lasts until the edit ends
    EXPECT_EQ(_fms.message_in_use, 0);
}

TEST_F(FieldEntry, TheHighlightShowsLightCellsInColourAndOthersReversed) {
    FedForm f = one_field_form(Printable, 0, 4);
    f.attrs.assign(static_cast<std::size_t>(f.width * f.height), 0x17);
    // Attributes lie row by row, one for each cell of the form: 20 * 1 + 3 = 23 is column 3 of row
    // 1, both counted from 0, and the field starts at column 2.
    f.attrs[static_cast<std::size_t>(f.width * 1 + 3)] = 0x70;  // the field's second cell on a light background
    install({f});
    win_open("ENTRY", -1, -1, 1);
    FLDREC* field = fms_find_field("NAME", 1);
    // A highlight of 0x70 would not show on a cell that already has 0x70, so that cell gets 0x1E.
    // Switching off must bring back each cell's own attribute, not one value for the whole field.
    fms_highlight(*field, true);
    EXPECT_EQ(screen_attr(6, 12), 0x70);
    EXPECT_EQ(screen_attr(6, 13), 0x1E);
    fms_highlight(*field, false);
    EXPECT_EQ(screen_attr(6, 12), 0x17);
    EXPECT_EQ(screen_attr(6, 13), 0x70);
}

TEST_F(FieldEntry, SetAttrSwapsTheFieldsAttributeAndConvertsOnMonochrome) {
    install({one_field_form(Printable, 0, 4)});
    win_open("ENTRY", -1, -1, 1);
    Byte attr = 0x4E;
    // The variable goes in with the new attribute and comes back with the old one, so a second
    // call with the same variable undoes the first.
    fms_set_attr(attr, "NAME", 1);
    EXPECT_EQ(attr, 0x17);
    // Column 15 is the last of the four cells from column 12, so the change must reach the field's
    // end.
    EXPECT_EQ(screen_attr(6, 15), 0x4E);
    fms_set_attr(attr, "NAME", 1);
    EXPECT_EQ(attr, 0x4E);
    EXPECT_EQ(screen_attr(6, 15), 0x17);
    win_close();

    install({one_field_form(Printable, 0, 4)}, 'M');
    win_open("ENTRY", -1, -1, 1);
    attr = 0x4E;
    fms_set_attr(attr, "NAME", 1);
    EXPECT_EQ(screen_attr(6, 12), 0x0F);
    EXPECT_EQ(attr, 0x07);  // the stored attribute, itself converted when the form was loaded
}

TEST_F(FieldEntry, CtrlF10NamesTheWindowAndCtrlRRedrawsEveryWindow) {
    install({one_field_form()});
    win_open("ENTRY", -1, -1, 1);
    // Spoils the N of the label, so the label reads right at the end only if the window was drawn
    // again.
    video_cell(5, 10) = Cell{'?', 0};
    // The Esc is used up by what Ctrl-F10 shows; if the edit itself took it, the result would be
    // Escape and not Enter.
    keys({BiosKey::CtrlF10, BiosKey::Esc, BiosKey::CtrlR, BiosKey::Enter});
    std::string text;
    EXPECT_EQ(fms_edit(text, "NAME", 1), Action::Enter);
    EXPECT_EQ(screen_text(5, 10, 5), "Name:");
}

TEST_F(FieldEntry, CtrlTShowsThatThePrintQueueIsClearedUntilTheNextKey) {
    env_set("KADENTRA_PRINTER", (dir.path() / "printer.out").string());  // a device: no queue to clear
    install({one_field_form()});
    win_open("ENTRY", -1, -1, 1);
    msg_show("Enter a name");
    keys({BiosKey::typed('a'), BiosKey::CtrlT});  // and then no more keys: the edit stops in its next read
    std::string text;
    EXPECT_THROW(fms_edit(text, "NAME", 1), Fatal);
    EXPECT_EQ(message(), "Print files removed from queue");
    EXPECT_EQ(screen_attr(0, 0), 0xCF);

    // The new edit starts at the first cell, so b goes where the interrupted edit had typed its a.
    keys({BiosKey::CtrlT, BiosKey::typed('b'), BiosKey::Enter});
    EXPECT_EQ(fms_edit(text, "NAME", 1), Action::Enter);
    EXPECT_EQ(text, "b       ");  // the edit went on where it was
    // The environment belongs to the whole process, so the setting would otherwise reach tests
    // that run later.
    env_unset("KADENTRA_PRINTER");
}

TEST_F(FieldEntry, CtrlDIsAnOrdinaryCharacterBeforeTheFormsStart) {
    install({one_field_form(Printable)});
    win_open("ENTRY", -1, -1, 1);
    // Cleared only once the window is open, so the edit has a working form but sees a form layer
    // that has not started. Ctrl-D then goes through the field's character check instead of
    // opening the shell.
    _fms.initialised = 0;
    keys({BiosKey::CtrlD, BiosKey::Enter});
    std::string text;
    EXPECT_EQ(fms_edit(text, "NAME", 1), Action::Enter);
    EXPECT_EQ(text, "        ");  // refused as not printable
}

TEST_F(FieldEntry, OperationsInANamedWindowLeaveTheTopAsItWas) {
    FedForm other = one_field_form();
    other.name = "SONGQ";
    // With the default column 10, this puts SONGQ's field on screen row 13 from column 12, clear
    // of ENTRY's field on row 6.
    other.default_row = 12;
    other.texts = {{"HINT", "From below"}};
    install({one_field_form(), other});
    win_open("SONGQ", -1, -1, 1);
    win_open("ENTRY", -1, -1, 1);
    fms_put_in("below", "NAME", 1, "SONGQ");
    EXPECT_EQ(screen_text(13, 12, 5), "below");
    // With two windows open, top is 1, the index of ENTRY counted from 0. Calls that name another
    // window must leave it there.
    EXPECT_EQ(_fms.top, 1);
    keys({BiosKey::typed('!'), BiosKey::Enter});
    std::string text;
    EXPECT_EQ(fms_edit_in(text, "NAME", 1, "SONGQ"), Action::Enter);
    EXPECT_EQ(text, "!elow   ");
    EXPECT_EQ(fms_get_text_in("HINT", text, "SONGQ"), 1);
    EXPECT_EQ(text, "From below");
    Byte attr = 0x2F;
    fms_set_attr_in(attr, "NAME", 1, "SONGQ");
    EXPECT_EQ(screen_attr(13, 12), 0x2F);
    EXPECT_EQ(_fms.top, 1);

    // A window that is not open: the message waits for Esc, and the screen and top stay.
    key_push(BiosKey::Esc);
    EXPECT_EQ(fms_get_text_in("HINT", text, "NOWIN"), 0);
    key_push(BiosKey::Esc);
    fms_put_in("gone", "NAME", 1, "NOWIN");
    // The text must not land in the top window's field instead, which is still blank.
    EXPECT_EQ(screen_text(6, 12, 4), "    ");
    EXPECT_EQ(_fms.top, 1);
    EXPECT_FALSE(key_waiting());
}

TEST_F(FieldEntry, CellsTakeTheirOwnAttributesAndEditShowOnlyWaitsForAKey) {
    install({one_field_form(Printable, 0, 3)});
    win_open("ENTRY", -1, -1, 1);
    fms_put("abc", "NAME", 1);
    Byte cells[3] = {0x1E, 0x4F, 0x70};
    fms_set_cells(cells, "NAME", 1);
    EXPECT_EQ(screen_attr(6, 13), 0x4F);
    EXPECT_EQ(fms_get_cells("NAME", 1), (std::vector<Byte>{0x1E, 0x4F, 0x70}));
    // The key ends the call and is not stored, so the field keeps "abc".
    keys({BiosKey::typed('z')});
    EXPECT_EQ(fms_edit_show("NAME", 1), Action::Typed);
    EXPECT_EQ(fms_get_field("NAME", 1), "abc");
    // Later edits must still be able to type here, so the field has to be Printable when the call
    // returns.
    EXPECT_EQ(fms_find_field("NAME", 1)->type, Printable);
    key_push(BiosKey::Esc);
    EXPECT_EQ(fms_edit_show("NONE", 1), Action::Missing);  // only the not-found message's Esc was read
    EXPECT_FALSE(key_waiting());
    win_close();

    install({one_field_form(Printable, 0, 3)}, 'M');
    win_open("ENTRY", -1, -1, 1);
    fms_set_cells(cells, "NAME", 1);
    EXPECT_EQ(cells[0], 0x0F);  // the caller's array is converted in place
    EXPECT_EQ(cells[2], 0x70);

    Word words[5] = {1, 2, 3, 4, 5};
    // The destination comes first, and the two ranges overlap. {1, 2, 3, 4, 5} must become {1, 1,
    // 2, 3, 5}; a plain copy from the front would spread the 1 and leave it in words[3].
    txt_copy_words(words + 1, words, 3);
    EXPECT_EQ(words[3], 3);
    EXPECT_EQ(words[4], 5);
    txt_copy_words(words, words + 1, 0);
    EXPECT_EQ(words[0], 1);
}

}  // namespace
}  // namespace kad

namespace kad {
namespace {

// SHELL names a program that ends at once without reading input, so the edit gets control back by
// itself. PROMPT is removed beforehand, so the last check can tell whether running the shell left
// it set in this process.
TEST_F(FieldEntry, CtrlDOpensTheShellAndTheEditGoesOnWithEveryWindowRedrawn) {
    ::setenv("SHELL", "/bin/true", 1);
    ::unsetenv("PROMPT");
    install({one_field_form()});
    win_open("ENTRY", -1, -1, 1);
    // One letter on each side of Ctrl-D: "ab" shows that the text and the cursor position survive
    // the shell.
    keys({BiosKey::typed('a'), BiosKey::CtrlD, BiosKey::typed('b'), BiosKey::Enter});
    std::string text;
    EXPECT_EQ(fms_edit(text, "NAME", 1), Action::Enter);
    EXPECT_EQ(text, "ab      ");
    EXPECT_EQ(screen_text(5, 10, 5), "Name:");  // the cleared screen was drawn again
    EXPECT_EQ(std::getenv("PROMPT"), nullptr);
}

}  // namespace
}  // namespace kad
