/*
 * Checks the conversion between dates and day numbers, and what is built on it: differences, date
 * text and weekdays. Day 1 is 1 January 1973 and 0 means no date. Years have two digits, so 73 to
 * 99 belong to the 1900s and 0 to 72 to the 2000s; a year counted from 1900, such as 126, is
 * accepted as well and comes back as 26.
 */
#include <gtest/gtest.h>

#include "screen/day_numbers.h"
#include "screen/settings.h"

namespace kad {
namespace {

TEST(DayNumbers, KnownDatesAndTheirWayBack) {
    struct Case {
        int year, month, day;
        DayNumber number;
    } cases[] = {
        {73, 1, 1, 1},         // the first day of the calendar
        {99, 2, 28, 9555},     // 1999 is no leap year: 1 March follows directly
        {99, 3, 1, 9556},
        {0, 2, 29, 9921},       // 29 February 2000 exists ...
        {0, 3, 1, 9922},        // ... one day before 1 March 2000
        {0, 12, 31, 10227},
        {26, 3, 15, 19432},
        {72, 12, 30, 36524},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(day_from_ymd(c.year, c.month, c.day), c.number) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(day_to_ymd(c.number), (YMD{c.year, c.month, c.day})) << c.number;
    }
}

TEST(DayNumbers, YearsCountedFrom1900MeanTheSameYear) {
    EXPECT_EQ(day_from_ymd(126, 3, 15), day_from_ymd(26, 3, 15));
    EXPECT_EQ(day_from_ymd(100, 2, 29), day_from_ymd(0, 2, 29));
    EXPECT_EQ(day_to_ymd(day_from_ymd(126, 3, 15)).year, 26);
    EXPECT_EQ(two_digit_year(126), 26);
    EXPECT_EQ(two_digit_year(2026), 26);
    EXPECT_EQ(two_digit_year(99), 99);
}

TEST(DayNumbers, EveryDayOfTheCalendarRoundTripsInOrder) {
    YMD previous = day_to_ymd(1);
    for (DayNumber n = 2; n <= 36524; ++n) {
        YMD date = day_to_ymd(n);
        ASSERT_EQ(day_from_ymd(date.year, date.month, date.day), n);
        // Each date must follow the one before it by a day, a month or a year. The year itself is
        // not compared, because it falls from 99 to 0 at the turn of the century.
        bool next_day = date.day == previous.day + 1 && date.month == previous.month;
        bool next_month = date.day == 1 && date.month == previous.month + 1;
        bool next_year = date.day == 1 && date.month == 1 && previous.month == 12 && previous.day == 31;
        ASSERT_TRUE(next_day || next_month || next_year) << n;
        previous = date;
    }
}

TEST(DayNumbers, NoDate) {
    EXPECT_EQ(day_from_ymd(26, 0, 5), 0);
    EXPECT_EQ(day_from_ymd(26, 5, 0), 0);
    EXPECT_EQ(day_from_ymd(26, 13, 1), 0);
    EXPECT_EQ(day_to_ymd(0), YMD{});
    EXPECT_EQ(day_to_ymd(-4), YMD{});
    EXPECT_EQ(DAYTXT(0).view(), "        ");
}

TEST(DayNumbers, DayLengthIsNotCheckedSo31FebruaryIsInMarch) {
    // February 2026 has 28 days, so day 31 runs three days over, to 3 March.
    EXPECT_EQ(day_from_ymd(26, 2, 31), day_from_ymd(26, 3, 3));
}

TEST(DayNumbers, DifferencesInBothArgumentOrders) {
    // DAYDIF takes month, day, year and DIFDAY takes year, month, day. Both return the second date
    // minus the first, so the result is negative when the later date comes first.
    EXPECT_EQ(DAYDIF(12, 31, 99, 1, 1, 0), 1);  // across 2000
    EXPECT_EQ(DIFDAY(0, 1, 1, 99, 12, 31), -1);
    EXPECT_EQ(DAYDIF(1, 1, 24, 1, 1, 25), 366);
    EXPECT_EQ(DIFDAY(25, 1, 1, 26, 1, 1), 365);
}

TEST(DayNumbers, DateTextFollowsTheDateOrder) {
    SCREEN_SETTINGS saved = SCRSET;
    // With 1 the month comes first, with 0 the day. Each part is two wide and filled with a blank,
    // not a zero.
    SCRSET.DATORD = 1;
    EXPECT_EQ(DAYTXT(1).view(), " 1/ 1/73");
    EXPECT_EQ(DAYTXT(day_from_ymd(126, 12, 25)).view(), "12/25/26");
    SCRSET.DATORD = 0;
    EXPECT_EQ(DAYTXT(day_from_ymd(126, 12, 25)).view(), "25/12/26");
    EXPECT_EQ(DAYTXT(day_from_ymd(5, 3, 9)).view(), " 9/ 3/ 5");
    SCRSET = saved;
}

TEST(DayNumbers, WeekdaysStartOnMonday) {
    EXPECT_EQ(weekday_of(1), 1);  // 1 January 1973 was a Monday
    EXPECT_EQ(weekday_of(7), 7);
    // This is day 19721: 19720 leaves 1 when divided by 7, one day after Monday.
    EXPECT_EQ(weekday_of(day_from_ymd(26, 12, 29)), 2);  // a Tuesday
}

}  // namespace
}  // namespace kad
