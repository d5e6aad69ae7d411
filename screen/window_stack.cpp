// The window stack: forms opened on top of the screen, saving what lies under them, and drawing.

#include <algorithm>
#include <new>

#include "screen/fms.h"
#include "screen/forms_internal.h"

namespace kad {
namespace {

bool on_screen(int row, int col) { return row >= 0 && row < _fms.rows && col >= 0 && col < _fms.columns; }

// Rows lie ScreenCols cells apart whatever _fms.columns says. The index is not checked here, so
// callers test on_screen first.
Cell& screen_cell(int row, int col) { return video_cells()[static_cast<std::size_t>(row * ScreenCols + col)]; }

/// Places a window as the form asks, kept on the screen where it fits.
void place(WINREC& w, int row, int col, const FormHeader& header) {
    if (row < 0) row = header.default_row;
    if (col < 0) col = header.default_col;
    row = std::max(std::min(row, _fms.rows), 1);
    col = std::max(std::min(col, _fms.columns), 0);
    // A window that would pass the edge is moved back: on 25 rows, one of height 10 asked for at
    // row 20 goes to 15. One larger than the screen gets a negative position, and the on_screen
    // tests skip what falls outside.
    if (col + w.width > _fms.columns) col = _fms.columns - w.width;
    if (row + w.height > _fms.rows) row = _fms.rows - w.height;
    w.rows_at = row;
    w.col_at = col;
}

// Cells off the screen are not copied but keep their place in the block, so put_back finds each
// cell at the same index. The window must not move or change size in between.
SavedScreen save_under(const WINREC& w) {
    SavedScreen saved;
    try {
        saved.resize(static_cast<std::size_t>(w.width) * static_cast<std::size_t>(w.height));
    } catch (const std::bad_alloc&) {
        fms_fatal("Memory allocation on old _fms.screen");
    }
    for (int r = 0; r < w.height; ++r)
        for (int c = 0; c < w.width; ++c)
            if (on_screen(w.rows_at + r, w.col_at + c))
                saved[static_cast<std::size_t>(r * w.width + c)] = screen_cell(w.rows_at + r, w.col_at + c);
    return saved;
}

void put_back(const WINREC& w, const SavedScreen& saved) {
    for (int r = 0; r < w.height; ++r)
        for (int c = 0; c < w.width; ++c)
            if (on_screen(w.rows_at + r, w.col_at + c))
                screen_cell(w.rows_at + r, w.col_at + c) = saved[static_cast<std::size_t>(r * w.width + c)];
}

void draw_whole(const WINREC& w) { draw_window(w, 0, 1, w.width, w.height, true, true); }

}  // namespace

// Columns count from 0 and rows from 1 within the window, so row 1 lands on screen row rows_at.
// The rectangle is first cut to the window, then each cell is tested against the screen.
void draw_window(const WINREC& w, int col, int row, int cols, int rows, bool chars, bool attrs) {
    if (!_fms.output) return;
    int c0 = std::max(col, 0), c1 = std::min(col + cols, w.width);
    int r0 = std::max(row, 1), r1 = std::min(row + rows, w.height + 1);
    for (int r = r0; r < r1; ++r) {
        int screen_row = w.rows_at + r - 1;
        for (int c = c0; c < c1; ++c) {
            int screen_col = w.col_at + c;
            if (!on_screen(screen_row, screen_col)) continue;
            Cell& cell = screen_cell(screen_row, screen_col);
            std::size_t at = w.cell(r, c);
            if (chars) cell.ch = w.chars[at];
            if (attrs) cell.attr = w.attrs[at];
        }
    }
}

// Changes the screen alone; the window keeps its own attribute, which comes back when the cell is
// next drawn with attributes.
void show_attr(int screen_row, int screen_col, Byte attr) {
    if (_fms.output && on_screen(screen_row, screen_col)) screen_cell(screen_row, screen_col).attr = attr;
}

void win_open(std::string_view name, int row, int col, int save) { win_load(name, row, col, save); }

void win_load(std::string_view name, int row, int col, int save) {
    win_screen_size(_fms.columns, _fms.rows);
    if (_fms.open + 1 >= MaxWindows + 1) fms_fatal("Too many windows open");
    // The window is built apart and joins the stack only once it is loaded, placed and has saved
    // what lies under it. The saving must come before draw_whole, or it would keep the window's
    // own cells.
    WINREC w;
    FormHeader header = load_form(name, w);
    place(w, row, col, header);
    if (save != 0) w.saved = save_under(w);
    _fms.windows[static_cast<std::size_t>(_fms.open)] = std::move(w);
    _fms.top = _fms.open++;
    msg_show("");
    draw_whole(top_window());
}

void win_close() {
    if (_fms.open == 0) return;
    WINREC& w = _fms.windows[static_cast<std::size_t>(_fms.open - 1)];
    // Nothing is put back while output is off or when the window was opened with save 0.
    if (w.saved && _fms.output) put_back(w, *w.saved);
    w = WINREC{};
    --_fms.open;
    _fms.top = _fms.open - 1;
    msg_show("");
}

void fms_only_form(std::string_view name) {
    for (WINREC& w : _fms.windows) w = WINREC{};
    _fms.open = 0;
    _fms.top = -1;
    win_load(name, -1, -1, 0);
}

// Searches from the top down, so of two windows with the same key the later opened one is found.
int win_find(std::string_view name) {
    std::string key = window_key(name);
    for (int i = _fms.open - 1; i >= 0; --i)
        if (_fms.windows[static_cast<std::size_t>(i)].short_name() == key) return i;
    Text<6> shown(key);
    msg_wait_esc("Form " + std::string(shown.view()) + " not found");
    return -1;
}

void win_redraw_top() {
    win_output(1);
    if (_fms.top >= 0) draw_whole(top_window());
}

// The result is the top window's index, not that of the window redrawn, and is the same when the
// name is not found.
int win_redraw(std::string_view name) {
    int at = win_find(name);
    if (at >= 0) draw_whole(_fms.windows[static_cast<std::size_t>(at)]);
    return _fms.top;
}

void win_redraw_all() {
    win_output(1);
    // Drawn from the bottom up, so that upper windows cover lower ones.
    for (int i = 0; i < _fms.open; ++i) draw_whole(_fms.windows[static_cast<std::size_t>(i)]);
}

void win_draw(int col, int row, int cols, int rows) { draw_window(top_window(), col, row, cols, rows, true, true); }
void win_draw_chars(int col, int row, int cols, int rows) {
    draw_window(top_window(), col, row, cols, rows, true, false);
}
void win_draw_attrs(int col, int row, int cols, int rows) {
    draw_window(top_window(), col, row, cols, rows, false, true);
}

}  // namespace kad
