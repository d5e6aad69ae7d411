/*
 * Builds the sample station with the mkstation program, opens it, and puts it through 600 seeded
 * random hour edits, expecting no findings before or after. The set-up has to be read before the
 * songs, since its MAXCRT bounds the cart loop.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/play_history.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "tests/support/random_hour_edits.h"
#include "tests/support/station_checker.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

// The sample station as the station builder makes it, then edited hour by hour as an operator would.
TEST(SampleStation, StaysSoundThroughRandomHourEdits) {
    TempDir dir;
    const std::string command = std::string(KADENTRA_BIN_DIR) + "/mkstation " + KADENTRA_SOURCE_DIR + "/sample station";
    ASSERT_EQ(std::system((command + " > build.log 2>&1").c_str()), 0) << "the sample station could not be built";
    std::filesystem::current_path("station");
    OPLP();
    IOSTN('R', SETUP);
    OPTUNE();
    LISTS lists;
    IOLIST('R', lists);
    const HistoryWindow window = station_window();
    CheckOptions check;
    check.bounds = window.bounds;
    // With no findings at the outset, whatever the edit run reports must have come from the edits.
    ASSERT_EQ(findings_text(check_open_station(check)), "");

    RandomEdits edits;
    for (Cart cart = 1; cart <= SETUP.MAXCRT; ++cart) {
        SONG song;
        IOTUNE('R', cart, song);
        if (is_song(cart, song)) edits.carts.push_back(cart);
    }
    // Guards against a hollow pass: with few or no songs collected the edits would have little to
    // work on.
    ASSERT_GT(edits.carts.size(), 100u);
    edits.seed = 7;
    edits.steps = 600;
    edits.check = check;
    EXPECT_EQ(run_random_hour_edits(lists, window, edits), "");
    std::filesystem::current_path(dir.path());
}

}  // namespace
}  // namespace kad
