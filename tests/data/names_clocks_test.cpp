/*
 * Writes and reads names, clocks and the table of the week in data files inside a temporary
 * directory, then checks record numbers, raw bytes and error texts. Both fixtures create an empty
 * file, open it and reset the global SETUP, since its NT, NA and CKBANK decide where a record
 * lies. The search key and break list tests work on memory alone.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "data/clocks.h"
#include "data/names.h"
#include "data/station_files.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

// The default mode creates the file, or cuts an existing one to nothing, and the temporary stream
// closes it at once.
void touch(const char* name) { std::ofstream(name, std::ios::binary); }

struct NamesFixture : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        touch("11TA.DAT");
        OPTA();
        SETUP = SETUP_RECORD{};
        // Titles take records 1 to 3, artists 4 and 5.
        SETUP.NT = 3;
        SETUP.NA = 2;
    }
};

TEST_F(NamesFixture, ArtistsFollowTheTitlesAndKeysOutsideReadBlank) {
    Name name = "FIRST TITLE";
    IOTITL('W', 1, name);
    name = "THIRD TITLE";
    IOTITL('W', 3, name);
    name = "SECOND ARTIST";
    IOARTS('W', 2, name);
    EXPECT_EQ(file_records(TA_UNIT), 5);  // artist 2 is record NT + 2
    IOARTS('R', 2, name);
    EXPECT_EQ(name, Name("SECOND ARTIST"));
    IOTITL('R', 2, name);  // never written: a hole in the file reads as it stands
    IOTITL('R', 3, name);
    EXPECT_EQ(name, Name("THIRD TITLE"));
    // A title key outside 1 to NT blanks the caller's name in both directions and adds no record.
    for (int key : {0, 4, -1}) {
        name = "SOMETHING";
        IOTITL('W', key, name);
        EXPECT_TRUE(name.blank()) << key;
        IOTITL('R', key, name);
        EXPECT_TRUE(name.blank()) << key;
    }
    EXPECT_EQ(file_records(TA_UNIT), 5);
    name = "SOMETHING";
    IOARTS('R', 3, name);  // artist 3 is past NA
    EXPECT_TRUE(name.blank());
}

TEST_F(NamesFixture, DeletingANameBlanksItOnDiskAndInTheCaller) {
    Name name = "GONE SOON";
    IOTITL('W', 2, name);
    IOTITL('D', 2, name);
    EXPECT_TRUE(name.blank());
    name = "X";
    IOTITL('R', 2, name);
    EXPECT_TRUE(name.blank());
}

TEST(SearchKeys, FirstLettersOfTheFirstThreeWordsAfterALeadingArticle) {
    struct Case {
        const char* name;
        const char* key;
    } cases[] = {
        {"THE BLUE RIVER SONG", "BRS"}, {"A GREEN TREE NOW", "GTN"}, {"I WALK HOME", "WH "},
        {"HELLO", "H  "},               {"   THE   BEST", "B  "},   {"THE A I SEE", "S  "},
        {"THEME FROM A FILM", "TFA"},   {"", "   "},                  {"THE", "   "},
        {"I THE END", "TE "},
    };
    for (const auto& c : cases) {
        auto key = SRCHKY(Name(c.name));
        EXPECT_EQ(std::string(key.begin(), key.end()), c.key) << c.name;
    }
}

struct ClocksFixture : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        touch("11CLOCKS.DAT");
        OPCLOC();
        SETUP = SETUP_RECORD{};
    }
};

// Clock k is record 122 + k in the first bank, so clock 5 is 127. The second bank lies 160 records
// further on: 127 + 160 = 287.
TEST_F(ClocksFixture, RecordNumbersOfBothBanks) {
    EXPECT_EQ(clock_record(5), 127);
    EXPECT_EQ(clock_header_record(), 121);
    EXPECT_EQ(break_text_record(3), 103);
    SETUP.CKBANK = 1;
    EXPECT_EQ(clock_record(5), 287);
    EXPECT_EQ(clock_header_record(), 281);
    EXPECT_EQ(break_text_record(3), 263);
    EXPECT_EQ(break_list_record(5), 6);
}

TEST_F(ClocksFixture, ClocksRoundTripAndBadRequestsTouchNothing) {
    ClockRecord clock{};
    clock[0] = 'A';
    clock[511] = 0xEE;
    char status = 'x';
    IOFLO('W', 7, clock, status);
    EXPECT_EQ(status, '0');
    ClockRecord back{};
    IOFLO('R', 7, back, status);
    EXPECT_EQ(back, clock);
    long records = file_records(CLOCKS_UNIT);
    back.fill(1);
    // The status becomes '0' for these refused keys too, so only the buffer and the file size show
    // that nothing was done.
    for (int key : {0, -3, CLOCK_KEYS + 1}) {
        status = 'x';
        IOFLO('W', key, back, status);
        EXPECT_EQ(status, '0');
    }
    status = 'x';
    IOFLO('X', 7, back, status);
    EXPECT_EQ(status, '0');
    EXPECT_EQ(back[0], 1);  // the buffer is left as it was
    EXPECT_EQ(file_records(CLOCKS_UNIT), records);
    status = 'x';
    IOFLO('R', 0, back, status);  // an hour without a clock
    EXPECT_EQ(status, '0');
    EXPECT_TRUE(std::all_of(back.begin(), back.end(), [](Byte b) { return b == ' '; }));
    IOFLO('R', 7, back, status);
    EXPECT_EQ(back, clock);
}

TEST_F(ClocksFixture, AClockMissingFromTheFileEndsTheProgramNamingIt) {
    ClockRecord clock{};
    char status = ' ';
    try {
        // The file is still empty here, so clock 9 cannot be in it.
        IOFLO('R', 9, clock, status);
        FAIL() << "a missing clock was read";
    } catch (const Fatal& f) {
        EXPECT_NE(std::string(f.what()).find("11CLOCKS.DAT"), std::string::npos) << f.what();
        EXPECT_NE(std::string(f.what()).find("clock 9"), std::string::npos) << f.what();
    }
    // A whole file whose table of the week names a clock that it does not hold: the table is at fault.
    ClockTable week;
    // Hours count from 1, starting on Monday at 0:00: 2 * 24 passes Monday and Tuesday, and the
    // seventh hour after that is 6:00 on Wednesday.
    week[2 * 24 + 7] = 27;
    IOCHDR('W', week);
    // This write makes the file reach record 129; clock 27 would be record 149.
    IOFLO('W', 7, clock, status);
    try {
        IOFLO('R', 27, clock, status);
        FAIL() << "a clock past the end of the file was read";
    } catch (const Fatal& f) {
        EXPECT_EQ(std::string(f.what()), "11CLOCKS.DAT is damaged: its table of the week gives 6:00 on Wednesdays "
                                         "clock 27, but the file holds no clock 27");
    }
}

TEST_F(ClocksFixture, HeaderIsBytesInTheFirstBankAndWordsInTheSecond) {
    ClockTable table;
    for (int i = 1; i <= WEEK_HOURS; ++i) table[i] = static_cast<Word>(i);
    // 200 survives in one byte only if it is read as unsigned, while the 300 given to the second
    // bank needs a word. Reading the first bank after both writes shows that the second left it
    // alone.
    table[1] = 200;
    table[168] = 99;
    IOCHDR('W', table);
    SETUP.CKBANK = 1;
    table[1] = 300;
    IOCHDR('W', table);
    SETUP.CKBANK = 0;
    ClockTable back;
    IOCHDR('R', back);
    EXPECT_EQ(back[1], 200);  // unsigned
    EXPECT_EQ(back[168], 99);
    EXPECT_EQ(CKWORD(2), 2);
    EXPECT_EQ(CKWORD(0), 0);
    std::array<Byte, CLOCKS_RECORD> raw{};
    file_read(CLOCKS_UNIT, 121, raw);
    EXPECT_EQ(raw[0], 200);
    EXPECT_EQ(raw[167], 99);
    SETUP.CKBANK = 1;
    IOCHDR('R', back);
    EXPECT_EQ(back[1], 300);
    EXPECT_EQ(back[168], 99);
}

TEST(BreakLists, EntriesAreFoundBySkippingTheOnesBefore) {
    ClockRecord list;
    list.fill(' ');
    // An entry is a two-digit count LL, then HHMM of the start, MMSS of the length and the text.
    // LL covers all that follows it: 12 is 8 digits and the 4 letters of NEWS, so the next entry
    // begins at byte 2 + 12 = 14.
    std::string text = "1202300130NEWS" "0805000045" "  10000000" "13 0 0 0 0$07XX";
    std::copy(text.begin(), text.end(), list.begin());
    auto first = break_entry(list, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->start, 2 * 60 + 30);
    EXPECT_EQ(first->length, 60 + 30);
    EXPECT_EQ(first->text.str(), "NEWS");
    auto second = break_entry(list, 2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->length, 45);
    EXPECT_TRUE(second->text.blank());
    auto third = break_entry(list, 3);  // LL of blanks counts as 8: no text
    ASSERT_TRUE(third);
    EXPECT_EQ(third->start, 600);
    auto fourth = break_entry(list, 4);
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->text.str(), "$07XX");
    // With LL 99 an entry takes 101 bytes, so the sixth would start at byte 505, too near the end
    // of the record.
    ClockRecord long_text;
    long_text.fill('9');  // every entry claims 91 characters of text: the walk ends at the record's end
    EXPECT_TRUE(break_entry(long_text, 1));
    EXPECT_FALSE(break_entry(long_text, 6));
    EXPECT_FALSE(break_entry(list, 0));
}

}  // namespace
}  // namespace kad
