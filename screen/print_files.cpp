/*
 * Converts between a report's stamp and the eight characters that name its print file. Reading
 * undoes writing, except that an odd second comes back even. Stepping a stamp on changes the name,
 * so a caller can repeat it until a name is free.
 */
#include "screen/print_files.h"

#include <string>

#include "screen/day_numbers.h"

namespace kad {
namespace {

constexpr std::string_view digits36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Gives -1 unless both are digits; no real pair is negative, so a range check catches it.
int decimal_pair(char tens, char units) {
    if (tens < '0' || tens > '9' || units < '0' || units > '9') return -1;
    return (tens - '0') * 10 + (units - '0');
}

}  // namespace

char base36_digit(int value) {
    return value >= 0 && value < 36 ? digits36[static_cast<std::size_t>(value)] : '?';
}

int base36_value(char digit) {
    if (digit >= 'a' && digit <= 'z') digit = static_cast<char>(digit - 'a' + 'A');
    auto at = digits36.find(digit);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

Text<18> print_file_name(const PrintStamp& stamp) {
    std::string name;
    name += base36_digit(stamp.month - 1);
    name += base36_digit(stamp.day - 1);
    name += base36_digit(stamp.hour);
    name += static_cast<char>('0' + stamp.minute / 10);
    name += static_cast<char>('0' + stamp.minute % 10);
    name += base36_digit(stamp.second / 2);
    // The remainder of a negative number is negative, so 100 is added: -1 gives 99, and 133 gives
    // 33.
    int report = (stamp.report % 100 + 100) % 100;
    name += static_cast<char>('0' + report / 10);
    name += static_cast<char>('0' + report % 10);
    name += ".PRN";
    return Text<18>(name);
}

std::optional<PrintStamp> read_print_file_name(std::string_view name) {
    if (name.size() < 8) return std::nullopt;
    PrintStamp stamp;
    // A bad character's -1 becomes month 0, which the range check below refuses.
    stamp.month = base36_value(name[0]) + 1;
    stamp.day = base36_value(name[1]) + 1;
    stamp.hour = base36_value(name[2]);
    stamp.minute = decimal_pair(name[3], name[4]);
    stamp.second = base36_value(name[5]) * 2;
    stamp.report = decimal_pair(name[6], name[7]);
    bool valid = stamp.month >= 1 && stamp.month <= 12 && stamp.day >= 1 && stamp.day <= 31 &&
                 stamp.hour >= 0 && stamp.hour <= 23 && stamp.minute >= 0 && stamp.minute <= 59 &&
                 stamp.second >= 0 && stamp.second <= 58 && stamp.report >= 0;
    if (!valid) return std::nullopt;
    return stamp;
}

PrintStamp two_seconds_on(const PrintStamp& stamp, int year) {
    PrintStamp next = stamp;
    // Rounds down to the even second that the name holds, then steps: 43 gives 44, 59 gives 60 and
    // carries.
    next.second = stamp.second / 2 * 2 + 2;
    if (next.second < 60) return next;
    next.second = 0;
    if (++next.minute < 60) return next;
    next.minute = 0;
    if (++next.hour < 24) return next;
    next.hour = 0;
    // Going through day numbers handles month ends: 31 December gives 1 January.
    YMD tomorrow = day_to_ymd(day_from_ymd(year, stamp.month, stamp.day) + 1);
    next.month = tomorrow.month;
    next.day = tomorrow.day;
    return next;
}

}  // namespace kad
