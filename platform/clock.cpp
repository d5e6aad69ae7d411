/*
 * Supplies the moment that programs take as now: from KADENTRA_NOW when it is set and not empty,
 * otherwise from the system clock in local time. A fixed moment is checked before use, and one
 * that is refused ends in fatal.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "platform/fatal.h"

namespace kad {
namespace {

constexpr int FIRST_YEAR = 1980, LAST_YEAR = 2072;

bool valid_date(const ClockReading& r) {
    static constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested first because it indexes the table. February counts 29 days there; the
    // leap-year test below takes the 29th away in other years.
    if (r.month < 1 || r.month > 12 || r.day < 1 || r.day > days[r.month - 1]) return false;
    bool leap = (r.year % 4 == 0 && r.year % 100 != 0) || r.year % 400 == 0;
    return !(r.month == 2 && r.day == 29 && !leap);
}

}  // namespace

ClockReading clock_now() {
    if (const char* fixed = std::getenv("KADENTRA_NOW"); fixed && *fixed) {
        ClockReading r;
        int used = 0;
        int got = std::sscanf(fixed, "%4d-%2d-%2dT%2d:%2d:%2d%n", &r.year, &r.month, &r.day, &r.hour, &r.minute,
                              &r.second, &used);
        // The position from %n means something only once all six numbers have matched, so got is
        // tested first. With a Z after the seconds, got is 6 but fixed[19] is not the end, and the
        // value is refused.
        if (got != 6 || fixed[used] != '\0' || !valid_date(r) || r.hour > 23 || r.minute > 59 || r.second > 59)
            fatal("KADENTRA_NOW is \"" + std::string(fixed) + "\", not a date and time like 2027-03-15T09:05:42");
        // The station keeps years in two digits, 1973 to 2072; the programs take a clock before 1980 as
        // never set. The line is short enough for the message line, with its way out after it.
        if (r.year < FIRST_YEAR || r.year > LAST_YEAR)
            fatal("KADENTRA_NOW gives the year " + std::to_string(r.year) + ", not one from " +
                  std::to_string(FIRST_YEAR) + " to " + std::to_string(LAST_YEAR));
        return r;
    }
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    auto part = now - std::chrono::system_clock::from_time_t(seconds);
    ClockReading r;
    r.year = local.tm_year + 1900;
    r.month = local.tm_mon + 1;
    r.day = local.tm_mday;
    r.hour = local.tm_hour;
    r.minute = local.tm_min;
    r.second = local.tm_sec;
    // Whole hundredths, the rest cut off: 987 ms gives 98.
    r.hundredth = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(part).count() / 10);
    return r;
}

void sleep_milliseconds(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace kad
