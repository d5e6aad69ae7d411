/*
 * Checks the catalog file's songs, notes and entries, and how the highest cart number places them
 * in it. The first test only compares computed positions; the others run on a fixture that writes
 * a blank catalog and opens it through OPKAT. They call IOSCAT, IONOTE and IOKAT with one-letter
 * actions and often read the raw record with get, so that the bytes on file are compared as well
 * as the returned values. SETUP.MAXCRT is global, so the fixture puts it back.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "data/catalog.h"
#include "data/station_files.h"
#include "platform/fatal.h"
#include "platform/terminal.h"
#include "screen/fms.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

using Block = std::array<Byte, KATLOG_RECORD>;

constexpr int MAX_CART = 20; // songs in records 1..4, notes in 5..102, entries in 103..126
// 20 carts at six a record take 4 records, 980 notes at ten take 98 and 999 entries at 42 take 24:
// 4 + 98 + 24 = 126.
constexpr int LAST_RECORD = 126;

/// A catalog file of a 20-cart station: every note slot free, every entry blank.
struct Catalog : ::testing::Test {
    TempDir dir;
    int saved_max_cart = SETUP.MAXCRT;

    void SetUp() override {
        // The record positions depend on this value, so it is set before any catalog call.
        SETUP.MAXCRT = MAX_CART;
        ASSERT_TRUE(file_open(KATLOG_UNIT, "11KATLOG.DAT", KATLOG_RECORD, OpenHow::Replace));
        Block blank;
        blank.fill(' ');
        for (int rec = 1; rec <= LAST_RECORD; ++rec) file_write(KATLOG_UNIT, rec, blank);
        file_close(KATLOG_UNIT);
        OPKAT();
    }
    void TearDown() override { SETUP.MAXCRT = static_cast<Word>(saved_max_cart); }

    static Block get(int rec) {
        Block b{};
        file_read(KATLOG_UNIT, rec, b);
        return b;
    }
    static LOG_NOTE note(const char* text) {
        LOG_NOTE n;
        n.text = text;
        n.date_or_count = -3;
        n.status = '\0';
        return n;
    }
};

// Carts and notes take their slot from the remainder plus one: cart 6 gives 6 % 6 + 1 = 1 and cart
// 7 gives 2. Entries run straight on, so 42 starts at 41 * 12 = 492 and 43 opens the next record
// at 0.
TEST(CatalogMap, AreasFollowTheHighestCartNumber) {
    struct Case {
        int got;
        int want;
    } cases[] = {
        {song_catalog_record(7500), 1250},
        {log_note_record(7500, 1), 1252},
        {log_note_record(7500, 980), 1349},
        {catalog_entry_record(7500, 1), 1350},
        {catalog_entry_record(7500, 43), 1351},
        {static_cast<int>(catalog_entry_offset(43)), 0},
        {static_cast<int>(catalog_entry_offset(42)), 492},
        {song_catalog_record(6), 1},
        {song_catalog_slot(6), 1},
        {song_catalog_record(7), 2},
        {song_catalog_slot(7), 2},
        {log_note_slot(10), 1},
        {log_note_slot(1), 2},
        {catalog_entry_record(MAX_CART, 999), LAST_RECORD},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(Catalog, ASongSlotRoundTripsAndAChangeTouchesOnlyItsBytes) {
    std::mt19937 random(5);
    Block noise;
    for (Byte& b : noise) b = static_cast<Byte>(random());
    file_write(KATLOG_UNIT, 2, noise); // carts 7..12

    SONG_CATALOG slot;
    IOSCAT('R', 8, slot); // slot 3
    IOSCAT('W', 8, slot);
    EXPECT_EQ(get(2), noise);

    // A record keeps each array element for all six slots side by side, and the indexes of notes,
    // text and themes count from 1. For notes[2] in slot 3 that is 132 + (2 - 1) * 12 + (3 - 1) *
    // 2 = 148.
    EXPECT_EQ(slot.notes[2], get_word(&noise[132 + 12 + 4]));
    EXPECT_EQ(slot.text[2],
              Text<4>(std::string_view(reinterpret_cast<const char*>(&noise[390 + 24 + 8]), 4)));
    EXPECT_EQ(slot.chars_B[9], static_cast<char>(noise[306 + 9 * 6 + 2]));

    slot.notes[2] = 77;
    slot.themes[10] = 990;
    IOSCAT('W', 8, slot);
    Block expected = noise;
    put_word(&expected[148], 77);
    put_word(&expected[168 + 9 * 12 + 4], 990);
    EXPECT_EQ(get(2), expected);
}

TEST_F(Catalog, ClearingASlotLeavesItsNeighboursAndOutsideCartsAreNeverWritten) {
    SONG_CATALOG full;
    full.word1 = 5;
    full.notes[1] = 12;
    full.chars_A = "ABC";
    full.text[3] = "WXYZ";
    IOSCAT('W', 1, full);
    IOSCAT('W', 2, full);
    IOSCAT('Z', 1, full);

    SONG_CATALOG back;
    IOSCAT('R', 1, back);
    EXPECT_EQ(back.word1, 0);
    EXPECT_EQ(back.notes[1], 0);
    EXPECT_TRUE(back.chars_A.blank());
    IOSCAT('R', 2, back);
    EXPECT_EQ(back.notes[1], 12);
    EXPECT_EQ(back.text[3], Text<4>("WXYZ"));

    const Block notes_before = get(5);
    IOSCAT('W', MAX_CART + 1, full); // its slot would lie in the notes
    IOSCAT('W', 0, full);
    EXPECT_EQ(get(5), notes_before);
    // back still holds cart 2's note 12, so the 0 shows that a read outside the range empties the
    // record.
    IOSCAT('R', MAX_CART + 1, back);
    EXPECT_EQ(back.notes[1], 0);
}

TEST_F(Catalog, NotesAreSharedDeletedAndClearedByNumber) {
    int first = 0, again = 0, second = 0;
    LOG_NOTE a = note("PLAY THE LONG VERSION");
    IONOTE('A', first, a);
    EXPECT_EQ(first, 1);
    // The characters of the ten slots are interleaved: character k, from 0, of slot 2 is byte k *
    // 10 + 1, so 'P' is at 1 and 'L' at 11. The 48 characters fill 480 bytes, and slot 2's word
    // lies at 482.
    Block rec = get(5);
    EXPECT_EQ(rec[1], 'P'); // note 1 is slot 2 of the first note record
    EXPECT_EQ(rec[11], 'L');
    EXPECT_EQ(get_word(&rec[482]), -3);

    LOG_NOTE same = note("PLAY THE LONG VERSION");
    IONOTE('A', again, same);
    EXPECT_EQ(again, 1);
    LOG_NOTE b = note("NO FADE");
    IONOTE('A', second, b);
    EXPECT_EQ(second, 2);

    int number = 1;
    LOG_NOTE gone;
    IONOTE('D', number, gone);
    EXPECT_EQ(number, 0);
    rec = get(5);
    EXPECT_EQ(rec[1], 0xFF);
    EXPECT_EQ(rec[11], 0);
    int third = 0;
    LOG_NOTE c = note("BACK ANNOUNCE");
    IONOTE('A', third, c);
    EXPECT_EQ(third, 3); // a deleted slot is not taken again

    // The delete set number to 0, so it has to be given again.
    number = 1;
    IONOTE('Z', number, gone);
    int fourth = 0;
    LOG_NOTE d = note("TALK OVER INTRO");
    IONOTE('A', fourth, d);
    EXPECT_EQ(fourth, 1); // a cleared one is

    number = 2;
    LOG_NOTE read;
    IONOTE('R', number, read);
    EXPECT_EQ(read.text, Text<48>("NO FADE"));
    EXPECT_EQ(read.date_or_count, -3);
}

TEST_F(Catalog, OutOfRangeNumbersAndBlankTextsComeBackEmpty) {
    for (int bad : {0, 981, -5}) {
        int number = bad;
        LOG_NOTE n = note("X");
        IONOTE('W', number, n);
        EXPECT_EQ(number, 0);
        EXPECT_TRUE(n.text.blank());
        EXPECT_EQ(n.date_or_count, 0);
    }
    // A blank text is no error: the add succeeds, gives number 0 and leaves the first note record
    // as it was.
    const Block before = get(5);
    int number = 0;
    LOG_NOTE blank;
    EXPECT_TRUE(IONOTE('A', number, blank));
    EXPECT_EQ(number, 0);
    EXPECT_EQ(get(5), before);

    Text<12> text("ROCK");
    IOKAT('W', 1000, text);
    EXPECT_TRUE(text.blank());
}

TEST_F(Catalog, AnAddWithNoFreeSlotSaysSoAndReturnsAnEmptyNote) {
    Block taken;
    taken.fill('x');
    for (int rec = 5; rec <= 102; ++rec) file_write(KATLOG_UNIT, rec, taken);
    key_clear_queue();
    // Queued beforehand because the message waits for a key; the empty queue after the add proves
    // that it was shown.
    key_push(BiosKey::Esc);
    int number = 7;
    LOG_NOTE n = note("ONE MORE");
    EXPECT_FALSE(IONOTE('A', number, n));
    EXPECT_FALSE(key_waiting()); // the message waited for its Esc
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(n.text.blank());
    EXPECT_EQ(get(102), taken);
}

TEST_F(Catalog, EntriesAreTwelveCharactersFortyTwoARecord) {
    Text<12> theme("SUMMER HITS");
    IOKAT('W', 43, theme);
    Block rec = get(104);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data()), 12), "SUMMER HITS ");

    Text<12> back;
    IOKAT('R', 43, back);
    EXPECT_EQ(back, theme);
    IOKAT('D', 43, back);
    IOKAT('R', 43, back);
    EXPECT_TRUE(back.blank());

    // 'S' and 'A' move the whole record that holds the entry. Entries 43 to 84 share record 104,
    // so numbers 50 and 84 reach the same bytes.
    std::array<Byte, KATLOG_RECORD> whole;
    whole.fill('Q');
    IOKAT('S', 50, whole); // entry 50 lies in the same record as 43
    IOKAT('R', 43, back);
    EXPECT_EQ(back, Text<12>("QQQQQQQQQQQQ"));
    std::array<Byte, KATLOG_RECORD> read{};
    IOKAT('A', 84, read);
    EXPECT_EQ(read, whole);
}

TEST_F(Catalog, AMissingRecordNamesTheFile) {
    // Replacing the file leaves it without records, so the read of entry 1 has to fail.
    ASSERT_TRUE(file_open(KATLOG_UNIT, "11KATLOG.DAT", KATLOG_RECORD, OpenHow::Replace));
    Text<12> text;
    try {
        IOKAT('R', 1, text);
        FAIL() << "read a record that is not there";
    } catch (const Fatal& e) {
        EXPECT_NE(std::string(e.what()).find("11KATLOG.DAT"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace kad
