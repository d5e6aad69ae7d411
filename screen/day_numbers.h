#pragma once
// The suite's calendar: a date is a day number, the count of days since 31 December 1972.
//
// Years are two-digit: 73..99 are 1973..1999 and 00..72 are 2000..2072. A year counted from 1900 (as the
// system date gives it, 126 for 2026) from 73 to 172 means the same year. Every year whose two-digit
// number divides by 4 is a leap year, 2000 included. Day number 0 or below means that there is no date.

#include "platform/text_field.h"

namespace kad {

/// Days since 31 December 1972; 1 is 1 January 1973, 36524 is 30 December 2072, 0 or below no date.
using DayNumber = int;

/// A calendar date with its year as shown and stored: 0..99.
struct YMD {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const YMD&, const YMD&) = default;
};

/// The year as it is shown and stored, two digits: 2026, 126 and 26 all give 26.
constexpr int two_digit_year(int year) { return ((year % 100) + 100) % 100; }

/// The day number of a date; 0 when the month or day is 0 or the month is past 12. The day is not checked
/// against the month's length: 31 February counts on into March.
DayNumber day_from_ymd(int year, int month, int day);

/// The date of a day number, the year two-digit; all zero for a day number of 0 or below.
YMD day_to_ymd(DayNumber day);

/// Days from date 1 to date 2, month first.
int DAYDIF(int month1, int day1, int year1, int month2, int day2, int year2);

/// Days from date 1 to date 2, year first.
int DIFDAY(int year1, int month1, int day1, int year2, int month2, int day2);

/// The date as " m/ d/yy" (month first when the station's date order is 1) or " d/ m/yy"; blank for no date.
Text<8> DAYTXT(DayNumber day);

/// The weekday of a day number, 1 Monday .. 7 Sunday (day 1 was a Monday).
constexpr int weekday_of(DayNumber day) { return ((day - 1) % 7 + 7) % 7 + 1; }

}  // namespace kad
