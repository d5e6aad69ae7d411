#pragma once
// Hour preparation: lays each hour's clock slots over its positions, respecting the song types already
// scheduled, carrying the last five positions of an hour into the next and looking five positions ahead.
// The prepared value of each position goes to the records QHRPOS, which the engine reads as the
// positions' pattern words, and a grid of all 24 x 20 positions is left as a print file.
//
// Values are song types 1-4, or 5, 6 and 7, which stand for the types 1 or 2, 2 or 3, and 3 or 4.

#include <array>

#include "platform/table.h"

namespace kad {

/// One working entry of an hour: 5 carried positions, the hour's positions, 5 of look-ahead.
struct WORK_ENTRY {
    int value = 0;
    int slot = 0;      ///< clock slot 1..5 that covers the entry, 0 = none
    int entry = 0;     ///< entry number within that slot
    char fixed = 'N';  ///< 'Y' = the value stands (scheduled or carried), 'N' = free
};

/// Everything the preparation holds while it runs.
struct HOUR_PREP {
    char mode = ' ';  ///< HPMODE: 'Y', 'N', or anything else as neither
    std::array<std::array<int, 25>, 21> SCHVAL{};   ///< [position][hour], 1-based
    std::array<std::array<char, 25>, 21> BRKMRK{};  ///< '*' where a group of the hour begins
    std::array<std::array<int, 25>, 21> PRPVAL{};   ///< the result
    std::array<std::array<char, 25>, 21> PRPMRK{};  ///< '*' where the prepared type differs from the clock
    std::array<int, 25> NPOS{};
    Table1<int, 5> PREVAL;
    Table1<int, 5> NXTVAL;
    Table1<int, 5> SLTCNT;
    std::array<Table1<int, 6>, 5> SLTENT{};  ///< [slot - 1][entry]
    Table1<WORK_ENTRY, 30> work;             ///< an entry past 30 reads as empty and takes no write
    Table1<int, 30> TRYLVL;
    Table1<int, 12> GRPLEN;
    std::array<Table1<int, 12>, 25> groups{};  ///< the twelve group lengths of each hour (QHRCOK)
};

/// Prepares the hours of the run's day from the open run work file and writes the 24 QHRPOS records;
/// Ctrl-Break stops it with nothing written.
void HRPREP();

/// Clears the tables and loads scheduled values, break marks, position counts and the values carried in
/// from the previous day and looked at in the next.
void HPLOAD(HOUR_PREP& prep);
/// Fits the clock slots of every hour; false when Ctrl-Break stopped it.
bool fit_hours(HOUR_PREP& prep);
/// Tests whether clock slot `slot` fits the working entries from `start` on: 'P' or 'F'.
char HPTEST(const HOUR_PREP& prep, int slot, int start, int hour);
/// Prints the grid and writes the 24 QHRPOS records.
void HPGRID(const HOUR_PREP& prep);

}  // namespace kad
