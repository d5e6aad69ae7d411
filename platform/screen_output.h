#pragma once
// What a terminal shows of the 25 x 80 screen, and the escape sequences that bring it up to date.
//
// A terminal with fewer than 25 rows (24 is a common default) shows the last rows of the screen, 1 to 24,
// and the message line (row 0), whenever it holds a message, on its first row in place of row 1: the
// message and the screen's bottom rows are always in sight. When the cursor is above the view's second
// row, the view moves up until the cursor is on its second row (at the top, rows 0 to 23), so that the
// cursor is never out of sight or under a message. Columns past the terminal's width are cut.

#include <span>
#include <string>
#include <vector>

#include "platform/terminal.h"

namespace kad {

/// The cells a terminal shows, row by row, and the size of the terminal around them.
struct TerminalImage {
    int rows = 0;           ///< rows of the screen shown (at most 25)
    int cols = 0;           ///< columns shown (at most 80)
    int terminal_rows = 0;  ///< the terminal's own size, for clearing what lies beyond the screen
    int terminal_cols = 0;
    bool valid = false;     ///< false: the terminal's content is unknown and everything is sent again
    std::vector<Cell> cells;
};

/// The screen row shown on the terminal's first row, for a terminal of `terminal_rows` rows.
int view_top(int terminal_rows, int cursor_row);

/// What a terminal of the given size shows of the screen, starting at screen row `top`.
TerminalImage compose_view(std::span<const Cell> screen, int terminal_rows, int terminal_cols, int top);

/// Appends to `out` the escape sequences that turn what the terminal shows (`shown`) into `want`, sending
/// only cells that differ, and makes `shown` equal to `want`. Every byte of a cell becomes a printable
/// character: no control byte of the data reaches the terminal.
void render_changes(const TerminalImage& want, TerminalImage& shown, bool monochrome, std::string& out);

/// The escape sequence that puts the terminal's cursor on a row and column (0-based).
std::string cursor_move_sequence(int row, int col);

/// The escape sequence that selects the colours of a PC attribute (or its look on a monochrome terminal).
std::string attribute_sequence(Byte attr, bool monochrome);

}  // namespace kad
