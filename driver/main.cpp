// PADRIM, the run driver of a scheduling run.

#include "driver/driver.h"
#include "platform/run_main.h"
#include "screen/station_refusal.h"

int main(int argc, char** argv) {
    return kad::run_main(argc, argv, [] {
        kad::Command next("MAIN 4");
        auto drive = [&] { next = kad::DRIVER(); };
        // In a run chosen from the scheduling menu, a station that cannot be had, or that fails the driver,
        // is said on the message line and the operator is back in that menu; in a script's run the driver
        // ends on it, as on any failure, and the script is told.
        kad::run_step(drive);
        kad::run_program(next);
        return 0;
    });
}
