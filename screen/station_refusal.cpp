#include "screen/station_refusal.h"

#include <array>
#include <string>

#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "screen/fms.h"
#include "screen/forms_internal.h"

namespace kad {
namespace {

/// What the message line says of an error. A damaged file's whole line, with where the damage lies, would
/// leave no room for what to do: the operator reads the file and that it must be restored. A write that
/// failed part-way left the station marked, and the line says so as every later start will.
std::string failure_line(const Fatal& failure) {
    if (const auto* damage = dynamic_cast<const StationDamaged*>(&failure))
        return damage->file + " is damaged; restore it from the backup";
    if (!failure.screen_line.empty()) return failure.screen_line;
    return failure.what();
}

/// True for the errors that end only the step on a terminal: those of the station and its settings, not
/// the end of the input, a signal or a form that cannot be used.
bool ends_only_the_step(const Fatal& failure) {
    return failure.code == ExitCode::Error && terminal_present();
}

// Carried from program to program of a run, as each starts the next in its place.
constexpr const char* RunFromMenu = "KADENTRA_RUN_FROM_MENU";

}  // namespace

bool station_step(const std::function<void()>& step) {
    std::array<bool, MaxUnit + 1> was_open{};
    for (int unit = 1; unit <= MaxUnit; ++unit) was_open[static_cast<std::size_t>(unit)] = file_is_open(unit);
    const int windows = _fms.open;
    try {
        step();
        return true;
    } catch (const Fatal& failure) {
        if (!dynamic_cast<const StationRefused*>(&failure) && !ends_only_the_step(failure)) throw;
        for (int unit = 1; unit <= MaxUnit; ++unit) {
            if (was_open[static_cast<std::size_t>(unit)] || unit == _fms.library) continue;
            try {
                file_close(unit);
            } catch (const Fatal&) {
                // A print file that cannot take its last block either: the first cause is the one to tell.
            }
        }
        if (!_fms.initialised) fms_start('?');  // ended before the program's screen was set up
        win_output(1);
        while (_fms.open > windows) win_close();
        msg_wait_esc_whole(failure_line(failure));
        return false;
    }
}

void mark_run_from_menu(bool from_menu) {
    if (from_menu) env_set(RunFromMenu, "1");
    else env_unset(RunFromMenu);
}

bool run_step(const std::function<void()>& step) {
    if (terminal_present() && env_get(RunFromMenu) == "1") return station_step(step);
    step();
    return true;
}

}  // namespace kad
