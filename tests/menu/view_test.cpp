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

}  // namespace
}  // namespace kad
