// MURZEL: one scheduling pass of a run, started by the run driver; ends by starting the next program.

#include <iostream>
#include <memory>

#include "data/station_files.h"
#include "engine/pass.h"
#include "platform/fatal.h"
#include "platform/terminal.h"
#include "screen/fms.h"
#include "screen/runner.h"

int main() {
    using namespace kad;
    try {
        OPLP();
        IOSTN('R', SETUP);
        fms_start(SETUP.COLOR);
        auto engine = std::make_unique<Engine>();
        const Command next = SCHPAS(*engine);
        run_program(next);
        return 0;
    } catch (const ProgramExit& done) {
        terminal_stop();
        return done.code;
    } catch (const Fatal& failure) {
        terminal_stop();
        std::cerr << "MURZEL: " << failure.what() << "\n";
        return static_cast<int>(failure.code);
    }
}
