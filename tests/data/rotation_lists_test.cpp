/*
 * Exercises the rotation lists: for each category and level, a chain of songs and packets, where a
 * packet is a group of songs that holds one place in the chain. LISTS keeps heads, tails and
 * counts in memory, songs are reached through a SongStore, and IOPACK handles packet entries in
 * the LP file. Tests build a tiny station, change it with operations such as DELSNG and ADDSNG,
 * and walk the result with NEXT. The checker looks at the open station, so lists changed in memory
 * are written with IOLIST before it runs.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/rotation_lists.h"
#include "data/station_files.h"
#include "platform/files.h"
#include "tests/support/station_checker.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tiny_station.h"

namespace kad {
namespace {

// Captures the console while it lives.
struct Console {
    std::vector<std::string> lines;
    Console() {
        set_console_sink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~Console() { set_console_sink(nullptr); }
};

// Up to slot 35 a pointer is level * 10000 + category * 100 + slot, so 21407 is level 2, category
// 14, slot 7. Higher slots use category * 10000 + 2000 + slot: 22245 is category 2, slot 245.
TEST(PacketPointers, UnpackAndPack) {
    struct Case {
        Cart pointer;
        int category, level, slot;
    } cases[] = {{21407, 14, 2, 7}, {12040, 1, 1, 40}, {22245, 2, 1, 245}, {10101, 1, 1, 1}, {30535, 5, 3, 35}};
    for (const Case& c : cases) {
        int category = 0, level = 0, slot = 0;
        UNPKPK(c.pointer, category, level, slot);
        EXPECT_EQ(category, c.category) << c.pointer;
        EXPECT_EQ(level, c.level) << c.pointer;
        EXPECT_EQ(slot, c.slot) << c.pointer;
        int packed_level = c.slot > 35 ? 3 : c.level;  // an overflow slot sets the level to 1
        Cart packed = 0;
        PACKPK(packed, c.category, packed_level, c.slot);
        EXPECT_EQ(packed, c.pointer);
        EXPECT_EQ(packed_level, c.level);
    }
    // 9999 is no packet pointer, so the three outputs keep their nines: 900 + 90 + 9 = 999.
    int category = 9, level = 9, slot = 9;
    UNPKPK(9999, category, level, slot);
    EXPECT_EQ(category * 100 + level * 10 + slot, 999);
}

// A record holds 35 entries. Records 90 to 131 serve slots 1 to 35, one record for each of 14
// categories and 3 levels. Slots 36 to 245 of category 1 fill records 132 to 137, those of
// category 2 records 138 to 143. Slot 71 is 35 past slot 36, so it opens the second of these,
// record 133.
TEST(PacketRecords, SlotsAddressTheirRecordAndEntry) {
    struct Case {
        int category, level, slot, record, entry;
    } cases[] = {{1, 1, 36, 132, 1}, {1, 1, 70, 132, 35}, {1, 1, 71, 133, 1}, {1, 1, 245, 137, 35},
                 {2, 1, 36, 138, 1}, {2, 1, 245, 143, 35}, {1, 1, 1, 90, 1}, {14, 3, 35, 131, 35}};
    for (const Case& c : cases) {
        PacketPlace place = packet_place(c.category, c.level, c.slot);
        EXPECT_EQ(place.record, c.record) << c.category << "/" << c.slot;
        EXPECT_EQ(place.entry, c.entry) << c.category << "/" << c.slot;
    }
}

TEST(PacketRecords, EntriesRoundTripAndBadSlotsAreRefused) {
    TempDir dir;
    ASSERT_TRUE(file_open(LP_UNIT, "11LP.DAT", LP_RECORD, OpenHow::Replace));
    // Words made of 0xEE bytes are negative, which the 'M' step below relies on, and show which
    // bytes a write has touched.
    std::vector<Byte> filler(LP_RECORD, 0xEE);
    for (int r = 1; r <= 150; ++r) file_write(LP_UNIT, r, filler);
    PACKET entry{1, 2, 3, 4, 5, 600};
    IOPACK('W', 1, 1, 71, entry);
    PACKET back;
    IOPACK('R', 1, 1, 71, back);
    EXPECT_EQ(back.first + back.last + back.count + back.forward + back.backward, 15);
    EXPECT_EQ(back.last_play, 600);
    std::vector<Byte> rec(LP_RECORD);
    file_read(LP_UNIT, 133, rec);
    EXPECT_EQ(get_word(rec.data() + 350), 600);  // word 6 of entry 1
    EXPECT_EQ(rec[420], 0xEE);                   // bytes behind the six arrays stay

    Console console;
    PACKET untouched{7, 7, 7, 7, 7, 7};
    // Refused in turn: a slot above 35 outside categories 1 and 2, a slot past 245, slot 0,
    // category 0 and level 0. The entry passed in keeps its sevens.
    for (auto [category, level, slot] : {std::array{3, 1, 36}, {1, 1, 246}, {1, 1, 0}, {0, 1, 5}, {4, 0, 5}}) {
        PACKET e = untouched;
        IOPACK('R', category, level, slot, e);
        EXPECT_EQ(e.first, 7);
    }
    EXPECT_EQ(console.lines, std::vector<std::string>(5, "PROBLEM WITH PACKETS"));

    console.lines.clear();
    PACKET any;
    IOPACK('Z', 1, 1, 0, any);  // refused: nothing zeroed
    IOPACK('R', 1, 1, 71, back);
    EXPECT_EQ(back.last_play, 600);
    // For 'M' the last_play passed in is the amount to subtract: 600 - 100 = 500.
    any.last_play = 100;
    IOPACK('M', 9, 9, 0, any);  // any slot: word 6 of every entry falls, not below 0
    IOPACK('R', 1, 1, 71, back);
    EXPECT_EQ(back.last_play, 500);
    IOPACK('R', 5, 2, 4, back);
    EXPECT_EQ(back.last_play, 0);  // was 0xEEEE, negative
    // Zeroing through slot 1 also clears slot 71, although that lies in another record. The single
    // console line comes from the 'Z' with slot 0, since 'M' accepts any slot.
    IOPACK('Z', 1, 1, 1, any);
    IOPACK('R', 1, 1, 71, back);
    EXPECT_EQ(back.first, 0);
    EXPECT_EQ(console.lines.size(), 1u);
}

TEST(Songs, CartsOutsideTheFileAreReportedAndLeftAlone) {
    TempDir dir;
    TinyStation st;
    st.maxcrt = 3;
    st.songs = {{1, 'A', 1}};
    open_tiny_station(st);
    Console console;
    SONG song;
    song.CAT = 'B';
    song.LV = 2;
    // The file holds carts 1 to 3, so 4 and 0 lie just outside it on either side.
    IOTUNE('R', 4, song);
    IOTUNE('W', 0, song);
    EXPECT_EQ(song.CAT, 'B');
    ASSERT_EQ(console.lines.size(), 2u);
    EXPECT_EQ(console.lines[0], "CART KEY TOO LARGE     4");
    EXPECT_EQ(console.lines[1], "IO,KEY,CAT,LV,PK,FP,BP=W    0B  2  0    0    0");
}

// Category A: level 1 holds 1, a packet (2, 3) and 4; level 2 is empty; level 3 holds a packet (5) and 6.
TinyStation walk_station() {
    TinyStation st;
    st.maxcrt = 10;
    // The fourth value of a song is its packet slot: 2 and 3 share slot 3 of level 1, and 5 sits
    // alone in slot 9 of level 3.
    st.songs = {{1, 'A', 1}, {2, 'A', 1, 3}, {3, 'A', 1, 3}, {4, 'A', 1}, {5, 'A', 3, 9}, {6, 'A', 3}, {7, 'B', 1}};
    return st;
}

// The position is taken by value, so the caller's own stays where it was while NEXT moves this
// copy along.
std::vector<Cart> walk(const LISTS& lists, ListPosition at, char direction) {
    std::vector<Cart> carts{at.cart};
    const SongStore songs = song_file_store();
    // The limit of 20 steps ends the walk even when a faulty list runs in a circle.
    for (int i = 0; i < 20; ++i) {
        Cart next = NEXT(songs, lists, at, direction);
        if (next == 0) break;
        carts.push_back(next);
    }
    return carts;
}

TEST(ListWalk, NextCrossesPacketsAndLevelsBothWays) {
    TempDir dir;
    OpenStation open = open_tiny_station(walk_station());
    const SongStore songs = song_file_store();
    ListPosition at;
    FSTCAT(songs, open.lists, at, 'A', 1);
    EXPECT_EQ(walk(open.lists, at, 'F'), (std::vector<Cart>{1, 2, 3, 4, 5, 6}));
    FSTCAT(songs, open.lists, at, 'A', 3);
    EXPECT_EQ(at.cart, 5);  // a packet head gives its first song
    ListPosition last = at;
    // NEXT moves the position to song 6, from which the backward walk starts.
    EXPECT_EQ(NEXT(songs, open.lists, last, 'F'), 6);
    EXPECT_EQ(walk(open.lists, last, 'B'), (std::vector<Cart>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(NEXT(songs, open.lists, last, 'F'), 0);  // past the last song of level 3

    Console console;
    EXPECT_EQ(NEXT(songs, open.lists, at, 'X'), 0);
    FSTCAT(songs, open.lists, at, 'Q', 1);
    EXPECT_EQ(console.lines, (std::vector<std::string>{"IMPROPER DIRECTION IN NEXT", "CATEGORY INVALID."}));
}

TEST(ListWalk, CategoryFirstTakesTheFirstNonEmptyLevel) {
    TempDir dir;
    TinyStation st = walk_station();
    st.songs = {{5, 'A', 2, 9}, {6, 'A', 3}};
    st.maxcrt = 6;
    OpenStation open = open_tiny_station(st);
    ListPosition at;
    // Level 1 has no songs here, so the search goes on to level 2, whose head is a packet, and
    // returns that packet's first song.
    CATFST(song_file_store(), open.lists, at, 'A');
    EXPECT_EQ(at.cart, 5);
    EXPECT_EQ(at.level, 2);
}

TEST(ListOperations, TakingOutAndPuttingBackKeepEveryList) {
    TempDir dir;
    OpenStation open = open_tiny_station(walk_station());
    const SongStore songs = song_file_store();
    CheckOptions check;
    // DELSNG fills in the song it takes out, and position_of turns that into the place where
    // ADDSNG appends it again. A failed assertion leaves only this lambda, so the loop below would
    // go on with the next cart.
    auto take_out_and_append = [&](Cart cart) {
        SONG song;
        ASSERT_TRUE(DELSNG(songs, open.lists, cart, song));
        ListPosition at = position_of(open.lists, cart, song);
        ADDSNG(songs, open.lists, at);
        IOLIST('W', open.lists);
        EXPECT_EQ(findings_text(check_open_station(check)), "") << "after moving " << cart;
    };
    for (Cart cart : {1, 2, 4, 3, 5, 6, 7}) take_out_and_append(cart);
    ListPosition at;
    FSTCAT(songs, open.lists, at, 'A', 1);
    // Moving 1 and then 4 puts them behind the packet, giving packet, 1, 4. Inside the packet, 2
    // goes behind 3 and later 3 behind 2, so it reads 2, 3 again. On level 3, taking out 5 empties
    // its packet, which returns behind 6; moving 6 then restores 5, 6.
    EXPECT_EQ(walk(open.lists, at, 'F'), (std::vector<Cart>{2, 3, 1, 4, 5, 6}));

    // The only song of a list, and the only song of a packet that is alone in its list.
    SONG song;
    ASSERT_TRUE(DELSNG(songs, open.lists, 7, song));
    const int b1 = list_index(2, 1);
    EXPECT_EQ(open.lists.counts[b1] + open.lists.heads[b1] + open.lists.tails[b1], 0);
    ASSERT_TRUE(DELSNG(songs, open.lists, 6, song));
    // Song 6 has already gone, so taking 5 empties the packet and the list together, and both must
    // end up with no pointers left.
    ASSERT_TRUE(DELSNG(songs, open.lists, 5, song));
    const int a3 = list_index(1, 3);
    EXPECT_EQ(open.lists.counts[a3] + open.lists.heads[a3] + open.lists.tails[a3], 0);
    PACKET packet;
    IOPACK('R', 1, 3, 9, packet);
    EXPECT_EQ(packet.first + packet.count + packet.forward + packet.backward, 0);

    // A song put into its empty packet brings the packet to the tail of the list.
    ListPosition back = position_of(open.lists, 5, song);
    // The position comes from the song that the last DELSNG filled in, which still names packet
    // slot 9.
    ADDSNG(songs, open.lists, back);
    IOPACK('R', 1, 3, 9, packet);
    EXPECT_EQ(packet.count, 1);
    EXPECT_EQ(open.lists.tails[a3], packet_pointer(1, 3, 9));
}

TEST(ListOperations, ASongOfNoCategoryIsNotTakenOut) {
    TempDir dir;
    TinyStation st = walk_station();
    st.songs.push_back({8, 'Z', 1});
    OpenStation open = open_tiny_station(st);
    Console console;
    SONG song;
    EXPECT_FALSE(DELSNG(song_file_store(), open.lists, 8, song));
    EXPECT_EQ(console.lines, std::vector<std::string>{"SONG BEING DELETED HAS BAD CATEGORY"});
}

TEST(ListOperations, PacketsMoveToTheHeadAndTheTail) {
    TempDir dir;
    TinyStation st;
    st.maxcrt = 6;
    // The list reads packet 4 (songs 1 and 2), song 3, packet 5 (song 4), song 5.
    st.songs = {{1, 'A', 1, 4}, {2, 'A', 1, 4}, {3, 'A', 1}, {4, 'A', 1, 5}, {5, 'A', 1}};
    OpenStation open = open_tiny_station(st);
    const SongStore songs = song_file_store();
    const Cart p4 = packet_pointer(1, 1, 4), p5 = packet_pointer(1, 1, 5);
    const int a1 = list_index(1, 1);
    // The order becomes 3, packet 5, 5, packet 4, and the packet's last play becomes 300. PKTFIX
    // below undoes both, which is why last_play reads 0 further down.
    UPDLOG(songs, open.lists, 1, 1, 4, 300);  // the head goes to the tail
    EXPECT_EQ(open.lists.heads[a1], 3);
    EXPECT_EQ(open.lists.tails[a1], p4);
    PKTFIX(songs, open.lists, 1, 1, 4);  // the tail goes to the head
    EXPECT_EQ(open.lists.heads[a1], p4);
    EXPECT_EQ(open.lists.tails[a1], 5);
    // Packet 5 now moves from the middle of the list, so the neighbours on both sides have to be
    // joined.
    PKTFIX(songs, open.lists, 1, 1, 5);
    EXPECT_EQ(open.lists.heads[a1], p5);
    IOLIST('W', open.lists);
    EXPECT_EQ(findings_text(check_open_station()), "");
    PACKET packet;
    IOPACK('R', 1, 1, 4, packet);
    EXPECT_EQ(packet.last_play, 0);  // word 6 is its first song's last play: none
    // The first call brings packet 5 from the head to the tail, so the second finds it there
    // already.
    UPDLOG(songs, open.lists, 1, 1, 5, 0);
    UPDLOG(songs, open.lists, 1, 1, 5, 450);  // already the tail: only the play time
    IOPACK('R', 1, 1, 5, packet);
    EXPECT_EQ(packet.last_play, 450);
    EXPECT_EQ(open.lists.tails[a1], p5);
}

// The engine runs the same operations over its cache: every song they touch must go through the store.
TEST(ListOperations, WorkOverAnySongStore) {
    TempDir dir;
    OpenStation open = open_tiny_station(walk_station());
    std::map<Cart, SONG> cache;
    // Filling the cache for carts 1 to 10 first matters because at() throws for a cart that has no
    // entry.
    for (Cart cart = 1; cart <= 10; ++cart) IOTUNE('R', cart, cache[cart]);
    const SongStore memory{[&](Cart cart, SONG& song) { song = cache.at(cart); },
                           [&](Cart cart, const SONG& song) { cache.at(cart) = song; }};
    // The lambda is called on the spot, so this is a copy of the songs before any change. Eleven
    // elements let the cart number serve as the index.
    const auto tune_before = [] {
        std::vector<SONG> songs(11);
        for (Cart cart = 1; cart <= 10; ++cart) IOTUNE('R', cart, songs[static_cast<std::size_t>(cart)]);
        return songs;
    }();
    // A copy, so open.lists keeps the old heads and tails while the operations change this one.
    LISTS lists = open.lists;
    // Level 1 goes from 1, (2, 3), 4 to (3, 2), 4, 1. On level 3, song 5 goes back in at the
    // front, and 6 returns to its place behind it.
    for (Cart cart : {2, 1, 5, 6}) {
        SONG song;
        ASSERT_TRUE(DELSNG(memory, lists, cart, song));
        ListPosition at = position_of(lists, cart, song);
        if (cart == 5)
            LSTFRT(memory, lists, at);
        else
            ADDSNG(memory, lists, at);
    }
    // Packet 3 moves to the tail, which gives 4, 1, 3, 2. Packet 9 already heads level 3, so
    // PKTFIX leaves the order there alone.
    UPDLOG(memory, lists, 1, 1, 3, 99);
    PKTFIX(memory, lists, 1, 3, 9);
    for (Cart cart = 1; cart <= 10; ++cart) {  // the song file saw none of it
        SONG song;
        IOTUNE('R', cart, song);
        EXPECT_EQ(song.FP, tune_before[static_cast<std::size_t>(cart)].FP) << cart;
        EXPECT_EQ(song.BP, tune_before[static_cast<std::size_t>(cart)].BP) << cart;
    }
    // Until the cached songs and the lists are written, the song file still has the old links, so
    // the check has to wait for both.
    for (auto& [cart, song] : cache) IOTUNE('W', cart, song);  // the engine's flush
    IOLIST('W', lists);
    EXPECT_EQ(findings_text(check_open_station()), "");
    ListPosition at;
    FSTCAT(song_file_store(), lists, at, 'A', 1);
    EXPECT_EQ(walk(lists, at, 'F'), (std::vector<Cart>{4, 1, 3, 2, 5, 6}));
}

}  // namespace
}  // namespace kad
