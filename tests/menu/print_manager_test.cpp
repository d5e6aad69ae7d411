// The print-file manager: the list as shown, the marks carried out on the files, and copies.

#include <cctype>
#include <chrono>
#include <cstdlib>

#include "menu/print_files/print_manager.h"
#include "platform/fatal.h"
#include "screen/settings.h"
#include "tests/menu/menu_fixture.h"

namespace kad {
namespace {

class PrintManager : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        build();
        SCRSET.HRSTYL = 1;
        fms_init('C', 'N');
    }
    void TearDown() override {
        unsetenv("KADENTRA_PRINTER");
        MenuTest::TearDown();
    }
    static void file(const std::string& name, const std::string& body = "report\n") { std::ofstream(name) << body; }
    /// Runs the manager until it returns, or until the keys run out.
    static bool run() {
        try {
            PRTMGR();
            return true;
        } catch (const Fatal&) {
            return false;
        }
    }
};

TEST_F(PrintManager, NoFilesIsSaidAndEscLeaves) {
    EXPECT_FALSE(run());  // waiting for Esc
    EXPECT_NE(message().find("There are no print files"), std::string::npos) << message();
}

TEST_F(PrintManager, ListsNewestFirstWithDateTimeAndTitle) {
    file("2E905L33.PRN");   // 15 March 09:05, titles list
    file("2ED07028.PRN");   // 15 March 13:07, work sheet
    file("NOTES.PRN");      // not a report of the suite
    file("2U905L33.PRN");   // 31 March? no: 'U' is the 31st, March has one
    file("1U905L33.PRN");   // 31 February: no such date
    EXPECT_FALSE(run());
    std::string s = screen();
    EXPECT_NE(s.find("Files   5"), std::string::npos) << s;
    // Descending by name: NOTES, 2U9, 2ED, 2E9, 1U9.
    // The list's rows start at screen row 3, column 2.
    EXPECT_EQ(screen_text(3, 2, 53), std::string(17, ' ') + "NOTES    NOT A REPORT OF THIS SYSTEM");
    EXPECT_EQ(screen_text(4, 2, 30), "     3/31  9:05A TITLES LIST  ");
    EXPECT_EQ(screen_text(5, 2, 30), "     3/15  1:07P WORK SHEET   ");
    EXPECT_EQ(screen_text(6, 2, 30), "     3/15  9:05A TITLES LIST  ");
    EXPECT_EQ(screen_text(7, 2, 53), std::string(17, ' ') + "1U905L33 NOT A REPORT OF THIS SYSTEM");
}

TEST_F(PrintManager, MarksAreCarriedOut) {
    fs::path printer = dir.path() / "printer.out";
    setenv("KADENTRA_PRINTER", printer.c_str(), 1);
    for (int i = 1; i <= 9; ++i) file("2E9" + std::to_string(10 + i) + "L33.PRN", "file " + std::to_string(i) + "\n");
    file("2EA00028.PRN", "doomed\n");
    // The newest file is marked D; the nine others P; then G at the command line and R.
    type("D");
    for (int i = 0; i < 9; ++i) type("P");
    type("\rG");
    type("\rR");
    EXPECT_TRUE(run());
    EXPECT_FALSE(fs::exists("2EA00028.PRN"));
    std::string printed = bytes_of(printer);
    for (int i = 2; i <= 9; ++i) EXPECT_NE(printed.find("file " + std::to_string(i)), std::string::npos) << i;
    EXPECT_EQ(printed.find("file 1\n"), std::string::npos) << "the ninth stays unprinted";
    EXPECT_TRUE(fs::exists("2E911L33.PRN"));
    EXPECT_NE(screen().find("Files   9"), std::string::npos) << screen();
    EXPECT_EQ(screen_text(3, 2, 1), " ");  // no mark left
}

TEST_F(PrintManager, WhatTheMarksDidStaysShownOverTheList) {
    file("2E905L33.PRN");
    file("2E906L33.PRN");
    type("D\rG");
    EXPECT_FALSE(run());
    EXPECT_NE(message().find("Done"), std::string::npos) << message();
    EXPECT_NE(screen().find("Files   1"), std::string::npos) << screen();
}

// A print that fails is said until Esc, and then nothing claims that the marks were carried out.
TEST_F(PrintManager, AFailedPrintIsTheLastWordNeverDone) {
    struct Case {
        fs::path printer;
        const char* before_esc;
        const char* last;
    };
    const Case cases[] = {{dir.path() / "printer.out", nullptr, "Done"},
                          {dir.path() / "no such folder" / "prn", "A file could not be printed; its mark stays", ""}};
    file("2E905L33.PRN");
    auto said = [] {
        std::string m = message();
        return m.erase(m.find_last_not_of(' ') + 1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer.string());
        setenv("KADENTRA_PRINTER", c.printer.c_str(), 1);
        key_clear_queue();
        type("P\rG");
        EXPECT_FALSE(run());
        if (c.before_esc) {
            EXPECT_EQ(said(), std::string(c.before_esc) + " - Press Escape (Esc)");
            type("P\rG\x1b");
            EXPECT_FALSE(run());  // back in the list, under what was said last
        }
        EXPECT_EQ(said(), c.last);
    }
}

TEST_F(PrintManager, MoreThanEightToPrintIsSaidAndStaysShown) {
    setenv("KADENTRA_PRINTER", (dir.path() / "printer.out").c_str(), 1);
    for (int i = 1; i <= 9; ++i) file("2E9" + std::to_string(10 + i) + "L33.PRN");
    struct Case {
        int marked;
        const char* shown;
    };
    for (Case c : {Case{8, "Done"}, Case{9, "Only the first 8 marked files"}}) {
        key_clear_queue();
        for (int i = 0; i < c.marked; ++i) type("P");
        type("\rG");
        EXPECT_FALSE(run());
        EXPECT_EQ(message().substr(0, std::string(c.shown).size()), c.shown) << c.marked;
    }
}

TEST_F(PrintManager, OfMoreThanTwoHundredTheNewestWrittenAreListed) {
    // The oldest written file has the name that would sort first; it is the one left out.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
    file("2U905L33.PRN");
    fs::last_write_time("2U905L33.PRN", old);
    for (int i = 0; i < 200; ++i) file("2E9" + std::string(1, "0123456789ABCDEFGHIJ"[i / 10]) + std::to_string(i % 10) + "L" + std::to_string(10 + i % 40) + ".PRN");
    EXPECT_FALSE(run());
    EXPECT_NE(screen().find("Files 200"), std::string::npos) << screen();
    EXPECT_EQ(screen().find("3/31"), std::string::npos) << "the oldest file stays out: " << screen();
}

TEST_F(PrintManager, DeletingEveryFileLeaves) {
    file("2E905L33.PRN");
    file("2E906L33.PRN");
    type("DD\rG");
    EXPECT_TRUE(run());
    EXPECT_TRUE(find_files("*.PRN").empty());
}

TEST_F(PrintManager, CopiesToADirectoryButNeverToACommand) {
    file("2E905L33.PRN", "the report\n");
    fs::create_directory("out");
    type("Cout\r");
    type("C out >x\r\x1b");
    type("\rR");
    EXPECT_TRUE(run());
    EXPECT_EQ(bytes_of("out/2E905L33.PRN"), "the report\n");
    EXPECT_FALSE(fs::exists("x"));
    EXPECT_EQ(find_files("*", "out").size(), 1u);

    // Letters come from the keyboard in upper case: the directories are found whatever their case.
    fs::create_directories("Reports/march");
    key_clear_queue();
    type("CREPORTS/MARCH/\r");
    EXPECT_FALSE(run());
    EXPECT_EQ(bytes_of("Reports/march/2E905L33.PRN"), "the report\n");
    EXPECT_NE(message().find("The file is copied"), std::string::npos) << "the list's help hides it: " << message();
    EXPECT_FALSE(fs::exists("REPORTS"));

    // A path from the root is a place on the station's own drive; this machine's paths are no places.
    fs::create_directories("Kept/all");
    key_clear_queue();
    type("C\\KEPT\\ALL\r");
    EXPECT_FALSE(run());
    EXPECT_EQ(bytes_of("Kept/all/2E905L33.PRN"), "the report\n");
    EXPECT_NE(message().find("The file is copied"), std::string::npos) << message();
    std::string root_path = (fs::current_path() / "Kept").string();
    for (char& c : root_path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    key_clear_queue();
    type("C" + root_path + "\r");
    EXPECT_FALSE(run());
    EXPECT_NE(message().find("not to a command"), std::string::npos) << message();
    EXPECT_FALSE(fs::exists("Kept/2E905L33.PRN"));

    // A copy that fails says so.
    key_clear_queue();
    type("Cnowhere/at/all\r");
    EXPECT_FALSE(run());
    EXPECT_NE(message().find("could not be copied"), std::string::npos) << message();
}

TEST_F(PrintManager, EscMovesUpAndTheCommandLineRefusesOtherLetters) {
    file("2E905L33.PRN");
    file("2E906L33.PRN");
    type(" ");         // the first row gets a blank mark, the second becomes current
    key_push(keys::Esc);  // back to the first
    type("D\rX");
    EXPECT_FALSE(run());
    EXPECT_NE(message().find("INVALID ACTION CODE"), std::string::npos) << message();
    EXPECT_EQ(screen_text(3, 2, 1), "D");
}

TEST(PrintNames, RowPartsOfANameDecodeAsTheyShould) {
    EXPECT_EQ(PRNEXT(Text<8>("2E905L33")), "2E905L33.PRN");
    EXPECT_EQ(PRNEXT(Text<8>("AB.PRN")), "AB.PRN");
    EXPECT_EQ(B36VAL('0'), 1);
    EXPECT_EQ(B36VAL('Z'), 36);
    EXPECT_EQ(B36VAL('a'), 0);
    SCRSET.HRSTYL = 1;
    EXPECT_EQ(MINTXT(0).str(), "12:00M");
    EXPECT_EQ(MINTXT(12 * 60 + 5).str(), "12:05N");
    EXPECT_EQ(MINTXT(23 * 60 + 59).str(), "11:59P");
    SCRSET.HRSTYL = 0;
    EXPECT_EQ(std::string(MINTXT(9 * 60 + 5).bytes.data(), 6), " 9:05 ");
}

}  // namespace
}  // namespace kad
