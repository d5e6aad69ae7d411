/*
 * Pins the byte layout of the run work file, 11QTEST.DAT, by setting raw record bytes against the
 * typed records that read_qtest and write_qtest make of them. The fixture has OPQTST create the
 * file anew in a temporary directory, and its put and get go through the same unit as the typed
 * calls, so both views meet in one file. Most tests place bytes by hand or fill a record with
 * seeded noise, read it typed, change a little, and compare the raw record afterwards. The record
 * numbers and flag digits are checked without a file.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "data/hour_records.h"
#include "data/position_records.h"
#include "data/run_work_file.h"
#include "data/station_files.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

using Record = std::array<Byte, QTEST_RECORD>;

/// A fresh run work file on its unit, in a temporary directory.
struct RunWorkFile : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        // Starts at 1 so that the zero checked below must have been set by OPQTST.
        Word failed = 1;
        OPQTST('N', failed);
        ASSERT_EQ(failed, 0);
    }

    static Record noise(unsigned seed) {
        std::mt19937 random(seed);
        Record r;
        for (Byte& b : r) b = static_cast<Byte>(random());
        return r;
    }
    static void put(int record, const Record& bytes) { file_write(QTEST_UNIT, record, bytes); }
    static Record get(int record) {
        Record r{};
        file_read(QTEST_UNIT, record, r);
        return r;
    }
};

TEST(RunWorkFileRecords, RecordNumbersFollowTheRecordMap) {
    // Positions run twenty to a row: QPOS(27, 1) is 26 x 20 + 1 = 521. Hour h takes row h + 2, so
    // hour 24, place 20 is 25 x 20 + 20 = 520.
    struct Case {
        int got;
        int want;
    } cases[] = {
        {qtest_record::QPOS(1, 1), 1},
        {qtest_record::hour_position(1, 1), 41},
        {qtest_record::hour_position(24, 20), 520},
        {qtest_record::QPOS(27, 1), 521},
        {qtest_record::QPOS(28, 20), 560},
        {qtest_record::QHRCAT(1), 561},
        {qtest_record::QDAYS(1), 589},
        {qtest_record::QHRA(1), 610},
        {qtest_record::QHRB(24), 657},
        {qtest_record::QHRCNT(1), 658},
        {qtest_record::QHRPOS(24), 705},
        {qtest_record::QHRCOK(1), 706},
        {qtest_record::QHRC(1), 730},
        {qtest_record::QHRD(24), 777},
        {MAX_DAY_ENTRIES, 189},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    // The first index runs fastest, fourteen to a block: (3, 2) gives 2 + 14 = 16 and (14, 3)
    // gives 13 + 28 = 41.
    EXPECT_EQ(log_flag_index(1, 1), 0u);
    EXPECT_EQ(log_flag_index(3, 2), 16u);
    EXPECT_EQ(log_flag_index(14, 3), 41u);
}

// Decodes a record and writes it straight back. The bytes are noise, so those that belong to no
// field of R must come through the rewrite as well.
template <class R>
void expect_round_trip(int record, const Record& before) {
    R r;
    ASSERT_TRUE(read_qtest(record, r));
    write_qtest(record, r);
    Record after{};
    file_read(QTEST_UNIT, record, after);
    EXPECT_EQ(after, before) << "record " << record;
}

TEST_F(RunWorkFile, EveryRecordSurvivesARewriteByteForByte) {
    // The number is a plain counter that also seeds the noise. The types are tried on records 1 to
    // 15, not at their places in the record map, because the layout depends on the type alone.
    int record = 1;
    // The argument serves for its type only; its value is not used.
    auto check = [&](auto tag) {
        using R = decltype(tag);
        Record bytes = noise(static_cast<unsigned>(record));
        put(record, bytes);
        expect_round_trip<R>(record, bytes);
        ++record;
    };
    check(QRUN{});
    check(QDAYS{});
    check(QOPT{});
    check(QCTL{});
    check(QPOL{});
    check(QORDER{});
    check(QRANGE{});
    check(QHRCAT{});
    check(QHRA{});
    check(QHRB{});
    check(QHRCNT{});
    check(QHRPOS{});
    check(QHRCOK{});
    check(QPOS_FULL{});
    check(QPOS_SHORT{});
}

TEST_F(RunWorkFile, FieldsLieAtTheirBytesAndAChangeTouchesOnlyThem) {
    const Record before = noise(7);
    put(qtest_record::QRUN, before);
    QRUN run;
    ASSERT_TRUE(read_qtest(qtest_record::QRUN, run));
    EXPECT_EQ(run.PASTAB[CURPAS], get_word(&before[24]));
    EXPECT_EQ(run.WEEKST, get_word(&before[39])); // a word at an odd offset
    run.PASTAB[CURPAS] = 3;
    run.PASTAB[PREPFL] = -1;
    write_qtest(qtest_record::QRUN, run);

    Record after = get(qtest_record::QRUN);
    // Built from the old bytes with two words laid over them, so a write that disturbs a
    // neighbouring field or an unused byte fails the comparison.
    Record expected = before;
    put_word(&expected[24], 3);
    put_word(&expected[26], -1);
    EXPECT_EQ(after, expected);
}

TEST_F(RunWorkFile, OptionAndControlFieldsMatchTheirPlaces) {
    // Categories count from 1: the shuffle hour of category c is byte 2 + c, giving 3 and 16 for
    // categories 1 and 14. RCYHRS[n] is the word at 35 + 2n, giving 37 and 43 for n = 1 and 4.
    Record bytes{};
    bytes[0] = 'N';
    bytes[1] = 11;  // work sheet flag
    bytes[3] = 7;   // shuffle hour of category 1
    bytes[16] = 24; // of category 14
    bytes[18] = 'Y';
    put_word(&bytes[37], 5);
    put_word(&bytes[43], 18);
    bytes[45] = 'Y';
    bytes[46] = 111;
    put(qtest_record::QOPT, bytes);
    QOPT opt;
    ASSERT_TRUE(read_qtest(qtest_record::QOPT, opt));
    EXPECT_EQ(opt.RUNOPT, 'N');
    EXPECT_EQ(opt.WSFLAG, 11);
    EXPECT_EQ(opt.SHFLAG[1], 7);
    EXPECT_EQ(opt.SHFLAG[14], 24);
    EXPECT_EQ(opt.HPMODE, 'Y');
    EXPECT_EQ(opt.RCYHRS[1], 5);
    EXPECT_EQ(opt.RCYHRS[4], 18);
    EXPECT_EQ(opt.PREP6, 'Y');
    EXPECT_EQ(opt.TBFLAG, 111);

    // The kick entries are byte pairs, count then hour, with category c at 1 + 2c: bytes 3 and 4
    // for category 1, bytes 29 and 30 for category 14.
    Record control{};
    control[3] = 2; // category 1: two songs from hour 9
    control[4] = 9;
    control[29] = 1; // category 14: one song from hour 20
    control[30] = 20;
    control[45] = 'M';
    put(qtest_record::QCTL, control);
    QCTL ctl;
    ASSERT_TRUE(read_qtest(qtest_record::QCTL, ctl));
    EXPECT_EQ(ctl.kick[1].count, 2);
    EXPECT_EQ(ctl.kick[1].hour, 9);
    EXPECT_EQ(ctl.kick[14].count, 1);
    EXPECT_EQ(ctl.kick[14].hour, 20);
    EXPECT_EQ(ctl.restore_mode, 'M');
}

TEST_F(RunWorkFile, ARecordTheFileDoesNotHoldReadsAsZerosAndSaysSo) {
    QRUN run;
    // A value that must be wiped: a failed read clears the record instead of leaving what the
    // caller had in it.
    run.NDAYS = 9;
    EXPECT_FALSE(read_qtest(qtest_record::QRUN, run));
    EXPECT_EQ(run.NDAYS, 0);
    // A record cut short inside its used length is not whole either.
    std::array<Byte, 20> part{};
    file_write(QTEST_UNIT, qtest_record::QOPT, part);
    QOPT opt;
    EXPECT_FALSE(read_qtest(qtest_record::QOPT, opt));
    QRANGE range;
    EXPECT_TRUE(read_qtest(qtest_record::QOPT, range)); // 20 bytes are all a range record uses
}

TEST_F(RunWorkFile, AWriteWithTheFileClosedNamesTheFile) {
    file_close(QTEST_UNIT);
    try {
        write_qtest(qtest_record::QCTL, QCTL{});
        FAIL() << "wrote to a closed file";
    } catch (const Fatal& e) {
        EXPECT_NE(std::string(e.what()).find("11QTEST.DAT"), std::string::npos) << e.what();
    }
}

TEST(RunWorkFileRecords, FlagDigits) {
    // A flag is 1 where the decimal digit is not zero, so 205 gives 1, 0, 1 and 'P', which is 80,
    // gives 0, 1, 0. Packing is therefore no exact inverse: the flags of 205 pack to 101.
    struct Case {
        int value;
        Flags3 flags;
    } cases[] = {
        {0, {0, 0, 0}},   {1, {0, 0, 1}},   {10, {0, 1, 0}},  {11, {0, 1, 1}},
        {111, {1, 1, 1}}, {205, {1, 0, 1}}, {'P', {0, 1, 0}}, {255, {1, 1, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(UNPK3(static_cast<Byte>(c.value)), c.flags) << c.value;
    EXPECT_EQ(PACK3({1, 0, 1}), 101);
    EXPECT_EQ(PACK3(UNPK3(11)), 11);
    // The digits 3, 0, 0 would make 300, more than a byte can hold.
    EXPECT_THROW(PACK3({3, 0, 0}), std::out_of_range);
}

TEST_F(RunWorkFile, TheLastDayInUseEndsBeforeTheFirstUnusedEntry) {
    // The count stops at the first entry whose DAYON is 0, even if later ones are set: {0, 1, 1}
    // gives 0. It also stops at NDAYS, and an NDAYS of zero or less gives 0 although entry 1 is in
    // use.
    struct Case {
        int ndays;
        std::vector<int> dayon; // DAYON of entries 1, 2, ...
        int want;
    } cases[] = {
        {3, {1, 1, 0}, 2}, {3, {0, 1, 1}, 0}, {3, {1, 1, 1}, 3}, {1, {0}, 0}, {0, {1}, 0}, {-4, {1}, 0},
    };
    for (const auto& c : cases) {
        for (std::size_t k = 0; k < c.dayon.size(); ++k) {
            QDAYS day;
            day.DAYON = static_cast<Word>(c.dayon[k]);
            write_qtest(qtest_record::QDAYS(static_cast<int>(k) + 1), day);
        }
        QRUN run;
        run.NDAYS = static_cast<Word>(c.ndays);
        EXPECT_EQ(last_day_in_use(run), c.want) << c.ndays;
    }
}

TEST_F(RunWorkFile, AnOversizedDayListStopsBeforeTheOptionRecord) {
    // Fills the list to its limit, so that no unused entry ends the scan and the bound alone must
    // stop it.
    for (int k = 1; k <= MAX_DAY_ENTRIES; ++k) {
        QDAYS day;
        day.DAYON = 1;
        write_qtest(qtest_record::QDAYS(k), day);
    }
    Record opt{};
    put_word(&opt[8], 1); // would read as an entry in use
    put(qtest_record::QOPT, opt);
    QRUN run;
    run.NDAYS = 30000;
    EXPECT_EQ(last_day_in_use(run), MAX_DAY_ENTRIES);
}

TEST_F(RunWorkFile, WeekdayHourItemsShareTheirRecordsInPairs) {
    Record bytes = noise(3);
    // Item n lies in record QHALF + n / 2, an even item in bytes 0 to 23 and an odd one in 24 to
    // 47. Hour masks count from 1, so hour 1 of item 5 is byte 24.
    put(qtest_record::QHALF + 2, bytes); // items 4 and 5
    HOUR_MASKS five = IOHALF(5);
    EXPECT_EQ(five[1], bytes[24]);
    EXPECT_EQ(five[24], bytes[47]);
    EXPECT_EQ(IOHALF(4)[1], bytes[0]);

    HOUR_MASKS mask;
    mask.fill(0x81);
    write_half(5, mask);
    Record after = get(qtest_record::QHALF + 2);
    for (std::size_t i = 0; i < 24; ++i) EXPECT_EQ(after[i], bytes[i]); // item 4 kept
    for (std::size_t i = 24; i < 48; ++i) EXPECT_EQ(after[i], 0x81);
    EXPECT_EQ(after[48], bytes[48]);

    // Item 7 belongs to record QHALF + 3, which was not written, and reads as zeros.
    EXPECT_EQ(IOHALF(7)[1], 0);
    EXPECT_THROW(write_half(-1, mask), std::out_of_range);
}

} // namespace
} // namespace kad
