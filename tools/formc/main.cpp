// The form compiler's command line; see formc.h.

#include <iostream>

#include "tools/formc/formc.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return kad::formc::formc_main(args, std::cerr);
}
