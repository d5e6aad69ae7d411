// bench_bare_start: what any program of a scheduling run does before its own work, and nothing else. It
// starts as the programs do (the screen start-up, the console), opens the station's files as the engine
// opens them, reads the list directory, then each of those files whole, and ends. Six of these are the floor under a day's run.

#include <fstream>
#include <vector>

#include "data/records.h"
#include "data/startup.h"
#include "data/station_files.h"
#include "platform/files.h"
#include "platform/run_main.h"
#include "screen/dos_services.h"

namespace {

/// Reads a file whole, in large blocks; the sum keeps the reads from being left out.
long read_whole(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::vector<char> block(1 << 16);
    long sum = 0;
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) sum += block[0];
    return sum;
}

int bare_start() {
    using namespace kad;
    SCRINI();
    OPCON();
    OPTA();
    OPTUNX();
    OPCLOC();
    Word failed = 0;
    OPQTST('O', failed);
    LISTS lists;
    IOLIST('R', lists);
    long sum = 0;
    for (const char* name : {"11LP.DAT", "11TUNE.DAT", "11TA.DAT", "11CLOCKS.DAT", "11QTEST.DAT"}) sum += read_whole(name);
    return sum == 1 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    return kad::run_main(argc, argv, bare_start);
}
