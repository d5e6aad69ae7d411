// A tiny full-screen program for the terminal tests: it takes the terminal, draws, shows each key's BIOS
// code, and ends in the way a key asks for.
//   1  ends normally            2  ends on a fatal error        3  crashes (abort)
//   4  crashes (SIGSEGV)        5  starts itself again in its place, as "second"
//   6  works for up to five seconds without reading a key, and shows BROKE when the break flag was set
//   7  opens the user's shell, and shows BACK when it has ended
//   any other key: its code is shown on the message line and row 3, and added to the list on rows 4 to 9

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/process.h"
#include "platform/run_main.h"
#include "platform/terminal.h"

namespace {

void put(int row, int col, std::string_view text, kad::Byte attr) {
    for (char c : text) {
        if (col >= kad::ScreenCols) break;
        kad::video_cell(row, col++) = kad::Cell{static_cast<kad::Byte>(c), attr};
    }
}

int probe() {
    bool second = kad::program_command_tail() == " second";
    for (auto& cell : kad::video_cells()) cell = kad::Cell{' ', 0x17};
    put(1, 2, second ? "PROBE SECOND" : "PROBE READY", 0x1E);
    put(2, 2, "Caf\x82 \xC9\xCD\xBB", 0x1F);  // code page 437: an accented letter and box lines
    put(24, 2, "BOTTOM ROW", 0x70);
    kad::cursor_set_shape(kad::CursorShape::Block);
    kad::cursor_place(24, 13);
    kad::Word broken = 0;
    kad::break_catch(&broken);
    std::string seen;
    for (;;) {
        kad::KeyCode key = kad::key_read();
        char code[8];
        std::snprintf(code, sizeof code, "%04X", key);
        switch (key) {
        case 0x0231: return 0;
        case 0x0332: kad::fatal("cannot write PROBE.DAT: No space left on device");
        case 0x0433: std::abort();
        case 0x0534: std::raise(SIGSEGV); break;
        case 0x0635: {
            int err = kad::exec_program(kad::program_directory() + kad::program_name(), {"second"});
            kad::fatal("cannot start the probe again: errno " + std::to_string(err));
        }
        case 0x0736: {
            broken = 0;
            for (int tick = 0; tick < 500 && !broken; ++tick) kad::sleep_milliseconds(10);
            put(2, 40, broken ? "BROKE" : "WORKED", 0x1E);
            continue;
        }
        case 0x0837: {
            kad::ChildResult shell = kad::open_user_shell("To return to the probe, type exit");
            put(2, 40, shell.started ? "BACK" : "NO SHELL", 0x1E);
            continue;
        }
        default: break;
        }
        put(0, 0, std::string("KEY ") + code, 0x70);
        put(3, 2, std::string("KEY ") + code + "  ", 0x17);
        if (seen.size() >= 6 * 75) seen.clear();
        seen += std::string(code) + " ";
        for (int line = 0; line < 6; ++line) {
            auto from = static_cast<std::size_t>(line * 75);
            put(4 + line, 2, from < seen.size() ? seen.substr(from, 75) : "", 0x17);
        }
    }
}

}  // namespace

int main(int argc, char** argv) { return kad::run_main(argc, argv, probe); }
