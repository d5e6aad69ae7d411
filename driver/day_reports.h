#pragma once
// The reports of the scheduled day, printed at the end of a run: the titles lists, the artists lists and
// the titles-by-artist report, then the work sheet. All are built from the positions that the passes
// wrote into the run work file.

#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/text_field.h"
#include "screen/day_numbers.h"

namespace kad {

/// One scheduled play of the report day.
struct PLAY {
    int cart = 0;
    int time = 0;  ///< minutes after midnight
    int title = 0;
    int art1 = 0;
    int art2 = 0;
};

/// The report day of the run: the last day-list entry in use, or the run record when none is.
struct REPORT_DAY {
    DayNumber day = 0;
    int first_hour = 1;
    int last_hour = 24;
};

/// Finds the report day from the open run work file.
REPORT_DAY report_day();

/// Prints the reports that the four flags ask for, in the order titles, artists, titles by artist, work
/// sheet, each in the print mode that its flag chooses.
void REPRTS(Byte WSFLAG, Byte TLFLAG, Byte ALFLAG, Byte TBFLAG);

/// The print mode a report flag chooses: 1 printer, 2 print file kept, 3 print file spooled; 0 = none.
int report_print_mode(Byte flag);

/// The scheduled plays of hours 1..24 of the run work file, in position order; stops at Ctrl-Break.
std::vector<PLAY> RDPLAY();

/// Prints report 'T', 'A' or 'S' of the day on the open print unit.
void DAYRPT(char letter, DayNumber day);

/// A play time as the 7-character cell of the lists: "hh:mm" and, in 12-hour style, A, P, N or M.
std::string HHMTXT(int minutes);

}  // namespace kad
