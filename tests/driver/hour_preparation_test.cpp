/*
 * Checks how HRPREP lays an hour's clock slots over its positions. The fixture writes the mode,
 * the hours and songs already scheduled into the run work file; HRPREP reads them, stores a
 * prepared type for each position and prints a grid, and the tests read both back. All input must
 * therefore be written before the call. The first test needs no file and tries HPTEST alone on a
 * table built in memory.
 */
#include <gtest/gtest.h>

#include <vector>

#include "driver/driver.h"
#include "driver/hour_preparation.h"
#include "tests/driver/run_fixture.h"

namespace kad {
namespace {

class HourPreparationTest : public RunFileTest {
  protected:
    static void mode(char letter) {
        QOPT opt;
        opt.HPMODE = letter;
        write_qtest(qtest_record::QOPT, opt);
    }
    // Positions count from 1. Asking for more than the hour holds is allowed, as the test of an
    // hour without positions does.
    static std::vector<int> values(int h, int n) {
        QHRPOS r = prepared(h);
        std::vector<int> v;
        for (int p = 1; p <= n; ++p) v.push_back(r.PRPVAL[p]);
        return v;
    }
    /// The grid line of position p, as printed.
    std::string grid_line(int p) {
        auto files = find_files("??????35.PRN");
        if (files.empty()) return {};
        std::ifstream in(dir.path() / files.front());
        std::string line;
        // Two heading lines come before position 1, so p = -1 and p = 0 give the headings and p =
        // 2 the fourth line.
        for (int i = 0; i < 2 + p && std::getline(in, line);) ++i;
        return line;
    }
};

// 5 stands for types 1 and 2, 6 for 2 and 3, 7 for 3 and 4. A value of 6 thus accepts entries 2
// and 3 and fails 1 and 4, while 0 accepts any type.
TEST(HourPreparationFit, AValueOfFiveToSevenStandsForTwoNeighbouringTypes) {
    struct Case {
        int value, entry;
        char want;
    } cases[] = {
        {6, 1, 'F'}, {6, 2, 'P'}, {6, 3, 'P'}, {6, 4, 'F'}, {5, 1, 'P'}, {5, 3, 'F'},
        {7, 4, 'P'}, {7, 2, 'F'}, {3, 3, 'P'}, {3, 2, 'F'}, {3, 4, 'F'}, {0, 4, 'P'},
    };
    for (const Case& c : cases) {
        HOUR_PREP prep;
        prep.SLTCNT[1] = 2;
        prep.SLTENT[0][1] = c.entry;
        prep.SLTENT[0][2] = 1;
        prep.work[6] = {c.value, 0, 0, c.value != 0 ? 'Y' : 'N'};
        EXPECT_EQ(HPTEST(prep, 1, 6, 1), c.want) << c.value << " against " << c.entry;
    }
}

// Hour h is grid column h + 2, so column 4 is hour 2. Its 3 at position 2 rules out 1234 and the
// second slot, 1324, is taken; hour 1 has nothing scheduled and keeps the first.
TEST_F(HourPreparationTest, ClockSlotsAreLaidAroundTheScheduledTypes) {
    mode(' ');
    hour(1, 4, {4}, {"1234", "1324"});
    hour(2, 4, {4}, {"1234", "1324"});
    scheduled(4, 2, 3);  // hour 2, position 2: a type 3 is already there
    hour(3, 0, {}, {"1234"});
    hour(4, 3, {3}, {"1"});  // one entry is no clock slot
    QHRCNT count;
    count.word0 = 321;
    write_qtest(qtest_record::QHRCNT(3), count);
    HRPREP();

    EXPECT_EQ(values(1, 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(values(2, 4), (std::vector<int>{1, 3, 2, 4}));
    EXPECT_EQ(values(3, 20), std::vector<int>(20, 0));
    // The count record's word reaches the prepared record even for an hour with no positions.
    EXPECT_EQ(prepared(3).word0, 321);
    EXPECT_EQ(values(4, 3), (std::vector<int>{0, 0, 0}));
    // The headings name each hour over its three columns; hour 2's column shows the scheduled 3 beside its
    // prepared value.
    std::string fits;
    for (int h = 1; h <= 24; ++h) fits += "FT ";
    EXPECT_EQ(grid_line(-1), " HR   12  1  2  3  4  5  6  7  8  9 10 11 12  1  2  3  4  5  6  7  8  9 10 11 \r");
    EXPECT_EQ(grid_line(0), " POS  " + fits + "\r");
    // Six characters of position label, then three for each hour: scheduled type, prepared type,
    // mark. Hour 1 reads " 2 " and hour 2 "33 ".
    EXPECT_EQ(grid_line(2).substr(0, 12), "  2    2 33 ");
}

TEST_F(HourPreparationTest, WithModeNASlotEndsAtTheNextBreak) {
    // Two groups of two with slot 123: mode N restarts it after the break, while a blank mode lets
    // the 3 run across.
    struct Case {
        char mode;
        std::vector<int> want;
    } cases[] = {{'N', {1, 2, 1, 2}}, {' ', {1, 2, 3, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        mode(c.mode);
        hour(1, 4, {2, 2}, {"123"});
        HRPREP();
        EXPECT_EQ(values(1, 4), c.want);
    }
}

TEST_F(HourPreparationTest, AClockThatFitsNowhereIsForcedAndMarked) {
    mode(' ');
    hour(1, 2, {2}, {"12"});
    scheduled(3, 1, 4);
    scheduled(3, 2, 4);
    HRPREP();
    // Neither 1 nor 2 agrees with the scheduled 4s, so the prepared values follow the songs and
    // the grid shows a star.
    EXPECT_EQ(values(1, 2), (std::vector<int>{4, 4}));
    EXPECT_EQ(grid_line(1).substr(6, 3), "44*");
}

TEST_F(HourPreparationTest, ForcingAnEmptyFirstSlotStillEndsTheHour) {
    for (char m : {' ', 'Y', 'N'}) {
        SCOPED_TRACE(m);
        mode(m);
        // The fixture turns the digit 0 into a blank, so the first slot has no entries, and 44
        // cannot match the 1s scheduled below. Forcing must still get past all six positions in
        // each mode.
        hour(1, 6, {3, 3}, {"0", "44"});
        hour(2, 6, {6}, {"0", "44"});
        for (int p = 1; p <= 6; ++p) scheduled(3, p, 1);
        HRPREP();
        EXPECT_EQ(values(1, 6), std::vector<int>(6, 1));
    }
}

TEST_F(HourPreparationTest, TheLastPositionsOfAnHourAreCarriedIntoTheNext) {
    mode('Y');
    // Hour 1 ends inside a slot of four; hour 2 goes on with the same pattern.
    hour(1, 6, {6}, {"1234"});
    hour(2, 6, {6}, {"1234"});
    HRPREP();
    // Hour 1 stops after the 2 of its second round, so hour 2 opens with 3, 4 before the pattern
    // starts again.
    EXPECT_EQ(values(1, 6), (std::vector<int>{1, 2, 3, 4, 1, 2}));
    EXPECT_EQ(values(2, 6), (std::vector<int>{3, 4, 1, 2, 3, 4}));
}

TEST_F(HourPreparationTest, AfterAShortHourItsPositionsAreCarriedRightAlignedAndItsLookAheadHandedOver) {
    mode('Y');
    hour(1, 3, {3}, {"123"});
    hour(2, 4, {4}, {"1234"});
    HRPREP();
    EXPECT_EQ(values(1, 3), (std::vector<int>{1, 2, 3}));
    // Hour 2 goes on with what hour 1 laid ahead of itself, where its own clock slot would start afresh.
    EXPECT_EQ(values(2, 4), (std::vector<int>{1, 2, 3, 1}));
    // Hour 2's three characters at position 1: nothing scheduled, prepared type 1, and the mark.
    EXPECT_EQ(grid_line(1).substr(9, 3), " 1*");
}

}  // namespace
}  // namespace kad
