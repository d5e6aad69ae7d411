#include "data/day_schedule.h"

#include "platform/files.h"

namespace kad {
namespace {

constexpr int FIRST_SCHEDULE_RECORD = 1;
constexpr std::size_t HOUR_TABLE_OFFSET = 480;
constexpr int HALF = 12;

using Record = std::array<Byte, LP_RECORD>;

}  // namespace

int ring_slot(DayNumber day) { return ((day % RING_DAYS) + RING_DAYS) % RING_DAYS; }

long ring_record(int first_record, DayNumber day, int hour) {
    return first_record + ring_slot(day) + (hour > HALF ? RING_DAYS : 0);
}

std::size_t ring_offset(int position, int hour) {
    return static_cast<std::size_t>((position - 1) * 24 + ((hour - 1) % HALF) * 2);
}

void read_ring_half(int first_record, DayNumber day, int hour, DayGrid& grid) {
    Record rec{};
    file_read(LP_UNIT, ring_record(first_record, day, hour), rec);
    const int first_hour = hour > HALF ? HALF + 1 : 1;
    for (int p = 1; p <= POSITIONS; ++p)
        for (int h = first_hour; h < first_hour + HALF; ++h) grid.at(p, h) = get_word(rec.data() + ring_offset(p, h));
}

void write_ring_half(int first_record, DayNumber day, int hour, const DayGrid& grid) {
    const long number = ring_record(first_record, day, hour);
    Record rec{};
    file_read(LP_UNIT, number, rec);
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
        Record rec{};
        file_read(LP_UNIT, first, rec);
        for (int h = 0; h < HOURS; ++h) rec[HOUR_TABLE_OFFSET + h] = static_cast<Byte>(tables.values[h] & 0xFF);
        file_write(LP_UNIT, first, rec);
        file_read(LP_UNIT, second, rec);
        for (int h = 0; h < HOURS; ++h) rec[HOUR_TABLE_OFFSET + h] = static_cast<Byte>(tables.letters[h]);
        file_write(LP_UNIT, second, rec);
        return;
    }
    read_ring_half(FIRST_SCHEDULE_RECORD, number, 1, grid);
    read_ring_half(FIRST_SCHEDULE_RECORD, number, HALF + 1, grid);
    Record rec{};
    file_read(LP_UNIT, first, rec);
    for (int h = 0; h < HOURS; ++h) tables.values[h] = rec[HOUR_TABLE_OFFSET + h];
    file_read(LP_UNIT, second, rec);
    for (int h = 0; h < HOURS; ++h) tables.letters[h] = static_cast<char>(rec[HOUR_TABLE_OFFSET + h]);
}

}  // namespace kad
