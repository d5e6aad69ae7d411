// The stand-in for the menu's programs that this system does not provide (FELUMA, GRONDE, TORV, BIXEL,
// MORLIP, SOLVAR, HEPTIK): it says so, and goes back to the menu. A real program of the same name, put in
// its place beside the suite, is started instead.

#include <string>

#include "platform/run_main.h"
#include "platform/process.h"
#include "screen/fms.h"
#include "screen/runner.h"

int main(int argc, char** argv) {
    return kad::run_main(argc, argv, [] {
        std::string name = kad::program_name();
        for (char& c : name)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        kad::msg_wait_esc(name + " is not provided with this system");
        kad::run_program(kad::Command("RUN MAIN "));
        return 0;
    });
}
