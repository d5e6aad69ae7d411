// The stand-in for a pass program that this suite does not provide (STAND_IN_NAME: TOLVEK, DOVRIK or
// KASPIN): it says so, leaves the run work file as it found it, and hands back to the run driver.

#include <string>

#include "platform/files.h"
#include "platform/run_main.h"
#include "screen/runner.h"

int main(int argc, char** argv) {
    return kad::run_main(argc, argv, [] {
        kad::console_line(std::string(STAND_IN_NAME) + ": this kind of pass is not provided; the run goes on.");
        kad::run_program(kad::Command("RUN PADRIM"));
        return 0;
    });
}
