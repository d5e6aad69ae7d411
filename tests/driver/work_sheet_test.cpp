#include <gtest/gtest.h>

#include "data/hour_entry.h"
#include "driver/work_sheet.h"

namespace kad {
namespace {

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
            Byte a = 99, b = 99;
            TMPPAK(a, b, std::string{t.tempo_open, t.tempo_close}, std::string{t.timbre_open, t.timbre_close});
            EXPECT_EQ(a, tempo);
            EXPECT_EQ(b, timbre);
        }
    }
    Byte a = 1, b = 1;
    TMPPAK(a, b, "SX", "61");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

TEST(WorkSheetConversions, HourMasksBecomeMarksAndBack) {
    DRIVER_SONG s;
    s.text.fill(' ');
    s.song.HRMASK = {0x80, 0x00, 0x01, 0x00, 0x40, 0x00, 0xFF, 0x00, 0x00};
    BITMRK('D', s);
    auto mark = [&](int row, int hour) { return s.text[static_cast<std::size_t>(song_text::HOUR_MARKS - 1 + (hour - 1) * 3 + row)]; };
    EXPECT_EQ(mark(0, 1), 'N');
    EXPECT_EQ(mark(0, 2), ' ');
    EXPECT_EQ(mark(0, 24), 'N');
    EXPECT_EQ(mark(1, 10), 'N');
    for (int h = 1; h <= 8; ++h) EXPECT_EQ(mark(2, h), 'N');
    EXPECT_EQ(mark(2, 9), ' ');
    std::array<Byte, 9> kept = s.song.HRMASK;
    s.song.HRMASK.fill(0x55);
    BITMRK('C', s);
    EXPECT_EQ(s.song.HRMASK, kept);
}

}  // namespace
}  // namespace kad
