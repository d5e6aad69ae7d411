/*
 * Checks the openers of the station files and the routines that move records of 11LP.DAT in and
 * out of memory. The openers must name a missing file without creating it, and keep to their rules
 * on sharing and emptying. For the records, the fixture fills 11LP.DAT with seeded random bytes,
 * so a routine that drops or moves a byte shows up when raw records are compared before and after.
 * The format tables pass through the shared FMTTAB, whose number selects the records and must be
 * set before IOCTAB or IOSECT is called.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "data/day_schedule.h"
#include "data/packets.h"
#include "data/play_history.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

using Bytes = std::vector<Byte>;

/// A station directory whose 11LP.DAT holds `records` records of seeded random bytes.
struct LpFixture : ::testing::Test {
    TempDir dir;
    Bytes seeded;
    LISTS lists;
    SPLIST_TABLE splist;

    // Writes the file whole and opens it. A second call replaces the contents, which is how a test
    // gets a shorter or longer file halfway through.
    void make_lp(long records = 260, unsigned seed = 7) {
        std::mt19937 random(seed);
        seeded.resize(static_cast<std::size_t>(records * LP_RECORD));
        for (auto& b : seeded) b = static_cast<Byte>(random());
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before OPLP opens it.
        std::ofstream("11LP.DAT", std::ios::binary)
            .write(reinterpret_cast<const char*>(seeded.data()), static_cast<std::streamsize>(seeded.size()));
        OPLP();
    }
    Bytes record(long rec) {
        Bytes b(LP_RECORD);
        file_read(LP_UNIT, rec, b);
        return b;
    }
    Bytes seeded_record(long rec) {
        // Records count from 1, so record 1 starts at byte 0.
        auto from = seeded.begin() + (rec - 1) * LP_RECORD;
        return Bytes(from, from + LP_RECORD);
    }
    // Changes a few bytes in place by rewriting the whole record; the copy in seeded keeps the old
    // bytes.
    void put(long rec, std::size_t offset, std::initializer_list<Byte> bytes) {
        Bytes b = record(rec);
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(offset));
        file_write(LP_UNIT, rec, b);
    }
};

// Returns the text of the Fatal, or an empty text when f returns normally, in which case a search
// for an expected phrase fails.
std::string fatal_text(const std::function<void()>& f) {
    try {
        f();
    } catch (const Fatal& e) {
        return e.what();
    }
    return "";
}

TEST(StationOpeners, AMissingRequiredFileEndsTheProgramNamingIt) {
    TempDir dir;
    struct Case {
        void (*open)();
        const char* name;
    } cases[] = {{OPLP, "11LP.DAT"},   {OPTA, "11TA.DAT"},     {OPKAT, "11KATLOG.DAT"},
                 {OPTUNE, "11TUNE.DAT"}, {OPTUNX, "11TUNE.DAT"}, {OPCLOC, "11CLOCKS.DAT"}};
    for (const auto& c : cases) {
        std::string message = fatal_text(c.open);
        EXPECT_NE(message.find(c.name), std::string::npos) << message;
        EXPECT_FALSE(file_exists(c.name)) << "an opener created " << c.name;
    }
}

TEST(StationOpeners, TheEditorsSongFileShutsOutEveryOtherOpener) {
    TempDir dir;
    // Written in small letters while the opens ask for 11TUNE.DAT, so the lookup must also match
    // names regardless of case.
    std::ofstream("11tune.dat") << "x";
    OPTUNX();
    // The exclusive open holds until TUNE_UNIT is closed; after that, OPTUNE leaves room for a
    // second opener.
    ASSERT_TRUE(file_open(30, "11TUNE.DAT", TUNE_RECORD, OpenHow::Existing) == false);
    file_close(TUNE_UNIT);
    OPTUNE();
    EXPECT_TRUE(file_open(30, "11TUNE.DAT", TUNE_RECORD, OpenHow::Existing));  // shared opens live side by side
}

TEST(StationOpeners, RunWorkFileReportsAMissingFileAndCreatesOnlyWhenAsked) {
    TempDir dir;
    // Neither 0 nor 1, so both results checked below must have been set by the opener.
    Word failed = 5;
    OPQTST('O', failed);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(file_exists("11QTEST.DAT"));
    OPQTST('N', failed);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(file_is_open(QTEST_UNIT));
    EXPECT_TRUE(file_exists("11QTEST.DAT"));
    file_close(QTEST_UNIT);
    OPQTST('O', failed);
    EXPECT_EQ(failed, 0);
}

TEST(StationOpeners, ScratchFileIsKeptForReadingOrStartedEmpty) {
    TempDir dir;
    OPTEMP(10, 'N');
    file_write_line(10, "first line");
    file_close(10);
    OPTEMP(10, 'O');
    std::string line;
    ASSERT_TRUE(file_read_line(10, line));
    EXPECT_EQ(line, "first line");
    file_close(10);
    // Opening with 'X' empties the file, so the next 'O' finds no line to read.
    OPTEMP(10, 'X');
    file_close(10);
    OPTEMP(10, 'O');
    EXPECT_FALSE(file_read_line(10, line));
}

TEST_F(LpFixture, EveryStationRecordReadsAndWritesBackByteForByte) {
    make_lp();
    put(73, 6, {10, 0, 3, 0, 4, 0, 2, 0});  // random counts would be refused
    SETUP_RECORD setup;
    // Taken after the counts are put in, because seeded no longer matches record 73.
    Bytes before;
    for (long r = 1; r <= 260; ++r) {
        Bytes b = record(r);
        before.insert(before.end(), b.begin(), b.end());
    }
    IOSTN('R', setup);
    IOSTN('W', setup);
    CATEGORY_NAMES names;
    IOLSTX('R', names, lists);
    IOLSTX('W', names, lists);
    CATEGORY_SETUP cat;
    IOCAT('R', cat);
    IOCAT('W', cat);
    IO8889('R', splist);
    IO8889('W', splist);
    for (int n = 1; n <= FORMATS; ++n) {
        // Selects the format for the four calls that follow, and must be set first.
        FMTTAB.number = static_cast<Word>(n);
        IOCTAB('R');
        IOSECT('R', lists);
        IOCTAB('W');
        IOSECT('W', lists);
    }
    // Compares the whole file, not just the records written, so a write that lands in the wrong
    // record is caught too.
    for (long r = 1; r <= 260; ++r) {
        Bytes b = record(r);
        Bytes expect(before.begin() + (r - 1) * LP_RECORD, before.begin() + r * LP_RECORD);
        EXPECT_EQ(b, expect) << "record " << r;
    }
}

TEST_F(LpFixture, SetupIsWrittenWholeByAnyLetterButRAndKeepsTheRestOfItsRecord) {
    make_lp();
    SETUP_RECORD s;
    s.MAXCRT = 1234;
    s.CALLS = "KXYZ";
    s.reserved38 = {1, 2, 3, 4, 5, 6};
    s.CKBANK = 1;
    IOSTN('X', s);
    Bytes b = record(73);
    // Expected is the old record with the encoded set-up laid over its start; what follows
    // SETUP_BYTES must stay as seeded.
    Bytes expect = seeded_record(73);
    std::array<Byte, SETUP_BYTES> encoded{};
    encode(s, encoded);
    std::copy(encoded.begin(), encoded.end(), expect.begin());
    EXPECT_EQ(b, expect);
    SETUP_RECORD back;
    IOSTN('R', back);
    EXPECT_EQ(back.MAXCRT, 1234);
    EXPECT_EQ(back.CALLS, Text<4>("KXYZ"));
    EXPECT_EQ(back.CKBANK, 1);
}

TEST_F(LpFixture, ShortOrDamagedStationRecordsEndTheProgramNamingTheFile) {
    make_lp(80);  // holds the set-up, but no special artists or format tables
    put(73, 6, {0xFF, 0x7F});  // highest cart 32767
    SETUP_RECORD setup;
    EXPECT_NE(fatal_text([&] { IOSTN('R', setup); }).find("11LP.DAT is damaged"), std::string::npos);
    EXPECT_EQ(setup.MAXCRT, 0);  // nothing is taken from a refused record
    put(73, 6, {20, 0, 5, 0, 0xF0, 0xFF});  // 20 carts, 5 titles, -16 artists
    EXPECT_NE(fatal_text([] { IOSTN('R'); }).find("artist"), std::string::npos);
    std::string message = fatal_text([&] { IO8889('R', splist); });
    EXPECT_NE(message.find("11LP.DAT"), std::string::npos) << message;
    EXPECT_NE(message.find("88"), std::string::npos) << message;
    // Format 3 needs record 235 + 3 = 238, far beyond the 80 records present.
    FMTTAB.number = 3;
    EXPECT_NE(fatal_text([&] { IOSECT('R', lists); }).find("record 238"), std::string::npos);
    // FMTTAB is shared and outlives this test, so the number is put back for whatever runs next.
    FMTTAB.number = 1;
}

// Records of a cut-short file would read as zeros and go back to disk as empty packets, unplayed hours
// and blank songs; the program ends instead, naming the file, and the file keeps its length.
TEST_F(LpFixture, ACutShortFileEndsTheProgramBeforeItsMissingRecordsAreReadOrWritten) {
    make_lp(100);  // day schedules and packets, but no play histories
    // Three whole records and 40 bytes of a fourth: cart 3 can be read, cart 4 is cut and cart 9
    // lies past the end.
    std::ofstream("11TUNE.DAT", std::ios::binary).write(std::string(3 * TUNE_RECORD + 40, 'x').data(), 3 * TUNE_RECORD + 40);
    OPTUNE();
    // Keeps carts 4 and 9 within the station's range, so it is the length of the file that refuses
    // them.
    SETUP.MAXCRT = 10;
    SONG song;
    IOTUNE('R', 3, song);  // whole records still read
    PACKET entry;
    IOPACK('R', 1, 1, 1, entry);
    DayGrid grid;
    HourTables tables;
    IODAY('R', 26, 6, 15, grid, tables);
    // A day holds 24 x 20 = 480 play places, so the link time 17280 used below is 36 x 480, the
    // last place of day 36.
    const HistoryWindow window{day_from_ymd(26, 6, 15), {}};
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* expected;
    } cases[] = {
        {"song in the cut record", [&] { IOTUNE('R', 4, song); }, "11TUNE.DAT is damaged: record 4"},
        {"song past the end", [&] { IOTUNE('R', 9, song); }, "11TUNE.DAT is damaged: record 9"},
        {"history read", [&] { IOHDAY('R', 26, 6, 15, grid); }, "11LP.DAT is damaged: record"},
        {"history write", [&] { IOHDAY('W', 26, 6, 15, grid); }, "11LP.DAT is damaged: record"},
        {"history link", [&] { set_history_link(window, 17280, 5); }, "(a play history)"},
    };
    for (const auto& c : cases)
        EXPECT_NE(fatal_text(c.run).find(c.expected), std::string::npos) << c.what << ": " << fatal_text(c.run);
    // A refused write must not have lengthened the file either.
    EXPECT_EQ(file_records(LP_UNIT), 100);
    EXPECT_EQ(std::filesystem::file_size("11TUNE.DAT"), 3u * TUNE_RECORD + 40);

    make_lp(120);  // the packets of level 2 and 3 and the overflow slots are gone
    // Record 121 is the very next one after the end, where a plain write would simply extend the
    // file.
    EXPECT_NE(fatal_text([&] { IOPACK('W', 4, 3, 1, entry); }).find("record 121 (packets)"), std::string::npos);
    EXPECT_NE(fatal_text([&] { IOPACK('R', 1, 1, 40, entry); }).find("record 132 (packets)"), std::string::npos);
    EXPECT_EQ(file_records(LP_UNIT), 120);
}

TEST_F(LpFixture, CategoryNamesAreRewrittenWithoutTheBlockBehindThem) {
    make_lp();
    CATEGORY_NAMES names;
    IOLSTX('R', names, lists);
    names.CATNAM[2] = "BURNING HITS";
    IOLSTX('W', names, lists);
    Bytes b = record(75);
    Bytes was = seeded_record(75);
    // Twelve characters for each of 14 categories take 168 bytes; the rest of the record belongs
    // to something else and must stay.
    EXPECT_TRUE(std::equal(b.begin() + 168, b.end(), was.begin() + 168));
    EXPECT_EQ(b[(1 - 1) * 14 + (2 - 1)], 'B');  // character c of name k at (c - 1) x 14 + (k - 1)
    EXPECT_EQ(b[(12 - 1) * 14 + (2 - 1)], 'S');
    // Names are stored by character, so the first letter of category 3 is the byte right after the
    // changed 'B' and shows whether the write strayed.
    EXPECT_EQ(b[(1 - 1) * 14 + (3 - 1)], was[2]);
}

TEST_F(LpFixture, RulePriorityBytesSplitIntoTwoCategoriesAndJoinBack) {
    make_lp();
    put(245, 2, {47});        // rule 1, place 3
    put(245, 7 * 4 + 6, {9}); // rule 5, place 7
    put(245, 0, {200});       // not two digits: must still survive
    FMTTAB.number = 1;
    IOSECT('R', lists);
    // The tens digit goes to place p and the units digit to p + 7: 47 at place 3 gives 4 at place
    // 3 and 7 at place 10. After the 4 becomes 6, the byte is joined again as 67.
    EXPECT_EQ(FMTTAB.RULPRI[1][3], 4);
    EXPECT_EQ(FMTTAB.RULPRI[1][10], 7);
    EXPECT_EQ(FMTTAB.RULPRI[5][7], 0);
    EXPECT_EQ(FMTTAB.RULPRI[5][14], 9);
    FMTTAB.RULPRI[1][3] = 6;
    IOSECT('W', lists);
    EXPECT_EQ(record(245)[2], 67);
    EXPECT_EQ(record(245)[0], 200);
}

TEST_F(LpFixture, FormatTableFieldsLieAtTheirBytePlaces) {
    make_lp();
    // Format n has its tables in records 217 + n, 226 + n, 235 + n and 244 + n, so format 2 uses
    // 219, 228, 237 and 246.
    FMTTAB.number = 2;
    IOCTAB('R');
    IOSECT('R', lists);
    FORMAT_TABLES& t = FMTTAB;
    t.MAXSEP.days[1] = 11;
    t.MAXSEP.minutes[42] = 12;
    t.MAXPRI[14] = 13;
    // Words lie low byte first, so 0x0102 is found as 2 at byte 190 and 1 at byte 191.
    t.audience_minimum[12] = 0x0102;
    t.audience_default = 0x0304;
    t.special_limit[144] = 0x0506;
    t.GRPWIN[26].relaxed = 0x0708;
    t.SNDLMR[1] = 0x090A;
    t.timing_upper = 0x0B0C;
    t.timing_lower = 0x0D0E;
    // POLVAL is not stored in one run. Column 6 ends at byte 5 x 14 + 13 = 83 of record 237,
    // column 7 starts at byte 435 of the same record, and column 11 ends at byte 412 of record
    // 246.
    t.POLVAL[14][6] = 21;
    t.POLVAL[1][7] = 22;
    t.POLVAL[14][11] = 23;
    t.TMPTAB.put(9, 1, 'N');
    t.ROLTAB[14].limit = 24;
    t.MINSEP.minutes[42] = 25;
    t.level_share[14][3] = 26;
    lists.depth[42] = 0x0F10;
    // Eight flags to a row from byte 413: (8, 8) is 413 + 63 = 476 and (2, 3) is 413 + 8 + 2 =
    // 423.
    t.conditional_daypart.put(8, 8, 'N');
    t.conditional_daypart.put(2, 3, 'N');
    IOCTAB('W');
    IOSECT('W', lists);
    Bytes a = record(219), b = record(228), c = record(237), d = record(246);
    struct Place {
        const Bytes* rec;
        std::size_t offset;
        Byte value;
    } places[] = {
        {&a, 0, 11},   {&a, 125, 12},  {&a, 139, 13},  {&a, 190, 2},   {&a, 191, 1},  {&a, 192, 4},
        {&a, 193, 3},  {&a, 480, 6},   {&a, 481, 5},   {&b, 102, 8},   {&b, 156, 10}, {&b, 208, 12},
        {&b, 210, 14}, {&c, 83, 21},   {&c, 435, 22},  {&c, 84 + 72, 'N'}, {&c, 250, 24}, {&c, 376, 25},
        {&d, 286, 26}, {&d, 412, 23},  {&d, 369, 0x10}, {&d, 370, 0x0F}, {&d, 476, 'N'}, {&d, 413 + 10, 'N'},
    };
    for (const auto& p : places) EXPECT_EQ((*p.rec)[p.offset], p.value) << "byte " << p.offset;
}

TEST_F(LpFixture, FormatNumbersOutsideOneToNineUseFormatOne) {
    make_lp();
    CATEGORY_SETUP cat;
    // Seven digits to a row, so index 7 is the first of row 2 and index 8 its second.
    cat.FMTDIG[0] = '0';
    cat.FMTDIG[1] = '5';
    cat.FMTDIG[7] = 'Z';
    cat.FMTDIG[8] = '9';
    EXPECT_EQ(format_number(cat, 1, 1), 1);
    EXPECT_EQ(format_number(cat, 1, 2), 5);
    EXPECT_EQ(format_number(cat, 1, 3), 1);  // blank
    EXPECT_EQ(format_number(cat, 2, 1), 1);
    EXPECT_EQ(format_number(cat, 2, 2), 9);
    // Number 0 taken literally would mean record 217; as format 1 it goes to 218.
    FMTTAB.number = 0;
    FMTTAB.MAXPRI[1] = 99;
    IOCTAB('W');
    EXPECT_EQ(record(218)[126], 99);
    EXPECT_EQ(record(217), seeded_record(217));  // the record before the tables is never touched
}

TEST_F(LpFixture, SpecialArtistsSplitAcrossTwoRecords) {
    make_lp();
    IO8889('R', splist);
    // Entries 1, 128, 129 and 144 stand on either side of the split. Record 88 holds the 144
    // numbers, the 144 letters from byte 288, and from byte 432 the last two words of entries 129
    // to 144. Those of entries 1 to 128 fill record 89 at 4 bytes each, so entry 128 starts at 127
    // x 4 = 508.
    splist[1] = {7, 'A', 0x0102, 0x0304};
    splist[128] = {8, '*', 0x0506, 0x0708};
    splist[129] = {9, 'B', 0x090A, 0x0B0C};
    splist[144] = {10, 'C', 0x0D0E, 0x0F10};
    IO8889('W', splist);
    Bytes r88 = record(88), r89 = record(89);
    EXPECT_EQ(r88[0], 7);
    EXPECT_EQ(r88[286], 10);
    EXPECT_EQ(r88[288 + 127], '*');
    EXPECT_EQ(r88[432], 0x0A);
    EXPECT_EQ(r88[495], 0x0F);
    EXPECT_EQ(r89[0], 0x02);
    EXPECT_EQ(r89[508], 0x06);
    EXPECT_EQ(r89[511], 0x07);
    EXPECT_TRUE(std::equal(r88.begin() + 496, r88.end(), seeded_record(88).begin() + 496));
}

TEST_F(LpFixture, CategoryNumbersComeFromTheStationsLetters) {
    make_lp();
    lists.letters = "ABCDEFGHIJKLM ";
    lists.heads[1] = 12;
    IOLIST('W', lists);
    // Emptied first, so the head checked below must have come back from the file.
    lists = LISTS{};
    IOLIST('R', lists);
    EXPECT_EQ(lists.heads[1], 12);
    EXPECT_EQ(record(74)[84], 12);
    EXPECT_EQ(CATNUM(lists, 'A'), 1);
    EXPECT_EQ(CATNUM(lists, 'M'), 13);
    // The blank stands among the letters as an unused category, yet it gives 0, just as an unknown
    // letter does.
    EXPECT_EQ(CATNUM(lists, ' '), 0);
    EXPECT_EQ(CATNUM(lists, 'Z'), 0);
}

}  // namespace
}  // namespace kad
