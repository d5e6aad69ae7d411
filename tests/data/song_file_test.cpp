// The song file read whole in blocks and rewritten by runs of neighbouring records: what reaches the file,
// and what the image then gives, is what record-at-a-time reads and writes would give.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "data/songs.h"
#include "data/station_files.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tiny_station.h"

namespace kad {
namespace {

std::array<Byte, TUNE_RECORD> record_of(const SONG& song) {
    std::array<Byte, TUNE_RECORD> bytes{};
    encode(song, std::span<Byte>(bytes));
    return bytes;
}

class SongFile : public ::testing::Test {
  protected:
    TempDir dir;
    TinyStation station;
    void TearDown() override {
        file_close(LP_UNIT);
        file_close(TUNE_UNIT);
    }
};

TEST_F(SongFile, ARewriteChangesOnlyTheGivenCartsAndTheImageReadsWhatTheFileHolds) {
    station.maxcrt = 1300;  // more than two blocks
    for (Cart cart = 1; cart <= station.maxcrt; ++cart)
        station.songs.push_back(TinySong{cart, 'A', 1, 0, static_cast<Word>(cart % 50 + 1), 0});
    open_tiny_station(station);

    std::vector<std::array<Byte, TUNE_RECORD>> before(static_cast<std::size_t>(station.maxcrt) + 1);
    for (Cart cart = 1; cart <= station.maxcrt; ++cart) {
        SONG song;
        IOTUNE('R', cart, song);
        before[static_cast<std::size_t>(cart)] = record_of(song);
    }

    SongFileImage image;
    SONG seven;
    read_file_song(image, 7, seven);  // loads the whole image
    seven.PLAYS = 70;
    write_file_song(image, 7, seven);  // the image must not give the song as it was

    // Every cart but 900, backwards: runs end at the gap and at the longest run one write takes.
    std::vector<Cart> carts;
    for (Cart cart = station.maxcrt; cart >= 1; --cart)
        if (cart != 900) carts.push_back(cart);
    std::vector<Cart> given;
    rewrite_file_songs(image, carts, [&](Cart cart, SONG& song) {
        given.push_back(cart);
        if (cart == 7) {
            EXPECT_EQ(song.PLAYS, 70) << "the song as the file holds it";
        }
        song.LSTPLY = static_cast<Word>(cart);
    });
    EXPECT_EQ(given, carts) << "each cart once, in the order given";

    for (Cart cart = 1; cart <= station.maxcrt; ++cart) {
        SCOPED_TRACE(cart);
        SONG expected;
        IOTUNE('R', cart, expected);  // the file itself
        auto want = before[static_cast<std::size_t>(cart)];
        SONG was;
        decode(std::span<const Byte>(want), was);
        if (cart == 7) was.PLAYS = 70;
        if (cart != 900) was.LSTPLY = static_cast<Word>(cart);
        ASSERT_EQ(record_of(expected), record_of(was));
        SONG from_image;
        read_file_song(image, cart, from_image);
        ASSERT_EQ(record_of(from_image), record_of(was));
    }
    EXPECT_EQ(file_records(TUNE_UNIT), station.maxcrt) << "nothing written past the last song";
}

}  // namespace
}  // namespace kad
