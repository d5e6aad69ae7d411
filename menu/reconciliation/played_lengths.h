#pragma once
// 11VARN.DAT, the broadcaster edition's file of how long each position was really played: a 36-day ring
// like the schedule's, 20 positions x 24 hours of seconds a day.
//
//   record 1 + slot    bytes 0-479: 20 groups of 24 bytes, position 1 to 20; in each, 12 words, the
//                      seconds played in hours 1 to 12
//   record 37 + slot   the same for hours 13 to 24
// A slot is the day number mod 36. 0 and 8224 (two blanks) mean that nothing is recorded; 8442 reads as 0.

#include "data/day_schedule.h"

namespace kad {

constexpr int VARN_UNIT = 22;
constexpr int VARN_RECORD = 512;
constexpr int VARN_RECORDS = 642;
/// A stored length that means "none recorded": two blanks.
constexpr Word NO_LENGTH = 8224;

/// Opens 11VARN.DAT, creating it (records 1-291 zeros, 292-642 blanks) when it does not exist.
void OPVARN();

/// 'W' writes the day's two records from GRID (position by position, hours 1 to 24); any other letter
/// reads them into GRID.
void IOVARN(char mode, int year, int month, int day, DayGrid& grid);

}  // namespace kad
