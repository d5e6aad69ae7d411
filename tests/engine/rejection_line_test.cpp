// The log line of a failed rule, to the column, with the built-in English texts.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/log/log_lines.h"
#include "engine/log/rejection_line.h"
#include "platform/files.h"
#include "screen/printing.h"
#include "tests/engine/log_capture.h"
#include "tests/engine/rule_bench.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

// The position handed to both rejection_line and LNREJ. It fills two columns, so the expected
// lines show it with a leading blank, as in "POSITION  6".
constexpr int POS = 6;

/// The built-in texts the lines below use.
const std::map<int, std::string>& texts() {
    // Keyed by text number. Longer messages are split over two neighbouring numbers and must join
    // without a gap: 10 ends in "SONG BEGI" and 11 goes on with "NS/AFTER".
    static const std::map<int, std::string> t{
        {1, "FAILED XX"}, {6, "SOUND CODE X XXXX"}, {10, "PERFECT HARMONY; SONG BEGI"}, {11, "NS/AFTER  XXX/XXX"},
        {14, "REASONABLE HARMONY; SONG B"}, {15, "EGINS/AFTER  XXX/XXX"},
        {18, "INADEQUATE APPEAL FOR XXX"}, {20, "AT POSITION XX"}, {21, "DAYPARTED OUT OF THIS HOUR"},
        {27, "MINIMUM SEPARATION; XX DAY"}, {28, "S XX HOURS AWAY"}, {29, "MINIMUM SEPARATION; XX HOU"},
        {30, "RS AND XX MINUTES"}, {37, "CART YESTERDAY WITHIN"}, {40, "XXX POSITIONS"},
        {41, "SAME ARTIST XXXXXXXXXXXXXX"}, {42, "RELAXED ARTIST XXXXXXXXXXX"}, {45, "SPECIAL ARTIST X"},
        {46, "YESTERDAY X"},
        {47, "EXACT TIMING  XXXX  RANGE"}, {48, "FAILED NO REPEAT"}, {49, "KICKED TO BACK OF CATEGORY"},
        {50, "CLOCK MOOD, SONG IS X ;"}, {51, " THE CLOCK REQUESTS X"}, {56, "POSITION X"}, {64, "FEM MEN"},
    };
    return t;
}

/// The placeholder column of a text: its first X that does not follow a letter.
int placeholder(const std::string& s) {
    // The letter test skips an X inside a word. In "EXACT TIMING  XXXX  RANGE" the X at index 1
    // follows an E, so the first match is index 14 and the result is column 15.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == 'X' && (i == 0 || !std::isalpha(static_cast<unsigned char>(s[i - 1])))) return int(i) + 1;
    // 0 stands for a text with nothing to fill in, such as "FAILED NO REPEAT".
    return 0;
}

/// An expected line: text at 1-based columns over blanks, trailing blanks cut.
struct Expected {
    std::string line = std::string(LOG_REACH, ' ');
    Expected& at(int col, std::string_view s) {
        // Columns count from 1 and iterators from 0, hence the minus one. The text must end within
        // LOG_REACH; a later call overwrites what an earlier one put there.
        std::copy(s.begin(), s.end(), line.begin() + (col - 1));
        return *this;
    }
    // On a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // an empty string.
    std::string str() const { return line.substr(0, line.find_last_not_of(' ') + 1); }
};

/// True once the log's line writers are the real ones.
bool writers_in_place() {
    // Writes a 7 at column 1, one column wide, and looks for the character itself, so a writer
    // that does nothing is told apart from a real one.
    LogLine probe;
    probe.number(1, 7, 1);
    return probe.text[0] == '7';
}

class RejectionLine : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!writers_in_place()) GTEST_SKIP() << "the log's line writers are not in place yet";
        // LOGMSG is a global table shared with other tests, so it is copied before the loop
        // overwrites entries and put back in TearDown.
        saved_ = LOGMSG;
        for (const auto& [n, s] : texts()) {
            LOGMSG[n].MSGTXT = Text<26>(s);
            // Despite its name, MSGLEN receives the column of the placeholder here and not the
            // length of the text: 8 for "FAILED XX".
            LOGMSG[n].MSGLEN = static_cast<Word>(placeholder(s));
        }
        // This album code and the priority below are what head() expects at columns 2 and 18;
        // change them together.
        b.e.song.ALBCOD = Text<4>("AB12");
        b.e.search.RULEPR = 5;
    }
    void TearDown() override { LOGMSG = saved_; }

    // Trailing blanks are trimmed to match Expected::str(). A rule without a line gives "(none)",
    // which no expected line can equal by accident.
    std::string line(int rule, const Verdict& v = {}) {
        const auto l = rejection_line(b.e, rule, v, POS);
        return l ? std::string(l->text.trimmed()) : "(none)";
    }
    /// The head every rule but 12 and 888 shares: album, category, level, priority and position.
    static Expected head(char priority = '5') {
        Expected x;
        // The priority is the one variable part. "POSITION  6" runs from column 20 to 30, so the
        // rule's own text can begin at 32.
        x.at(2, "AB12").at(7, "A").at(9, "1").at(11, "FAILED ").at(18, std::string(1, priority));
        return x.at(20, "POSITION  6");
    }

    RuleBench b;
    Table1<LogText, LOG_TEXTS> saved_;
};

TEST_F(RejectionLine, DaypartCarriesNoPriority) {
    // "FAILED AT POSITION  6" takes columns 11 to 31, which moves the rule text to 33 instead of
    // 32. The priority 5 from SetUp must not appear.
    EXPECT_EQ(line(12), Expected().at(2, "AB12").at(7, "A 1").at(11, "FAILED AT POSITION  6").at(33, texts().at(21)).str());
}

TEST_F(RejectionLine, KickedAndNoRepeat) {
    EXPECT_EQ(line(RULE_KICKED), Expected().at(2, "AB12").at(7, "A 1").at(11, "KICKED TO BACK OF CATEGORY").str());
    // Changing the priority between two calls shows that the line takes it from the search state
    // at the time of the call.
    b.e.search.RULEPR = 9;
    EXPECT_EQ(line(RULE_NO_REPEAT), head('9').at(32, "FAILED NO REPEAT").str());
}

TEST_F(RejectionLine, MinimumSeparationByPositionsOrByMinutes) {
    Verdict v;
    // The sign selects the wording. Minus 26 is read as hours and split by 24: one day and two
    // hours.
    v.REJVAL = -26;  // the position check: 26 hours
    EXPECT_EQ(line(16, v), head().at(32, "MINIMUM SEPARATION;  1 DAY").at(58, "S  2 HOURS AWAY").str());
    // A positive value is read as minutes and split by 60: 75 gives one hour and 15 minutes.
    v.REJVAL = 75;  // the walk over the grid: 75 minutes
    EXPECT_EQ(line(16, v), head().at(32, "MINIMUM SEPARATION;  1 HOU").at(58, "RS AND 15 MINUTES").str());
}

TEST_F(RejectionLine, RulePartsAtTheirColumns) {
    Verdict v;
    // One number carries both the sex and the age group: 26 gives FEM and >55, and 13 below gives
    // MEN and 25-34.
    v.REJVAL = 26;
    EXPECT_EQ(line(10, v), head().at(32, "INADEQUATE APPEAL FOR ").at(54, "FEM").at(58, " >55").str());
    v.REJVAL = 13;
    EXPECT_EQ(line(10, v), head().at(32, "INADEQUATE APPEAL FOR ").at(54, "MEN").at(58, "25-34").str());
    // Zero is a value to print, not a blank: the line must show "   0 POSITIONS".
    v.REJVAL = 0;
    EXPECT_EQ(line(20, v), head().at(32, "CART YESTERDAY WITHIN").at(58, "   0 POSITIONS").str());
    b.e.song.length = 245;
    // The lower bound is below zero and is shown as 0, while the upper bound of 250 is shown as it
    // is.
    b.e.memo.last_bounds = {static_cast<Word>(-20), 250};
    EXPECT_EQ(line(28, v), head().at(32, "EXACT TIMING   245  RANGE").at(58, "   0  250").str());
    b.e.song.sound_work = Text<4>("AR");
    // Rule 4 takes its digit from REJDET; REJVAL is still 0 from the steps above and does not
    // show.
    v.REJDET.value = 2;
    EXPECT_EQ(line(4, v), head().at(32, "SOUND CODE 2 AR").str());
    b.e.song.mood = 4;
    b.e.song.role_work = Text<2>("3+");
    EXPECT_EQ(line(30, v), head().at(32, "CLOCK MOOD, SONG IS 4 ;").at(58, " THE CLOCK REQUESTS 3 +").str());
    b.e.song.key_in = 2;
    b.e.song.role_work = Text<2>("IV");
    v.REJVAL = 1;
    EXPECT_EQ(line(8, v), head().at(32, "PERFECT HARMONY; SONG BEGINS/AFTER   C#M/C M").str());
}

TEST_F(RejectionLine, WithAlbumModeThreeTheValuesPastColumnEightyAreKept) {
    // The album code's sub-code widens the prefix by three columns: the clock's request and the
    // neighbour's key then stand past column 80.
    const Word kept = SETUP.ALBMOD;
    SETUP.ALBMOD = 3;
    b.e.song.ALBSUB = Text<2>("07");
    // With "-07" added, everything after the album code stands three columns further right than in
    // the fixture's head(), which this local variable hides.
    const Expected head =
        Expected().at(2, "AB12-07").at(10, "A").at(12, "1").at(14, "FAILED ").at(21, "5").at(23, "POSITION  6");
    b.e.song.mood = 4;
    b.e.song.role_work = Text<2>("3+");
    // Works on a copy of the prefix, because at() changes the object it is called on and the
    // prefix is needed again for rule 9.
    const std::string clock_mood =
        Expected(head).at(35, "CLOCK MOOD, SONG IS 4 ;").at(61, " THE CLOCK REQUESTS 3 +").str();
    EXPECT_EQ(line(30), clock_mood);
    // The second part begins at column 61 and has 23 characters, so it ends at 83.
    EXPECT_EQ(clock_mood.size(), 83U);
    b.e.song.key_in = 2;
    b.e.song.role_work = Text<2>("IV");
    Verdict v;
    v.REJVAL = 13;
    EXPECT_EQ(line(9, v), Expected(head).at(35, "REASONABLE HARMONY; SONG BEGINS/AFTER   C#M/C m").str());

    // The print unit gets the whole line.
    TempDir dir;
    LogCapture log;
    const Text<18> name = OPPRT(1);
    b.e.log.A = 'N';
    b.e.log.B = 'Y';
    // The harmony case above replaced this field, so the clock's request is set again to get the
    // same line as before.
    b.e.song.role_work = Text<2>("3+");
    LNREJ(b.e, 30, {}, POS);
    // The print file must be closed before it is read back.
    ENDPRT(name);
    const auto lines = LogCapture::report(1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), clock_mood), 1);
    SETUP.ALBMOD = kept;
}

TEST_F(RejectionLine, ArtistLabelsAreCutToTheirColumns) {
    TempDir dir;
    ASSERT_TRUE(file_open(TA_UNIT, "11TA.DAT", TA_RECORD, OpenHow::Replace));
    SETUP.NT = 0;
    SETUP.NA = 200;
    // Record 101 matches the REJVAL used below, so the name on the line has to come from this
    // file.
    const std::string stored = "SOME.BODY AND THE LONGER";  // 24 characters; a '.' shows as a blank
    file_write(TA_UNIT, 101, std::span<const Byte>(reinterpret_cast<const Byte*>(stored.data()), stored.size()));
    const std::string name = "SOME BODY AND THE LONGER";
    b.e.memo.HRARTS[1].name = Text<24>("SLOT ONE ARTIST OF THE HOUR");

    Verdict v;
    v.REJVAL = 101;
    // Grid minutes start two hours before the day: 945 is 15:45 on the grid and 13:45 on the
    // clock.
    v.REJDET = {1, 945};  // rule 23 names the hour's artist slot
    EXPECT_EQ(line(23, v), head().at(32, "SAME ARTIST ").at(44, "SLOT ONE ARTIST OF T").at(65, "13:45").str());
    // With no slot named, the artist's name comes from the file instead of the hour's slots.
    v.REJDET = {0, 945};
    EXPECT_EQ(line(24, v), head().at(32, "RELAXED ARTIST ").at(47, name.substr(0, 18)).at(68, "13:45").str());
    v.REJDET = {0, 963};
    EXPECT_EQ(line(27, v), head().at(32, "SPECIAL ARTIST ").at(47, name.substr(0, 19)).at(67, "14:03").str());
    // Hours count from 1, so hour 22 shows as 21. The extra word YESTERDAY leaves 15 columns for
    // the name instead of 19.
    v.REJDET = {522, 22};  // found in hour 22 of the day before
    EXPECT_EQ(line(27, v),
              head().at(32, "SPECIAL ARTIST ").at(47, name.substr(0, 15)).at(63, "21:01").at(69, "YESTERDAY").str());
    file_close(TA_UNIT);
}

TEST_F(RejectionLine, WrittenOnlyWhileASwitchIsOnAndThePositionGateAgrees) {
    TempDir dir;
    LogCapture log;
    const Text<18> name = OPPRT(1);
    const std::string written = head().at(32, "TITLE SEPARATION").str();
    struct Row {
        char A, B;
        int min_priority;
        bool console, printed;
    };
    // 'B' is off for this line, though the output would take it; a priority below the policy's minimum
    // is not logged.
    const Row rows[] = {{'B', 'B', 0, false, false}, {'N', 'N', 0, false, false}, {'Y', 'N', 0, true, false},
                        {'N', 'Y', 0, false, true},  {'B', 'Y', 5, false, true},  {'Y', 'Y', 6, false, false}};
    int printed = 0;
    for (const Row& row : rows) {
        // Cleared before each call, so that the size checked below counts this row's output alone.
        log.console.clear();
        b.e.log.A = row.A;
        b.e.log.B = row.B;
        b.e.log.policy.min_priority = static_cast<Byte>(row.min_priority);
        LNREJ(b.e, 18, {}, POS);
        EXPECT_EQ(log.console.size(), row.console ? 1U : 0U) << row.A << row.B << row.min_priority;
        if (row.console) {
            EXPECT_EQ(log.console.front(), written);
        }
        // The print file can be read only after it is closed, so printed lines are tallied here
        // and compared in one go: two of the six rows print.
        printed += row.printed ? 1 : 0;
    }
    ENDPRT(name);
    const auto lines = LogCapture::report(1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), written), printed);
}

TEST_F(RejectionLine, MarksHaveNoLine) {
    EXPECT_EQ(line(RULE_MAX_SEPARATION_MARK), "(none)");
    EXPECT_EQ(line(RULE_FALLBACK_TYPE), "(none)");
    // Rule 34 has a line, but without a text of its own: the bare head is expected.
    EXPECT_EQ(line(34), head().str());
}

} // namespace
} // namespace kad
