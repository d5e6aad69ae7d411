// One small day scheduled with both log outputs on: its log and reports, column by column.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "data/run_work_file.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "engine/pass.h"
#include "screen/printing.h"
#include "tests/engine/engine_station.h"
#include "tests/engine/log_capture.h"

namespace kad {
namespace {

class DayLog : public ::testing::Test {
  protected:
    TempDir dir;
    LogCapture log;
    void TearDown() override { close_station(); }

    /// The station's call letters, date order and hour style, and both log outputs on.
    static void log_everything(const EngineRun& run, bool last_pass) {
        OPLP();
        IOSTN('R', SETUP);
        SETUP.CALLS = Text<4>("KDNT");
        SETUP.DATORD = 1;
        SETUP.HRSTYL = 1;
        SETUP.PRTMOD = 2;
        IOSTN('W', SETUP);
        set_log_switches(1, 101);  // console on, lines to a print file
        if (last_pass) {
            QRUN q;
            read_qtest(qtest_record::QRUN, q);
            q.PASTAB[3] = 0;
            write_qtest(qtest_record::QRUN, q);
        }
        close_station();
        OPTUNE();
        const char* albums[] = {"AB12", "AB13", "CD01"};
        for (const TinySong& t : run.station.songs) {
            SONG song;
            IOTUNE('R', t.cart, song);
            song.ALBCOD = Text<4>(albums[(t.cart - 1) % 3]);
            song.ALBSUB = Text<2>(t.cart == 1 ? "07" : "  ");
            IOTUNE('W', t.cart, song);
        }
        close_station();
    }
};

/// A row of the summary's rule table with every count 0.
std::string rule_row(std::string_view left, std::string_view right) {
    std::string row = padded("");
    row = over(row, 2, left);
    row = over(over(over(row, 22, "0"), 29, "0"), 37, "0");
    row = over(row, 40, right);
    return over(over(over(row, 62, "0"), 69, "0"), 77, "0");
}

/// Three songs of category A with album codes, two positions an hour, hours 1 and 2 of the day, a quota
/// of three an hour; hour 3 asks for an A that the run does not schedule.
EngineRun small_day() {
    EngineRun run;
    for (Cart c = 1; c <= 3; ++c) run.station.songs.push_back(TinySong{c, 'A', 1, 0, Word(c), 0});
    run.station.maxcrt = 3;
    run.first_hour = 1;
    run.last_hour = 2;
    run.positions = 2;
    run.quota = {{'A', 3}};
    QPOS_SHORT wanted;
    wanted.START = 4 * 60;
    wanted.END = 4 * 60 + 3;
    wanted.LENGTH = 180;
    wanted.CAT = 'A';
    run.requests = {{qtest_record::hour_position(3, 1), wanted}};
    return run;
}

TEST_F(DayLog, TheLogAndReportsOfASmallDayStandInTheirColumns) {
    const EngineRun run = small_day();
    write_engine_run(run);
    log_everything(run, true);
    auto e = std::make_unique<Engine>();
    EXPECT_EQ(SCHPAS(*e).str(), "RUN PADRIM");

    const std::string heading = padded(over(" KDNT", 70, " 6/15/26"));
    const std::string hour_line = " HOUR 12M   DP 5   PHASE 1   CAT A   PASS  1  POLICY 1   CLOCK AA    6/15/26";
    std::vector<std::string> expected = {
        " START SCHEDULING AT 10:00:00", " ",
        from(10, "SCHEDULING CATEGORY A"), " ",
        " ", hour_line, " ",
        " ** POSITION  1 SCHEDULED AB12-07 A 1 **", " ",
        " POS  1 CAT A PAT  0 NOT AVAILABLE", " POS  2 CAT * PAT  0 AVAILABLE", "",
        "  1 SCHEDULED  3 QUOTA.   ", "",
        " ** POSITION  2 SCHEDULED AB13  A 1 **", " ",
        " POS  1 CAT A PAT  0 NOT AVAILABLE", " POS  2 CAT A PAT  0 NOT AVAILABLE", "",
        "  2 SCHEDULED  3 QUOTA.   ", "",
        // Hour 2 begins with the shortfall of hour 1.
        " ", "  QUOTA CATEGORY A UNFILLED AT 12 M", " ",
        " ", over(hour_line, 7, " 1A"), " ",
        " ** POSITION  1 SCHEDULED CD01  A 1 **", " ",
        " POS  1 CAT A PAT  0 NOT AVAILABLE", " POS  2 CAT * PAT  0 AVAILABLE", "",
        "  1 SCHEDULED  3 QUOTA.   ", "",
        " ** POSITION  2 SCHEDULED AB12-07 A 1 **", " ",
        " POS  1 CAT A PAT  0 NOT AVAILABLE", " POS  2 CAT A PAT  0 NOT AVAILABLE", "",
        "  2 SCHEDULED  3 QUOTA.   ", "",
    };
    // The category summary: with month-first dates its heading follows the two blank lines.
    const std::vector<std::string> summary = {
        " ", " ", heading,
        padded(from(30, "SUMMARY FOR CATEGORY A")), " ", " ",
        over(padded(from(3, "SCHEDULE FOR  6/15/26")), 56, "NUMBER SCHEDULED    4    "), " ", " ",
        padded(over(from(25, "HIGHEST  SONG"), 65, "HIGHEST  SONG")),
        padded(over(over(over(from(4, "RULE"), 21, "PRI FAILURE REJECT"), 42, "RULE"), 61, "PRI FAILURE REJECT")),
        padded(over(from(2, std::string(37, '=')), 40, std::string(38, '='))),
        rule_row("TEMPO", "RELAXED TEMPO"), rule_row("MOOD FLOW", "ROLE"),
        rule_row("SOUND CODE", "RELAXED SOUND CODE"), rule_row("PERFECT HARMONY", "REASONABLE HARMONY"),
        rule_row("TYPE SEQUENCE", "AUDIENCE APPEAL"), rule_row("TIMBRE", "CONDITIONAL DAYPART"),
        rule_row("DAYPART ROTATION", "HOUR ROTATION"), rule_row("MINIMUM SEPARATION", "CART LAST PLAY"),
        rule_row("TITLE SEPARATION", "ALBUM SEPARATION"), rule_row("YESTERDAY CART", "YESTERDAY TITLE"),
        rule_row("YESTERDAY ARTIST", "PREFERRED ARTIST"), rule_row("RELAXED ARTIST", "PREFERRED GROUP"),
        rule_row("RELAXED GROUP", "SPECIAL ARTIST"), rule_row("EXACT TIMING", "TARGET MARKET"),
        rule_row("CLOCK MOOD", "OPENER"), rule_row("CLOCK SOUND CODE", "CLOCK ARTIST"),
        " ", padded(" DAYPARTING    0"), " ",
        "", over(padded(from(3, "SCHEDULED NOT DROPPING PRIORITIES"), 50), 51, "     4"), " ",
        padded(over(from(24, "SCHEDULED"), 60, "SONGS")),
        padded(over(over(from(3, "PRIORITY"), 20, "DROPPING PRIORITY"), 58, "SCHEDULED")), " ",
        padded(over(from(7, " 1"), 28, "   0"), 77) .substr(0, 60) + "LEVEL ONE       4",
        "       2                      0",
        padded("       3                      0", 60) + "LEVEL TWO       0",
        "       4                      0",
        padded("       5                      0", 60) + "LEVEL THREE     0",
        "       6                      0",
        padded("       7                      0", 60) + "TOTAL           4",
        "       8                      0", "       9                      0",
        " ", padded(over(over(from(2, "UNSCHEDULED POSITIONS       2"), 40, "TOTAL REJECTIONS"), 66, "   0")), " ",
    };
    // The summary goes to the print unit and then to the console; each ends with two blank lines by the
    // switches, which reach the print unit both times, and a form feed.
    expected.insert(expected.end(), summary.begin(), summary.end());
    for (const char* line : {" ", " ", " \f", " ", " "}) expected.push_back(line);
    for (const char* line : {"   TYPE NOT MATCHING PATTERN", "   PATTERN     COUNT", "     1              0",
                             "     2              0", "     3              0", "     4              0",
                             "     5              0", "     6              0", "     7              0"})
        expected.push_back(line);
    for (const char* section : {"MOOD REJECTIONS FOR PASS", "TEMPO REJECTIONS FOR PASS", "SOUND CODE REJECTIONS"})
        for (const std::string& line :
             {std::string(), std::string(), padded(from(4, section), 29), std::string(), std::string(),
              std::string(), padded(from(4, "NONE"), 29), std::string()})
            expected.push_back(line);
    expected.push_back(" ");
    expected.push_back(" SCHEDULING START TIME AT 10:00:00");
    expected.push_back(" SCHEDULING END TIME WAS 10:00:00    TOTAL IS  0: 0: 0");

    const std::vector<std::string> printed = LogCapture::report(1);
    ASSERT_EQ(printed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(printed[i], expected[i]) << "line " << i + 1;

    // The console has no start line; the category heading comes after 21 empty lines, and the summary
    // follows the print unit's.
    const std::vector<std::string>& shown = log.console;
    ASSERT_GT(shown.size(), 22u);
    for (std::size_t i = 0; i < 21; ++i) EXPECT_EQ(shown[i], "") << i;
    EXPECT_EQ(shown[21], from(10, "SCHEDULING CATEGORY A"));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), heading), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), " START SCHEDULING AT 10:00:00"), 0);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), " ** POSITION  1 SCHEDULED CD01  A 1 **"), 1);
}

TEST_F(DayLog, ASpecialPassCountsThePositionsOfTheCategoryThatItLeavesEmpty) {
    // Hour 1 reserves three positions to A, closes one to the pass and keeps one for B; A's two songs
    // fill two of its own, and the hours after the run's last are not the pass's to fill.
    EngineRun run;
    for (Cart c = 1; c <= 2; ++c) run.station.songs.push_back(TinySong{c, 'A', 1, 0, Word(c), 0});
    run.station.maxcrt = 2;
    run.special = true;
    run.last_hour = 1;
    run.positions = 5;
    for (int h = 1; h <= 24; ++h) run.status[h] = "AAA!B";
    write_engine_run(run);
    log_everything(run, false);
    auto e = std::make_unique<Engine>();
    SCHPAS(*e);
    const DayGrid day = scheduled_day(run);
    EXPECT_EQ(int(day.at(1, 1) > 0) + int(day.at(2, 1) > 0) + int(day.at(3, 1) > 0), 2);
    const std::vector<std::string> printed = LogCapture::report(2);  // the special pass is pass 2
    const auto count = std::find_if(printed.begin(), printed.end(), [](const std::string& line) {
        return line.starts_with(" UNSCHEDULED POSITIONS");
    });
    ASSERT_NE(count, printed.end());
    EXPECT_EQ(count->substr(0, 30), " UNSCHEDULED POSITIONS       1");
}

TEST_F(DayLog, APositionTurnedOverByAFallbackIsCountedInOneSummary) {
    // Hour 1 holds A, A, B; A's second position falls back to B. A's one song takes the first position,
    // and B's one song may not play in hour 1, so the turned-over position stays empty in A's turn and,
    // when B comes after A, in B's turn too. Each empty position is counted once: by B when B's turn is
    // still to come, by A when B's is over.
    struct Case {
        const char* order;
        std::map<char, int> counted;  ///< unscheduled positions of each summary
    };
    const Case cases[] = {{"AB", {{'A', 0}, {'B', 2}}}, {"BA", {{'A', 1}, {'B', 1}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        EngineRun run;
        run.station.songs = {TinySong{1, 'A', 1, 0, 1, 0}, TinySong{2, 'B', 1, 0, 2, 0}};
        run.station.maxcrt = 2;
        run.order = c.order;
        run.special = true;
        run.last_hour = 1;
        run.positions = 3;
        run.status[1] = "AAB";
        QPOS_SHORT falls;
        falls.START = 120 + 3;
        falls.END = falls.START + 3;
        falls.LENGTH = 180;
        falls.LEVEL = '1';
        falls.FALLBACK_CAT = 'B';
        falls.FALLBACK_LEVEL = '1';
        falls.FALLBACK_DROP = '1';
        run.requests = {{qtest_record::hour_position(1, 2), falls}};
        write_engine_run(run);
        OPTUNE();
        SONG song;
        IOTUNE('R', 2, song);
        song.HRMASK.fill(0x80);  // hours 1, 9 and 17 of every day type
        IOTUNE('W', 2, song);
        close_station();
        log_everything(run, false);

        auto e = std::make_unique<Engine>();
        SCHPAS(*e);
        const DayGrid day = scheduled_day(run);
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(day.at(p, 1), p == 1 ? 1 : 0) << p;
        std::map<char, int> counted;
        char category = ' ';
        for (const std::string& line : LogCapture::report(2)) {
            if (const auto at = line.find("SUMMARY FOR CATEGORY "); at != std::string::npos) {
                category = line[at + 21];
                counted[category] = 0;
            }
            if (line.starts_with(" UNSCHEDULED POSITIONS")) counted[category] = std::stoi(line.substr(22, 8));
        }
        EXPECT_EQ(counted, c.counted);
        close_station();
        for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    }
}

TEST_F(DayLog, TheLastPassPrintsTheTableOfPositions) {
    const EngineRun run = small_day();
    write_engine_run(run);
    log_everything(run, true);
    auto e = std::make_unique<Engine>();
    SCHPAS(*e);

    std::vector<std::string> expected = {
        "", "", padded(over(" KDNT", 70, " 6/15/26")), "", "", "",
        from(16, "DISPLAY OF POSITIONS SCHEDULED FOR  6/15/26"), "", "",
        from(60, "H O U R   O F    D A Y"), "",
    };
    std::string clocks = " CLOCKS   ";
    for (int h = 1; h <= 24; ++h) clocks += "   AA";
    expected.push_back(clocks);
    expected.push_back("");
    expected.push_back(over(over(from(2, "POSITION   12M   1A   2A   3A   4A   5A   6A   7A   8A"), 59,
                                 "9A  10A  11A  12N   1P   2P   3P   4P   5P   6P   7P"),
                            114, "8P   9P  10P  11P"));
    // Filled positions show category and level; the open request of hour 3 shows '-'.
    expected.push_back(padded(over(over(over("   1", 13, "A1 "), 18, "A1 "), 23, "A -"), 130));
    expected.push_back(padded(over(over("   2", 13, "A1 "), 18, "A1 "), 130));
    for (int p = 3; p <= 20; ++p) expected.push_back(padded((p < 10 ? "   " : "  ") + std::to_string(p), 130));
    expected.push_back(from(85, "NOTE: ENTRIES ARE CATEGORY, LEVEL, AND"));
    expected.push_back(from(90, "HIGHEST PRIORITY BROKEN AT THIS POSITION."));
    expected.push_back(from(90, "AN  \"-\"  IS AN UNSCHEDULED POSITION."));

    const std::vector<std::string> printed = LogCapture::report(POSITIONS_REPORT);
    ASSERT_EQ(printed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(printed[i], expected[i]) << "line " << i + 1;
}

TEST_F(DayLog, AnEarlierPassPrintsNoTableOfPositions) {
    const EngineRun run = small_day();
    write_engine_run(run);
    log_everything(run, false);
    auto e = std::make_unique<Engine>();
    SCHPAS(*e);
    EXPECT_TRUE(LogCapture::has_report(1));
    EXPECT_FALSE(LogCapture::has_report(POSITIONS_REPORT));
}

} // namespace
} // namespace kad
