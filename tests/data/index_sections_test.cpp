#include <gtest/gtest.h>

#include <vector>

#include "data/index_sections.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

TEST(IndexSections, SectionsFollowOneAnotherSizedByTheStation) {
    struct Case {
        int maxcrt, titles;
        Cart cart;
        long pair, quad;
        int item;
        long title_key, artist_key;
    } cases[] = {
        {999, 300, 1, 255, 263, 1, 279, 281},      // X = 998: quads from 263, titles from 278, artists from 280
        {999, 300, 999, 262, 278, 171, 280, 282},
        {128, 170, 128, 255, 257, 170, 258, 259},  // pairs 255, quads 256-257, titles 258, artists 259
        {129, 171, 129, 256, 259, 171, 261, 263},
    };
    for (const Case& c : cases) {
        SectionLayout s{c.maxcrt, c.titles};
        EXPECT_EQ(pair_record(s, c.cart), c.pair) << c.maxcrt;
        EXPECT_EQ(quad_record(s, c.cart), c.quad) << c.maxcrt;
        EXPECT_EQ(title_key_record(s, c.item), c.title_key) << c.maxcrt;
        EXPECT_EQ(artist_key_record(s, c.item), c.artist_key) << c.maxcrt;
    }
}

TEST(IndexSections, ModesReadSetClearAndZero) {
    TempDir dir;
    ASSERT_TRUE(file_open(LP_UNIT, "11LP.DAT", LP_RECORD, OpenHow::Replace));
    const SectionLayout s{300, 200};
    SectionRecord buf{};
    Word w1 = 11, w2 = 22;
    IOLPX2('W', s, 130, buf, w1, w2);
    Word r1 = 0, r2 = 0;
    IOLPX2('F', s, 130, buf, r1, r2);
    EXPECT_EQ(r1 * 100 + r2, 1122);
    EXPECT_EQ(get_word(buf.data() + 2 * 1), 11);        // cart 130 is item 2 of record 256
    EXPECT_EQ(get_word(buf.data() + 256 + 2 * 1), 22);  // its second word in the second array
    IOLPX2('D', s, 130, buf, w1, w2);
    IOLPX2('F', s, 130, buf, r1, r2);
    EXPECT_EQ(r1 + r2, 0);
    IOLPX2('W', s, 0, buf, w1, w2);  // cart 0 does nothing
    EXPECT_EQ(file_records(LP_UNIT), 256);

    std::array<Word, 4> quad{1, 2, 3, 4}, back{};
    IOLPX4('W', s, 65, buf, quad);
    IOLPX4('F', s, 65, buf, back);
    EXPECT_EQ(back, quad);
    EXPECT_EQ(get_word(buf.data() + 128 * 3), 4);  // cart 65: item 1 of its record, fourth array
    IOLPX4('Z', s, 1, buf, back);
    IOLPX4('F', s, 65, buf, back);
    EXPECT_EQ(back, (std::array<Word, 4>{}));

    KeyRecord keys{};
    keys.fill('X');
    IOTIX3('W', s, 1, keys);
    IOTIX3('D', s, 2, keys);  // title 2's three bytes become blanks
    KeyRecord read{};
    IOTIX3('R', s, 1, read);
    EXPECT_EQ(read[0], 'X');
    EXPECT_EQ(read[1], ' ');
    EXPECT_EQ(read[171], ' ');
    EXPECT_EQ(read[341], ' ');
    EXPECT_EQ(read[342], 'X');
    keys[0] = 'A';
    IOAIX3('W', s, 1, keys);
    std::array<Byte, 2> first{};
    file_read(LP_UNIT, artist_key_record(s, 1), first);
    EXPECT_EQ(first[0], 'A');
}

// A cart or key from damaged data must not reach the records in front of a section or another section.
TEST(IndexSections, ItemsOutsideTheirSectionWriteNothing) {
    TempDir dir;
    ASSERT_TRUE(file_open(LP_UNIT, "11LP.DAT", LP_RECORD, OpenHow::Replace));
    const SectionLayout s{300, 200};  // pairs 255-257, quadruples 258-262, title keys 263-264
    SectionRecord seeded;
    for (long r = 1; r <= 270; ++r) {
        seeded.fill(static_cast<Byte>(r));
        file_write(LP_UNIT, r, seeded);
    }
    auto snapshot = [] {
        std::vector<Byte> all(270 * LP_RECORD);
        for (long r = 1; r <= 270; ++r)
            file_read(LP_UNIT, r, std::span<Byte>(all).subspan(static_cast<std::size_t>((r - 1) * LP_RECORD), LP_RECORD));
        return all;
    };
    const std::vector<Byte> before = snapshot();
    SectionRecord buf{};
    Word w1 = 7, w2 = 7;
    std::array<Word, 4> quad{7, 7, 7, 7};
    KeyRecord keys{};
    for (Cart cart : {-1, -200, 301, 9999}) {
        IOLPX2('W', s, cart, buf, w1, w2);
        IOLPX2('D', s, cart, buf, w1, w2);
        IOLPX4('W', s, cart, buf, quad);
    }
    IOLPX2('X', s, 4, buf, w1, w2);   // the pair section has three records
    IOLPX2('X', s, -3, buf, w1, w2);
    IOLPX4('X', s, 6, buf, quad);     // and the quadruples five
    for (int k : {0, -5, 201}) IOTIX3('D', s, k, keys);
    IOTIX3('W', s, 0, keys);
    IOAIX3('W', s, -1, keys);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(file_records(LP_UNIT), 270);

    IOLPX2('X', s, 3, buf, w1, w2);  // the last record of the section is still written
    std::array<Byte, 1> first{};
    file_read(LP_UNIT, 257, first);
    EXPECT_EQ(first[0], 0);
}

}  // namespace
}  // namespace kad
