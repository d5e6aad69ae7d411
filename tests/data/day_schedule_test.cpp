/*
 * Writes one day of the schedule to the LP file and checks both the raw bytes and what reads back.
 * The file is filled with 0xCC first, so a changed byte outside the day shows up. The same grid
 * then goes through the history routines, which keep it in other records of the same file.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/day_schedule.h"
#include "data/play_history.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

TEST(DaySchedule, ADayLivesInItsRingSlotWithItsHourTables) {
    TempDir dir;
    ASSERT_TRUE(file_open(LP_UNIT, "11LP.DAT", LP_RECORD, OpenHow::Replace));
    std::vector<Byte> filler(LP_RECORD, 0xCC);
    for (int r = 1; r <= 220; ++r) file_write(LP_UNIT, r, filler);
    const DayNumber day = day_from_ymd(26, 6, 15);
    const int slot = ring_slot(day);
    DayGrid grid;
    HourTables tables;
    for (int p = 1; p <= POSITIONS; ++p)
        for (int h = 1; h <= HOURS; ++h) grid.at(p, h) = static_cast<Word>(p * 100 + h);
    for (int h = 0; h < HOURS; ++h) {
        tables.values[static_cast<std::size_t>(h)] = static_cast<Word>(0x100 + h);  // only the low byte is kept
        tables.letters[static_cast<std::size_t>(h)] = static_cast<char>('A' + h);
    }
    IODAY('W', 26, 6, 15, grid, tables);

    std::vector<Byte> first(LP_RECORD), second(LP_RECORD);
    // A day takes two records, hours 1 to 12 at 1 + slot and 13 to 24 at 37 + slot. Each position
    // has a row of twelve words, 24 bytes, so the 20 rows end at byte 480, where the hour table
    // starts.
    file_read(LP_UNIT, 1 + slot, first);
    file_read(LP_UNIT, 37 + slot, second);
    EXPECT_EQ(get_word(first.data() + 24 * 2 + 2 * 4), 305);    // position 3, hour 5
    EXPECT_EQ(get_word(second.data() + 24 * 19 + 2 * 11), 2024);  // position 20, hour 24
    EXPECT_EQ(first[480 + 23], 23);
    EXPECT_EQ(second[480], 'A');
    EXPECT_EQ(first[504], 0xCC);  // the bytes behind the day stay as they were

    DayGrid back;
    HourTables back_tables;
    IODAY('R', 26, 6, 15, back, back_tables);
    EXPECT_EQ(back, grid);
    EXPECT_EQ(back_tables.values[23], 23);
    EXPECT_EQ(back_tables.letters, tables.letters);

    IOHDAY('W', 26, 6, 15, grid);
    DayGrid half;
    IOHIST('R', half, day, 13);  // only hours 13-24 come back
    EXPECT_EQ(half.at(20, 24), 2024);
    EXPECT_EQ(half.at(20, 12), 0);
    file_read(LP_UNIT, 182 + slot, second);
    EXPECT_EQ(get_word(second.data() + 24 * 19 + 2 * 11), 2024);
}

}  // namespace
}  // namespace kad
