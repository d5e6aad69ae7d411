/*
 * Turns a day number and hour into a record and byte offset of a ring file, and moves a day's grid
 * and per-hour tables between memory and those records. The ring functions take the first record
 * as an argument, so one set of code serves rings that start at different records. IODAY builds on
 * them for the schedules and adds the hour tables stored behind the grid. Writes go through a read
 * of the whole record first, so the part not being changed survives.
 */
#include "data/day_schedule.h"

#include "data/station_files.h"
#include "platform/files.h"

namespace kad {
namespace {

constexpr int FIRST_SCHEDULE_RECORD = 1;
constexpr std::size_t HOUR_TABLE_OFFSET = 480;
constexpr int HALF = 12;

using Record = std::array<Byte, LP_RECORD>;

// A half day is 20 positions x 12 hours x 2 bytes = 480 bytes; the 24 bytes of an hour table
// follow, which makes 504.
constexpr std::size_t GRID_BYTES = 480;
constexpr std::size_t DAY_BYTES = 504;

// A ring record that the file does not hold in full ends the program: read as zeros, it would be written
// back as a day or a history that no one scheduled.
void read_ring(int first_record, long number, Record& rec, std::size_t need) {
    read_record(LP_UNIT, number, rec, need, first_record == FIRST_SCHEDULE_RECORD ? "a day schedule" : "a play history");
}

}  // namespace

// BY must be 1 or -1: the wrap sets the hour to 1 or 24 and carries no remainder.
void step_hour(DayNumber& day, int& hour, int by) {
    hour += by;
    if (hour > HOURS) {
        hour = 1;
        ++day;
    } else if (hour < 1) {
        hour = HOURS;
        --day;
    }
}

// The second modulo keeps a negative day number in 0..35: day -1 gives slot 35.
int ring_slot(DayNumber day) { return ((day % RING_DAYS) + RING_DAYS) % RING_DAYS; }

long ring_record(int first_record, DayNumber day, int hour) {
    return first_record + ring_slot(day) + (hour > HALF ? RING_DAYS : 0);
}

// Position 2, hour 14 gives 24 + 2 = 26, the same offset as hour 2 in the other record.
std::size_t ring_offset(int position, int hour) {
    return static_cast<std::size_t>((position - 1) * 24 + ((hour - 1) % HALF) * 2);
}

void read_ring_half(int first_record, DayNumber day, int hour, DayGrid& grid) {
    Record rec{};
    read_ring(first_record, ring_record(first_record, day, hour), rec, GRID_BYTES);
    const int first_hour = hour > HALF ? HALF + 1 : 1;
    for (int p = 1; p <= POSITIONS; ++p)
        for (int h = first_hour; h < first_hour + HALF; ++h) grid.at(p, h) = get_word(rec.data() + ring_offset(p, h));
}

void write_ring_half(int first_record, DayNumber day, int hour, const DayGrid& grid) {
    const long number = ring_record(first_record, day, hour);
    Record rec{};
    read_ring(first_record, number, rec, GRID_BYTES);
    const int first_hour = hour > HALF ? HALF + 1 : 1;
    for (int p = 1; p <= POSITIONS; ++p)
        for (int h = first_hour; h < first_hour + HALF; ++h) put_word(rec.data() + ring_offset(p, h), grid.at(p, h));
    file_write(LP_UNIT, number, rec);
}

void IODAY(char mode, int year, int month, int day, DayGrid& grid, HourTables& tables) {
    const DayNumber number = day_from_ymd(year, month, day);
    const long first = ring_record(FIRST_SCHEDULE_RECORD, number, 1);
    const long second = ring_record(FIRST_SCHEDULE_RECORD, number, HALF + 1);
    if (mode == 'W') {
        write_ring_half(FIRST_SCHEDULE_RECORD, number, 1, grid);
        write_ring_half(FIRST_SCHEDULE_RECORD, number, HALF + 1, grid);
        // The record is read again after the halves are written, so that this second write carries
        // the new grid and not the old one.
        Record rec{};
        read_ring(FIRST_SCHEDULE_RECORD, first, rec, DAY_BYTES);
        for (int h = 0; h < HOURS; ++h) rec[HOUR_TABLE_OFFSET + h] = static_cast<Byte>(tables.values[h] & 0xFF);
        file_write(LP_UNIT, first, rec);
        read_ring(FIRST_SCHEDULE_RECORD, second, rec, DAY_BYTES);
        for (int h = 0; h < HOURS; ++h) rec[HOUR_TABLE_OFFSET + h] = static_cast<Byte>(tables.letters[h]);
        file_write(LP_UNIT, second, rec);
        return;
    }
    read_ring_half(FIRST_SCHEDULE_RECORD, number, 1, grid);
    read_ring_half(FIRST_SCHEDULE_RECORD, number, HALF + 1, grid);
    Record rec{};
    read_ring(FIRST_SCHEDULE_RECORD, first, rec, DAY_BYTES);
    for (int h = 0; h < HOURS; ++h) tables.values[h] = rec[HOUR_TABLE_OFFSET + h];
    read_ring(FIRST_SCHEDULE_RECORD, second, rec, DAY_BYTES);
    for (int h = 0; h < HOURS; ++h) tables.letters[h] = static_cast<char>(rec[HOUR_TABLE_OFFSET + h]);
}

}  // namespace kad
