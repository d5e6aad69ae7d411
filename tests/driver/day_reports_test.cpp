/*
 * Prints the reports of one fixed sample day and compares them with the expected lines, column for
 * column. SetUp writes the day into the run work file as a run record, a day entry, hour records
 * and positions, with hour() and song() building the last two. The tests then change some of those
 * records where needed, call REPRTS, drive_run or report_day, and read the printed text or the
 * returned day back. The expected times follow from the break and song lengths, so a changed
 * length in SetUp shifts many of them.
 */
#include <gtest/gtest.h>

#include "data/hour_records.h"
#include "data/position_records.h"
#include "data/songs.h"
#include "driver/day_reports.h"
#include "driver/driver.h"
#include "tests/driver/sample_run.h"

namespace kad {
namespace {

// A small fixed day of the sample station, 15 March 2027:
//   hour 1 (12M): a 10 s break, cart 101, cart 104 (two artists), a 2 min break before an empty B
//                 position, cart 101 again, and a closing break timed to end the hour;
//   hour 2:       no positions;
//   hour 3 (2A):  a 10 s break, cart 102, cart 101.
class DayReportsTest : public SampleRunTest {
  protected:
    // The base set-up comes first, because nothing here opens QTEST_UNIT although records are
    // written to it. Hours count from 1, so HRFRST 1 to HRLAST 3 covers 12M to 2A. Hour 2 gets no
    // records, which makes it the empty hour.
    void SetUp() override {
        SampleRunTest::SetUp();
        QRUN run;
        run.MONTH = 3;
        run.DAY = 15;
        run.YEAR = 27;
        run.NDAYS = 1;
        write_qtest(qtest_record::QRUN, run);
        QDAYS day;
        day.MONTH = 3;
        day.DAY = 15;
        day.YEAR = 27;
        day.DAYON = 1;
        day.HRFRST = 1;
        day.HRLAST = 3;
        write_qtest(qtest_record::QDAYS(1), day);
        std::array<Byte, QTEST_RECORD> zero{};
        file_write(QTEST_UNIT, qtest_record::QPOL, zero);

        // song() fetches titles through IOTUNE, so these opens have to come before its first call.
        OPTUNE();
        OPTA();
        // The closing break counts as ten seconds in spite of its sign: from 3590 it fills the
        // hour to 3600, the 60: 0 that the work sheet totals.
        hour(1, {10, 120, -10}, {0, 600, 3590}, "01");
        hour(3, {10, -1}, {0, 3600}, "03");
        song(1, 1, 101, true);
        song(1, 2, 104, false);
        // The '*' marks a break before the position, as after_break does in song(). That puts the
        // 120 s break between cart 104 and the second play of 101.
        QPOS_SHORT open;
        open.MARK = '*';
        open.CAT = 'B';
        write_position(qtest_record::hour_position(1, 3), open);
        song(1, 4, 101, false);
        song(3, 1, 102, true);
        song(3, 2, 101, false);
    }

    // Both tables are filled from index 1, and length i belongs to start i, so the two lists must
    // have the same size and order.
    static void hour(int h, std::initializer_list<int> lengths, std::initializer_list<int> starts, const char* code) {
        QHRA a;
        QHRB b;
        int i = 1;
        for (int l : lengths) a.breaks[i++] = static_cast<Word>(l);
        i = 1;
        for (int s : starts) b.starts[i++] = static_cast<Word>(s);
        // The counts are tied to the sample day: a position added in SetUp needs a new number here
        // too.
        a.NPOS = static_cast<Word>(h == 1 ? 4 : 2);
        a.code = Text<2>(code);
        write_qtest(qtest_record::QHRA(h), a);
        write_qtest(qtest_record::QHRB(h), b);
    }

    static void song(int h, int p, Cart cart, bool after_break) {
        SONG s;
        IOTUNE('R', cart, s);
        QPOS_FULL r;
        r.CART = static_cast<Word>(cart);
        // All positions of an hour get the same START, 120 in hour 1, so the different times
        // expected in the reports can't come from this field.
        r.START = static_cast<Word>(60 * (h + 1));
        r.LENGTH = s.SNGLEN;
        r.TITLE = s.TITLID;
        r.ART1 = s.ARTID1;
        r.ART2 = s.ARTID2;
        // A full record keeps the break mark as LOGCOD leaves it in code, whereas the short record
        // holds a plain '*' in MARK.
        Byte code = static_cast<Byte>(after_break ? '*' : ' ');
        char flag = ' ';
        LOGCOD('P', code, flag);
        r.KIND = code;
        r.TSTLVL = 2;
        // The mark 18 is what the work sheet prints as TITLE SEPARATN in its last column; 0 leaves
        // that column empty.
        r.POSMRK = p == 2 ? 18 : 0;
        write_position(qtest_record::hour_position(h, p), r);
    }
};

TEST_F(DayReportsTest, TheFiveReportsStandInTheirColumns) {
    REPRTS(1, 1, 1, 1);

    auto titles = report(TITLES_REPORT);
    EXPECT_EQ(line_with(titles, "BY FREQUENCY"),
              "  3/15/27                TITLES BY FREQUENCY FOR 03/15/27            PAGE   1");
    EXPECT_EQ(line_with(titles, "KDNT-FM"), std::string(69, ' ') + "KDNT-FM");
    EXPECT_EQ(line_with(titles, "CART"), "  CART   TITLE                   FREQ SEP             PLAYED AT");
    EXPECT_EQ(line_with(titles, "-----"), " " + std::string(41, '-') + " " + std::string(34, '-'));
    // Clock times are rounded to the nearest minute. The third play starts after 10 + 273 + 274 +
    // 120 = 677 s, or 11:17, and prints as 12:11M. SEP is 1:53, the gap from 12:11M to 2:04A,
    // while the report by artist gives 0H 11M for the same three plays.
    EXPECT_EQ(line_with(titles, "K101-01"), " K101-01 ONE MORE BLUE ROAD BLUES  3  1:53 12:00M 12:11M  2:04A");
    EXPECT_EQ(line_with(titles, "K102-01"), " K102-01 CRAZY STATION OF MINE     1        2:00A");
    // One print file holds two title lists, which is how four flags give five reports.
    EXPECT_EQ(line_with(titles, "SCHEDULED  FOR"),
              "  3/15/27                TITLES SCHEDULED  FOR   03/15/27            PAGE   1");

    auto artists = report(ARTISTS_REPORT);
    EXPECT_EQ(line_with(artists, "ARTIST "), "         ARTIST                  FREQ SEP             PLAYED AT");
    EXPECT_EQ(line_with(artists, "NEON TIDES"), "         NEON TIDES                3  1:53 12:00M 12:11M  2:04A");
    // Only the first artist counts: 104 stands under OONA FENWICK alone. In name order the last word leads.
    std::vector<std::string> names;
    // Picks the name lines out of both artist lists: nine blanks, then text at column 9. The
    // length test comes first, so that l[9] is never read past the end of a short line.
    for (const std::string& l : artists)
        if (l.size() > 34 && l.substr(0, 9) == std::string(9, ' ') && l[9] != ' ' && l.find("ARTIST") == std::string::npos)
            names.push_back(l.substr(9, 24));
    // Three artists stand in each of two lists. The first three names are in order of plays, so
    // NEON TIDES leads with 3; the two artists with one play each are left unchecked. The last
    // three go by last word: EVERHART, FENWICK, TIDES.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[0].substr(0, 10), "NEON TIDES");
    EXPECT_EQ(names[3].substr(0, 15), "HESTER EVERHART");
    EXPECT_EQ(names[4].substr(0, 12), "OONA FENWICK");
    EXPECT_EQ(names[5].substr(0, 10), "NEON TIDES");

    auto by_artist = report(TITLES_BY_ARTIST_REPORT);
    EXPECT_EQ(line_with(by_artist, "TITLES BY ARTIST"),
              " 3/15/27                       TITLES BY ARTIST                        PAGE  1");
    EXPECT_EQ(line_with(by_artist, "FREQ"),
              "                          FREQ   SEP   --------------  PLAYED AT --------------");
    // This report gives the second artist of cart 104 a heading too, unlike the artist lists
    // above.
    EXPECT_EQ(line_with(by_artist, "DELPHINE"), " DELPHINE ELLSWORTH");
    EXPECT_EQ(line_with(by_artist, "LATE LETTER"), "   LATE LETTER BABY          1          12:05M");
    EXPECT_EQ(line_with(by_artist, "NEON TIDES"), " NEON TIDES                     0H 11M");
    EXPECT_EQ(line_with(by_artist, "ONE MORE"), "   ONE MORE BLUE ROAD BLUES  3  0H 11M  12:00M*12:11M* 2:04A");
    EXPECT_EQ(by_artist.back(), std::string(54, ' ') + "( * - MINIMUM FOR ARTIST )");

    auto sheet = report(WORK_SHEET_REPORT);
    EXPECT_EQ(line_with(sheet, "W O R K"),
              " 12 MM  Monday     03/15/27         W O R K     S H E E T            "
              "GRP TEMPO S.C.  OPEN  KEY-IN   RTIME       PRI   HIGHEST RULE");
    EXPECT_EQ(line_with(sheet, " CLOCK 01"), " CLOCK 01" + std::string(57, ' ') +
                                                 "ROLE TYP  MOOD  TIMB  PK/YR KEY-OUT     DUR END             BROKEN");
    EXPECT_EQ(line_with(sheet, "  1. "),
              "  1. A10 K101-01 ONE MORE BLUE ROAD BLUES NEON TIDES               CV C 1 FF 4 A    21 X    "
              "F m C m  0:10  4:33   2");
    // Both artists share one field, joined by a slash and cut at 24 characters.
    EXPECT_EQ(line_with(sheet, "  2. ").substr(42, 25), "OONA FENWICK/DELPHINE EL ");
    // The start is the 10 s break plus the 4:33 of the first song.
    EXPECT_EQ(line_with(sheet, "  2. ").substr(100, 31), " 4:43  4:34   2 TITLE SEPARATN");
    EXPECT_EQ(line_with(sheet, "  3. "),
              "  3. CLOCK CATEGORY B    *****   POSITION   UNSCHEDULED   *****");
    EXPECT_EQ(line_with(sheet, "B R E A K"), "                 " + std::string(30, '-') + "  B R E A K " +
                                                  std::string(29, '-') + "  0: 0  0:10");
    // The songs and breaks end at 677 + 273 = 950 s, and the closing break starts at 3590. The
    // 2640 s between them are the 44 minutes of the gap.
    EXPECT_EQ(line_with(sheet, "GAP TIME"), std::string(89, ' ') + "[ GAP TIME -44: 0 ]");
    EXPECT_EQ(line_with(sheet, "TOTAL TIME"), std::string(67, ' ') + "TOTAL TIME" + std::string(12, ' ') + "60: 0");
    EXPECT_EQ(line_with(sheet, "NOTHING"), std::string(29, ' ') + "NOTHING SCHEDULED THIS HOUR");
    EXPECT_EQ(line_with(sheet, "  2 AM").substr(0, 28), "  2 AM  Monday     03/15/27 ");
}

TEST_F(DayReportsTest, AWorkSheetLineWhoseSongCannotBeReadHoldsBlanksWhereItsFieldsStand) {
    QPOS_FULL unknown;
    // One past the highest cart number, so there is no song to read for this position.
    unknown.CART = static_cast<Word>(SETUP.MAXCRT + 1);
    unknown.LENGTH = 200;
    write_position(qtest_record::hour_position(1, 2), unknown);
    REPRTS(1, 11, 11, 11);
    std::string line = line_with(report(WORK_SHEET_REPORT), "  2. ");
    // The cast keeps bytes above 127 from counting as negative where char is signed; only control
    // bytes fail.
    for (char c : line) EXPECT_GE(static_cast<unsigned char>(c), ' ') << line;
    EXPECT_EQ(line.substr(0, 16), "  2.  00        ");
    // The start still follows from the song before it, but the length prints as 0: 0 and not as
    // the 3:20 that the record's own LENGTH of 200 would give.
    EXPECT_EQ(line.substr(100, 11), " 4:43  0: 0");
}

TEST_F(DayReportsTest, AReportFlagChoosesThePrintModeAndElevenSkipsTheReport) {
    struct Case {
        Byte flag;
        int mode;
    } cases[] = {{0, 3}, {1, 2}, {10, 1}, {11, 0}, {111, 0}, {101, 2}, {110, 1}, {100, 3}};
    // Only the last two digits count: a tens digit of 0 adds 2 to the mode and a units digit of 0
    // adds 1. So 101 gives 2, 110 gives 1, and 111 gives 0 just as 11 does.
    for (const Case& c : cases) EXPECT_EQ(report_print_mode(c.flag), c.mode) << int(c.flag);

    REPRTS(11, 1, 11, 11);
    EXPECT_EQ(find_files("*.PRN").size(), 1u);
    EXPECT_EQ(report(TITLES_REPORT).size() > 5, true);
}

TEST_F(DayReportsTest, ADayWithNothingScheduledStillOpensAndEndsEachList) {
    // Only the positions are blanked. The hour records keep their breaks and counts, so the
    // reports still walk through the hours and find no song.
    for (int h : {1, 3})
        for (int p = 1; p <= 4; ++p) write_position(qtest_record::hour_position(h, p), QPOS_SHORT{});
    REPRTS(11, 1, 1, 1);
    for (int number : {TITLES_REPORT, ARTISTS_REPORT, TITLES_BY_ARTIST_REPORT}) {
        auto lines = report(number);
        ASSERT_EQ(lines.size() <= 2, true) << number;  // the font controls, no heading
        for (const std::string& l : lines) EXPECT_EQ(l.find("PAGE"), std::string::npos);
    }
}

TEST_F(DayReportsTest, TheDriverPrintsTheReportsAtTheEndOfARunAndWhenAskedForThemAlone) {
    struct Case {
        const char* what;
        Word current;
        const char* command;
        Word stored;
    } cases[] = {
        {"no pass left", 1, "RUN NIBRO", 0},
        {"reports only, the file keeps 77", 77, "MAIN 4", 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the last case's output, so that the count of one below speaks for this case
        // alone.
        for (const std::string& f : find_files("*.PRN")) file_delete(f);
        RUN_RECORDS r;
        read_qtest(qtest_record::QRUN, r.run);
        r.run.PASTAB[1] = 1;
        r.run.PASTAB[CURPAS] = c.current;
        r.run.PASTAB[PREPFL] = -1;
        r.opt.WSFLAG = 1;
        r.opt.TLFLAG = r.opt.ALFLAG = r.opt.TBFLAG = 11;
        WRTRUN(r);
        RUN_RECORDS in = read_run_records();
        EXPECT_EQ(drive_run(in).str(), c.command);
        QRUN stored;
        read_qtest(qtest_record::QRUN, stored);
        // Printing at the end of a run sets the stored pass to 0, which marks the run as over. A
        // request for the reports alone leaves its 77 in the file.
        EXPECT_EQ(stored.PASTAB[CURPAS], c.stored);
        EXPECT_EQ(find_files("*.PRN").size(), 1u);
        EXPECT_EQ(line_with(report(WORK_SHEET_REPORT), "TOTAL TIME").substr(89), "60: 0");
    }
}

TEST_F(DayReportsTest, WithNoDayEntryInUseTheReportsTakeTheRunRecord) {
    QRUN run;
    read_qtest(qtest_record::QRUN, run);
    run.NDAYS = 2;
    run.HRFRST = 3;
    run.HRLAST = 3;
    write_qtest(qtest_record::QRUN, run);
    // DAYON keeps its default, so the entry is not in use. Its date differs from the run record's,
    // so a report day taken from it would show as 1 January.
    QDAYS off;
    off.MONTH = 1;
    off.DAY = 1;
    off.YEAR = 27;
    write_qtest(qtest_record::QDAYS(1), off);
    REPORT_DAY day = report_day();
    EXPECT_EQ(day.day, day_from_ymd(27, 3, 15));
    EXPECT_EQ(day.first_hour, 3);
    EXPECT_EQ(day.last_hour, 3);
}

}  // namespace
}  // namespace kad
