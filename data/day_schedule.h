#pragma once
// Day schedules: the 36-day ring of scheduled days in 11LP.DAT, 24 hours x 20 positions of carts a day.
//
// A day lives in ring slot (day number mod 36): record 1 + slot holds hours 1-12 and the day's per-hour
// values, record 37 + slot hours 13-24 and its per-hour letters. The play histories (play_history.h) are
// a second ring of the same shape.

#include <array>

#include "data/records.h"
#include "screen/day_numbers.h"

namespace kad {

constexpr int POSITIONS = 20;
constexpr int HOURS = 24;
constexpr int RING_DAYS = 36;

/// One day of cart words (or history links): 20 positions of 24 hours, as the programs hold a day.
struct DayGrid {
    std::array<Word, POSITIONS * HOURS> cells{};
    Word& at(int position, int hour) { return cells[static_cast<std::size_t>((position - 1) * HOURS + hour - 1)]; }
    Word at(int position, int hour) const {
        return cells[static_cast<std::size_t>((position - 1) * HOURS + hour - 1)];
    }
    friend bool operator==(const DayGrid&, const DayGrid&) = default;
};

/// The per-hour tables that travel with a day: one value (stored as its low byte) and one letter an hour.
struct HourTables {
    std::array<Word, HOURS> values{};
    std::array<char, HOURS> letters{};
};

/// One hour on (BY 1) or back (BY -1): after hour 24 comes hour 1 of the next day, before hour 1 hour 24
/// of the day before.
void step_hour(DayNumber& day, int& hour, int by);

/// Ring slot of a day number: day mod 36.
int ring_slot(DayNumber day);

/// The half-day record of a ring that starts at FIRST_RECORD (1 schedules, 146 histories) holding HOUR.
long ring_record(int first_record, DayNumber day, int hour);

/// Byte offset of a position and hour inside its half-day record.
std::size_t ring_offset(int position, int hour);

/// Reads ('W' writes) one half of a day of a ring into or from GRID.
void read_ring_half(int first_record, DayNumber day, int hour, DayGrid& grid);
void write_ring_half(int first_record, DayNumber day, int hour, const DayGrid& grid);

/// Reads or writes both DAYLOG records of a date: 'W' writes the grid and the per-hour tables (values as
/// their low bytes), any other letter reads them (values widened from bytes).
void IODAY(char mode, int year, int month, int day, DayGrid& grid, HourTables& tables);

}  // namespace kad
