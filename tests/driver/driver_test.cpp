/*
 * Checks how each start of the driver picks the next program of a run from the pass table in the
 * run record. A test writes its records with WRTRUN, usually reads them back with read_run_records
 * as a real start would, and passes them to drive_run. It then checks both the command returned
 * and what was stored, since the stored pass and preparation flag are all that carries a run from
 * one start to the next.
 */
#include <gtest/gtest.h>

#include <array>

#include "driver/driver.h"
#include "tests/driver/run_fixture.h"

namespace kad {
namespace {

class DriverTest : public RunFileTest {
  protected:
    static RUN_RECORDS records(std::array<Word, 6> kinds, Word current, Word prepared = 0, Byte flags = 11) {
        RUN_RECORDS r;
        // PASTAB is indexed by kind from 1 and holds the pass in which that kind runs. With {0, 1,
        // 2, 0, 0, 0}, kind 2 runs in pass 1 and kind 3 in pass 2.
        for (int k = 1; k <= 6; ++k) r.run.PASTAB[k] = kinds[static_cast<std::size_t>(k - 1)];
        r.run.PASTAB[CURPAS] = current;
        r.run.PASTAB[PREPFL] = prepared;
        r.opt.WSFLAG = r.opt.TLFLAG = r.opt.ALFLAG = r.opt.TBFLAG = flags;
        r.opt.PREP4 = r.opt.PREP5 = r.opt.PREP6 = 'N';
        return r;
    }
    static QRUN stored_run() {
        QRUN run;
        read_qtest(qtest_record::QRUN, run);
        return run;
    }
};

// A current pass of -1 means that none has run yet, so pass 1 is next. PREPFL is -1 once the hours
// are prepared, which keeps later passes from printing the grid again, and goes back to 0 when the
// run ends. The search wants exactly the next number: with {1, 0, 3, 0, 0, 0} after pass 1 there
// is no pass 2, so the run ends and pass 3 is not reached.
TEST_F(DriverTest, EachStartTakesTheNextPassAndPreparesTheHoursOncePerRun) {
    programs({"TOLVEK", "MURZEL", "DOVRIK", "KASPIN", "NIBRO"});
    struct Case {
        const char* what;
        std::array<Word, 6> kinds;
        Word current, prepared;
        char prep4;
        Byte flags;
        const char* command;
        Word stored_current, stored_prepared;
        int grids;  // hour grids printed, one per preparation
    } cases[] = {
        {"kind 1 first, no preparation", {1, 2, 0, 0, 0, 0}, -1, 0, 'N', 11, "RUN TOLVEK", 1, 0, 0},
        {"then kind 2, prepared first", {1, 2, 0, 0, 0, 0}, 1, 0, 'N', 11, "RUN MURZEL", 2, -1, 1},
        {"no pass 3, no report wanted", {1, 2, 0, 0, 0, 0}, 2, -1, 'N', 11, "RUN NIBRO", 2, 0, 0},
        {"111 asks for no report either", {1, 2, 0, 0, 0, 0}, 2, -1, 'N', 111, "RUN NIBRO", 2, 0, 0},
        {"prepared before pass 1 only", {0, 1, 2, 0, 0, 0}, 1, -1, 'N', 11, "RUN MURZEL", 2, -1, 0},
        {"kind 4 without its option", {0, 0, 0, 1, 0, 0}, -1, 0, 'N', 11, "RUN DOVRIK", 1, 0, 0},
        {"kind 4 with its option", {0, 0, 0, 1, 0, 0}, -1, 0, 'Y', 11, "RUN DOVRIK", 1, -1, 1},
        {"two kinds share a number: the lower", {1, 1, 0, 0, 0, 0}, -1, 0, 'N', 11, "RUN TOLVEK", 1, 0, 0},
        {"a gap ends the run", {1, 0, 3, 0, 0, 0}, 1, 0, 'N', 11, "RUN NIBRO", 1, 0, 0},
        {"kind 5 runs KASPIN", {0, 0, 0, 0, 1, 0}, -1, -1, 'N', 11, "RUN KASPIN", 1, -1, 0},
        {"the run is over", {1, 0, 0, 0, 0, 0}, 0, -1, 'N', 11, "RUN NIBRO", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Grids are counted by their print files, so those of the case before have to go first.
        for (const std::string& f : find_files("*.PRN")) file_delete(f);
        RUN_RECORDS r = records(c.kinds, c.current, c.prepared, c.flags);
        r.opt.PREP4 = c.prep4;
        WRTRUN(r);
        RUN_RECORDS in = read_run_records();
        EXPECT_EQ(drive_run(in).str(), c.command);
        QRUN run = stored_run();
        EXPECT_EQ(run.PASTAB[CURPAS], c.stored_current);
        EXPECT_EQ(run.PASTAB[PREPFL], c.stored_prepared);
        EXPECT_EQ(print_files(35), c.grids);
    }
}

TEST_F(DriverTest, AnAbandonedRunGoesBackToTheMenuAndWritesNothing) {
    for (int value : {-2, -3}) {
        auto current = static_cast<Word>(value);
        RUN_RECORDS r = records({1, 0, 0, 0, 0, 0}, current, -1);
        WRTRUN(r);
        // The file keeps -1 while the record in memory now says 0, so the two can be told apart
        // afterwards.
        r.run.PASTAB[PREPFL] = 0;  // a write would show
        EXPECT_EQ(drive_run(r).str(), "MAIN 4");
        EXPECT_EQ(stored_run().PASTAB[PREPFL], -1);
        EXPECT_EQ(stored_run().PASTAB[CURPAS], current);
    }
}

TEST_F(DriverTest, APassWhoseProgramIsMissingIsTriedAgainOnTheNextStart) {
    RUN_RECORDS r = records({1, 2, 0, 0, 0, 0}, -1);
    WRTRUN(r);
    RUN_RECORDS in = read_run_records();
    EXPECT_EQ(drive_run(in).str(), "RUN TOLVEK");
    // The command is the same whether or not the program exists; only the stored pass differs. It
    // stays at -1, so the next start comes to pass 1 again instead of skipping it.
    EXPECT_EQ(stored_run().PASTAB[CURPAS], -1);

    program("TOLVEK");
    in = read_run_records();
    EXPECT_EQ(drive_run(in).str(), "RUN TOLVEK");
    EXPECT_EQ(stored_run().PASTAB[CURPAS], 1);
}

TEST_F(DriverTest, AMissingOrShortRunWorkFileEndsWithAMessage) {
    // Closed before it is deleted, so that the read can't be served by a unit that is still open.
    file_close(QTEST_UNIT);
    file_delete("11QTEST.DAT");
    try {
        read_run_records();
        // FAIL() returns from the test and throws nothing, so the catch below sees only what
        // read_run_records raised.
        FAIL() << "a missing file was read";
    } catch (const Fatal& f) {
        EXPECT_NE(std::string(f.what()).find("11QTEST.DAT"), std::string::npos);
        EXPECT_EQ(f.code, ExitCode::Error);
    }

    Word failed = 0;
    OPQTST('N', failed);
    std::array<Byte, QTEST_RECORD> zero{};
    file_write(QTEST_UNIT, qtest_record::QRUN, zero);  // QOPT is past the end
    file_close(QTEST_UNIT);
    EXPECT_THROW(read_run_records(), Fatal);
}

}  // namespace
}  // namespace kad
