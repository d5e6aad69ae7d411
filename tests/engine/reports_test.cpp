// The engine's reports from counts set by hand: the summary's columns and its early end, the rejection
// and pattern reports under the log switches, the end-time lines and the hour texts.

#include <gtest/gtest.h>

#include <memory>

#include "engine/log/log_lines.h"
#include "engine/log/reports.h"
#include "engine/pass_state.h"
#include "screen/printing.h"
#include "tests/engine/log_capture.h"

namespace kad {
namespace {

/// An engine at the end of category B, its log open on a print file.
class Reports : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so the directory declared first outlives the capture
    // and the engine.
    TempDir dir;
    LogCapture log;
    std::unique_ptr<Engine> e = std::make_unique<Engine>();
    Text<18> name;
    // Copied when the fixture is built, before a test changes the global table, and written back
    // in TearDown.
    FORMAT_TABLES saved_format = FMTTAB;

    void SetUp() override {
        name = OPPRT(1);
        SETUP.CALLS = Text<4>("WKDN");
        // 2 puts the day first in printed dates and 1 the month; one test below switches to 1.
        SETUP.DATORD = 2;
        // Month, day and years since 1900: this is 4 July 2026, printed as " 4/ 7/26" with the day
        // first.
        e->pass.today = DosDate{7, 4, 126};
        e->pass.year = 26;
        e->pass.month = 6;
        e->pass.day_of_month = 15;
        // The number indexes the count and priority tables while the letter goes into the
        // headings, so 2 and 'B' have to agree.
        e->pass.category = 2;
        e->pass.letter = 'B';
        e->song.letter = 'B';
        // The default is print file on and console off; tests change the switches before they call
        // a report.
        e->log.A = 'N';
        e->log.B = 'Y';
    }
    void TearDown() override { FMTTAB = saved_format; }
    std::vector<std::string> printed() {
        // Closes the print file and then reads it, so this has to come after the last report of a
        // test.
        ENDPRT(name);
        return LogCapture::report(1);
    }
};

TEST(NumberText, ACountTooWideForItsColumnsShowsAsAllNines) {
    struct Case {
        long value;
        int width;
        const char* shown;
    };
    // The sign uses one of the columns: -123 in three columns leaves two for digits and becomes
    // "-99".
    for (const Case c : {Case{5, 3, "  5"}, {999, 3, "999"}, {1000, 3, "999"}, {123456, 5, "99999"}, {0, 1, "0"},
                         {-5, 2, "-5"}, {-123, 3, "-99"}})
        EXPECT_EQ(number_text(c.value, c.width), c.shown) << c.value << " in " << c.width;
}

TEST_F(Reports, TheSummaryPutsEachRuleInItsRowAndClearsItsCounts) {
    Counters& n = e->counts;
    n.placed = 12345;
    // Index 0 is unused; levels 1 to 3 hold 7, 2 and 1.
    n.placed_level = {0, 7, 2, 1};
    n.rejections[3] = 42;
    n.rejections[6] = 123456;
    n.failures[6] = 1234;
    n.rejections[RULE_DAYPART] = 5;
    n.rejections[36] = 3;
    n.failures[36] = 2;
    // Slot 40 is the total of the others and is set by hand: 42 + 123456 + 5 + 3 = 123506.
    n.rejections[40] = 123506;
    n.priority[2] = 6;
    n.full_priority = 9;
    n.unfilled = 1;
    // Indexed by rule, then by category; the 7 and the 4 below reappear in the ROLE and MOOD FLOW
    // halves of one line.
    FMTTAB.RULPRI[6][2] = 7;
    FMTTAB.RULPRI[3][2] = 4;
    FMTTAB.MAXPRI[2] = 5;
    e->log.A = 'B';

    // False means that the full summary was written; the early end tested further down returns
    // true.
    EXPECT_FALSE(SUMMRY(*e));
    const auto lines = printed();
    ASSERT_GT(lines.size(), 40u);
    // Dates day first: the heading comes before the two blank lines.
    EXPECT_EQ(lines[0], padded(from(2, "WKDN") + std::string(64, ' ') + " 4/ 7/26"));
    EXPECT_EQ(lines[1], " ");
    EXPECT_EQ(lines[3], padded(from(30, "SUMMARY FOR CATEGORY B")));
    // The count field is four columns wide, so 12345 placements show as 9999.
    EXPECT_EQ(lines[6], padded(from(3, "SCHEDULE FOR 15/ 6/26") + std::string(32, ' ') + "NUMBER SCHEDULED 9999"));
    // Row 3 (mood flow, rule 3) and row 4 (role, rule 6) share a line; too wide a count shows nines.
    std::string mood_and_role = padded(from(2, "MOOD FLOW"));
    // std::string::replace counts from 0, so index 21 is printed column 22.
    mood_and_role.replace(21, 1, "4");
    mood_and_role.replace(28, 1, "0");
    mood_and_role.replace(32, 5, "   42");
    mood_and_role.replace(39, 4, "ROLE");
    mood_and_role.replace(61, 1, "7");
    mood_and_role.replace(66, 3, "999");
    mood_and_role.replace(72, 5, "99999");
    EXPECT_EQ(lines[13], mood_and_role);
    EXPECT_EQ(lines[29], padded(" DAYPARTING    5"));
    // Songs at their maximum separation.
    EXPECT_EQ(lines[31], padded(over(over(from(5, "NUMBER OF SONGS"), 27, "PRIORITY"), 39, "NUMBER")));
    EXPECT_EQ(lines[32], padded(over(over(from(3, "MAXIMUM SEPARATION"), 27, "RELAXED"), 38, "SCHEDULED")));
    // Three songs at their maximum separation, the category's maximum priority 5, and two of them
    // scheduled after relaxing.
    EXPECT_EQ(lines[33], padded(over(over(from(9, "   3"), 30, "5"), 40, "    2")));
    EXPECT_EQ(lines[36], padded(from(3, "SCHEDULED NOT DROPPING PRIORITIES"), 50) + "     9");
    EXPECT_EQ(lines[41], over(over(from(7, " 1"), 28, "   0"), 61, "LEVEL ONE       7"));
    EXPECT_EQ(lines[42], from(7, " 2") + std::string(19, ' ') + "   6");
    // Nines here mean that the total is not the sum of the three levels, which would be 7 + 2 + 1
    // = 10.
    EXPECT_EQ(lines[47], padded(from(7, " 7                      0"), 60) + "TOTAL         999");
    EXPECT_EQ(lines[51], padded(from(2, "UNSCHEDULED POSITIONS       1         TOTAL REJECTIONS          9999")));

    // Switch A 'B' also takes the summary to the console.
    EXPECT_EQ(std::count(log.console.begin(), log.console.end(), lines[13]), 1);
    // n refers to the engine's own counters, so these checks see what SUMMRY left behind; without
    // the clearing, the next summary would add to these counts.
    EXPECT_EQ(n.rejections[6], 0);
    EXPECT_EQ(n.rejections[40], 0);
    EXPECT_EQ(n.failures[6], 0);
    EXPECT_EQ(n.priority[2], 0);
    EXPECT_EQ(n.full_priority, 0);
    EXPECT_EQ(n.unfilled, 0);
}

TEST_F(Reports, ACategoryWithNothingRejectedOrLeftOpenEndsItsSummaryAfterItsCount) {
    e->counts.placed = 4;
    e->counts.priority[1] = 2;
    // 'Y' does not bring the summary to the console as 'B' did in the test before, so the console
    // must stay empty.
    e->log.A = 'Y';
    SETUP.DATORD = 1;
    EXPECT_TRUE(SUMMRY(*e));
    EXPECT_TRUE(log.console.empty());
    // The counts are cleared on the early way out as well.
    EXPECT_EQ(e->counts.priority[1], 0);
    const auto lines = printed();
    ASSERT_EQ(lines.size(), 7u);
    // With the month first, the heading follows the two blank lines and stands at index 2 instead
    // of 0.
    EXPECT_EQ(lines[2], padded(from(2, "WKDN") + std::string(64, ' ') + " 7/ 4/26"));
    EXPECT_EQ(lines[6], padded(from(3, "SCHEDULE FOR  6/15/26") + std::string(32, ' ') + "NUMBER SCHEDULED    4"));
}

TEST_F(Reports, TheRejectionReportKeepsItsCountsUntilThePrintUnitHasIt) {
    Counters& n = e->counts;
    n.mood_rejections[2] = 3;
    // Openings run slow, medium, fast in steps of three, with the closing inside each step: SS,
    // SM, SF, MS, so MS is number 4.
    n.tempo_rejections[4] = 11;  // opening medium, closing slow
    n.sound_rejections[3] = 1;
    // Sound codes are indexed by letter, 3 for C and 26 for Z. 1234 does not fit three columns and
    // prints as 999.
    n.sound_rejections[26] = 1234;
    e->log.A = 'Y';
    e->log.B = 'N';
    REJRPT(*e);
    // value_end is the last column of the number, so the start is worked back from its length:
    // "11" ending at 15 starts at 14.
    auto count = [](int col, std::string_view label, int value_end, std::string_view value) {
        return over(from(col, label), value_end - static_cast<int>(value.size()) + 1, value);
    };
    std::vector<std::string> report = {"", "", padded("   MOOD REJECTIONS FOR PASS", 29), "",
                                       padded("   INTENSITY   COUNT", 29)};
    // The mood and tempo tables print a row for a zero count too, while the sound table below
    // lists just the two codes that have one.
    for (int i = 1; i <= 5; ++i) report.push_back(count(6, std::to_string(i), 17, i == 2 ? "3" : "0"));
    for (const std::string& line : {std::string(), std::string(), padded("   TEMPO REJECTIONS FOR PASS", 29),
                                    std::string(), padded("   TEMPO    COUNT", 29)})
        report.push_back(line);
    for (const char* tempos : {"SS", "SM", "SF", "MS", "MM", "MF", "FS", "FM", "FF"})
        report.push_back(count(4, tempos, 15, std::string_view(tempos) == "MS" ? "11" : "0"));
    for (const std::string& line : {std::string(), std::string(), padded("   SOUND CODE REJECTIONS", 29),
                                    std::string(), padded("   SOUND   COUNT", 29)})
        report.push_back(line);
    report.push_back(count(4, "C", 13, "1"));
    report.push_back(count(4, "Z", 13, "999"));
    EXPECT_EQ(log.console, report);
    EXPECT_EQ(n.mood_rejections[2], 3) << "a report that did not reach the print unit keeps adding up";

    log.console.clear();
    e->log.A = 'N';
    e->log.B = 'Y';
    // Emptied by hand so that the second run shows NONE in these two sections; the sound counts
    // are left over from the first run.
    n.mood_rejections = {};
    n.tempo_rejections = {};
    REJRPT(*e);
    EXPECT_TRUE(log.console.empty());
    // The counts are dropped now that the print file has taken the report.
    EXPECT_EQ(n.sound_rejections[3], 0);
    const auto lines = printed();
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[6], padded("   NONE", 29));
    EXPECT_EQ(lines[14], padded("   NONE", 29));
    // Compares with the console lines of the first run, so both outputs must have the same layout.
    EXPECT_EQ(lines[21], report[report.size() - 2]);
    EXPECT_EQ(lines[22], report.back());
    EXPECT_EQ(lines.back(), " ");
}

TEST_F(Reports, ThePatternReportsHeadingFollowsTheSwitchesAndItsCountsGoToThePrintUnit) {
    e->log.A = 'Y';
    e->log.B = 'N';
    e->counts.pattern_mismatch[3] = 17;
    PATCNT(*e);
    // With the console on and printing off, the heading lands on the console, while the seven
    // count lines below still go to the print file.
    EXPECT_EQ(log.console, (std::vector<std::string>{"   TYPE NOT MATCHING PATTERN", "   PATTERN     COUNT"}));
    const auto lines = printed();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "     1              0");
    EXPECT_EQ(lines[2], "     3             17");
}

TEST_F(Reports, TheEndLineShowsThePassesTrueDurationAlsoOverMidnight) {
    struct Case {
        const char* start;
        const char* now;
        const char* total;
    };
    // Both switches are now off, yet six lines are expected: the start and end times do not depend
    // on them.
    e->log.B = 'N';
    // The second case has to borrow from minutes and hours: 11:00:00 less 08:59:59 is 2:00:01. In
    // the third the end is below the start, so a day is added.
    for (const Case c : {Case{"10:00:00", "2026-06-15T10:05:30", " 0: 5:30"},
                         Case{"08:59:59", "2026-06-15T11:00:00", " 2: 0: 1"},
                         Case{"23:59:00", "2026-06-16T00:01:30", " 0: 2:30"}}) {
        // Sets the clock that ENDTIM reads. The time of day starts at index 11, just after the T.
        env_set("KADENTRA_NOW", c.now);
        const Text<8> end = ENDTIM(*e, Text<8>(c.start));
        EXPECT_EQ(end.view(), std::string_view(c.now).substr(11));
    }
    const auto lines = printed();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], " SCHEDULING START TIME AT 10:00:00");
    EXPECT_EQ(lines[1], " SCHEDULING END TIME WAS 10:05:30    TOTAL IS  0: 5:30");
    // Index 46 is where the total begins, after " TOTAL IS ".
    EXPECT_EQ(lines[3].substr(46), " 2: 0: 1");
    EXPECT_EQ(lines[5], " SCHEDULING END TIME WAS 00:01:30    TOTAL IS  0: 2:30");
}

TEST_F(Reports, ThePositionTableShowsEachCellAndTheHourHeadingOfItsHourStyle) {
    ENDPRT(name);
    for (int h = 1; h <= 24; ++h) {
        // Two digits without a terminating zero, so the view below is given its length: hour 7
        // becomes "07".
        const char code[] = {static_cast<char>('0' + h / 10), static_cast<char>('0' + h % 10)};
        e->pass.hour_a[h].code = Text<2>(std::string_view(code, 2));
    }
    auto put = [&](int h, int p, char category, Byte level, Byte test_level, Word cart) {
        // The grid begins two hours before the day, so hour 1 is its row 3. The day grid has no
        // such offset and takes the position first.
        GridPosition& g = e->grid.at(h + 2, p);
        g.category = category;
        g.level = level;
        g.test_level = test_level;
        e->pass.day_grid.at(p, h) = cart;
    };
    // The cell shows category, level and test level, here "A24". A test level of 0 leaves its
    // column blank, as in "C1 ", and an open position shows a dash.
    put(1, 1, 'A', 2, 4, 5);   // placed after priorities 1 to 4 were dropped
    put(1, 2, 'B', 0, 0, 0);   // a position left open
    put(24, 20, 'C', 1, 0, 7);  // placed at full priority
    struct Case {
        int style;
        const char* heading;  ///< the start of the heading line; none for a style without one
    };
    for (const Case c : {Case{2, " POSITION     0    1    2"}, {3, nullptr}}) {
        // A fresh directory for each style keeps the second report apart from the first.
        TempDir here;
        SETUP.HRSTYL = static_cast<Word>(c.style);
        POSTAB(*e);
        const auto lines = LogCapture::report(POSITIONS_REPORT);
        ASSERT_EQ(lines.size(), c.heading ? 37u : 36u) << c.style;
        EXPECT_EQ(lines[11].substr(0, 20), " CLOCKS      01   02");
        // Style 3 has no heading line, so its table begins one line earlier and the report has 36
        // lines instead of 37.
        const std::size_t first = c.heading ? 14 : 13;
        if (c.heading) {
            EXPECT_EQ(lines[13], over(over(from(2, "POSITION     0    1    2    3    4    5    6    7    8"), 59,
                                           "9   10   11   12    13   14   15   16   17   18   19"),
                                      114, "20   21   22   23"));
        }
        EXPECT_EQ(lines[first], padded(from(3, " 1") + std::string(8, ' ') + "A24", 130));
        EXPECT_EQ(lines[first + 1], padded(from(3, " 2") + std::string(8, ' ') + "B -", 130));
        EXPECT_EQ(lines[first + 19], padded(over("  20", 128, "C1 "), 130));
    }
    EXPECT_EQ(SETUP.PRTMOD, 2);
}

TEST(HourText, TheLogsHoursAndGridTimesFollowTheHourStyle) {
    struct Hour {
        int hour, shown;
        char letter;
    };
    // Hours count from 1: hour 1 is midnight, 12 M, and hour 13 is noon, 12 N.
    for (const Hour c : {Hour{1, 12, 'M'}, {2, 1, 'A'}, {12, 11, 'A'}, {13, 12, 'N'}, {14, 1, 'P'}, {24, 11, 'P'}}) {
        HourSetup h;
        h.hour = c.hour;
        HR12L(h);
        EXPECT_EQ(h.hour12, c.shown) << c.hour;
        EXPECT_EQ(h.hour_letter, c.letter) << c.hour;
    }
    struct Time {
        int style, minutes;
        const char* text;
    };
    const Word kept = SETUP.HRSTYL;
    const auto e = std::make_unique<Engine>();
    // Minute 120 is midnight of the day itself and 60 is 23:00 of the day before. 1679 less 120 is
    // 1559, or 25:59, which wraps to 1:59.
    for (const Time c : {Time{1, 120, "12:00M"}, {2, 120, " 0:00 "}, {1, 60, "11:00P"}, {2, 60, "23:00 "},
                         {1, 125, "12:05M"}, {1, 13 * 60 + 7, "11:07A"}, {1, 14 * 60, "12:00N"},
                         {2, 1679, " 1:59 "}}) {
        SETUP.HRSTYL = static_cast<Word>(c.style);
        EXPECT_EQ(HRTIMT(*e, c.minutes).view(), c.text) << c.style << " " << c.minutes;
    }
    SETUP.HRSTYL = kept;
}

} // namespace
} // namespace kad
