// mkstation TEXT-DIR STATION-DIR: builds a station's files from its text description.
// mkstation --invent SONGS SEED TEXT-DIR: writes the text of an invented station of that size.

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "platform/fatal.h"
#include "tools/station/invented_station.h"
#include "tools/station/station_build.h"

namespace {

/// A whole decimal number, or -1.
long whole_number(const std::string& text) {
    // Nine digits at most keep the value under one billion, so strtol cannot overflow even a
    // 32-bit long. The digits-only test also turns away signs and blanks, which strtol by itself
    // would accept: "-5" and " 5" both give -1.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::strtol(text.c_str(), nullptr, 10);
}

}  // namespace

int main(int argc, char** argv) {
    bool invent = argc == 5 && std::string(argv[1]) == "--invent";
    if (argc != 3 && !invent) {
        std::cerr << "usage: mkstation TEXT-DIR STATION-DIR\n"
                     "  reads the station described in TEXT-DIR and writes its files into STATION-DIR,\n"
                     "  which must not hold a station already\n"
                     "       mkstation --invent SONGS SEED TEXT-DIR\n"
                     "  writes the text of an invented station of SONGS songs (1 to 7500), 20 positions\n"
                     "  an hour and nearly every rule on; the same SEED gives the same station\n";
        return 2;
    }
    try {
        if (invent) {
            long songs = whole_number(argv[2]);
            long seed = whole_number(argv[3]);
            // An unreadable word comes back as -1, so these two tests catch it along with a song
            // count of 0; a seed of 0 is allowed. The upper bound of 7500 is left to
            // write_invented_station, whose Fatal is caught below.
            if (songs < 1 || seed < 0) {
                std::cerr << "mkstation: the song count and the seed are whole numbers\n";
                return 2;
            }
            kad::station::write_invented_station(argv[4], static_cast<int>(songs), static_cast<unsigned>(seed));
            return 0;
        }
        auto summary = kad::station::build_station(argv[1], argv[2]);
        std::cout << summary << "\n";
        return 0;
    } catch (const kad::Fatal& e) {
        std::cerr << "mkstation: " << e.what() << "\n";
        // A Fatal brings its own exit code, while any other exception ends with ExitCode::Error; a
        // command line that cannot be used gives 2.
        return static_cast<int>(e.code);
    } catch (const std::exception& e) {
        std::cerr << "mkstation: internal error: " << e.what() << "\n";
        return static_cast<int>(kad::ExitCode::Error);
    }
}
