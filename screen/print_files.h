#pragma once
// Names of print files: a report's date, time and number packed into an 8.3 name.
//
//   2E905L33.PRN   month - 1, day - 1 and hour as base-36 digits (2 = March, E = the 15th, 9 = 09h),
//                  minutes (05), seconds / 2 as a base-36 digit (L = 42 s), the report number (33)
//
// The names sort by date and time within a year, so the print-file manager lists them newest first by
// their first eight characters. The year is not in the name.

#include <optional>
#include <string_view>

#include "platform/text_field.h"

namespace kad {

/// When a report was opened, and its number.
struct PrintStamp {
    int month = 1;   ///< 1..12
    int day = 1;     ///< 1..31
    int hour = 0;    ///< 0..23
    int minute = 0;  ///< 0..59
    int second = 0;  ///< 0..59; the name keeps it in steps of two
    int report = 0;  ///< 0..99, the report number
    friend bool operator==(const PrintStamp&, const PrintStamp&) = default;
};

/// The digit of a value 0..35: '0'..'9', then 'A'..'Z'.
char base36_digit(int value);
/// The value of a base-36 digit, either case; -1 for any other character.
int base36_value(char digit);

/// The print-file name of a report, ".PRN" and blanks in 18 characters.
Text<18> print_file_name(const PrintStamp& stamp);

/// The stamp of a print-file name (its first eight characters); nothing when they are not one.
std::optional<PrintStamp> read_print_file_name(std::string_view name);

/// The same report two seconds later: the next name that a busy second can move on to. `year` is the
/// year of the stamp, for the length of February.
PrintStamp two_seconds_on(const PrintStamp& stamp, int year);

}  // namespace kad
