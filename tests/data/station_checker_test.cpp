/*
 * Puts one fault at a time into a small sound station and checks that the checker's first finding
 * describes it word for word. Each case builds the station anew, confirms that it has no findings,
 * applies the fault, and checks twice: through the open units, then from the files on disk. Faults
 * in the lists are made in memory and saved by the loop, while faults in songs, packets and
 * history links are made through the record routines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/packets.h"
#include "data/play_history.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "platform/files.h"
#include "tests/support/station_checker.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tiny_station.h"

namespace kad {
namespace {

// A1: 1, packet 4 (2, 3), 5; B2: 6. Plays of 1 and 2.
TinyStation sound_station() {
    // Cart 4 is in no list here, which leaves it free for the case of a song that stands in no
    // list.
    TinyStation st;
    st.maxcrt = 6;
    st.songs = {{1, 'A', 1}, {2, 'A', 1, 4}, {3, 'A', 1, 4}, {5, 'A', 1}, {6, 'B', 2}};
    // A play time is (day - 1) x 480 + (hour - 1) x 20 + place. Day 36, hour 8, place 1 gives
    // 16800 + 140 + 1 = 16941, and the same place a day earlier gives 16461; the findings below
    // quote these numbers.
    st.plays = {{play_time(36, 8, 1), 1}, {play_time(35, 8, 1), 1}, {play_time(36, 9, 4), 2}};
    return st;
}

// Reads the song, changes it and writes it back at once, leaving the links of its neighbours as
// they were; that mismatch is the fault.
void change_song(Cart cart, const std::function<void(SONG&)>& change) {
    SONG s;
    IOTUNE('R', cart, s);
    change(s);
    IOTUNE('W', cart, s);
}

// Works on category 1, level 1, slot 4, which the findings write as 10104.
void change_packet(const std::function<void(PACKET&)>& change) {
    PACKET p;
    IOPACK('R', 1, 1, 4, p);
    change(p);
    IOPACK('W', 1, 1, 4, p);
}

TEST(StationChecker, NamesEveryKindOfFault) {
    struct Case {
        const char* finding;
        std::function<void(OpenStation&)> fault;
    } cases[] = {
        {"list A1: count 5, but it holds 4 songs", [](OpenStation& o) { o.lists.counts[1] = 5; }},
        {"list A1: tail 1, but the chain ends at 5", [](OpenStation& o) { o.lists.tails[1] = 1; }},
        {"list A1: 5 links back to 1, not 10104", [](OpenStation&) { change_song(5, [](SONG& s) { s.BP = 1; }); }},
        {"list A1: the chain loops back to 1", [](OpenStation&) { change_song(5, [](SONG& s) { s.FP = 1; }); }},
        {"list A1 packet 10104: the chain loops back to 2",
         [](OpenStation&) { change_song(3, [](SONG& s) { s.FP = 2; }); }},
        {"list A1 packet 10104: count 3, but it chains 2 songs", [](OpenStation&) { change_packet([](PACKET& p) { p.count = 3; }); }},
        {"list A1: cart 5 is of category B, level 1, slot 0", [](OpenStation&) { change_song(5, [](SONG& s) { s.CAT = 'B'; }); }},
        {"cart 4 stands in no list", [](OpenStation&) { change_song(4, [](SONG& s) { s.TITLID = 4; s.CAT = 'A'; s.LV = 1; }); }},
        {"packet 10105 stands in no list but holds songs",
         [](OpenStation&) { PACKET p{1, 1, 1, 0, 0, 0}; IOPACK('W', 1, 1, 5, p); }},
        {"cart 1: play chain [16941] broken, scheduled at [16941 16461]",
         [](OpenStation& o) { set_history_link(o.window, play_time(36, 8, 1), play_time(36, 8, 1)); }},
        {"cart 2: play chain [], scheduled at [16964]", [](OpenStation&) { change_song(2, [](SONG& s) { s.LSTPLY = 0; }); }},
        {"cart 1: play count 1, scheduled 2 times", [](OpenStation&) { change_song(1, [](SONG& s) { s.PLAYS = 1; }); }},
        {"cart 1: DPROT 2200 does not lead with its latest dayparts",
         [](OpenStation&) { change_song(1, [](SONG& s) { s.DPROT = 2200; }); }},
        {"cart 2: HRROT of daypart 1 is 0, out of step with its plays",
         [](OpenStation&) { change_song(2, [](SONG& s) { s.HRROT[0] = 0; }); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const TinyStation st = sound_station();
        OpenStation open = open_tiny_station(st);
        const CheckOptions options{st.bounds, false};
        // Shows that the station is sound before the fault, so the finding cannot stem from the
        // way it was built.
        ASSERT_EQ(findings_text(check_open_station(options)), "");
        c.fault(open);
        // The list faults exist only in open.lists until this write. For the other cases it puts
        // back the lists unchanged.
        IOLIST('W', open.lists);
        const std::vector<std::string> found = check_open_station(options);
        ASSERT_FALSE(found.empty()) << c.finding;
        // One fault can upset several rules, so just the first finding is compared with the text.
        EXPECT_EQ(found.front(), c.finding);
        // The units must be closed here, so that check_station opens the files itself and judges
        // what reached the disk.
        file_close_range(1, MaxUnit);
        EXPECT_EQ(check_station(dir.path(), options), found);  // the same from the files on disk
    }
}

}  // namespace
}  // namespace kad
