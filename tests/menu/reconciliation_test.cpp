// Reconciliation, both screens: from the keys typed to the lines shown and the hour, histories and lengths
// written; the station stays sound.

#include <array>

#include "data/day_schedule.h"
#include "data/hour_update.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "menu/reconciliation/played_lengths.h"
#include "menu/reconciliation/reconciliation.h"
#include "platform/fatal.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/station_checker.h"

namespace kad {
namespace {

constexpr int HOUR = 11;  // 10 AM
const YMD BASE{26, 3, 15};

class Reconcile : public MenuTest {
  protected:
    void open(const std::string& edition = "1", bool day_first = false) {
        std::string text = tiny_station_text()["station.txt"] + "edition = " + edition + "\n";
        if (day_first) text.replace(text.find("month first"), 11, "day first");
        build({{"station.txt", text}});
        OPLP();
        IOSTN('R', SETUP);
        OPTUNE();
        // Carts 1, 4 and 5 are scheduled in positions 1 to 3 of 10 AM on the base date.
        schedule(BASE, HOUR, {1, 4, 5});
        file_close_range(1, 49);
        fms_init('C', 'N');
    }
    static void schedule(const YMD& date, int hour, std::vector<Word> carts) {
        ASSERT_EQ(schedule_hour(date, hour, carts), HourChange::Applied);
    }
    /// The hour as stored, with its minutes, after the screen has closed its files.
    struct Stored {
        std::array<Word, 4> carts{};
        int minutes = 0;
        int resume = 0;
    };
    static Stored stored(const YMD& date, int hour) {
        OPLP();
        DayGrid grid;
        HourTables tables;
        IODAY('R', date.year, date.month, date.day, grid, tables);
        file_close(LP_UNIT);
        Stored s;
        for (int p = 1; p <= 4; ++p) s.carts[static_cast<std::size_t>(p - 1)] = grid.at(p, hour);
        s.minutes = static_cast<unsigned char>(tables.letters[static_cast<std::size_t>(hour - 1)]);
        s.resume = tables.values[static_cast<std::size_t>(hour - 1)];
        return s;
    }
    void expect_sound() {
        auto findings = check_station(dir.path());
        EXPECT_TRUE(findings.empty()) << findings_text(findings);
    }
    /// The screen row of line p.
    static std::string line(int p) { return screen_text(3 + p); }
};

TEST_F(Reconcile, TypedCartsReplaceAndClearLinesAndTheHourIsWritten) {
    open();
    type("10A0315");  // 10 AM on 15 March
    type("7\t");      // line 1: cart 7 was played in place of 1
    type("\t");       // line 2: as scheduled
    type("0\t");      // line 3: nothing was played
    type("\r");       // line 4: to the action prompt
    EXPECT_THROW(RECONC(), Fatal);
    EXPECT_NE(line(1).find("LAST ONE"), std::string::npos) << screen();
    EXPECT_NE(line(1).find(">"), std::string::npos);
    EXPECT_NE(line(2).find("HELLO"), std::string::npos) << screen();
    EXPECT_EQ(line(3).find("CAFE DAYS"), std::string::npos) << screen();
    file_close_range(1, 49);
    EXPECT_EQ(stored(BASE, HOUR).carts, (std::array<Word, 4>{1, 4, 5, 0})) << "nothing is written before C";

    key_clear_queue();
    type("10A0315" "7\t\t0\t\r" "C\r");
    RECONC();
    Stored s = stored(BASE, HOUR);
    EXPECT_EQ(s.carts, (std::array<Word, 4>{7, 4, 0, 0}));
    EXPECT_EQ(s.minutes, (179 + 180 + 30) / 60);
    expect_sound();
}

TEST_F(Reconcile, NothingIsWrittenWithoutAnHourAndTheMinutesAreKeptWhenNoCartChanged) {
    open();
    const auto lp = bytes_of("11LP.DAT");
    type("10A\r" "C");  // Enter at the date: no hour is loaded
    EXPECT_THROW(RECONC(), Fatal);
    EXPECT_NE(message().find("CHOOSE AN HOUR AND A DATE FIRST"), std::string::npos) << message();
    file_close_range(1, 49);
    EXPECT_EQ(bytes_of("11LP.DAT"), lp);

    key_clear_queue();
    type("10A0315\r" "C\r");
    RECONC();
    EXPECT_EQ(stored(BASE, HOUR).minutes, (200 + 180 + 190 + 30) / 60);
    EXPECT_EQ(stored(BASE, HOUR).carts, (std::array<Word, 4>{1, 4, 5, 0}));
    expect_sound();
}

TEST_F(Reconcile, EscOnTheFirstLineGoesBackToTheDaysField) {
    open();
    type("10A0314" "\x1b" "15");  // the 14th had nothing at 10 AM; Esc, and the day becomes the 15th
    EXPECT_THROW(RECONC(), Fatal);
    EXPECT_NE(screen_text(2).find("Date  3/15"), std::string::npos) << screen_text(2);
    EXPECT_NE(line(1).find("BLUE RIVER"), std::string::npos) << screen();

    key_clear_queue();
    type("10A0315" "\x1b\x1b\x1b" "P");  // back to the day, the month, then the hour's letter: 10 PM
    EXPECT_THROW(RECONC(), Fatal);
    EXPECT_NE(screen_text(2).find("Hour 10P"), std::string::npos) << screen_text(2);
}

TEST_F(Reconcile, UnknownCartsAndActionsAreRefused) {
    open();
    type("10A0315" "6\t");  // cart 6 is no song
    EXPECT_THROW(RECONC(), Fatal);
    EXPECT_NE(message().find("SONG NUMBER INVALID"), std::string::npos) << message();

    key_clear_queue();
    type("10A0315\r" "X");
    EXPECT_THROW(RECONC(), Fatal);
    EXPECT_NE(message().find("INVALID ACTION CODE"), std::string::npos) << message();
}

TEST_F(Reconcile, NextAtTheLastHourMovesToTheNextDayButNotPastTheWindow) {
    open();
    OPLP();
    OPTUNE();
    schedule({26, 3, 14}, 24, {5});
    file_close_range(1, 49);
    // 11 PM on 14 March, then N: midnight of 15 March, written on the way.
    type("11P0314\r" "N");
    EXPECT_THROW(RECONC(), Fatal);
    EXPECT_NE(screen_text(2).find("Hour 12M"), std::string::npos) << screen();
    EXPECT_NE(screen_text(2).find("Date  3/15"), std::string::npos) << screen_text(2);
    file_close_range(1, 49);

    // At 11 PM of the base date N writes, and stays: the window ends there.
    key_clear_queue();
    type("11P0315\r" "N");
    EXPECT_THROW(RECONC(), Fatal);
    EXPECT_NE(message().find("HOURS CAN BE RECONCILED FROM 2/ 8/26 TO 3/15/26"), std::string::npos) << message();
    file_close_range(1, 49);
    expect_sound();
}

TEST_F(Reconcile, TheWindowIsNamedInWordsInEitherDateOrder) {
    open("1", true);
    type("11P1503\r" "N");
    EXPECT_THROW(RECONC(), Fatal);
    EXPECT_NE(message().find("HOURS CAN BE RECONCILED FROM 8/ 2/26 TO 15/ 3/26"), std::string::npos) << message();
}

TEST_F(Reconcile, TheBroadcasterScreenKeepsTheLengthsPlayed) {
    open("2");
    EXPECT_FALSE(fs::exists("11VARN.DAT"));
    type("10A0315");
    type("\t" "03" "05");  // line 1 kept, played 3:05
    type("7\t");           // line 2: cart 7, its own length
    type("\r" "C\r");
    ZOVRCN();
    ASSERT_EQ(fs::file_size("11VARN.DAT"), 642u * 512u);
    OPVARN();
    DayGrid played;
    IOVARN('R', BASE.year, BASE.month, BASE.day, played);
    file_close(VARN_UNIT);
    EXPECT_EQ(played.at(1, HOUR), 185);
    EXPECT_EQ(played.at(2, HOUR), 179);
    EXPECT_EQ(played.at(3, HOUR), 190) << "a position with no length recorded takes its song's";
    Stored s = stored(BASE, HOUR);
    EXPECT_EQ(s.carts, (std::array<Word, 4>{1, 7, 5, 0}));
    EXPECT_EQ(s.resume, 3);
    expect_sound();

    // Walking down the lines changes no length; a part typed changes only that part.
    key_clear_queue();
    type("10A0315");
    type("\t\t\t");    // line 1: cart, minutes and seconds left blank
    type("\t\t" "10");  // line 2: the minutes kept, 10 seconds
    type("\r" "C\r");
    ZOVRCN();
    OPVARN();
    IOVARN('R', BASE.year, BASE.month, BASE.day, played);
    file_close(VARN_UNIT);
    EXPECT_EQ(played.at(1, HOUR), 185);
    EXPECT_EQ(played.at(2, HOUR), 130);

    // The lengths show again when the hour comes back.
    key_clear_queue();
    type("10A0315");
    EXPECT_THROW(ZOVRCN(), Fatal);
    EXPECT_NE(line(1).find("03:05"), std::string::npos) << line(1);
    EXPECT_NE(line(2).find("02:10"), std::string::npos) << line(2);
}

}  // namespace
}  // namespace kad
