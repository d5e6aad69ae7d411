/*
 * Drives the hour and date entry routines through a small form and compares the hour or day number
 * they return, the text in the fields and the message line. Keys are queued before the call that
 * reads them, so a case must supply the whole dialogue, corrections included. The fixture resets
 * the globals SETUP and SCRSET, and the tests then choose the hour style and date order in SCRSET.
 * Hours run from 1 to 24, where 1 begins at midnight, and 0 stands for no hour. The last tests
 * need no form and check daypart bounds, calendar arithmetic and short codes.
 */
#include <cstdlib>

#include "data/hour_entry.h"
#include "screen/settings.h"
#include "tests/screen/forms_fixture.h"

namespace kad {
namespace {

/// A form with an hour (HR1, AM1) and a date (MM1, DD1), the hour set at 12:00 on 15 March 2027, the
/// newest day of the history window.
class HourEntry : public FormsTest {
  protected:
    void SetUp() override {
        FormsTest::SetUp();
        ::setenv("KADENTRA_NOW", "2027-03-15T12:00:00", 1);
        // SETUP and SCRSET are globals, so an hour style or date order set by one test would reach
        // the next without this reset. BASDAT holds year, month and day and names the same day as
        // the clock above.
        SETUP = SETUP_RECORD{};
        SETUP.BASDAT = {27, 3, 15};
        SCRSET = SCREEN_SETTINGS{};
        FedForm f;
        f.name = "TIMES";
        f.width = 30;
        f.height = 3;
        f.lines = {"Hour:", "Date:", ""};
        f.fields = {{"HR1", 1, 8, 1, 2, 0, Numeric},
                    {"AM1", 1, 11, 1, 1, UpperCase, LettersDigits},
                    {"MM1", 1, 8, 2, 2, 0, Numeric},
                    {"DD1", 1, 11, 2, 2, 0, Numeric}};
        install({f});
        win_open("TIMES", -1, -1, 0);
    }
    // An environment variable outlives the test, so without this a later test in the process would
    // still see March 2027.
    void TearDown() override {
        ::unsetenv("KADENTRA_NOW");
        FormsTest::TearDown();
    }
    static void type(std::string_view text) { key_push_text(text); }
    std::string field(const char* name) { return fms_get_field(FieldName(name), 1); }
};

TEST_F(HourEntry, TwentyFourHourEntry) {
    struct Case {
        const char* typed;
        KeyCode leave;
        int hour;
    } cases[] = {
        {"23", BiosKey::Tab, 24}, {"00", BiosKey::Tab, 1},    {"24", BiosKey::Tab, 1},
        {"  ", BiosKey::Tab, 0},  {"05", BiosKey::Enter, 10}, {"05", BiosKey::Right, 6},
        {"05", BiosKey::Up, 10},  {"05", BiosKey::F2, 10},
    };
    // The hour starts at 10, so 10 afterwards means the typed text was dropped. Tab and Right take
    // the text: 23 gives 23 + 1 = 24, and 24 counts as midnight like 00 and gives 1. Blanks give
    // 0. Enter, Up and F2 leave the old hour in place.
    for (const auto& c : cases) {
        int hour = 10;
        Action action = Action::Enter;
        type(c.typed);
        key_push(c.leave);
        ENTHR(hour, '1', action, 1);
        EXPECT_EQ(hour, c.hour) << c.typed << " then " << c.leave;
    }
    int hour = 3;
    Action action = Action::Enter;
    type("25");
    key_push(BiosKey::Tab);
    type("07");
    key_push(BiosKey::Tab);
    ENTHR(hour, '1', action, 1);
    EXPECT_EQ(hour, 8);  // 25 was refused and the field edited again
    HRHELP();
    EXPECT_EQ(message(), "0 - 23 ");
    SCRSET.HRSTYL = 1;
    HRHELP();
    EXPECT_EQ(message(), "12M, 1A - 11A, 12N, 1P - 11P ");
}

TEST_F(HourEntry, TwelveHourEntryAndItsLetters) {
    SCRSET.HRSTYL = 1;
    struct Case {
        const char* number;
        const char* letter;
        int hour;
    } cases[] = {{"12", "M", 1}, {"12", "N", 13}, {"03", "P", 16}, {"03", "a", 4}, {"11", "P", 24}};
    // Number and letter together make the hour: 12 M is 1, 12 N is 13, and 3 P is 3 + 12 + 1 = 16.
    // The lower-case a is taken like A; AM1 is an UpperCase field.
    for (const auto& c : cases) {
        int hour = 10;
        Action action = Action::Enter;
        type(c.number);
        key_push(BiosKey::Tab);
        type(c.letter);
        key_push(BiosKey::Tab);
        ENTHR(hour, '1', action, 1);
        EXPECT_EQ(hour, c.hour) << c.number << c.letter;
    }
    int hour = 10;
    Action action = Action::Enter;
    type("12");
    key_push(BiosKey::Tab);
    type("P");
    key_push(BiosKey::Tab);
    type("M");
    key_push(BiosKey::Tab);
    ENTHR(hour, '1', action, 1);
    EXPECT_EQ(hour, 1);  // P was refused for 12 and the letter edited again

    hour = 16;  // coming back with Escape starts at the letter: 3 P becomes 3 A
    action = Action::Escape;
    type("A");
    key_push(BiosKey::Tab);
    ENTHR(hour, '1', action, 1);
    EXPECT_EQ(hour, 4);
    EXPECT_EQ(field("HR1"), " 3");

    hour = 16;  // Esc on the letter goes back to the number
    action = Action::Enter;
    type("09");
    key_push(BiosKey::Tab);
    key_push(BiosKey::Esc);
    type("08");
    key_push(BiosKey::Tab);
    type("P");
    key_push(BiosKey::Tab);
    // The number typed last counts: 8 P is 8 + 12 + 1 = 21, while the 09 typed first would have
    // given 22.
    ENTHR(hour, '1', action, 1);
    EXPECT_EQ(hour, 21);
}

// What the hour fields show when an entry ends without taking it: an hour of the day, no hour, or
// neither, in each style.
TEST_F(HourEntry, TheShownHourExistsOnlyInTheStationsStyle) {
    struct Case {
        int style;
        const char* hour;
        const char* letter;
        bool exists;
    } cases[] = {
        {0, "23", " ", true},  {0, "24", " ", true},  {0, "  ", " ", true},  {0, "60", " ", false},
        {0, "-1", " ", false}, {0, "5x", " ", false}, {1, "12", "M", true},  {1, "11", "P", true},
        {1, " 0", " ", true},  {1, "62", "M", false}, {1, " 6", "M", false}, {1, "12", "A", false},
        {1, " 6", " ", false}, {1, "13", "P", false},
    };
    // The texts are put straight into the fields, so nothing has checked them before. In style 1
    // the letter must fit the number: 12 M exists, 12 A and 6 M do not, and 6 without a letter
    // names no hour. A blank hour in style 0, or a 0 without a letter in style 1, still counts as
    // existing.
    for (const Case& c : cases) {
        SCRSET.HRSTYL = static_cast<Word>(c.style);
        fms_put(c.hour, FieldName("HR1"), 1);
        fms_put(c.letter, FieldName("AM1"), 1);
        EXPECT_EQ(shown_hour_exists('1', 1), c.exists) << c.style << " " << c.hour << c.letter;
    }
}

TEST_F(HourEntry, HourTextsInBothStyles) {
    struct Case {
        int hour;
        const char* h24;
        const char* h12;
    } cases[] = {{1, " 0 ", "12M"}, {2, " 1 ", " 1A"}, {12, "11 ", "11A"}, {13, "12 ", "12N"},
                 {14, "13 ", " 1P"}, {24, "23 ", "11P"}, {0, "   ", "   "}, {25, "   ", "   "}};
    // The text is three characters wide in both styles. Hour 14 shows as 13 or 1P, one less than
    // the stored number. 0 and 25 give blanks, so an hour past the day is not wrapped to midnight
    // here.
    for (const auto& c : cases) {
        SCRSET.HRSTYL = 0;
        EXPECT_EQ(HRTEXT(c.hour), Text<3>(c.h24)) << c.hour;
        SCRSET.HRSTYL = 1;
        EXPECT_EQ(HRTEXT(c.hour), Text<3>(c.h12)) << c.hour;
    }
    SHOWHR(14, '1', 1);
    EXPECT_EQ(field("HR1") + field("AM1"), " 1P");
    SHOWHR(0, '1', 1);
    EXPECT_EQ(field("HR1") + field("AM1"), "   ");

    struct Clock {
        int clock_hour, number;
        char letter;
    } clocks[] = {{25, 1, 'A'}, {0, 12, 'M'}, {24, 12, 'M'}, {12, 12, 'N'}, {13, 1, 'P'}, {11, 11, 'A'}};
    // HR12B takes a clock hour counted from 0 and does wrap, so 25 is 1 A and both 0 and 24 are 12
    // M. The start values -1 and '?' make a result that was not written fail.
    for (const auto& c : clocks) {
        int number = -1;
        char letter = '?';
        HR12B(c.clock_hour, number, letter);
        EXPECT_EQ(number, c.number) << c.clock_hour;
        EXPECT_EQ(letter, c.letter) << c.clock_hour;
    }
    for (int h = 1; h <= 24; ++h) {
        // HR12 overwrites its argument with the twelve-hour number, so it gets a copy of the loop
        // variable, and HR24 must lead back to the same hour for all 24.
        int n = h;
        char letter = ' ';
        HR12(n, letter);
        EXPECT_EQ(HR24(n, letter), h);
    }
}

TEST_F(HourEntry, DatesInTheStationsOrder) {
    DayNumber march12 = day_from_ymd(27, 3, 12);
    SCRSET.DATORD = 2;
    // MM1 is simply the first field and takes whichever part comes first. For 12 March, DATORD 2
    // puts the day 12 there and the month 3 into DD1.
    SHODAT(march12, '1', 1);
    EXPECT_EQ(field("MM1"), "12");
    EXPECT_EQ(field("DD1"), " 3");
    SCRSET.DATORD = 1;
    SHODAT(march12, '1', 1);
    EXPECT_EQ(field("MM1"), " 3");
    SHODAT(0, '1', 1);
    EXPECT_EQ(field("MM1") + field("DD1"), "    ");
}

TEST_F(HourEntry, DateEntryCompletesTheYearAndKeepsToTheWindow) {
    SCRSET.DATORD = 1;
    struct Case {
        const char* month;
        const char* day;
        int idx;
        DayNumber expect;
    } cases[] = {
        {"03", "10", 1, day_from_ymd(27, 3, 10)},
        {"03", "15", 1, day_from_ymd(27, 3, 15)},
        {"03", "16", 1, 0},                         // a year back: outside the window
        {"03", "16", -1, day_from_ymd(26, 3, 16)},  // without the window check
        {"02", "08", 1, day_from_ymd(27, 2, 8)},    // the oldest day of the window
        {"02", "07", 1, 0},
    };
    // No year is typed. 16 March 2027 would lie after the newest day, so the year becomes 2026,
    // which idx 1 refuses and idx -1 lets through. 8 February is 35 days before 15 March and still
    // belongs to the window. The start value 99 shows that a refusal sets the day to 0.
    for (const auto& c : cases) {
        DayNumber day = 99;
        Action action = Action::Enter;
        type(c.month);
        key_push(BiosKey::Tab);
        type(c.day);
        key_push(BiosKey::Tab);
        ENTDAT(day, '1', action, c.idx);
        EXPECT_EQ(day, c.expect) << c.month << "/" << c.day << " idx " << c.idx;
    }
    // The last case was refused, so the window is still on the message line, month first because
    // DATORD is 1.
    EXPECT_EQ(message(), " 2/ 8/27 -  3/15/27 !");
    DayNumber day = 99;
    Action action = Action::Enter;
    type("03");
    key_push(BiosKey::Tab);
    type("10");
    key_push(BiosKey::Tab);
    ENTDAT(day, '1', action, 1);
    // An accepted date shows its weekday in place of the window.
    EXPECT_EQ(message(), "Wednesday     ");
}

TEST_F(HourEntry, WrongMonthsAndDaysAreRefusedAndEnterKeepsTheDate) {
    SCRSET.DATORD = 2;  // day first
    DayNumber start = day_from_ymd(27, 3, 1);
    for (const char* bad_day : {"32", "-1"}) {
        DayNumber day = start;
        Action action = Action::Enter;
        // The wrong day is refused and 09 taken in its place, then month -2 is refused and 03
        // taken, which gives 9 March. If a wrong value were accepted, the keys after it would land
        // in the wrong field.
        type(bad_day);
        key_push(BiosKey::Tab);
        type("09");
        key_push(BiosKey::Tab);
        type("-2");
        key_push(BiosKey::Tab);
        type("03");
        key_push(BiosKey::Tab);
        ENTDAT(day, '1', action, 1);
        EXPECT_EQ(day, day_from_ymd(27, 3, 9)) << bad_day;
    }
    DayNumber day = start;
    Action action = Action::Enter;
    type("09");
    key_push(BiosKey::Enter);
    ENTDAT(day, '1', action, 1);
    EXPECT_EQ(day, start);
    EXPECT_EQ(action, Action::Enter);
    // Tab accepts the 09, but the date changes only when both fields are done, so Enter after
    // going back still returns 1 March.
    type("09");
    key_push(BiosKey::Tab);
    key_push(BiosKey::Esc);  // back to the first field, then Enter there
    key_push(BiosKey::Enter);
    ENTDAT(day, '1', action, 1);
    EXPECT_EQ(day, start);
}

TEST_F(HourEntry, WindowOfThirtyFiveDaysAndAWrongSystemDate) {
    EXPECT_EQ(DAY35(2, 8), day_from_ymd(27, 2, 8));
    EXPECT_EQ(DAY35(12, 31), 0);
    EXPECT_EQ(DAY35(3, 14), day_from_ymd(27, 3, 14));
    EXPECT_EQ(DAY35(3, 16), 0);
    EXPECT_EQ(message(), " 8/ 2/27 - 15/ 3/27 !");
    // Cleared so that the same text below must come from DATYR and not from the DAY35 call before
    // it.
    msg_show("");
    int year = 5;
    DayNumber day = 5;
    DATYR(3, 0, year, day, false);  // a day of 0 names no date: the window is shown
    EXPECT_EQ(day, 0);
    EXPECT_EQ(message(), " 8/ 2/27 - 15/ 3/27 !");
    DATYR(3, 0, year, day, true);
    EXPECT_EQ(day, 0);
    EXPECT_EQ(year, 0);
    ::setenv("KADENTRA_NOW", "1988-06-01T12:00:00", 1);
    // The clock now lies decades before BASDAT, which is still 15 March 2027. Starting from 5
    // shows that this call set the day to 0, and the Esc is queued ahead because nobody can press
    // a key if one is awaited.
    year = 5;
    day = 5;
    key_push(BiosKey::Esc);
    DATYR(3, 10, year, day, false);
    EXPECT_EQ(day, 0);
}

TEST(DaypartBounds, MarksTurnBoundariesIntoHoursOnceAndLeaveTheSetUpAlone) {
    struct Case {
        std::array<Word, 5> stored;
        const char* marks;
        std::array<Word, 5> hours;
    } cases[] = {
        {{0, 5, 0, 6, 0}, "M NPM", {1, 6, 13, 19, 25}},
        {{5, 9, 3, 7, 1}, "  PP ", {6, 10, 16, 20, 26}},  // the last daypart runs past midnight
        {{10, 2, 0, 0, 0}, "     ", {11, 27, 25, 25, 25}},
    };
    // Each boundary becomes its clock hour plus 1, with 12 more for N or P: 3 P is 16. One that
    // would fall before the boundaries ahead of it gets another 24, but only once: after 10, the 2
    // becomes 3 + 24 = 27, and the 0 after that becomes 25, not 49.
    for (const auto& c : cases) EXPECT_EQ(HRMARK(c.stored, Text<5>(c.marks)), c.hours) << c.marks;
    SETUP.DPBND = {5, 9, 3, 7, 1};
    SETUP.DPMARK = "  PP ";
    // Two calls must agree because the conversion has to leave SETUP as it was. If it stored its
    // result there, the second call would convert hours that were already converted.
    EXPECT_EQ(daypart_bounds(), daypart_bounds());
    EXPECT_EQ(SETUP.DPBND, (std::array<Word, 5>{5, 9, 3, 7, 1}));
}

TEST(Calendar, WeekdaysAndNextDaysFollowTheLeapYearsOfTheCalendar) {
    struct Check {
        int month, day, year, bad;
    } checks[] = {{2, 29, 90, 1}, {2, 29, 92, 0}, {2, 29, 0, 0}, {2, 29, 4, 0}, {13, 1, 92, 1},
                  {0, 1, 92, 1},  {-1, 1, 92, 1}, {1, -1, 92, 1}, {1, 0, 92, 1}, {4, 31, 92, 1}};
    // Years have two digits: 0 and 4 are leap years, so 29 February is good there and bad in 90.
    // The start value 7 makes sure WEEKDY writes the flag for good dates too.
    for (const auto& c : checks) {
        int weekday = 0, bad = 7;
        WEEKDY(c.month, c.day, c.year, weekday, bad);
        EXPECT_EQ(bad, c.bad) << c.month << "/" << c.day << "/" << c.year;
    }
    int weekday = 0, bad = 0;
    WEEKDY(1, 1, 73, weekday, bad);
    EXPECT_EQ(weekday, 1);  // 1 January 1973 was a Monday

    struct Next {
        YMD from, to;
    } nexts[] = {{{0, 2, 28}, {0, 2, 29}}, {{0, 2, 29}, {0, 3, 1}},   {{99, 2, 28}, {99, 3, 1}},
                 {{99, 12, 31}, {0, 1, 1}}, {{4, 2, 28}, {4, 2, 29}}, {{27, 4, 30}, {27, 5, 1}},
                 {{27, 2, 30}, {0, 0, 0}},  {{27, -1, 3}, {0, 0, 0}}, {{27, 3, -4}, {0, 0, 0}}};
    // Year 99 is followed by 0. A date that does not exist gives all zeros instead of the nearest
    // real day.
    for (const auto& n : nexts)
        EXPECT_EQ(NXTDAY(n.from.year, n.from.month, n.from.day), n.to) << n.from.month << "/" << n.from.day;
}

TEST(Codes, LevelAndSlotCodes) {
    struct Case {
        int level, slot;
        char c1, c2;
    } cases[] = {{2, 7, '2', '7'}, {1, 12, '1', 'C'}, {1, 40, 'A', '4'}, {1, 46, 'B', '0'}, {3, 35, '3', 'Z'}};
    // Up to slot 35 the code is the level and one character, with letters from 10 on, so 12 is C
    // and 35 is Z. Higher slots use both characters for slot - 36: 40 leaves 4 and gives A4, 46
    // leaves 10 and gives B0. That form has no room for the level, and it unpacks as level 1.
    for (const auto& c : cases) {
        int level = c.level, slot = c.slot;
        char c1 = ' ', c2 = ' ';
        CODCNV('P', level, slot, c1, c2);
        EXPECT_EQ(std::string({c1, c2}), std::string({c.c1, c.c2})) << c.level << "/" << c.slot;
        level = slot = -1;
        CODCNV('U', level, slot, c1, c2);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(slot, c.slot);
    }
    int level = 5, slot = 0;
    char c1 = ' ', c2 = ' ';
    CODCNV('X', level, slot, c1, c2);
    EXPECT_EQ(c1, '1');
    EXPECT_EQ(level, 1);

    struct Song {
        int tempo, timbre;
        const char* shown;
    } songs[] = {{0, 0, "    "}, {1, 1, "SS11"}, {6, 10, "MF25"}, {7, 21, "FS51"}, {9, 25, "FF55"}};
    // Tempo 1 to 9 and timbre 1 to 25 each pack an opening and a closing value. Tempo 6 is 5 = 1 *
    // 3 + 2, the second and third of S, M, F; timbre 10 is 9 = 1 * 5 + 4, shown as 25. 0 shows
    // blanks.
    for (const auto& s : songs) {
        TempoTimbre t = TMPTMB(static_cast<Byte>(s.tempo), static_cast<Byte>(s.timbre));
        EXPECT_EQ(std::string({t.tempo_open, t.tempo_close, t.timbre_open, t.timbre_close}), s.shown);
    }
}

}  // namespace
}  // namespace kad
