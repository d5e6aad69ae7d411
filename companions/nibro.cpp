// The stand-in for the program run after the last pass: on a terminal it opens the scheduling menu, and
// without one it ends the run quietly.

#include "platform/files.h"
#include "platform/process.h"
#include "platform/run_main.h"
#include "platform/terminal.h"
#include "screen/runner.h"

int main(int argc, char** argv) {
    return kad::run_main(argc, argv, [] {
        if (!kad::terminal_present()) return 0;
        if (kad::find_program("MAIN").empty()) {
            kad::console_line("NIBRO: the run is done; the main menu is not installed beside the programs.");
            return 0;
        }
        kad::run_program(kad::Command("MAIN 4"));
        return 0;
    });
}
