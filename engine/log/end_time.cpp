// The two time lines that end a pass's log.

#include "engine/log/log_lines.h"
#include "engine/log/reports.h"
#include "screen/printing.h"

namespace kad {
namespace {

constexpr long DAY_SECONDS = 24L * 3600;

/// Seconds since midnight of an "hh:mm:ss" time.
long seconds_of(const Text<8>& time) {
    auto two = [&](std::size_t at) {
        const char a = time[at], b = time[at + 1];
        const int tens = a >= '0' && a <= '9' ? a - '0' : 0;
        const int units = b >= '0' && b <= '9' ? b - '0' : 0;
        return static_cast<long>(tens * 10 + units);
    };
    return two(0) * 3600 + two(3) * 60 + two(6);
}

/// The time lines always reach the print unit.
LogSwitches to_print(const LogSwitches& log) {
    LogSwitches forced = log;
    forced.B = 'Y';
    return forced;
}

} // namespace

Text<8> ENDTIM(const Engine& e, const Text<8>& start) {
    LNSTIM(e, start);
    const Text<8> end = TIMTXT();
    long d = seconds_of(end) - seconds_of(start);
    // A pass that ran past midnight ended on the next day.
    if (d < 0) d += DAY_SECONDS;
    const long h = d / 3600, m = (d - 3600 * h) / 60, s = d - 60 * m - 3600 * h;
    LNETIM(e, end, static_cast<int>(h), static_cast<int>(m), static_cast<int>(s));
    return end;
}

void LNSTIM(const Engine& e, const Text<8>& time) {
    LogLine line;
    line.at(2, log_text(142));
    line.at(log_column(142) + 1, time.view());
    OUTLIN(to_print(e.log), line);
}

void LNETIM(const Engine& e, const Text<8>& time, int hours, int minutes, int seconds) {
    LogLine line;
    line.at(2, log_text(143));
    const int col = log_column(143);
    line.at(col, time.view());
    const int p = col + 12;
    line.at(p, log_text(144));
    const int h = p + log_column(144) - 1;
    line.number(h, hours, 2);
    line.number(h + 3, minutes, 2);
    line.number(h + 6, seconds, 2);
    OUTLIN(to_print(e.log), line);
}

} // namespace kad
