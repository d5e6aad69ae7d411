// MURZEL: one scheduling pass of a run, started by the run driver; ends by starting the next program.

#include <memory>

#include "data/station_files.h"
#include "engine/pass.h"
#include "platform/run_main.h"
#include "screen/fms.h"
#include "screen/runner.h"
#include "screen/station_refusal.h"

int main(int argc, char** argv) {
    return kad::run_main(argc, argv, [] {
        using namespace kad;
        Command next("MAIN 4");
        auto pass = [&] {
            OPLP();
            IOSTN('R', SETUP);
            fms_start(SETUP.COLOR);
            auto engine = std::make_unique<Engine>();
            next = SCHPAS(*engine);
        };
        // In a run chosen from the menu, a pass that cannot have the station, or fails on it (a damaged
        // file, a failed write), says why on the message line and hands the operator back to the scheduling
        // menu; in a script's run it ends the program, which the script is told of.
        run_step(pass);
        run_program(next);
        return 0;
    });
}
