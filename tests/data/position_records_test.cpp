/*
 * Checks the position records of the QTEST file, which come in a short form for an open position
 * and a full form for one with a cart. The first word of the record decides: zero means short,
 * anything else is the cart. The tests write through write_position or write_positions and compare
 * either the decoded fields or the raw bytes fetched by get(), which passes by the decoding. The
 * kind and pattern codes stored in these records are tested without a file.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "data/position_records.h"
#include "data/station_files.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

using Record = std::array<Byte, QTEST_RECORD>;

struct Positions : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        // Starting at 1 proves that OPQTST reports success itself. If the assertion in SetUp
        // fails, the test body does not run.
        Word failed = 1;
        OPQTST('N', failed);
        ASSERT_EQ(failed, 0);
    }
    static Record get(int record) {
        Record r{};
        file_read(QTEST_UNIT, record, r);
        return r;
    }
};

TEST(KindCodes, PackAndUnpackTheSixKinds) {
    // Each mark takes a pair of codes, the even one for flag 'E': '$' has 5 and 6. The same byte
    // carries the mark into 'P' and the code out of it, and the reverse for 'U'.
    struct Case {
        char mark;
        char flag;
        Byte code;
    } cases[] = {{' ', ' ', 1}, {' ', 'E', 2}, {'*', ' ', 3}, {'*', 'E', 4}, {'$', ' ', 5}, {'$', 'E', 6}};
    for (const auto& c : cases) {
        Byte code = static_cast<Byte>(c.mark);
        char flag = c.flag;
        LOGCOD('P', code, flag);
        EXPECT_EQ(code, c.code) << c.mark << c.flag;

        code = c.code;
        flag = '?';
        LOGCOD('U', code, flag);
        EXPECT_EQ(code, static_cast<Byte>(c.mark));
        EXPECT_EQ(flag, c.flag);
    }
}

TEST(KindCodes, OddInputsAreLeftAlone) {
    Byte code = '*';
    char flag = 'x'; // any flag but a blank is 'E'
    LOGCOD('P', code, flag);
    EXPECT_EQ(code, 4);

    code = 'X'; // an unknown mark keeps the code byte as it was
    flag = ' ';
    LOGCOD('P', code, flag);
    EXPECT_EQ(code, 'X');

    // Only 1 to 6 unpack; for these three values both the code and the flag stay as they were.
    for (Byte bad : {Byte{0}, Byte{7}, Byte{'X'}}) {
        code = bad;
        flag = 'q';
        LOGCOD('U', code, flag);
        EXPECT_EQ(code, bad);
        EXPECT_EQ(flag, 'q');
    }
}

TEST(PatternCodes, BlankBytesCountAsZeroAndLargeCodesAsNone) {
    struct Case {
        int low;
        int high;
        int want;
    } cases[] = {
        {0, 0, 0},   {0x0B, 0x03, 779}, {0x0C, 0x03, 0}, {' ', ' ', 0},
        {5, ' ', 5}, {' ', 1, 256},     {0xFF, 0xFF, 0},
    };
    for (const auto& c : cases) {
        QPOS_SHORT p;
        p.PATCOD = get_word(std::array<Byte, 2>{static_cast<Byte>(c.low), static_cast<Byte>(c.high)}.data());
        EXPECT_EQ(pattern_code(p), c.want) << c.low << " " << c.high;
    }
}

TEST_F(Positions, ACartChoosesTheFullFormAndNoCartTheShort) {
    const int record = qtest_record::hour_position(5, 3);
    QPOS_SHORT open;
    open.START = 360;
    open.MARK = '*';
    open.CAT = 'B';
    open.ARTIST = "T123";
    open.LEVEL = '*';
    write_position(record, open);

    QPOS read;
    ASSERT_TRUE(read_position(record, read));
    EXPECT_FALSE(read.has_cart());
    EXPECT_EQ(read.open.CAT, 'B');
    EXPECT_EQ(read.open.ARTIST, Text<4>("T123"));
    EXPECT_EQ(position_mark(read), '*');

    QPOS_FULL song;
    song.CART = 1234;
    song.START = 361;
    song.KIND = 6; // '$' and timed
    song.CAT = 'B';
    song.LV = 2;
    song.TSTLVL = 3;
    // The full form replaces the open position in the same record, and its nonzero cart switches
    // the next read over. The mark then comes from KIND instead of MARK.
    write_position(record, song);
    ASSERT_TRUE(read_position(record, read));
    EXPECT_TRUE(read.has_cart());
    EXPECT_EQ(read.song.CART, 1234);
    EXPECT_EQ(read.song.TSTLVL, 3);
    EXPECT_EQ(position_mark(read), '$');

    Record bytes = get(record);
    EXPECT_EQ(bytes[14], 6);
    EXPECT_EQ(bytes[28], 2);
    EXPECT_EQ(bytes[37], 3);
}

TEST_F(Positions, WritingTheShortFormClearsTheCartAndKeepsTheBytesBehindIt) {
    const int record = qtest_record::QPOS(27, 1);
    Record bytes;
    // The first two bytes become 100 and 101, a nonzero word, so the record counts as holding a
    // cart.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<Byte>(100 + i);
    file_write(QTEST_UNIT, record, bytes);

    QPOS position;
    ASSERT_TRUE(read_position(record, position));
    ASSERT_TRUE(position.has_cart());
    // The short form is decoded even though a cart is present. That is why writing it back returns
    // bytes 2 to 24 unchanged; the write ends at byte 25, and the bytes behind belong to the full
    // form.
    position.open.FALLBACK_DROP = '4';
    write_position(record, position.open);

    Record after = get(record);
    EXPECT_EQ(get_word(&after[0]), 0);
    EXPECT_EQ(after[25], '4');
    for (std::size_t i = 2; i < 25; ++i) EXPECT_EQ(after[i], bytes[i]) << i;
    for (std::size_t i = 26; i < bytes.size(); ++i) EXPECT_EQ(after[i], bytes[i]) << i;
}

TEST_F(Positions, ManyAtOnceAreReadAndWrittenAsOneAtATime) {
    // Records 41..46 hold bytes of their own; songs go into 42 and 44 in one write, and the same songs
    // into a copy of those bytes one record at a time.
    const auto fill = [](int first) {
        for (int r = 0; r < 6; ++r) {
            Record bytes;
            // The values wrap at 256, but the start of r * 50 makes the six records differ, so a
            // song or a gap put in the wrong record would show.
            for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<Byte>(r * 50 + i);
            file_write(QTEST_UNIT, first + r, bytes);
        }
    };
    fill(41);
    fill(141);
    QPOS_FULL a, b;
    a.CART = 17;
    a.KIND = 3;
    b.CART = 9000;
    b.TSTLVL = 2;
    // An empty optional leaves its record as it is: index 1 goes to record 42, index 3 to record
    // 44.
    std::array<std::optional<QPOS_FULL>, 6> songs{std::nullopt, a, std::nullopt, b, std::nullopt, std::nullopt};
    write_positions(41, songs);
    write_position(142, a);
    write_position(144, b);
    for (int r = 0; r < 6; ++r) EXPECT_EQ(get(41 + r), get(141 + r)) << "record " << 41 + r;

    std::array<QPOS, 6> many;
    read_positions(41, many);
    for (int r = 0; r < 6; ++r) {
        QPOS one;
        read_position(41 + r, one);
        EXPECT_EQ(many[static_cast<std::size_t>(r)].song.CART, one.song.CART) << r;
        EXPECT_EQ(many[static_cast<std::size_t>(r)].open.MARK, one.open.MARK) << r;
    }
    EXPECT_EQ(many[3].song.CART, 9000);

    // Past the end of the file the records come back empty, and nothing given writes nothing.
    const auto records = static_cast<int>(file_records(QTEST_UNIT));
    std::array<QPOS, 2> beyond;
    read_positions(records + 1, beyond);
    EXPECT_FALSE(beyond[0].has_cart());
    // Three empty optionals past the end must not make the file grow.
    write_positions(records + 5, std::array<std::optional<QPOS_FULL>, 3>{});
    EXPECT_EQ(file_records(QTEST_UNIT), records);
}

TEST_F(Positions, AShortFileIsReportedForTheFormTheCartAsksFor) {
    const int record = qtest_record::QPOS(1, 1);
    // Thirty bytes lie between the two needs, 26 for the short form and 38 for the full one, so
    // the cart word alone decides whether this cut-off record can be read.
    std::array<Byte, 30> part{};
    put_word(&part[0], 17);
    file_write(QTEST_UNIT, record, part);
    QPOS position;
    EXPECT_FALSE(read_position(record, position)); // a cart needs 38 bytes
    put_word(&part[0], 0);
    file_write(QTEST_UNIT, record, part);
    EXPECT_TRUE(read_position(record, position)); // an empty position needs 26
}

} // namespace
} // namespace kad
