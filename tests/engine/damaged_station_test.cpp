// The built engine on a small station whose files are missing, cut short or altered. Every run ends: with
// one line that names the file and a non-zero exit, before a station file is written; or, when the damage
// lies where the pass does not look, in order, leaving a sound station sound. Never a hang, a crash or a
// sanitizer report.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/packets.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "platform/files.h"
#include "tests/engine/engine_station.h"
#include "tests/support/station_checker.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_pane.h"

namespace kad {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, the same as an empty file. The test relies
// on this: no "started" file means that no program was started, and a removed station file can
// still stand in the before and after comparison.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement, and the new
// bytes are on disk when the function returns.
void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// Two categories over every level, a packet in A1, plays in the window and recycling on:
/// A1: 1 2 3 4 [5 6 7]   A2: 8 9 10   B1: 11 .. 15   B3: 16; carts 17 and 18 hold no song.
EngineRun small_run() {
    EngineRun run;
    TinyStation& st = run.station;
    Cart cart = 0;
    const auto song = [&](char letter, int level, int slot) {
        // A braced list is evaluated from left to right, so ++cart takes effect before cart % 5 +
        // 1 is worked out: cart 1 gets 2, cart 4 gets 5 and cart 5 gets 1.
        st.songs.push_back(TinySong{++cart, letter, level, slot, static_cast<Word>(cart % 5 + 1), 0});
    };
    for (int i = 0; i < 4; ++i) song('A', 1, 0);
    for (int i = 0; i < 3; ++i) song('A', 1, 2);
    for (int i = 0; i < 3; ++i) song('A', 2, 0);
    for (int i = 0; i < 5; ++i) song('B', 1, 0);
    song('B', 3, 0);
    // 16 + 2 = 18. A link to cart 17 is therefore within the station's range and fails only
    // because no song is there, while the link to 83 in the cases lies past the highest cart.
    st.maxcrt = cart + 2;
    st.plays = {{play_time(35, 10, 1), 1}, {play_time(35, 10, 2), 12}, {play_time(34, 3, 4), 5}};
    run.quota = {{'A', 2}, {'B', 2}};
    run.recycle = 'Y';
    return run;
}

const char* const STATION_FILES[] = {"11LP.DAT", "11TUNE.DAT", "11QTEST.DAT", "11TA.DAT"};

/// How a file is damaged.
using Damage = std::function<void(const fs::path&)>;

Damage removed() {
    return [](const fs::path& file) { fs::remove(file); };
}

// SIZE is given the present length and returns the new one, so one case can serve files of
// different lengths.
Damage cut(std::function<std::uintmax_t(std::uintmax_t)> size) {
    return [size](const fs::path& file) { fs::resize_file(file, size(fs::file_size(file))); };
}

/// BYTES random bytes put at random places of the file's bytes FROM..TO.
Damage altered(unsigned seed, int bytes, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    // The generator is made anew from the seed at each call, so a case does not depend on the
    // cases run before it.
    return [=](const fs::path& file) {
        std::string data = read_bytes(file);
        std::mt19937 rng(seed);
        // FROM is included and TO is not. A TO past the end of the file is brought back to its
        // length.
        const std::size_t end = std::min(to, data.size());
        // The test of from < end keeps end - 1 from falling below FROM, which the distribution
        // does not allow; a file that ends before FROM is left as it is. The right side of the
        // assignment is evaluated first, so each round draws the value and then the place, and
        // swapping the two changes what every seed does. Places can repeat and a drawn value can
        // equal the old one, so BYTES is an upper limit.
        for (int i = 0; i < bytes && from < end; ++i)
            data[std::uniform_int_distribution<std::size_t>(from, end - 1)(rng)] =
                static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
        write_bytes(file, data);
    };
}

/// A change made through the station's own record routines.
Damage records(std::function<void(LISTS&)> change) {
    // The path is ignored because the record routines take none: the damaged station has to be the
    // current directory. The files are opened before CHANGE runs, so CHANGE may itself read and
    // write songs and packets. The list directory is written back in every case, unaltered if
    // CHANGE leaves it alone.
    return [change](const fs::path&) {
        OPLP();
        IOSTN('R', SETUP);
        OPTUNE();
        LISTS lists;
        IOLIST('R', lists);
        change(lists);
        IOLIST('W', lists);
        file_close_range(1, 49);
    };
}

// The whole record is read, changed and written back, so the fields that CHANGE does not touch
// keep their sound values and the engine meets one fault at a time.
Damage song(Cart cart, std::function<void(SONG&)> change) {
    return records([=](LISTS&) {
        SONG s;
        IOTUNE('R', cart, s);
        change(s);
        IOTUNE('W', cart, s);
    });
}

// Always the packet of category 1, level 1, slot 2, the only one that small_run has. The lists
// link to it as 10102, the number seen in the expected messages.
Damage packet(std::function<void(PACKET&)> change) {
    return records([=](LISTS&) {
        PACKET p;
        IOPACK('R', 1, 1, 2, p);
        change(p);
        IOPACK('W', 1, 1, 2, p);
    });
}

struct Case {
    std::string name;
    const char* file;   ///< the file damaged
    Damage damage;
    /// What the one line says, after "MURZEL: "; empty when the pass may also end in order.
    std::string says;
};

std::vector<Case> cases() {
    // Gives the length 0 whatever the old length was.
    const auto whole = [](auto) { return std::uintmax_t{0}; };
    const auto half = [](std::uintmax_t n) { return n / 2; };
    // The length is unsigned, so this needs a file that is not empty.
    const auto less_one = [](std::uintmax_t n) { return n - 1; };
    // Each text is looked for anywhere in the line, so it may be only a part of it. The numbers
    // follow from small_run. Lists are indexed three levels to a category, so A1 is 1 and B1 is 4.
    // A1 holds four songs and a packet of three, hence 7 songs and a chain ending at 10102. In B1,
    // cart 12 follows cart 11, hence "not 11". With heads[4] = 3 the damage is in 11LP.DAT, but it
    // shows at the song of cart 3, so the line names 11TUNE.DAT.
    std::vector<Case> all = {
        {"missing", "11LP.DAT", removed(), "cannot open 11LP.DAT"},
        {"empty", "11LP.DAT", cut(whole), "11LP.DAT is damaged: record 73 (the set-up)"},
        {"half", "11LP.DAT", cut(half), "11LP.DAT is damaged: record"},
        {"one byte short", "11LP.DAT", cut(less_one), ""},
        {"a list head outside the station", "11LP.DAT", records([](LISTS& l) { l.heads[1] = -10531; }),
         "11LP.DAT is damaged: record 74 (the list directory) gives list A1 the head -10531"},
        {"a list head in another list", "11LP.DAT", records([](LISTS& l) { l.heads[4] = 3; }),
         "11TUNE.DAT is damaged: record 3 (the song of cart 3) stands in list B1 but names category A"},
        {"a tail short of the chain's end", "11LP.DAT", records([](LISTS& l) { l.tails[1] = 2; }),
         "record 74 (the list directory) gives list A1 the tail 2, but its chain ends at 10102"},
        {"a count the chain does not hold", "11LP.DAT", records([](LISTS& l) { l.counts[1] = 1; }),
         "gives list A1 1 songs, but its chain holds 7"},
        {"a packet's first song outside the station", "11LP.DAT", packet([](PACKET& p) { p.first = -10531; }),
         "11LP.DAT is damaged: record 90 (packet 10102) links to -10531"},
        {"a packet that leads to itself", "11LP.DAT", packet([](PACKET& p) { p.forward = 10102; }),
         "record 90 (packet 10102) leads back into list A1, which never ends"},
        {"a packet's count", "11LP.DAT", packet([](PACKET& p) { p.count = 9; }),
         "record 90 (packet 10102) gives 9 songs ending at 7, but its chain holds 3"},

        {"missing", "11TUNE.DAT", removed(), "cannot open 11TUNE.DAT"},
        {"empty", "11TUNE.DAT", cut(whole), "11TUNE.DAT is damaged: record 1 (the song of cart 1) is missing"},
        {"half", "11TUNE.DAT", cut(half), "11TUNE.DAT is damaged: record"},
        {"one byte short", "11TUNE.DAT", cut(less_one), ""},  // the last record holds no song
        {"a loop to the head", "11TUNE.DAT", song(4, [](SONG& s) { s.FP = 1; }),
         "11TUNE.DAT is damaged: record 4 (the song of cart 4) leads back into list A1, which never ends"},
        {"a loop inside a packet", "11TUNE.DAT", song(7, [](SONG& s) { s.FP = 5; }),
         "record 7 (the song of cart 7) leads back into list A1"},
        {"a loop onto itself", "11TUNE.DAT", song(13, [](SONG& s) { s.FP = 13; }),
         "record 13 (the song of cart 13) leads back into list B1"},
        {"a link past the highest cart", "11TUNE.DAT", song(2, [](SONG& s) { s.FP = 83; }),
         "record 2 (the song of cart 2) links to 83, which is no song or packet"},
        {"a link below 0", "11TUNE.DAT", song(12, [](SONG& s) { s.FP = -10531; }),
         "record 12 (the song of cart 12) links to -10531"},
        {"a link to a cart with no song", "11TUNE.DAT", song(12, [](SONG& s) { s.FP = 17; }),
         "record 17 (the song of cart 17) names category code 0"},
        {"a backward link astray", "11TUNE.DAT", song(12, [](SONG& s) { s.BP = 14; }),
         "record 12 (the song of cart 12) links back to 14, not 11"},
        {"a packet slot that does not exist", "11TUNE.DAT", song(12, [](SONG& s) { s.PK = 99; }),
         "record 12 (the song of cart 12) stands in list B1 but names category B, level 1, slot 99"},
        {"a song of another list", "11TUNE.DAT", song(12, [](SONG& s) { s.CAT = 'A'; }),
         "stands in list B1 but names category A, level 1, slot 0"},
        {"a level that does not exist", "11TUNE.DAT", song(9, [](SONG& s) { s.LV = 7; }),
         "record 9 (the song of cart 9) names category A, level 7, slot 0, which is no list"},

        {"missing", "11QTEST.DAT", removed(), "cannot open the run work file 11QTEST.DAT"},
        {"empty", "11QTEST.DAT", cut(whole), "11QTEST.DAT is damaged: record 1 (a position) is missing or short"},
        {"half", "11QTEST.DAT", cut(half), "11QTEST.DAT is damaged: record 396 (a position) is missing or short"},
        {"one byte short", "11QTEST.DAT", cut(less_one), "11QTEST.DAT is damaged: record 792 (the log policy)"},

        {"missing", "11TA.DAT", removed(), "cannot open 11TA.DAT"},
    };
    // Bytes altered anywhere, and where the lists, packets, songs and the run's own records lie.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const auto named = [seed](std::string what) { return what.append(" ").append(std::to_string(seed)); };
        // Random bytes may or may not fall where the pass looks, so these cases leave the text
        // empty and accept either ending.
        all.push_back({named("altered"), "11LP.DAT", altered(seed, 60), ""});
        // Records count from 1 and take 512 bytes, so record r starts at (r - 1) * 512. This range
        // runs from record 73, the set-up, through record 90; the next one starts at 89 * 512,
        // record 90, where packet 10102 lies.
        all.push_back({named("lists altered"), "11LP.DAT", altered(seed, 20, 72 * 512, 90 * 512), ""});
        all.push_back({named("packets altered"), "11LP.DAT", altered(seed, 40, 89 * 512, 143 * 512), ""});
        all.push_back({named("altered"), "11TUNE.DAT", altered(seed, 40), ""});
        all.push_back({named("run records altered"), "11QTEST.DAT", altered(seed, 60, 560 * 50, 792 * 50), ""});
        // Stops at byte 28000, where the range of the run records begins, so no byte belongs to
        // both.
        all.push_back({named("positions altered"), "11QTEST.DAT", altered(seed, 200, 0, 560 * 50), ""});
    }
    return all;
}

/// What a run of the built engine left.
struct Ending {
    int status = 0;       ///< the exit code; 124 when the time ran out, 128 + n after signal n
    std::string errors;   ///< standard error
    std::string started;  ///< the programs it started, one a line
};

/// Runs the engine of PROGRAMS in the current directory, and stops it when it has not ended in time.
Ending run_engine(const fs::path& programs) {
    const fs::path here = fs::current_path();
    // Both outputs go to files, so the exit code from echo is all that shell_output returns. With
    // /dev/null as input, a read meets the end of file instead of waiting. After 60 seconds the
    // engine is told to stop, and 5 seconds later it is killed; that gives 137 (128 + 9) instead
    // of 124, which the test's limit of 128 catches.
    const std::string command = "timeout -k 5 60 '" + (programs / "MURZEL").string() + "' </dev/null >'" +
                                (here / "out").string() + "' 2>'" + (here / "err").string() + "'; echo $?";
    Ending end;
    end.status = std::stoi(shell_output(command));
    end.errors = read_bytes(here / "err");
    end.started = read_bytes(here / "started");
    return end;
}

class DamagedStation : public ::testing::Test {
  protected:
    TempDir dir;
    // Initialised from dir, so it must stay declared after it.
    fs::path programs = dir.path() / "programs";

    /// The engine and its log texts, and stand-ins for the programs it starts that note their start.
    void SetUp() override {
        fs::create_directories(programs);
        for (const char* name : {"MURZEL", "SCHD.TRN"}) fs::copy_file(fs::path(KADENTRA_BIN_DIR) / name, programs / name);
        for (const char* name : {"PADRIM", "MAIN"}) {
            // The temporary stream closes the script here, before it is made executable and run.
            std::ofstream(programs / name) << "#!/bin/sh\necho " << name << " >> started\n";
            fs::permissions(programs / name, fs::perms::owner_all);
        }
    }
};

TEST_F(DamagedStation, EveryRunEndsWithOneLineNamingTheFileOrInOrder) {
    int n = 0;
    for (const Case& c : cases()) {
        const fs::path station = dir.path() / ("station" + std::to_string(++n));
        fs::create_directories(station);
        // Must come before the station is written: the station routines, the damage and run_engine
        // all work in the current directory.
        fs::current_path(station);
        write_engine_run(small_run());
        // Closed before the check and the damage, which both work on the files on disk.
        close_station();
        const bool sound = check_station(station).empty();
        ASSERT_TRUE(sound) << "the station before the damage";
        c.damage(station / c.file);
        // The tests run from left to right, so check_station is not called when either file is
        // missing or empty.
        const bool still_sound = fs::exists(station / "11LP.DAT") && fs::exists(station / "11TUNE.DAT") &&
                                 fs::file_size(station / "11LP.DAT") > 0 && check_station(station).empty();
        std::vector<std::string> before;
        // Taken after the damage, so a failing run is held to the damaged bytes, not to the sound
        // ones. The order is that of STATION_FILES, which the comparison below indexes in step.
        for (const char* file : STATION_FILES) before.push_back(read_bytes(station / file));

        const Ending end = run_engine(programs);
        const std::string what = std::string(c.file) + " " + c.name + ": ";
        // Ends the whole test, not just this case; the EXPECT checks below let the loop go on.
        ASSERT_NE(end.status, 124) << what << "the engine did not end";
        EXPECT_LT(end.status, 128) << what << "ended by a signal\n" << end.errors;
        EXPECT_EQ(end.errors.find("Sanitizer"), std::string::npos) << what << end.errors;
        // The undefined-behaviour sanitizer can report with these words and let the program carry
        // on, so the exit code alone would not show it.
        EXPECT_EQ(end.errors.find("runtime error"), std::string::npos) << what << end.errors;

        if (end.status == 0) {
            EXPECT_TRUE(c.says.empty()) << what << "ended in order";
            // An exact match: PADRIM once, and MAIN not at all.
            EXPECT_EQ(end.started, "PADRIM\n") << what;
            EXPECT_TRUE(end.errors.empty()) << what << end.errors;
            // Damage the pass did not look at must not become damage of the chains.
            if (still_sound) {
                // Only a station that was still sound after the damage is held to this; otherwise
                // the findings could come from the damage itself.
                const auto f = check_station(station);
                EXPECT_TRUE(f.empty()) << what << findings_text(f);
            }
        } else {
            EXPECT_EQ(end.status, 1) << what << end.errors;
            EXPECT_TRUE(end.started.empty()) << what << "started " << end.started;
            const std::string line = end.errors.substr(0, end.errors.find('\n'));
            // Also fails when the errors are empty or lack the final newline, since LINE is then
            // the whole text.
            EXPECT_EQ(end.errors, line + "\n") << what << "more than one line";
            EXPECT_EQ(line.rfind("MURZEL: ", 0), 0u) << what << line;
            if (!c.says.empty()) {
                EXPECT_NE(line.find(c.says), std::string::npos) << what << line;
            }
            // Any of the four names will do, because damage in one file can come to light in
            // another.
            bool names_a_file = false;
            for (const char* file : STATION_FILES) names_a_file = names_a_file || line.find(file) != std::string::npos;
            EXPECT_TRUE(names_a_file) << what << line;
            for (std::size_t i = 0; i < before.size(); ++i)
                EXPECT_EQ(read_bytes(station / STATION_FILES[i]), before[i]) << what << STATION_FILES[i] << " was written";
        }
        // Leaves the station's directory before it is removed.
        fs::current_path(dir.path());
        fs::remove_all(station);
    }
}

}  // namespace
}  // namespace kad
