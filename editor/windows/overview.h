#pragma once
// The four-hour overview's state and the routines behind its keys.

#include <array>

#include "editor/editor.h"

namespace kad {

constexpr int OVERVIEW_COLUMNS = 4;
/// A cell: album code, artist's last word and category letter, or title and category letter.
using OverviewCell = Text<18>;

/// The overview on screen: which hours, where the cursor is, the picked cell and the cells drawn.
struct Overview {
    int first = 1;     ///< the hour in column 1
    int column = 1;    ///< the cursor's column, 1..4
    int position = 1;  ///< the cursor's position, 1..20
    int mode = 0;      ///< 0 artists, 1 titles
    bool picked = false;  ///< a cell is marked for a swap
    int picked_hour = 0, picked_position = 0;
    /// The cells drawn, by column and position, so that a scroll reads no song again.
    std::array<std::array<OverviewCell, LINES + 1>, OVERVIEW_COLUMNS + 1> store{};
};

/// The cell text of a cart in a name mode (0 artists, 1 titles); blank for no song.
OverviewCell overview_cell(Cart cart, int mode);
/// The key loop in the cursor's column; returns the key that needs the whole view.
Action OVHOUR(Editor& ed, Overview& o);
/// Column heading: the day's date and weekday and the hour.
void OVHRLB(DayNumber day, int hour, int column);
/// Shows the pick mark of the picked cell when its hour is on screen.
void BLKOFF(const Overview& o);
/// Blanks the pick mark of the picked cell when its hour is on screen.
void BLKON(const Overview& o);

}  // namespace kad
