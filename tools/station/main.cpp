// mkstation TEXT-DIR STATION-DIR: builds a station's files from its text description.

#include <iostream>

#include "platform/fatal.h"
#include "tools/station/station_build.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mkstation TEXT-DIR STATION-DIR\n"
                     "  reads the station described in TEXT-DIR and writes its files into STATION-DIR,\n"
                     "  which must not hold a station already\n";
        return 2;
    }
    try {
        auto summary = kad::station::build_station(argv[1], argv[2]);
        std::cout << summary << "\n";
        return 0;
    } catch (const kad::Fatal& e) {
        std::cerr << "mkstation: " << e.what() << "\n";
        return static_cast<int>(e.code);
    }
}
