/*
 * Shows, for the newest eleven days, how many clock positions of each hour have no cart yet, and
 * prints the result on request. NOSRPT draws the dates and an unfilled grid, then read_days works
 * through the days hour by hour and redraws a line after each cell. The grid holds finished
 * characters, so print_report reuses them without reading the schedule again. Screen and printout
 * both take their dates from line_day, which counts back from the base date in SETUP.
 */
#include "menu/not_scheduled/not_scheduled.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "data/day_schedule.h"
#include "data/hour_entry.h"
#include "data/startup.h"
#include "data/station_files.h"
#include "menu/main_menu.h"
#include "screen/report_line.h"
#include "screen/common_messages.h"
#include "screen/day_numbers.h"
#include "screen/dos_services.h"
#include "screen/fms.h"
#include "screen/printing.h"
#include "screen/settings.h"
#include "screen/text.h"

namespace kad {
namespace {

// The counts lie side by side and take up indexes 377 to 400 of the clock record.
constexpr std::size_t SEGMENT_COUNTS_AT = 377;  // twelve two-character counts, one per segment of the hour
constexpr int SEGMENTS = 12;
constexpr int LAST_UNIT_CLOSED = 25;
constexpr char VERTICAL_BAR = '\xB3';

Word break_flag = 0;  // set by Ctrl-Break while the report reads the days

using WeekdayNames = Table1<std::string, 7>;

// Only the last two digits are kept: 7 gives "07" and 2005 gives "05".
std::string two_digits(int value) {
    std::string digits = std::to_string(value % 100);
    return digits.size() < 2 ? "0" + digits : digits;
}

/// A date as "nn/nn", month first when the station's date order asks for it.
std::string short_date(int month, int day) {
    return SCRSET.DATORD == 1 ? two_digits(month) + "/" + two_digits(day) : two_digits(day) + "/" + two_digits(month);
}

// Subtracting from a day number, not from the day of the month, carries the lines across month and
// year ends.
DayNumber line_day(int n) {
    return day_from_ymd(SETUP.BASDAT[0], SETUP.BASDAT[1], SETUP.BASDAT[2]) - (n - 1);
}

/// Reads the days newest first and fills the grid; false when Ctrl-Break stopped it.
bool read_days(NotScheduledGrid& grid) {
    ClockTable week;
    IOCHDR('R', week);
    fms_msg("READIN");
    int last_key = -1;
    ClockRecord clock{};
    for (int n = 1; n <= REPORT_DAYS; ++n) {
        DayNumber d = line_day(n);
        YMD date = day_to_ymd(d);
        DayGrid day;
        HourTables tables;
        IODAY('R', date.year, date.month, date.day, day, tables);
        int weekday = weekday_of(d);
        for (int h = 1; h <= HOURS; ++h) {
            // Tested before every hour; the cells filled before a break stay in the grid and can
            // still be printed.
            if (break_flag != 0) return false;
            // The week table runs on from day to day, counted from 1: weekday 2, hour 3 is entry 1
            // * 24 + 3 = 27.
            int key = week[(weekday - 1) * HOURS + h];
            // Neighbouring hours often share a clock, so the record is read only when the key
            // changes; it is kept from one day to the next as well.
            if (key != last_key && key >= 1 && key <= CLOCK_KEYS) {
                char status = ' ';
                IOFLO('R', key, clock, status);
            }
            last_key = key;
            int positions = key >= 1 && key <= CLOCK_KEYS ? clock_positions(clock) : 0;  // 0: the hour has no clock
            int empty = 0;
            // Twelve two-digit counts can add up to more than the day grid has rows, hence the
            // upper bound.
            for (int p = 1; p <= std::min(positions, POSITIONS); ++p)
                if (day.at(p, h) == 0) ++empty;
            grid[n][static_cast<std::size_t>(h - 1)] = empty_cell(positions, empty);
            NSLINE(grid, n);
        }
    }
    return true;
}

void print_report(const NotScheduledGrid& grid, const WeekdayNames& names) {
    Text<18> unit = OPPRT(NOT_SCHEDULED_REPORT);
    DosDate today = sys_date();
    std::string year = two_digits(two_digit_year(today.year));
    for (int i = 0; i < 4; ++i) prt_line("");
    prt_line(ReportLine(80)
                 .at(10, "N O T - S C H E D U L E D    R E P O R T")
                 .at(57, short_date(today.month, today.day) + "/" + year)
                 .str());
    prt_line("");
    prt_line(ReportLine(80).at(17, "12 1 2 3 4 5 6 7 8 9101112 1 2 3 4 5 6 7 8 91011").str());
    prt_line(ReportLine(80).at(17, " M A A A A A A A A A A A N P P P P P P P P P P P").str());
    for (int n = 1; n <= REPORT_DAYS; ++n) {
        DayNumber d = line_day(n);
        YMD date = day_to_ymd(d);
        ReportLine line(80);
        line.at(5, short_date(date.month, date.day)).at(13, names[weekday_of(d)]);
        // Hour 1 falls in column 18 and hour 24 in column 64, under the second character of each
        // heading pair.
        for (int h = 1; h <= HOURS; ++h) line.at(16 + 2 * h, std::string(1, grid[n][static_cast<std::size_t>(h - 1)]));
        prt_line(line.str());
    }
    ENDPRT(unit);
    if (SCRSET.PRTMOD == 0) win_redraw_all();
}

}  // namespace

// The wholly empty hour is tested before the digit: 3 empty of 3 gives '*', 3 of 12 gives '3'.
char empty_cell(int positions, int empty) {
    if (positions <= 0 || empty <= 0) return ' ';
    if (empty == positions || empty >= 10) return '*';
    return static_cast<char>('0' + empty);
}

int clock_positions(const ClockRecord& clock) {
    int sum = 0;
    for (int s = 0; s < SEGMENTS; ++s) {
        const char* at = reinterpret_cast<const char*>(&clock[SEGMENT_COUNTS_AT + 2 * static_cast<std::size_t>(s)]);
        // The view is cut at two characters because the next count follows directly; a negative
        // count adds nothing.
        sum += std::max(txt_to_int(std::string_view(at, 2)), 0);
    }
    return sum;
}

void NSLINE(const NotScheduledGrid& grid, int n) {
    std::string line;
    for (int h = 1; h <= HOURS; ++h) {
        if (h > 1) line += VERTICAL_BAR;
        line += grid[n][static_cast<std::size_t>(h - 1)];
    }
    fms_put(line, "LINES", n);
}

void NOSRPT() {
    WeekdayNames names;
    win_open("NOSCHD", -1, -1, 1);
    OPLP();
    STRTUP();
    for (int w = 1; w <= 7; ++w) names[w] = day_name(w, SETUP.LANG, 3);
    SHWCAL();
    // The flag outlives the call: a break left over from an earlier report would stop this one at
    // its first hour.
    break_flag = 0;
    sys_catch_break(break_flag);

    NotScheduledGrid grid;
    for (int n = 1; n <= REPORT_DAYS; ++n) {
        SHODAT(line_day(n), '1', n);
        fms_put(names[weekday_of(line_day(n))], "DAYWK", n);
        NSLINE(grid, n);
    }
    OPCLOC();
    fms_msg(read_days(grid) ? "COMPLE" : "ABORT");

    for (;;) {
        std::string typed;
        fms_put("", "ACTION", 1);
        fms_edit(typed, "ACTION", 1);
        char letter = typed.empty() ? ' ' : typed[0];
        if (letter == 'P') {
            print_report(grid, names);
        } else if (letter == 'R') {
            for (int unit = 1; unit <= LAST_UNIT_CLOSED; ++unit) CLSUNT(unit);
            win_close();
            THANKS();
            return;
        } else {
            fms_msg("ACTION");
        }
    }
}

}  // namespace kad
