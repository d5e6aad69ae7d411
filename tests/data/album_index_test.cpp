#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>

#include "data/album_index.h"
#include "data/station_files.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

struct Key {
    Text<4> code;
    Text<2> sub;
};

/// Keys that sort as their numbers do: n / 10 in four base-36 digits, then a letter for n mod 10.
Key key_number(int n) {
    const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string code(4, '0');
    for (int i = 3, v = n / 10; i >= 0; --i, v /= 36) code[std::size_t(i)] = digits[v % 36];
    return {Text<4>(code), Text<2>(std::string(1, char('A' + n % 10)))};
}

std::string key_text(const Key& k) { return std::string(k.code.view()) + std::string(k.sub.view()); }

struct AlbumFixture : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        std::ofstream("11ALBUM.DAT", std::ios::binary);
        ASSERT_TRUE(file_open(ALBUM_UNIT, "11ALBUM.DAT", ALBUM_RECORD, OpenHow::Existing));
        ALBHDR.fill(' ');
        SETUP = SETUP_RECORD{};
    }

    Cart find(const Key& k) {
        Cart cart = -1;
        ALBIDX('F', cart, k.code, k.sub, 0);
        return cart;
    }
    bool add(const Key& k, Word cart) {
        Cart unused = 0;
        return ALBIDX('A', unused, k.code, k.sub, cart);
    }
    void remove(const Key& k) {
        Cart unused = 0;
        ALBIDX('D', unused, k.code, k.sub, 0);
    }
    AlbumRecord record(int rec) {
        AlbumRecord r;
        IOALB('R', rec, r);
        return r;
    }
    std::string entry_key(const AlbumRecord& r, int s) {
        return std::string(reinterpret_cast<const char*>(r.data()) + (s - 1) * 8, 6);
    }
    int used(const AlbumRecord& r) {
        int n = 0;
        while (n < ALBUM_ENTRIES && entry_key(r, n + 1) != "      ") ++n;
        return n;
    }

    /// Writes data record `rec` with `count` entries of the even keys from `first` on, carts 1, 2, ..,
    /// and its header key.
    void write_record(int rec, int first, int count) {
        AlbumRecord r;
        r.fill(' ');
        for (int s = 1; s <= count; ++s) {
            std::string k = key_text(key_number(first + 2 * (s - 1)));
            std::copy(k.begin(), k.end(), r.begin() + (s - 1) * 8);
            put_word(&r[std::size_t((s - 1) * 8 + 6)], s);
        }
        IOALB('W', rec, r);
        std::string last = entry_key(r, count);
        std::copy(last.begin(), last.end(), ALBHDR.begin() + (rec - 2) * 6);
        AlbumRecord header = ALBHDR;
        IOALB('W', 1, header);
    }

    /// The index as a map of key to cart, after checking its shape: used records first, used entries first
    /// in each, ascending throughout, unused entries blank, each header key its record's last key.
    std::map<std::string, int> contents() {
        std::map<std::string, int> seen;
        std::string previous;
        bool ended = false;
        AlbumRecord header = record(1);
        for (int rec = 2; rec <= 121; ++rec) {
            AlbumRecord r = record(rec);
            int n = used(r);
            std::string head(reinterpret_cast<const char*>(header.data()) + (rec - 2) * 6, 6);
            EXPECT_EQ(head, n ? entry_key(r, n) : "      ") << "header key of record " << rec;
            if (n == 0) ended = true;
            EXPECT_FALSE(ended && n > 0) << "record " << rec << " follows an unused record";
            for (int s = 1; s <= ALBUM_ENTRIES; ++s) {
                std::string k = entry_key(r, s);
                if (s > n) {
                    EXPECT_TRUE(std::all_of(r.begin() + (s - 1) * 8, r.begin() + s * 8, [](Byte b) { return b == ' '; }));
                    continue;
                }
                EXPECT_LT(previous, k) << "record " << rec << " entry " << s;
                previous = k;
                seen[k] = get_word(&r[std::size_t((s - 1) * 8 + 6)]);
            }
        }
        return seen;
    }
};

TEST_F(AlbumFixture, RandomAddsAndDeletesKeepTheIndexInOrderAndComplete) {
    SETUP.NSONGS = 600;
    std::mt19937 random(11);
    std::map<std::string, int> model;
    for (int step = 0; step < 4000; ++step) {
        Key k = key_number(static_cast<int>(random() % 3000));
        if (random() % 4 == 0) {
            remove(k);
            model.erase(key_text(k));
        } else {
            Word cart = static_cast<Word>(random() % 9999 + 1);
            ASSERT_TRUE(add(k, cart));
            model.emplace(key_text(k), cart);  // a key already there keeps its cart
        }
    }
    EXPECT_EQ(contents(), model);
    for (const auto& [text, cart] : model) {
        Key k{Text<4>(text.substr(0, 4)), Text<2>(text.substr(4, 2))};
        EXPECT_EQ(find(k), cart) << text;
    }
    EXPECT_EQ(find(key_number(5000)), 0);
}

TEST_F(AlbumFixture, AddsPastARecordFillItToAShareThenStartTheNext) {
    SETUP.NSONGS = 120 * 38;  // a share of 40 entries a record
    for (int n = 0; n < 41; ++n) ASSERT_TRUE(add(key_number(n), Word(n + 1)));
    EXPECT_EQ(used(record(2)), 40);
    EXPECT_EQ(used(record(3)), 1);
    contents();
}

TEST_F(AlbumFixture, AnAddPastEveryKeyOfTheLastRecordStaysBehindItsEntries) {
    // Every record in use, the one before the last holding few entries: a key past them all must not go
    // into it, in front of the last record's smaller keys.
    for (int rec = 2; rec <= 121; ++rec) write_record(rec, 2 * 10 * (rec - 2), rec == 120 ? 1 : 5);
    ASSERT_TRUE(add(key_number(5000), 4242));
    auto seen = contents();
    EXPECT_EQ(seen.size(), std::size_t(119 * 5 + 1 + 1));
    EXPECT_EQ(find(key_number(5000)), 4242);
    EXPECT_EQ(find(key_number(2 * 10 * 119)), 1);  // the last record's first entry is still found
    EXPECT_EQ(used(record(121)), 6);
}

TEST_F(AlbumFixture, AFullRecordPassesItsLastEntryToTheFrontOfTheNext) {
    write_record(2, 0, 90);      // keys 0, 2, .. 178
    write_record(3, 1000, 1);
    ASSERT_TRUE(add(key_number(1), 77));
    AlbumRecord two = record(2), three = record(3);
    EXPECT_EQ(entry_key(two, 2), key_text(key_number(1)));
    EXPECT_EQ(entry_key(three, 1), key_text(key_number(178)));
    EXPECT_EQ(entry_key(three, 2), key_text(key_number(1000)));
    AlbumRecord header = record(1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.data()), 6), key_text(key_number(176)));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.data()) + 6, 6), key_text(key_number(1000)));
    EXPECT_EQ(find(key_number(178)), 90);
    EXPECT_EQ(find(key_number(1)), 77);
    contents();
}

TEST_F(AlbumFixture, DeletingAnAbsentKeyChangesNothing) {
    for (int n : {10, 20, 30}) ASSERT_TRUE(add(key_number(n), Word(n)));
    AlbumRecord before = record(2), header = ALBHDR;
    remove(key_number(15));  // the first entry not below it is 20: it must stay
    remove(key_number(99));
    EXPECT_EQ(record(2), before);
    EXPECT_EQ(ALBHDR, header);
    EXPECT_EQ(find(key_number(20)), 20);
}

TEST_F(AlbumFixture, AnEmptiedRecordLeavesNoGapBeforeLaterEntries) {
    for (int n = 0; n < 90; ++n) ASSERT_TRUE(add(key_number(n), Word(n + 1)));
    for (int n = 100; n < 140; ++n) ASSERT_TRUE(add(key_number(n), Word(n + 1)));
    for (int n = 200; n < 240; ++n) ASSERT_TRUE(add(key_number(n), Word(n + 1)));
    ASSERT_GT(used(record(4)), 0);
    for (int n = 0; n < 90; ++n) remove(key_number(n));
    EXPECT_EQ(find(key_number(239)), 240);
    ASSERT_TRUE(add(key_number(2500), 9));  // past everything: must land after the later entries
    auto seen = contents();
    EXPECT_EQ(seen.size(), 81u);
    EXPECT_EQ(find(key_number(2500)), 9);
}

TEST_F(AlbumFixture, AnAddWithNoRoomLeftRepacksAndAFullIndexRefuses) {
    // Record 121 full, every other record holding one entry: the next add into 121 has nowhere to cascade.
    for (int rec = 2; rec <= 120; ++rec) write_record(rec, 2 * (rec - 2), 1);
    write_record(121, 1000, 90);
    ASSERT_TRUE(add(key_number(1001), 4242));
    auto seen = contents();
    EXPECT_EQ(seen.size(), std::size_t(119 + 90 + 1));
    EXPECT_EQ(find(key_number(1001)), 4242);
    EXPECT_EQ(find(key_number(0)), 1);
    EXPECT_EQ(find(key_number(1178)), 90);

    for (int rec = 2; rec <= 121; ++rec) write_record(rec, 10000 + 200 * rec, 90);  // now truly full
    AlbumRecord last_before = record(121);
    EXPECT_FALSE(add(key_number(10001 + 200 * 121), 5));
    EXPECT_EQ(record(121), last_before);
    EXPECT_EQ(find(key_number(10001 + 200 * 121)), 0);
}

TEST_F(AlbumFixture, HeaderComesFromMemoryAndRecordsOutsideTheIndexAreLeftAlone) {
    ALBHDR[0] = 'Z';
    AlbumRecord r;
    IOALB('R', 1, r);
    EXPECT_EQ(r[0], 'Z');
    EXPECT_EQ(file_records(ALBUM_UNIT), 0);
    r.fill('Q');
    IOALB('W', 122, r);
    IOALB('W', 0, r);
    IOALB('X', 2, r);
    EXPECT_EQ(file_records(ALBUM_UNIT), 0);
    IOALB('R', 5, r);  // not in the file: an unused record
    EXPECT_TRUE(std::all_of(r.begin(), r.end(), [](Byte b) { return b == ' '; }));
    Cart cart = 3;
    ALBIDX('F', cart, Text<4>(), Text<2>(), 0);
    EXPECT_EQ(cart, 0);
    EXPECT_FALSE(ALBIDX('A', cart, Text<4>(), Text<2>(), 7));  // a blank key would read as unused
}

}  // namespace
}  // namespace kad
