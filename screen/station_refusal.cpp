#include "screen/station_refusal.h"

#include <array>
#include <string>

#include "platform/fatal.h"
#include "platform/files.h"
#include "screen/fms.h"
#include "screen/forms_internal.h"

namespace kad {
namespace {

/// Shows the refusal whole (a file name's full stop does not end it) with the way out, and waits for Esc.
void show_refusal(std::string_view why) {
    if (!_fms.initialised) fms_start('?');  // refused before the program's screen was set up
    end_message_hold();  // the refusal is what the operator must read before the key
    // The way out is always seen: a refusal too long for the line gives up its end to it.
    constexpr std::string_view way_out = " - Press Escape (Esc)";
    std::string shown = std::string(why.substr(0, ScreenCols - way_out.size())) + std::string(way_out);
    show_message_line(shown, message_attr());
    while (sys_read_key() != BiosKey::Esc) {
    }
    clear_message_line();
}

}  // namespace

bool station_step(const std::function<void()>& step) {
    std::array<bool, MaxUnit + 1> was_open{};
    for (int unit = 1; unit <= MaxUnit; ++unit) was_open[static_cast<std::size_t>(unit)] = file_is_open(unit);
    const int windows = _fms.open;
    try {
        step();
        return true;
    } catch (const StationRefused& refusal) {
        for (int unit = 1; unit <= MaxUnit; ++unit)
            if (!was_open[static_cast<std::size_t>(unit)] && unit != _fms.library) file_close(unit);
        win_output(1);
        while (_fms.open > windows) win_close();
        show_refusal(refusal.what());
        return false;
    }
}

}  // namespace kad
