// The screen and keyboard with no terminal started: how tests drive screens, by keys in and cells out.

#include <gtest/gtest.h>

#include "platform/fatal.h"
#include "platform/terminal.h"

namespace kad {
namespace {

std::string row_text(int row) {
    std::string text;
    for (int c = 0; c < ScreenCols; ++c) text += static_cast<char>(video_cell(row, c).ch);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(Headless, QueuedKeysComeBackInOrderAndAnEmptyQueueEndsTheWait) {
    key_clear_queue();
    key_push(keys::F10);
    key_push_text("t\r\x1b\t\b\x04\x82");
    std::vector<KeyCode> got;
    while (key_waiting()) got.push_back(key_read());
    std::vector<KeyCode> want = {keys::F10, keys::typed('t'), keys::Enter,   keys::Esc,
                                 keys::Tab, keys::Backspace, keys::ctrl('D'), KeyCode{0x0082}};
    EXPECT_EQ(got, want);  // queued keys are taken as given: no Caps Lock stand-in
    try {
        key_read();
        FAIL() << "a wait with nothing queued returned";
    } catch (const Fatal& f) {
        EXPECT_EQ(f.code, ExitCode::NoInput);
    }
}

TEST(Headless, ConsoleLinesAreWrittenAtTheCursorAndScrollTheScreen) {
    for (auto& cell : video_cells()) cell = Cell{};
    video_cell(0, 0) = Cell{'T', 0x07};
    cursor_place(23, 0);
    console_write_line("BAD CART IN ADDLOG");
    EXPECT_EQ(row_text(23), "BAD CART IN ADDLOG");
    console_write_line("SECOND");  // its line end on the last row moves the screen up, as on DOS
    EXPECT_EQ(row_text(22), "BAD CART IN ADDLOG");
    EXPECT_EQ(row_text(23), "SECOND");
    EXPECT_EQ(row_text(24), "");
    EXPECT_EQ(cursor_row(), 24);
    console_write_line("THIRD");
    EXPECT_EQ(row_text(21), "BAD CART IN ADDLOG");
    EXPECT_EQ(row_text(23), "THIRD");
    EXPECT_EQ(row_text(0), "");  // the top rows went up and out
}

}  // namespace
}  // namespace kad
