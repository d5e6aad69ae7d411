/*
 * Checks the conversions behind the driver's song work sheet by running them both ways. The first
 * tests call the conversion routines on values in memory. The last one needs a station on disk: it
 * patches a raw song record, passes it through IOSONG and compares the bytes in the file.
 */
#include <gtest/gtest.h>

#include "data/hour_entry.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "driver/work_sheet.h"
#include "platform/files.h"
#include "tests/driver/sample_run.h"

namespace kad {
namespace {

// Hours count from 1, so hour 1 starts at midnight (12 M) and hour 13 at noon (12 N); hour 14 is 1
// P.
TEST(WorkSheetConversions, HoursInTwelveHourForm) {
    struct Case {
        int hour, number;
        char letter;
    } cases[] = {{1, 12, 'M'}, {2, 1, 'A'}, {12, 11, 'A'}, {13, 12, 'N'}, {14, 1, 'P'}, {24, 11, 'P'}};
    for (const Case& c : cases) {
        char letter = ' ';
        int number = 0;
        HR12N(c.hour, letter, number);
        EXPECT_EQ(number, c.number) << c.hour;
        EXPECT_EQ(letter, c.letter) << c.hour;
    }
}

TEST(WorkSheetConversions, TempoAndTimbreLettersPackBackToTheirCodes) {
    for (Byte tempo = 0; tempo <= 9; ++tempo) {
        for (Byte timbre = 0; timbre <= 25; ++timbre) {
            TempoTimbre t = TMPTMB(tempo, timbre);
            // 99 lies outside both code ranges, so a byte TMPPAK left unset would fail the
            // comparison.
            Byte a = 99, b = 99;
            TMPPAK(a, b, std::string{t.tempo_open, t.tempo_close}, std::string{t.timbre_open, t.timbre_close});
            EXPECT_EQ(a, tempo);
            EXPECT_EQ(b, timbre);
        }
    }
    // Starting from 1 shows that TMPPAK stores the zeros itself.
    Byte a = 1, b = 1;
    TMPPAK(a, b, "SX", "61");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

TEST(WorkSheetConversions, HourMasksBecomeMarksAndBack) {
    DRIVER_SONG s;
    s.text.fill(' ');
    // Three bytes make a row of 24 hours, high bit first: 0x40 in the fifth byte is row 1, hour
    // 10.
    s.song.HRMASK = {0x80, 0x00, 0x01, 0x00, 0x40, 0x00, 0xFF, 0x00, 0x00};
    BITMRK('D', s);
    // The three rows of one hour lie side by side, and HOUR_MARKS counts from 1: row 1 of hour 10
    // is 28 characters past the first mark.
    auto mark = [&](int row, int hour) { return s.text[static_cast<std::size_t>(song_text::HOUR_MARKS - 1 + (hour - 1) * 3 + row)]; };
    EXPECT_EQ(mark(0, 1), 'N');
    EXPECT_EQ(mark(0, 2), ' ');
    EXPECT_EQ(mark(0, 24), 'N');
    EXPECT_EQ(mark(1, 10), 'N');
    for (int h = 1; h <= 8; ++h) EXPECT_EQ(mark(2, h), 'N');
    EXPECT_EQ(mark(2, 9), ' ');
    std::array<Byte, 9> kept = s.song.HRMASK;
    // Overwriting the masks proves that 'C' rebuilds them from the marks in the text.
    s.song.HRMASK.fill(0x55);
    BITMRK('C', s);
    EXPECT_EQ(s.song.HRMASK, kept);
}

// The driver's song input puts back what it read: dates with their sign, age groups, hour masks and every
// byte it only carries; 'D' clears the record, and a cart outside the file reads and writes nothing.
class DriverSongTest : public SampleRunTest {};

TEST_F(DriverSongTest, ASongReadAndWrittenBackKeepsEveryByte) {
    OPTUNE();
    OPTA();
    std::array<Byte, TUNE_RECORD> stored{};
    file_read(TUNE_UNIT, 101, stored);
    // Low byte first, 0xF82E is -2002 as a signed 16-bit number; IOSONG splits it into a sign and
    // a date.
    stored[6] = 0x2E;  // a first date of -2002 (day number 2002 with its flag)
    stored[7] = 0xF8;
    stored[10] = stored[11] = 0;  // no second date
    stored[51] = 99;
    stored[65] = 0xA5;
    file_write(TUNE_UNIT, 101, stored);

    DRIVER_SONG s;
    s.cart = 101;
    IOSONG('R', s);
    EXPECT_EQ(s.first_date_sign, -1);
    EXPECT_EQ(s.first_date, day_to_ymd(2002));
    EXPECT_EQ(s.second_date, YMD{});
    EXPECT_EQ(s.age_digits[0], 9);
    EXPECT_EQ(s.field(song_text::HOUR_MARKS, 3), "N  ");
    IOSONG('W', s);
    std::array<Byte, TUNE_RECORD> back{};
    file_read(TUNE_UNIT, 101, back);
    EXPECT_EQ(back, stored);

    IOSONG('D', s);
    file_read(TUNE_UNIT, 101, back);
    EXPECT_EQ(back, (std::array<Byte, TUNE_RECORD>{}));

    DRIVER_SONG outside;
    outside.cart = static_cast<Cart>(SETUP.MAXCRT + 1);
    // A title number set beforehand shows that the refused read still clears the record.
    outside.song.TITLID = 7;
    IOSONG('R', outside);
    EXPECT_EQ(outside.song.TITLID, 0);
    EXPECT_EQ(outside.field(song_text::TITLE, 24), std::string(24, ' '));
    IOSONG('W', outside);
    // A write past the last cart must not lengthen the file.
    EXPECT_EQ(file_records(TUNE_UNIT), SETUP.MAXCRT);
}

}  // namespace
}  // namespace kad
