/*
 * Exercises the song cache that sits between the engine and the song file, on a four-song station
 * built afresh for each test. IOTUNE reaches the file directly, while LDSONG and IOCSNG go through
 * the cache, so the tests write on one path and read on the other to see where a value is held.
 * FLUSHC carries cached changes to the file, and CSHCLR then makes the next read start from the
 * file again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/songs.h"
#include "data/station_files.h"
#include "engine/pass.h"
#include "engine/search/song_cache.h"
#include "tests/engine/engine_station.h"
#include "tests/engine/log_capture.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

class SongCacheTest : public ::testing::Test {
  protected:
    TempDir dir;
    EngineRun run;
    std::unique_ptr<Engine> e = std::make_unique<Engine>();
    void SetUp() override {
        for (Cart c = 1; c <= 4; ++c) run.station.songs.push_back(TinySong{c, 'A', 1, 0, Word(10 + c), 0});
        run.station.maxcrt = 4;
        write_engine_run(run);
        ENGINI(*e);
        // Song 2 with every attribute the cache holds.
        SONG s;
        // Read first, so that the write below keeps the fields not set here, such as artist 12.
        IOTUNE('R', 2, s);
        s.TARGET = {12, 34, 56, 78, 90, 11};
        s.codes74 = {1, 2, 3, 77, 78};
        s.SNDCOD = Text<4>("ABCD");
        s.ROLE = Text<2>("RX");
        s.MOOD = 4;
        s.TEMPO = 8;
        s.KEYIN = 13;
        s.HRMASK = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        IOTUNE('W', 2, s);
    }
    // Runs before the fixture's members are destroyed, so the station is closed while its
    // directory object still exists.
    void TearDown() override { close_station(); }
};

TEST_F(SongCacheTest, ASecondLoadFromTheCacheGivesTheSameSong) {
    LDSONG(*e, 2);
    const CurrentSong first = e->song;
    // A target byte is split into decimal digits: TARGET[3] is 78, giving 7 and 8.
    EXPECT_EQ(first.target[3][0], 7);
    EXPECT_EQ(first.target[3][1], 8);
    EXPECT_EQ(first.byte77, 77);
    EXPECT_EQ(first.byte78, 78);
    EXPECT_EQ(first.sound_work, Text<4>("ABCD"));
    // Overwrites the current song, so the reload of song 2 has to restore each field compared
    // below.
    LDSONG(*e, 1);
    LDSONG(*e, 2);
    const CurrentSong& again = e->song;
    EXPECT_EQ(again.target, first.target);
    EXPECT_EQ(again.byte77, first.byte77);
    EXPECT_EQ(again.byte78, first.byte78);
    EXPECT_EQ(again.HRMASK, first.HRMASK);
    EXPECT_EQ(again.sound, first.sound);
    EXPECT_EQ(again.role_work, first.role_work);
    EXPECT_EQ(again.key_in, 13);
    EXPECT_EQ(again.artist1, 12);
}

TEST_F(SongCacheTest, WritesStayInTheCacheUntilTheFlushWhichChangesOnlyRotationFields) {
    SONG s;
    IOCSNG(*e, 'R', 3, s);
    s.FP = 4;
    s.PLAYS = 9;
    s.LSTPLY = 321;
    s.MOOD = 5;  // not a rotation field: the flush leaves the file's value
    IOCSNG(*e, 'W', 3, s);
    SONG file;
    IOTUNE('R', 3, file);
    EXPECT_EQ(file.PLAYS, 0);
    FLUSHC(*e);
    IOTUNE('R', 3, file);
    EXPECT_EQ(file.PLAYS, 9);
    EXPECT_EQ(file.LSTPLY, 321);
    EXPECT_EQ(file.FP, 4);
    EXPECT_EQ(file.MOOD, 0);
    EXPECT_EQ(file.ARTID1, 13);

    // The next category finds the song as the file now holds it, and flushes it again on top of that.
    CSHCLR(*e);
    SONG again;
    IOCSNG(*e, 'R', 3, again);
    EXPECT_EQ(again.PLAYS, 9);
    EXPECT_EQ(again.FP, 4);
    again.PLAYS = 10;
    IOCSNG(*e, 'W', 3, again);
    FLUSHC(*e);
    IOTUNE('R', 3, file);
    EXPECT_EQ(file.PLAYS, 10);
    // Still 321, although only PLAYS was changed this time: the record came back from the file
    // with the first flush in it.
    EXPECT_EQ(file.LSTPLY, 321);
    EXPECT_EQ(file.ARTID1, 13);
}

TEST_F(SongCacheTest, AFullCacheSendsWritesOfOtherSongsStraightToTheFile) {
    for (int i = 0; i < CACHE_SLOTS; ++i) {
        SONG filler;
        // Numbers from 1000 up cannot collide with songs 1 to 4, so song 1 finds no slot.
        CSHSTO(*e, 1000 + i, filler);
    }
    SONG s;
    IOCSNG(*e, 'R', 1, s);
    s.PLAYS = 5;
    IOCSNG(*e, 'W', 1, s);
    SONG file;
    // No FLUSHC came before this read.
    IOTUNE('R', 1, file);
    EXPECT_EQ(file.PLAYS, 5);
}

TEST_F(SongCacheTest, ABadCartLeavesTheCurrentSongAsItWas) {
    LogCapture log;
    LDSONG(*e, 2);
    LDSONG(*e, 99);
    // The cart number does change to 99; the attributes stay those of song 2, and the failed read
    // takes no cache slot.
    EXPECT_EQ(e->song.cart, 99);
    EXPECT_EQ(e->song.artist1, 12);
    EXPECT_EQ(e->cache.used, 1);
    EXPECT_EQ(log.console, (std::vector<std::string>{"ATTEMPT TO READ A BAD CART, CART=99"}));
}

} // namespace
} // namespace kad
