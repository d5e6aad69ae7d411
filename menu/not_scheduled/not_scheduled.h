#pragma once
// The not-scheduled report: how many clock positions of the newest 11 days are still empty, hour by hour.
//
// Line 1 is the history base date, the newest day of the schedule; line n the day n - 1 before it. A cell
// is blank when the hour's clock has no positions or all are filled, a digit for 1 to 9 empty positions,
// and '*' for ten or more, or for an hour whose every position is empty.

#include "data/clocks.h"
#include "platform/table.h"
#include "platform/text_field.h"

namespace kad {

constexpr int REPORT_DAYS = 11;

/// The report grid: for each line, the 24 cells of its hours.
using NotScheduledGrid = Table1<Text<24>, REPORT_DAYS>;

/// The not-scheduled report screen; returns to the scheduling menu.
void NOSRPT();

/// Puts line N of the grid into the field LINES (N): each cell followed by a vertical bar, the last one
/// without (47 characters).
void NSLINE(const NotScheduledGrid& grid, int n);

/// The cell of an hour whose clock has POSITIONS positions, EMPTY of them without a cart.
char empty_cell(int positions, int empty);

/// The positions of an hour's clock: the sum of its twelve segment counts (two characters each, blanks 0).
int clock_positions(const ClockRecord& clock);

}  // namespace kad
