/*
 * Checks three steps of key handling: turning a key code into an action, moving from field to
 * field by that action, and showing help on F1 while a read waits for a key. The first two are
 * tables of cases. The help tests install a small forms library, open ENTRY, queue keys and then
 * read. A read that finds the queue empty throws Fatal, which the tests use to stop with a help
 * page still on screen and inspect it. Window and help state is kept in the global _fms.
 */
#include "platform/fatal.h"
#include "tests/screen/forms_fixture.h"

namespace kad {
namespace {

using ActionKeys = FormsTest;

// The low byte of a code counts as well as the high one: 0x1E00 is Alt-A, 0x1E01 is Ctrl-A and
// 0x1E61 is a typed character. Shift-Tab and Left share the action of Esc, and F11, F12 and
// Shift-F1 come out as Typed.
TEST(KeyActions, EveryKeyHasItsActionCode) {
    struct Case {
        KeyCode key;
        Action action;
    } cases[] = {
        {BiosKey::Enter, Action::Enter},      {BiosKey::Tab, Action::Tab},
        {BiosKey::Esc, Action::Escape},       {BiosKey::ShiftTab, Action::Escape},
        {BiosKey::Left, Action::Escape},      {BiosKey::End, Action::End},
        {BiosKey::Down, Action::Down},        {BiosKey::PgDn, Action::PgDn},
        {BiosKey::Right, Action::Right},      {BiosKey::Home, Action::Home},
        {BiosKey::Up, Action::Up},            {BiosKey::PgUp, Action::PgUp},
        {BiosKey::Ins, Action::Ins},          {BiosKey::Del, Action::Del},
        {BiosKey::CtrlEnd, Action::CtrlEnd},  {BiosKey::CtrlPgDn, Action::CtrlPgDn},
        {BiosKey::CtrlLeft, Action::CtrlLeft}, {BiosKey::CtrlRight, Action::CtrlRight},
        {BiosKey::CtrlHome, Action::CtrlHome}, {BiosKey::CtrlPgUp, Action::CtrlPgUp},
        {0x1E00, alt_letter('A')},            {0x1000, alt_letter('Q')},
        {0x2C00, alt_letter('Z')},            {0x3200, alt_letter('M')},
        {0x1E01, ctrl_letter('A')},           {0x2C1A, ctrl_letter('Z')},
        {BiosKey::CtrlI, static_cast<Action>(173)}, {BiosKey::CtrlM, Action::CtrlM},
        {BiosKey::CtrlH, static_cast<Action>(172)}, {BiosKey::CtrlJ, Action::CtrlJ},
        {BiosKey::F1, Action::F1},            {BiosKey::F10, Action::F10},
        {BiosKey::function(5), function_key(5)}, {0x7800, alt_digit(1)},
        {0x8000, alt_digit(9)},               {0x8100, Action::Alt0},
        {BiosKey::typed('a'), Action::Typed}, {0x1E61, Action::Typed},
        {BiosKey::Backspace, Action::Typed},  {BiosKey::F11, Action::Typed},
        {BiosKey::F12, Action::Typed},        {0x5400, Action::Typed},  // Shift-F1
    };
    for (const Case& c : cases) EXPECT_EQ(fms_action(c.key), c.action) << std::hex << c.key;
}

// The last argument, 4, is the highest index and not the number of fields: Tab on 4 stays on 4,
// and End goes from 1 to 4. F2 is no movement and leaves the index alone.
TEST(KeyActions, NextIndexStepsBetweenFieldsWithinBounds) {
    struct Case {
        int current;
        Action action;
        int want;
    } cases[] = {
        {2, Action::Enter, 3}, {4, Action::Tab, 4},  {1, Action::Typed, 2}, {1, Action::Down, 2},
        {1, Action::Right, 2}, {2, Action::Escape, 1}, {0, Action::Up, 0},  {3, Action::Back, 2},
        {3, Action::Home, 0},  {3, Action::PgUp, 0}, {1, Action::End, 4},   {1, Action::PgDn, 4},
        {2, Action::F2, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(fms_next_index(c.current, c.action, 4), c.want) << code(c.action);
}

/// A form with help, a field with help number 3, and the help pages it names.
std::vector<FedForm> forms_with_help() {
    FedForm f = one_field_form();
    f.help = "EHELP";
    // The help number is joined to the form's help name, so EHELP and 3 lead to the page EHELP3.
    f.fields[0].flags = 3;
    FedForm general;
    general.name = "EHELP";
    general.kind = 1;
    general.width = 12;
    general.height = 2;
    general.lines = {"General help"};
    general.default_row = 15;
    general.help = "more";
    FedForm particular = general;
    particular.name = "EHELP3";
    particular.lines = {"Field help"};
    particular.help = "";
    FedForm more = general;
    more.name = "more";
    more.lines = {"More help"};
    more.help = "";
    FedForm same_name_form = one_field_form();
    same_name_form.name = "EHELP";  // a form of the same name: help loading must not find it
    same_name_form.lines = {"Not help"};
    return {f, general, particular, more, same_name_form};
}

TEST_F(ActionKeys, F1ShowsHelpAndEscClosesItWithoutEndingTheRead) {
    install(forms_with_help());
    win_open("ENTRY", -1, -1, 1);
    keys({BiosKey::F1});
    keys({BiosKey::Esc});  // closes the help and is consumed
    keys({BiosKey::typed('k')});
    EXPECT_EQ(fms_get_key(), BiosKey::typed('k'));
    EXPECT_EQ(_fms.open, 1);
    EXPECT_EQ(_fms.help_loading, 0);

    // While help is shown: F1 opens the help page that it names, in its place; another key closes it.
    keys({BiosKey::F1, BiosKey::F1, BiosKey::F1});
    // The three F1 go through EHELP to "more", whose own help name is empty, and none of them
    // reaches the caller. Down closes the help too but, unlike Esc, is also returned by the read.
    keys({BiosKey::Down});
    video_cell(15, 0) = Cell{'x', 0};
    EXPECT_EQ(fms_get_key(), BiosKey::Down);
    EXPECT_EQ(_fms.open, 1);
    EXPECT_EQ(screen_text(15, 0, 1), "x");  // the screen under the help is back
}

TEST_F(ActionKeys, TheHelpOnScreenIsTheOneTheKeysAsk) {
    install(forms_with_help());
    win_open("ENTRY", -1, -1, 1);
    FLDREC* f = fms_find_field("NAME", 1);
    keys({BiosKey::F1});
    EXPECT_THROW(fms_field_key(*f), Fatal);  // stops while the help is shown: no more keys
    EXPECT_EQ(screen_text(15, 0, 10), "Field help");
    EXPECT_EQ(_fms.open, 2);
    EXPECT_EQ(_fms.help_loading, 1);
    // The exception left the help window open and its flag set, so the state is put back by hand.
    // Otherwise the next F1 would act on the help page instead of on the form.
    win_close();
    _fms.help_loading = 0;
    _fms.top = 0;

    keys({BiosKey::F1});
    EXPECT_THROW(fms_get_key(), Fatal);
    EXPECT_EQ(screen_text(15, 0, 12), "General help");
    // Nothing is put back this time: EHELP is still open, so this F1 follows that page's own help
    // name.
    keys({BiosKey::F1});
    EXPECT_THROW(fms_get_key(), Fatal);  // the general page's own help, in its place
    EXPECT_EQ(screen_text(15, 0, 9), "More help");
}

TEST_F(ActionKeys, F1IsAnOrdinaryKeyOnAFormWithoutHelp) {
    install({one_field_form()});
    win_open("ENTRY", -1, -1, 1);
    keys({BiosKey::F1});
    std::string text;
    EXPECT_EQ(fms_edit(text, "NAME", 1), Action::F1);
}

TEST_F(ActionKeys, HelpKeysAreCutToSixCharactersUnlessLowerCase) {
    FedForm f = one_field_form();
    f.help = "LONGHL";
    // EHELP3 above has exactly six characters and stays whole. Here the digit is the seventh and
    // is lost, so the field gets the page that the form itself names.
    f.fields[0].flags = 2;
    FedForm help;
    help.name = "LONGHL";
    help.kind = 1;
    help.lines = {"Six letters"};
    help.default_row = 15;
    install({f, help});
    win_open("ENTRY", -1, -1, 1);
    keys({BiosKey::F1});
    EXPECT_THROW(fms_field_key(*fms_find_field("NAME", 1)), Fatal);
    EXPECT_EQ(screen_text(15, 0, 11), "Six letters");  // "LONGHL2" is looked up as LONGHL
}

}  // namespace
}  // namespace kad
