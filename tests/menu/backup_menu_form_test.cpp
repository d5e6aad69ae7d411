// The backup and restore menu as it stands over the main menu on a 25-row screen: inside the main frame,
// its own frame whole, and no black hole left by its hidden choice field.

#include "menu/backup/backup.h"
#include "platform/cp437.h"
#include "platform/fatal.h"
#include "tests/menu/menu_fixture.h"

namespace kad {
namespace {

class BackupMenuForm : public MenuTest {};

/// The row of the screen text as UTF-8, from column `col` for `n` cells.
std::string row_text(int row, int col, int n) {
    std::string s;
    for (int c = col; c < col + n; ++c) {
        const Byte ch = video_cell(row, c).ch;
        s += static_cast<char>(ch ? ch : ' ');
    }
    return cp437_to_utf8(s);
}

TEST_F(BackupMenuForm, TheBoxLiesWholeInsideTheMainFrame) {
    build();
    fms_init('C', 'N');
    fms_only_form("PDT");
    EXPECT_THROW(bak_menu(), Fatal);  // the keys run out with the menu open

    int frame_bottom = -1, top = -1, bottom = -1, left = -1, right = -1;
    for (int r = 1; r < ScreenRows; ++r) {
        if (video_cell(r, 0).ch == 0xC0) frame_bottom = r;  // └ in the first column
        for (int c = 1; c < ScreenCols; ++c) {
            if (top < 0 && row_text(r, c, 21) == "┌─ Backup and restore") top = r, left = c;
            if (top >= 0 && r > top && bottom < 0 && c == left && video_cell(r, c).ch == 0xC0) bottom = r;
        }
    }
    ASSERT_GE(top, 0) << screen();
    ASSERT_GT(bottom, top) << screen();
    for (int c = left + 1; c < ScreenCols && right < 0; ++c)
        if (video_cell(top, c).ch == 0xBF) right = c;  // ┐
    ASSERT_GT(right, left);
    EXPECT_LT(bottom, frame_bottom) << "the box must end above the main frame's bottom border\n" << screen();

    const std::string border = row_text(bottom, left, right - left + 1);
    EXPECT_EQ(border.find("  "), std::string::npos) << "a gap in the bottom border: " << border;
    EXPECT_TRUE(border.ends_with("──┘")) << border;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            EXPECT_NE(video_cell(r, c).attr & 0xF0, 0)
                << "a black hole at row " << r << " column " << c << ": " << row_text(r, left, right - left + 1);
}

}  // namespace
}  // namespace kad
