// The main menu and the scheduling menu: from the keys typed (or the command tail) to the screen shown and
// the program that would start in MAIN's place.

#include <fstream>
#include <map>
#include <optional>

#include "menu/main_menu.h"
#include "data/station_files.h"
#include "data/write_mark.h"
#include "platform/fatal.h"
#include "tests/menu/menu_fixture.h"

namespace kad {
namespace {

class MainMenu : public MenuTest {
  protected:
    /// Runs the menu on the queued keys; the command it hands over, or "" when it ended.
    std::string run(std::string_view tail = "") {
        std::optional<Command> next = MENU(tail);
        return next ? next->str().substr(0, next->str().find_last_not_of(' ') + 1) : "";
    }
};

TEST_F(MainMenu, EachChoiceStartsItsProgram) {
    struct Case {
        std::string keys, tail, command;
    } cases[] = {
        {"1\r", "", "RUN FELUMA"},   {"2\r", "", "RUN GRONDE"},  {"3\r", "", "RUN TORV"},
        {"6\r", "", "RUN BIXEL"},    {"7\r", "", "RUN MORLIP"},  {"8\r", "", "RUN SOLVAR"},
        {"9\r", "", "RUN HEPTIK"},   {"11\r", "", "RUN VOSKAT"}, {" 7\r", "", "RUN MORLIP"},
        {"4\r1", "", "RUN ZANTOR"},  {"4\r2", "", "RUN VERANT"}, {"2", " 4", "RUN VERANT"},
        {"", " 9", "RUN HEPTIK"},    {"\r\r1\r", "", "RUN FELUMA"},
    };
    build();
    for (const Case& c : cases) {
        SCOPED_TRACE("keys '" + c.keys + "' tail '" + c.tail + "'");
        key_clear_queue();
        type(c.keys);
        EXPECT_EQ(run(c.tail), c.command);
        EXPECT_FALSE(key_waiting());
    }
}

TEST_F(MainMenu, ShowsTheStationAndEndsOnTheLogo) {
    build();
    type("0\r");
    EXPECT_EQ(run(), "");
    EXPECT_TRUE(on_screen("Music scheduling")) << screen();

    // The menu before the choice: station identity and data version.
    key_clear_queue();
    type("5");  // a choice half typed: the menu waits in ACTION
    EXPECT_THROW(run(), Fatal);
    EXPECT_TRUE(on_screen("Station KTST-FM")) << screen();
    EXPECT_TRUE(on_screen("Data version 11.36")) << screen();
    EXPECT_EQ(message().find("not converted"), std::string::npos);
}

TEST_F(MainMenu, OldDataIsWarnedAbout) {
    std::string text = tiny_station_text()["station.txt"];
    text.replace(text.find("11.36"), 5, "11.35");
    build({{"station.txt", text}});
    type("0");
    EXPECT_THROW(run(), Fatal);
    EXPECT_NE(message().find("This data not converted for this version of the programs"), std::string::npos)
        << message();
}

TEST_F(MainMenu, WrongChoicesAreAskedAgainAndNoNumberEnds) {
    build();
    type("13\r");
    EXPECT_THROW(run(), Fatal);
    EXPECT_NE(message().find("INVALID ACTION CODE"), std::string::npos) << message();

    key_clear_queue();
    type("X\r");
    EXPECT_EQ(run(), "");
    EXPECT_TRUE(on_screen("Music scheduling"));
}

TEST_F(MainMenu, AWrongChoiceInTheTailShowsTheMenuFirst) {
    build();
    EXPECT_THROW(run(" 13"), Fatal);
    EXPECT_NE(message().find("INVALID ACTION CODE"), std::string::npos) << message();
    EXPECT_TRUE(on_screen("Your choice")) << screen();
}

TEST_F(MainMenu, AStationThatAnInterruptedWriteLeftOpensTheMenuSayingSoWithItsRestoreInReach) {
    build();
    std::ofstream(WRITE_MARK) << "VERANT\n";
    const std::string said = "VERANT was interrupted writing; restore it from the backup";
    // The choice in the tail is not taken: the menu waits, and says why.
    EXPECT_THROW(run(" 4"), Fatal);
    EXPECT_EQ(message().substr(0, said.size()), said) << screen();
    EXPECT_TRUE(on_screen("Your choice")) << screen();
    EXPECT_FALSE(on_screen("Set up a scheduling run")) << screen();

    // The backup menu's restore screen opens on the station and asks for the drive.
    key_clear_queue();
    type("12\r4");
    EXPECT_THROW(run(), Fatal);
    EXPECT_NE(message().find("drive that holds the backup"), std::string::npos) << screen();

    // A screen that needs the station refuses it with the way out in sight: a line too long for the
    // message line gives up its end, here the scratch files that the menu's start named.
    std::ofstream(WRITE_MARK) << "RANVOK\n11LP.DAT.$$$\n11TUNE.DAT.$$$\n11CLOCKS.DAT.$$$\n";
    key_clear_queue();
    type("5\r");
    EXPECT_THROW(run(), Fatal);
    const std::string line = message();
    EXPECT_EQ(line.substr(0, 58), "RANVOK was interrupted writing; restore it from the backup") << screen();
    EXPECT_TRUE(line.ends_with(" - Press Escape (Esc)")) << screen();
}

TEST_F(MainMenu, TheSchedulingMenuComesBackToTheMainMenu) {
    build();
    // From the tail, over a blank screen; 0 leaves it for the main menu.
    type("0");
    EXPECT_THROW(run(" 4"), Fatal);
    EXPECT_TRUE(on_screen("Your choice")) << screen();
    EXPECT_FALSE(on_screen("Set up a scheduling run")) << screen();

    // A letter leaves it like 0; 7 is refused and asked again.
    key_clear_queue();
    type("4\r7");
    EXPECT_THROW(run(), Fatal);
    EXPECT_NE(message().find("INVALID ACTION CODE"), std::string::npos) << message();
    EXPECT_TRUE(on_screen("Set up a scheduling run")) << screen();

    key_clear_queue();
    type("4\rQ0\r");
    EXPECT_EQ(run(), "");
}

TEST_F(MainMenu, AfterReconciliationTheMenuStandsOnAClearScreen) {
    build();
    type("5\r" "\r");  // reconciliation, left at once with Enter at the hour
    type("5");          // the menu waits in ACTION
    EXPECT_THROW(run(), Fatal);
    EXPECT_TRUE(on_screen("Your choice")) << screen();
    for (int row = 23; row < ScreenRows; ++row) EXPECT_EQ(screen_text(row), std::string(ScreenCols, ' ')) << screen();
}

TEST_F(MainMenu, ThanksOnLeavingAScreenStaysOverTheRedrawnMenu) {
    build();
    for (const char* keys : {"4\r0", "5\r\r"}) {  // the scheduling menu left with 0; the reconciliation with Enter
        SCOPED_TRACE(keys);
        key_clear_queue();
        type(keys);
        EXPECT_THROW(run(), Fatal);  // the main menu waits for the next choice
        EXPECT_TRUE(on_screen("Your choice")) << screen();
        EXPECT_EQ(message().substr(0, 10), "THANK YOU ") << screen();
    }
}

TEST_F(MainMenu, AStationHeldElsewhereIsRefusedOnTheMessageLineAndTheMenuComesBack) {
    build();
    std::map<std::string, std::string> before;
    for (const auto& f : fs::directory_iterator(dir.path())) before[f.path().filename()] = bytes_of(f.path());
    constexpr int HOLDER = 90;  // another program: the editor holds the song file for itself alone
    ASSERT_TRUE(file_open(HOLDER, "11TUNE.DAT", TUNE_RECORD, OpenHow::Existing, Sharing::Exclusive));
    const std::string refused = "cannot open 11TUNE.DAT: in use by another program - Press Escape (Esc)";

    // Each utility of the scheduling menu: the refusal waits for Esc over the scheduling menu.
    for (const char* keys : {"4\r3", "4\r4", "4\r5"}) {
        SCOPED_TRACE(keys);
        key_clear_queue();
        type(keys);
        EXPECT_THROW(run(), Fatal);
        EXPECT_EQ(message(), refused + std::string(ScreenCols - refused.size(), ' '));
        EXPECT_TRUE(on_screen("Set up a scheduling run")) << screen();
    }
    // After Esc the operator chooses again from the menu they were in; the reconciliation's is the main one.
    key_clear_queue();
    type("4\r3\x1b" "4\x1b" "5\x1b" "0" "5\r\x1b" "0\r");
    EXPECT_EQ(run(), "");
    EXPECT_TRUE(on_screen("Music scheduling")) << screen();

    file_close(HOLDER);
    for (const auto& [name, bytes] : before) EXPECT_EQ(bytes_of(dir.path() / name), bytes) << name;
}

TEST(StationIdentity, CallLettersAndBand) {
    SETUP_RECORD s;
    s.CALLS = Text<4>("AB  ");
    s.BAND = 'A';
    EXPECT_EQ(station_identity(s), "AB-AM");
    s.CALLS = Text<4>("KDNT");
    s.BAND = ' ';
    EXPECT_EQ(station_identity(s), "KDNT");
    EXPECT_EQ(version_text(1136), "11.36");
    EXPECT_EQ(version_text(100), " 1.00");
}

}  // namespace
}  // namespace kad
