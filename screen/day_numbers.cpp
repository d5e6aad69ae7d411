/*
 * Converts between calendar dates and a running day count, with a leap year every fourth year.
 * Differences and printed dates are built on these two conversions, so both must keep the same
 * leap rule.
 */
#include "screen/day_numbers.h"

#include <array>

#include "screen/settings.h"
#include "screen/text.h"

namespace kad {
namespace {

constexpr std::array<int, 12> days_before_month{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Years counted from 1973, the first year of the calendar.
constexpr int years_from_1973(int year) {
    // Both year forms meet here: 126 gives 53 directly, and 26 gives -47, which wraps to 53.
    int n = year - 73;
    return n < 0 ? n + 100 : n;
}

constexpr int days_in_year(int years_on) { return (years_on + 1) % 4 == 0 ? 366 : 365; }

}  // namespace

DayNumber day_from_ymd(int year, int month, int day) {
    if (month < 1 || month > 12 || day == 0) return 0;
    int n = years_from_1973(year);
    DayNumber result = 365 * n + n / 4 + days_before_month[static_cast<std::size_t>(month - 1)] + day;
    // n / 4 covers the leap days of finished years; this adds the current year's own. 1 March 1976
    // is 1095 + 0 + 59 + 1 + 1 = 1156.
    if (year % 4 == 0 && month >= 3) ++result;
    return result;
}

YMD day_to_ymd(DayNumber day) {
    if (day <= 0) return {};
    int years_on = 0;
    int left = day;  // 1-based day within the year reached so far
    while (left > days_in_year(years_on)) {
        left -= days_in_year(years_on);
        ++years_on;
    }
    bool leap = days_in_year(years_on) == 366;
    int month = 12;
    // Days of the year before month m begins; the loop below steps back from December until the
    // day lies past that.
    auto start = [&](int m) {
        return days_before_month[static_cast<std::size_t>(m - 1)] + (leap && m >= 3 ? 1 : 0);
    };
    while (month > 1 && left <= start(month)) --month;
    return {two_digit_year(73 + years_on), month, left - start(month)};
}

int DAYDIF(int month1, int day1, int year1, int month2, int day2, int year2) {
    return day_from_ymd(year2, month2, day2) - day_from_ymd(year1, month1, day1);
}

int DIFDAY(int year1, int month1, int day1, int year2, int month2, int day2) {
    return DAYDIF(month1, day1, year1, month2, day2, year2);
}

Text<8> DAYTXT(DayNumber day) {
    Text<8> text;
    if (day <= 0) return text;
    YMD date = day_to_ymd(day);
    bool month_first = SCRSET.DATORD == 1;
    std::span<char> out(text.bytes);
    txt_from_int(out.subspan(0, 2), month_first ? date.month : date.day);
    out[2] = '/';
    txt_from_int(out.subspan(3, 2), month_first ? date.day : date.month);
    out[5] = '/';
    txt_from_int(out.subspan(6, 2), date.year);
    return text;
}

}  // namespace kad
