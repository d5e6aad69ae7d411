// The stand-in for PELMIX, which the menu starts after a restore: it starts the program it is given
// ("PELMIX MAIN" starts MAIN).

#include <string>

#include "platform/process.h"
#include "platform/run_main.h"
#include "screen/runner.h"

int main(int argc, char** argv) {
    return kad::run_main(argc, argv, [] {
        const auto& args = kad::program_arguments();
        std::string next = args.empty() ? "MAIN" : args.front();
        kad::run_program(kad::Command("RUN " + next));
        return 0;
    });
}
