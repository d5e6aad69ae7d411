// ZANTOR sets up a scheduling run: it takes the day to schedule (as its argument, 2027-03-15, or on a small
// form), moves the history window when the day lies after it, writes the run work file from the station's
// clocks and the run options file, and starts the run driver. "ZANTOR --when-empty 2027-03-15" does all
// that only when the day holds no scheduled song yet.

#include <algorithm>
#include <cstdio>
#include <string>

#include "companions/run_setup.h"
#include "data/day_schedule.h"
#include "data/play_history.h"
#include "data/startup.h"
#include "data/station_files.h"
#include "data/write_mark.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/run_main.h"
#include "platform/terminal.h"
#include "screen/dos_services.h"
#include "screen/fms.h"
#include "screen/runner.h"
#include "screen/station_refusal.h"

namespace kad {
namespace {

DayNumber read_day(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &rest) != 3) return 0;
    if (y < 1973 || y > 2072 || m < 1 || m > 12 || d < 1) return 0;
    static constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d > days[m - 1] || (m == 2 && d == 29 && y % 4 != 0)) return 0;
    return day_from_ymd(two_digit_year(y), m, d);
}

std::string day_text(DayNumber day) {
    YMD d = day_to_ymd(day);
    int year = d.year >= 73 ? 1900 + d.year : 2000 + d.year;
    auto two = [](int v) { return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)}; };
    return std::to_string(year) + "-" + two(d.month) + "-" + two(d.day);
}

DayNumber today() {
    DosDate now = sys_date();
    return day_from_ymd(two_digit_year(now.year), now.month, now.day);
}

// Asks for the day on the form until a day that can be scheduled is typed; 0 when the operator leaves.
DayNumber ask_day(DayNumber base) {
    win_open("ZANDAY", -1, -1, 0);
    std::string text = day_text(today() + 1);
    for (;;) {
        fms_put(text, Text<6>("DAY"), 1);
        Action action = fms_edit(text, Text<6>("DAY"), 1);
        if (action == Action::Escape) return 0;
        DayNumber day = read_day(Text<10>(text).str());
        if (day == 0) {
            fms_msg(Text<6>("BADDAY"));
            continue;
        }
        if (auto why = day_refused(day, base, today())) {
            msg_show("Cannot schedule " + day_text(day) + ": " + *why + ".");
            continue;
        }
        return day;
    }
}

// True when the day lies in the history window and holds a scheduled song.
bool has_songs(DayNumber day, DayNumber base) {
    if (day > base || day <= base - RING_DAYS) return false;
    YMD d = day_to_ymd(day);
    DayGrid grid;
    HourTables tables;
    IODAY('R', d.year, d.month, d.day, grid, tables);
    return std::any_of(grid.cells.begin(), grid.cells.end(), [](Word cart) { return cart > 0; });
}

int zantor() {
    SCRINI();
    OPCON();
    // Setting up a run moves the history window through every song: the song file is taken for this
    // program alone, so that a station that another program is working on is refused before anything moves.
    OPTUNX();
    OPCLOC();
    LISTS lists;
    IOLIST('R', lists);
    RUN_OPTIONS options = read_run_options(lists.letters);
    DayNumber base = station_window().base_day;

    DayNumber day = 0;
    std::vector<std::string> args = program_arguments();
    bool when_empty = !args.empty() && args.front() == "--when-empty";
    if (when_empty) args.erase(args.begin());
    if (!args.empty()) {
        day = read_day(args.front());
        if (day == 0) fatal(args.front() + " is not a day; give it as year-month-day, as 2027-03-15");
        if (auto why = day_refused(day, base, today())) fatal("cannot schedule " + day_text(day) + ": " + *why);
    } else if (terminal_present()) {
        day = ask_day(base);
        if (day == 0) {
            run_program(Command("MAIN 4"));
            return 0;
        }
    } else {
        fatal("give the day to schedule, as ZANTOR 2027-03-15");
    }

    if (when_empty && has_songs(day, base)) {
        console_line("ZANTOR: " + day_text(day) + " is scheduled already.");
        return 0;
    }
    check_run_inputs();
    station_write([&] {
        move_window(day);
        write_run_file(day, options);
    });
    run_program(Command("RUN PADRIM"));
    return 0;
}

}  // namespace
}  // namespace kad

int main(int argc, char** argv) {
    return kad::run_main(argc, argv, [] {
        // Given its day, or without a terminal, ZANTOR serves a script, which is told of a refusal as of any
        // other failure. Started from the scheduling menu, a refusal or a failure sends the operator back there.
        const bool from_menu = kad::program_arguments().empty() && kad::terminal_present();
        kad::mark_run_from_menu(from_menu);  // for the run's programs that follow
        if (!from_menu) return kad::zantor();
        int code = 0;
        if (!kad::station_step([&] { code = kad::zantor(); })) kad::run_program(kad::Command("MAIN 4"));
        return code;
    });
}
