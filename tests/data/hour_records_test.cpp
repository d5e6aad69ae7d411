#include <gtest/gtest.h>

#include <array>

#include "data/hour_records.h"
#include "data/station_files.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

const Text<CATEGORIES> LETTERS("ABCDEFGHIJKLMN");

/// A block as the set-up program leaves it: category A separation 3, at most 2 in a group, its character
/// '0'; slot 1 entries 12 34 50 (shown "12345 "); pattern 1 fallback 21; A may not stand next to B, C or N.
HOUR_CONTROL_BLOCK sample_block() {
    HOUR_CONTROL_BLOCK b{};
    b[0] = '0';
    b[1] = 32;
    b[2] = 'X';
    b[3] = 5;
    b[28] = 12;
    b[29] = 34;
    b[30] = 50;
    b[31] = 7;
    b[43] = 21;
    b[47] = 15 * 2 + 3; // B, C
    b[48] = 15 * 14;    // N, none
    b[75] = 'Y';
    return b;
}

TEST(HourControl, UnpacksIntoTheWorkingArrays) {
    HOUR_CONTROL_BLOCK packed = sample_block();
    HOUR_CONTROL hour;
    HRCNV('U', packed, hour, LETTERS);
    EXPECT_EQ(hour.CHARS[0], ' '); // '0' reads as a blank
    EXPECT_EQ(hour.CHARS[1], 'X');
    EXPECT_EQ(hour.TENS[1], 3);
    EXPECT_EQ(hour.UNITS[1], 2);
    EXPECT_EQ(hour.TENS[2], 0);
    EXPECT_EQ(hour.UNITS[2], 5);
    EXPECT_EQ(hour.SLOTS.view().substr(0, 8), "12345  7");
    EXPECT_EQ(hour.PATTS.view(), "21      ");
    EXPECT_EQ(hour.ADJ.view().substr(0, 8), "BCN     ");
    EXPECT_EQ(hour.UNITS[15], 'Y');
}

TEST(HourControl, PackingTheUnpackedArraysGivesTheBlockBack) {
    HOUR_CONTROL_BLOCK packed = sample_block();
    packed[0] = 'Q'; // a '0' character comes back as a blank, so the round trip starts from another
    HOUR_CONTROL hour;
    HRCNV('U', packed, hour, LETTERS);
    HOUR_CONTROL_BLOCK again{};
    again.fill(0xEE);
    HRCNV('P', again, hour, LETTERS);
    EXPECT_EQ(again, packed);
}

TEST(HourControl, OddValuesAreReadSafely) {
    HOUR_CONTROL_BLOCK packed{};
    packed[47] = 250; // places 16 and 10: no category 16, so only the second letter shows
    packed[28] = 123; // a slot byte above 99 shows its last two digits
    HOUR_CONTROL hour;
    HRCNV('U', packed, hour, LETTERS);
    EXPECT_EQ(hour.ADJ.view().substr(0, 2), " J");
    EXPECT_EQ(hour.SLOTS.view().substr(0, 2), "23");

    hour.ADJ[0] = 'Z'; // a letter the station does not have packs as none
    hour.ADJ[1] = 'J';
    hour.SLOTS[0] = 'x';
    hour.SLOTS[1] = '4';
    HRCNV('P', packed, hour, LETTERS);
    EXPECT_EQ(packed[47], 10);
    EXPECT_EQ(packed[28], 4);

    hour.TENS[1] = 26; // 26 x 10 no longer fits the byte
    EXPECT_THROW(HRCNV('P', packed, hour, LETTERS), std::out_of_range);
}

TEST(HourControl, TheBlockSpansTwoRecordsAndKeepsTheRestOfThem) {
    TempDir dir;
    Word failed = 1;
    OPQTST('N', failed);
    ASSERT_EQ(failed, 0);
    std::array<Byte, QTEST_RECORD> filler;
    filler.fill(0xAB);
    file_write(QTEST_UNIT, qtest_record::QHRC(7), filler);
    file_write(QTEST_UNIT, qtest_record::QHRD(7), filler);

    HOUR_CONTROL_BLOCK block;
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<Byte>(i);
    write_hour_control(7, block);
    EXPECT_EQ(read_hour_control(7), block);

    std::array<Byte, QTEST_RECORD> d{};
    file_read(QTEST_UNIT, qtest_record::QHRD(7), d);
    EXPECT_EQ(d[0], 50);
    EXPECT_EQ(d[25], 75);
    EXPECT_EQ(d[26], 0xAB);
    EXPECT_EQ(d[49], 0xAB);
}

} // namespace
} // namespace kad
