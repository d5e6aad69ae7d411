// PADRIM, the run driver of a scheduling run.

#include "driver/driver.h"
#include "platform/run_main.h"
#include "platform/terminal.h"
#include "screen/station_refusal.h"

int main(int argc, char** argv) {
    return kad::run_main(argc, argv, [] {
        kad::Command next("MAIN 4");
        auto drive = [&] { next = kad::DRIVER(); };
        // A run is started from the scheduling menu: on a terminal a station that cannot be had, or that fails
        // the driver, is said on the message line and the operator is back in that menu. Without one the
        // driver ends on it, as on any failure, for the script that started the run.
        if (kad::terminal_present()) kad::station_step(drive);
        else drive();
        kad::run_program(next);
        return 0;
    });
}
