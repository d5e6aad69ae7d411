// bench_editor BIN-DIR [REPEATS]: times the schedule editor's commands on the station in the current
// directory, in this process, with the keys fed from a script and nothing drawn on a terminal.
//
// The start is the editor's own, up to the first hour of the newest scheduled day on the hour screen. Each
// command is then its keys handed to the hour screen, which answers them and ends where it waits for the
// next key; the time of a command runs from its first key to that wait. The day change loads the hour
// of the day before, with its neighbours and plays; the save writes the whole day back.
//
// One line a command: its name, the median and the slowest of the repeats, in milliseconds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "screen/fms.h"

namespace kad {
namespace {

using Clock = std::chrono::steady_clock;

double milliseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// Runs `work` until it has used the keys: the wait for a key that is not there ends it.
void until_keys_end(const std::function<void()>& work) {
    try {
        work();
    } catch (const Fatal& f) {
        if (f.code != ExitCode::NoInput) throw;
    }
}

struct Timing {
    std::string name;
    std::vector<double> ms;
    bool left_open = false;  ///< the keys did not close every window the command opened
};

/// Closes the windows above the hour screen; true when there were any.
bool back_to_hour_screen() {
    int hour_screen = win_find("VERANT");
    bool any = false;
    while (win_redraw("VERANT") > hour_screen) {
        win_close();
        any = true;
    }
    return any;
}

void report(const Timing& t) {
    std::vector<double> sorted = t.ms;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%-44s %8.2f %8.2f%s\n", t.name.c_str(), sorted[sorted.size() / 2], sorted.back(),
                t.left_open ? "  (left a window open)" : "");
}

/// Keys as they are typed: a letter for each character.
std::vector<KeyCode> typed(std::string_view text) {
    std::vector<KeyCode> keys;
    for (char c : text) keys.push_back(BiosKey::typed(c));
    return keys;
}

std::vector<KeyCode> operator+(std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// A command of the hour screen: its keys, fed `repeats` times, each time from line `line`.
Timing hour_command(Editor& ed, const std::string& name, const std::vector<KeyCode>& keys, int repeats, int line = 1) {
    Timing t{name, {}};
    for (int r = 0; r < repeats; ++r) {
        key_clear_queue();
        for (int down = 1; down < line; ++down) key_push(BiosKey::Down);
        until_keys_end([&] { HRSCRN(ed); });  // the screen is entered and on its line before the clock starts
        for (KeyCode k : keys) key_push(k);
        auto start = Clock::now();
        until_keys_end([&] { HRSCRN(ed); });
        t.ms.push_back(milliseconds_since(start));
        if (back_to_hour_screen()) t.left_open = true;
    }
    return t;
}

int bench(const std::string& bin_dir, int repeats) {
    set_program_directory(bin_dir);
    Editor& ed = *new Editor{};  // lives to the end; the editor's tables are large for the stack
    {
        Timing start{"start-up, song load and the first hour", {}};
        key_push(BiosKey::Enter);  // the newest scheduled day, hour 1
        auto at = Clock::now();
        until_keys_end([&] { EDITOR(ed); });
        start.ms.push_back(milliseconds_since(at));
        std::printf("%-44s %8s %8s\n", "editor command", "median", "slowest");
        report(start);
    }
    const KeyCode Esc = BiosKey::Esc;
    std::vector<Timing> timings;
    timings.push_back(hour_command(ed, "next song on a line (N)", typed("N"), repeats, 5));
    timings.push_back(hour_command(ed, "ten next songs on a line (N x 10)", typed("NNNNNNNNNN"), repeats, 6));
    timings.push_back(hour_command(ed, "previous song on a line (B)", typed("B"), repeats, 7));
    timings.push_back(hour_command(ed, "line down", {BiosKey::Down}, repeats, 8));
    timings.push_back(hour_command(ed, "category songs by closest play (K, Esc)", typed("K") + std::vector{Esc},
                                   repeats, 9));
    timings.push_back(hour_command(ed, "query window, whole category (Q, Esc, Esc)",
                                   typed("Q") + std::vector{Esc, Esc}, repeats, 10));
    timings.push_back(hour_command(ed, "songs of the artist before (2, Esc)", typed("2") + std::vector{Esc},
                                   repeats, 11));
    timings.push_back(hour_command(ed, "title search (C RIVER Enter, Esc)",
                                   typed("C") + typed("RIVER") + std::vector{BiosKey::Enter, Esc}, repeats, 12));
    timings.push_back(hour_command(ed, "song's plays (H, Esc)", typed("H") + std::vector{Esc}, repeats, 5));
    timings.push_back(hour_command(ed, "four-hour overview (F2, F10)", {BiosKey::F2, BiosKey::function(10)}, repeats));
    timings.push_back(hour_command(ed, "flow screen (F8, Esc)", {BiosKey::function(8), Esc}, repeats));
    timings.push_back(hour_command(ed, "break window (F3, Esc)", {BiosKey::function(3), Esc}, repeats));
    timings.push_back(hour_command(ed, "display mode (F6)", {BiosKey::function(6)}, repeats));
    for (const Timing& t : timings) report(t);

    Timing day{"day change: an hour of the day before", {}};
    Timing save{"save of the whole day", {}};
    DayNumber first_day = ed.day;
    for (int r = 0; r < repeats; ++r) {
        ed.day = r % 2 == 0 ? first_day - 1 : first_day;
        auto at = Clock::now();
        load_hour(ed);
        day.ms.push_back(milliseconds_since(at));
        ed.changed = true;
        at = Clock::now();
        save_day(ed);
        save.ms.push_back(milliseconds_since(at));
    }
    report(day);
    report(save);
    file_close_range(1, 49);
    return 0;
}

}  // namespace
}  // namespace kad

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: bench_editor BIN-DIR [REPEATS], in the directory of a scheduled station\n");
        return 2;
    }
    int repeats = argc == 3 ? std::max(1, std::atoi(argv[2])) : 9;
    try {
        return kad::bench(argv[1], repeats);
    } catch (const kad::Fatal& e) {
        std::fprintf(stderr, "bench_editor: %s\n", e.what());
        return static_cast<int>(e.code);
    }
}
