// MURZEL: one scheduling pass of a run, started by the run driver; ends by starting the next program.

#include <memory>

#include "data/station_files.h"
#include "engine/pass.h"
#include "platform/run_main.h"
#include "screen/fms.h"
#include "screen/runner.h"

int main(int argc, char** argv) {
    return kad::run_main(argc, argv, [] {
        using namespace kad;
        OPLP();
        IOSTN('R', SETUP);
        fms_start(SETUP.COLOR);
        auto engine = std::make_unique<Engine>();
        run_program(SCHPAS(*engine));
        return 0;
    });
}
