/*
 * Checks how a PrintStamp is packed into a print file name and read back, and how a stamp moves on
 * to the next two-second step. A name can't tell an odd second from the even one before it, so
 * stepping lands on even seconds.
 */
#include <gtest/gtest.h>

#include "screen/print_files.h"

namespace kad {
namespace {

TEST(PrintFileNames, DateTimeAndReportPackedAndReadBack) {
    // Month and day are packed less one, seconds halved, as one character each (0-9, then A-Z),
    // like the hour: 15 March 9:05:42 gives 2, E (14), 9, 05, L (21).
    struct Case {
        PrintStamp stamp;
        std::string_view name;
    } cases[] = {
        {{3, 15, 9, 5, 42, 33}, "2E905L33.PRN      "},
        {{12, 31, 23, 59, 58, 44}, "BUN59T44.PRN      "},
        {{1, 1, 0, 0, 0, 1}, "00000001.PRN      "},
        {{10, 11, 10, 7, 2, 5}, "9AA07105.PRN      "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(print_file_name(c.stamp).view(), c.name);
        EXPECT_EQ(read_print_file_name(c.name), c.stamp) << c.name;
    }
    // Odd seconds share the name of the even second before them.
    EXPECT_EQ(print_file_name({3, 15, 9, 5, 43, 33}).view(), "2E905L33.PRN      ");
    EXPECT_EQ(read_print_file_name("2e905l33.prn")->report, 33);
}

TEST(PrintFileNames, OtherNamesAreNotReadAsReports) {
    // Well-formed characters can still be out of range: C is month 13, V day 32, O hour 24, X
    // second 66.
    for (std::string_view name : {"REPORT.PRN", "C0000001.PRN", "0V000001.PRN", "00O00001.PRN", "00060001.PRN",
                                  "000U0001", "00000X01", "2E9", ""}) {
        EXPECT_FALSE(read_print_file_name(name).has_value()) << name;
    }
}

TEST(PrintFileNames, TwoSecondsOnCarriesIntoTheNextDay) {
    EXPECT_EQ(two_seconds_on({3, 15, 9, 5, 42, 33}, 26), (PrintStamp{3, 15, 9, 5, 44, 33}));
    EXPECT_EQ(two_seconds_on({3, 15, 9, 5, 43, 33}, 26), (PrintStamp{3, 15, 9, 5, 44, 33}));
    EXPECT_EQ(two_seconds_on({3, 15, 9, 59, 58, 33}, 26), (PrintStamp{3, 15, 10, 0, 0, 33}));
    // The last argument is the year, which decides whether 28 February is followed by the 29th.
    EXPECT_EQ(two_seconds_on({2, 28, 23, 59, 58, 7}, 26), (PrintStamp{3, 1, 0, 0, 0, 7}));
    EXPECT_EQ(two_seconds_on({2, 28, 23, 59, 58, 7}, 28), (PrintStamp{2, 29, 0, 0, 0, 7}));
    EXPECT_EQ(two_seconds_on({12, 31, 23, 59, 58, 7}, 126), (PrintStamp{1, 1, 0, 0, 0, 7}));
}

}  // namespace
}  // namespace kad
