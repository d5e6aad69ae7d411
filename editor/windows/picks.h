#pragma once
// The song list window's rows and the state of one open window, shared by the picks and the theme list.

#include <array>
#include <map>

#include "editor/editor.h"

namespace kad {

constexpr int ROW_WIDTH = 37;  ///< characters of a row of the song list window
constexpr int PAGE_ROWS = 19;  ///< rows of a page of the song list window
/// The song list window's first screen row: it leaves the hour's length and the detail fields in sight.
constexpr int LIST_ROW = 2;
using RowText = Text<ROW_WIDTH>;

/// One open song list window: the rows built so far in all four layouts, and the entries on screen.
struct PickWindow {
    std::map<int, std::array<RowText, 4>> rows;  ///< by song-list entry
    int first = 0, last = 0;                     ///< entries shown on the page
    int header_shown = 0;                        ///< the layout whose header is on screen, 0 none

    /// The four layouts of entry i, built on first use.
    const std::array<RowText, 4>& cached(const Editor& ed, int i);
};

/// True for a song-list value that is a cart of the song table (not an hour marker or a theme).
bool is_listed_song(const Editor& ed, int value);
/// The texts of song-list entry i in the four layouts.
std::array<RowText, 4> CATROW(const Editor& ed, int i);
/// The cell attributes of entry i's row in a layout; entries past the list mark are coloured as far.
std::array<Byte, ROW_WIDTH> CATATR(const Editor& ed, int i, int layout);
/// Shows the header of the current layout unless it is on screen.
void CATHDR(PickWindow& w, const Editor& ed);
/// The key of the row under the cursor, with the detail fields of its song shown as if on the line.
Action CATLIN(PickWindow& w, Editor& ed, int row, int i);
/// Browses the song list's offered entries in the window; entries and rows count from 1.
Action CATLST(PickWindow& w, Editor& ed, int& current, int& mode, int& row);
/// The detail fields and the hour's length with the cart standing on the current line; the line keeps its own.
void show_as_if_on_line(Editor& ed, Cart cart);
/// Opens the song list window with its header and the note that a list stopped at 1,000 entries.
void open_list_window(PickWindow& w, Editor& ed);

}  // namespace kad
