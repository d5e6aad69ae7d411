// VIEW shows a print file as the printer would: wide lines whole, the PC's characters as they look, and
// no printer control.

#include <cstdlib>

#include "tests/menu/menu_fixture.h"

namespace kad {
namespace {

TEST(View, ShowsTheTextWithoutPrinterControl) {
    TempDir dir;
    std::string wide(132, 'W');
    std::ofstream("2E905L28.PRN", std::ios::binary)
        << " WORK SHEET\r\n"
        << "+\x1b(s12H\r\n"                 // a printer string, sent on a line of its own
        << " \x1b" "Ebold\x0f text\r\n"     // control inside a line of text
        << " " << wide << "\r\n"
        << "\x0c caf\x82\r\n";              // a new page; code page 437
    // Without a pager on the path the text goes to standard output.
    std::string command = "PATH=/nonexistent " + std::string(KADENTRA_BIN_DIR) + "/VIEW 2e905l28.prn > shown.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in("shown.txt");
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), " WORK SHEET\n bold text\n " + wide + "\n" + std::string(40, '-') + "\n caf\xc3\xa9\n");
}

// A pager that notes how it was started (its file as FILE) and the first line it was given; it uses no
// program but the shell, as PATH holds nothing else.
void fake_pager(const fs::path& file) {
    std::ofstream(file) << "#!/bin/sh\n"
                           "n=$#; i=1; out=${0##*/}\n"
                           "for a; do if [ $i -lt $n ]; then out=\"$out $a\"; else out=\"$out FILE\"; last=$a; fi; "
                           "i=$((i+1)); done\n"
                           "echo \"$out\" > started.txt\n"
                           "{ IFS= read -r line; printf '%s\\n' \"$line\" > first.txt; IFS= read -r line; "
                           "printf '%s\\n' \"$line\" > second.txt; } < \"$last\"\n";
    fs::permissions(file, fs::perms::owner_all);
}

std::string read_line(const char* name) {
    std::ifstream in(name);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST(View, UsesThePagerAsSetAndLessUnwrappedOrSaysWhyNot) {
    TempDir dir;
    std::ofstream("2E905L28.PRN", std::ios::binary) << " WORK SHEET " << std::string(120, 'W') << "\r\n";
    fs::create_directory("bin");
    fake_pager(dir.path() / "bin" / "less");
    fake_pager(dir.path() / "mine");
    const std::string mine = (dir.path() / "mine").string();
    const std::string less = (dir.path() / "bin" / "less").string();
    const std::string long_name = "/" + std::string(100, 'n');
    // A note that PAGER is not used stands on the pager's first lines, each within the screen's 80 columns.
    struct Case {
        std::string pager;
        const char* started;
        std::string first, second;
    } cases[] = {
        {"", "less -S FILE", " WORK SHEET", ""},
        {"less", "less -S FILE", " WORK SHEET", ""},
        {mine + " --quit-at-end", "mine --quit-at-end FILE", " WORK SHEET", ""},
        {"nosuch -x", "less -S FILE", "(PAGER is \"nosuch -x\", but nosuch is no program that can be run; shown in",
         less + ")"},
        {long_name, "less -S FILE", "(PAGER is", std::string("\"").append(long_name, 0, 79)},  // a word too long is cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("PAGER=" + c.pager);
        fs::remove("started.txt");
        const std::string command = "PATH=" + (dir.path() / "bin").string() + " PAGER='" + c.pager + "' " +
                                    KADENTRA_BIN_DIR + "/VIEW 2E905L28.PRN 2> said.txt";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(read_line("started.txt"), c.started);
        const bool refused = c.first.starts_with("(");
        if (refused) {
            EXPECT_EQ(read_line("first.txt"), c.first);
            EXPECT_EQ(read_line("second.txt"), c.second);
        } else {
            EXPECT_EQ(read_line("first.txt").substr(0, c.first.size()), c.first);
        }
        EXPECT_EQ(read_line("said.txt").starts_with("VIEW: PAGER is"), refused) << read_line("said.txt");
    }
}

// A pager that fails, or that cannot be started, is the viewer's failure: it says so and ends with 1, so
// that the print-file manager tells the operator that the file was not shown.
TEST(View, APagerThatFailsIsReported) {
    TempDir dir;
    std::ofstream("2E905L28.PRN", std::ios::binary) << " WORK SHEET\r\n";
    std::ofstream("failing") << "#!/bin/sh\nexit 3\n";
    fs::permissions("failing", fs::perms::owner_all);
    std::ofstream("unstartable") << "#!/nonexistent/interpreter\n";
    fs::permissions("unstartable", fs::perms::owner_all);
    struct Case {
        const char* pager;
        const char* said;
    } cases[] = {{"failing", "failed (exit code 3)"}, {"unstartable", "could not be started"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pager);
        const std::string pager = (dir.path() / c.pager).string();
        const std::string command = "PAGER='" + pager + "' " + KADENTRA_BIN_DIR + "/VIEW 2E905L28.PRN 2> said.txt";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(read_line("said.txt"), "VIEW: the pager " + pager + " " + c.said);
    }
}

}  // namespace
}  // namespace kad
