#pragma once
// The date and time of day.
//
// KADENTRA_NOW=2027-03-15T09:05:42 fixes the moment that every program sees, for tests and repeatable
// runs; a value that is not such a date and time, or whose year lies outside 1980 to 2072, ends the program
// rather than be taken for the real time.

namespace kad {

/// A moment of the local clock; the year in full.
struct ClockReading {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, hundredth = 0;
    friend bool operator==(const ClockReading&, const ClockReading&) = default;
};

/// The local date and time, or the fixed moment of KADENTRA_NOW.
ClockReading clock_now();

/// Sleeps for the given number of milliseconds (waits that must pass even on a fixed clock).
void sleep_milliseconds(int ms);

}  // namespace kad
