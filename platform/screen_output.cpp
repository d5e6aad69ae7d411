#include "platform/screen_output.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"

namespace kad {

int view_top(int terminal_rows, int cursor_row) {
    if (terminal_rows >= ScreenRows) return 0;
    int bottom = ScreenRows - std::max(terminal_rows, 1);  // the view that ends with the screen's last row
    if (cursor_row > bottom) return bottom;
    return std::clamp(cursor_row - 1, 0, bottom);  // the cursor on the second row, below a message
}

TerminalImage compose_view(std::span<const Cell> screen, int terminal_rows, int terminal_cols, int top) {
    TerminalImage view;
    view.terminal_rows = std::max(terminal_rows, 1);
    view.terminal_cols = std::max(terminal_cols, 1);
    view.rows = std::min(view.terminal_rows, ScreenRows);
    view.cols = std::min(view.terminal_cols, ScreenCols);
    view.valid = true;
    view.cells.resize(static_cast<std::size_t>(view.rows * view.cols));
    auto at = [&](int row, int col) { return screen[static_cast<std::size_t>(row * ScreenCols + col)]; };
    bool message = false;
    for (int c = 0; c < ScreenCols; ++c) message = message || (at(0, c).ch != 0 && at(0, c).ch != ' ');
    for (int r = 0; r < view.rows; ++r) {
        int source = (r == 0 && top > 0 && message) ? 0 : std::min(top + r, ScreenRows - 1);
        for (int c = 0; c < view.cols; ++c) {
            view.cells[static_cast<std::size_t>(r * view.cols + c)] = at(source, c);
        }
    }
    return view;
}

namespace {
void append_number(std::string& out, int n) { out.append(std::to_string(n)); }
}  // namespace

std::string cursor_move_sequence(int row, int col) {
    std::string s = "\x1b[";
    append_number(s, row + 1);
    s += ';';
    append_number(s, col + 1);
    s += 'H';
    return s;
}

std::string attribute_sequence(Byte attr, bool monochrome) {
    // PC colour order (blue, green, cyan, red ...) against the terminal's (red, green, yellow, blue ...).
    static constexpr std::array<int, 8> ansi = {0, 4, 2, 6, 1, 5, 3, 7};
    int fg = attr & 0x07;
    int bg = (attr >> 4) & 0x07;
    bool bright = (attr & 0x08) != 0;
    bool blink = (attr & 0x80) != 0;
    std::string s = "\x1b[0";
    if (monochrome) {
        if ((attr & 0x77) == 0) {
            s += ";8";  // black on black: nothing to see
        } else {
            if (bg != 0) s += ";7";
            if (bright) s += ";1";
            if (fg == 1 && bg == 0) s += ";4";  // the monochrome adapter's underline attribute
        }
    } else {
        s += ';';
        append_number(s, (bright ? 90 : 30) + ansi[static_cast<std::size_t>(fg)]);
        s += ';';
        append_number(s, 40 + ansi[static_cast<std::size_t>(bg)]);
    }
    if (blink) s += ";5";
    s += "m";
    return s;
}

void render_changes(const TerminalImage& want, TerminalImage& shown, bool monochrome, std::string& out) {
    bool full = !shown.valid || shown.rows != want.rows || shown.cols != want.cols ||
                shown.terminal_rows != want.terminal_rows || shown.terminal_cols != want.terminal_cols;
    int at_row = -1, at_col = -1;
    int attr = -1;
    for (int r = 0; r < want.rows; ++r) {
        for (int c = 0; c < want.cols; ++c) {
            auto i = static_cast<std::size_t>(r * want.cols + c);
            const Cell& cell = want.cells[i];
            if (!full && shown.cells[i] == cell) continue;
            if (r != at_row || c != at_col) {
                out += cursor_move_sequence(r, c);
                at_row = r;
                at_col = c;
            }
            if (cell.attr != attr) {
                out += attribute_sequence(cell.attr, monochrome);
                attr = cell.attr;
            }
            append_utf8(out, cp437_to_unicode(cell.ch));
            // Autowrap is off while the screen is ours, so the last column holds the cursor where it is.
            at_col = c + 1 < want.cols ? c + 1 : -1;
        }
    }
    if (full) {
        // Whatever the terminal holds beyond the screen is cleared, in the terminal's own colours.
        out += "\x1b[0m";
        if (want.terminal_cols > want.cols) {
            for (int r = 0; r < want.rows; ++r) out += cursor_move_sequence(r, want.cols) + "\x1b[K";
        }
        if (want.terminal_rows > want.rows) out += cursor_move_sequence(want.rows, 0) + "\x1b[J";
    } else if (attr >= 0) {
        out += "\x1b[0m";
    }
    shown = want;
}

}  // namespace kad
