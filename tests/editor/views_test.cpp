#include "tests/editor/editor_fixture.h"

#include "data/day_schedule.h"
#include "data/names.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "editor/windows/flow.h"
#include "screen/day_numbers.h"
#include "screen/dos_services.h"
#include "screen/text.h"

namespace kad {
namespace {

class OverviewTest : public EditorTest {
  protected:
    /// The overview's cell of a column (1..4) and position (1..20): the pick mark and the 17 cells after it.
    static std::string cell(int column, int position) { return row(position + 3, 1 + (column - 1) * 20, 18); }
    static std::string heading(int column) { return row(2, 1 + (column - 1) * 20, 18); }

    /// The day prompt on the base day at hour 11P (hour 24).
    static void last_hour_of_today() {
        DosDate today = sys_date();
        auto two = [](int v) { return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)}; };
        type(two(today.month) + two(today.day));
        type("11P");  // the hour field is left as soon as it is full
    }
};

TEST_F(OverviewTest, OnTheFirstHourItShowsHoursOneToFourWithTheCursorInTheFirstColumn) {
    key_push(BiosKey::Enter);
    key_push(BiosKey::F2);
    type("J");
    run({});
    EXPECT_EQ(heading(1).substr(15, 3), "12M");
    EXPECT_EQ(heading(4).substr(15, 3), " 3A");
    EXPECT_EQ(cell(1, 1)[0], '*');
    EXPECT_EQ(message().substr(0, 14), "J marks a song");
}

TEST_F(OverviewTest, TheHeadingNamesTheWeekdayInEightCharactersOfTheStationsLanguage) {
    struct Case {
        int language;
        const char* wednesday;
    };
    for (Case c : {Case{1, "Wednesda"}, Case{5, "Mittwoch"}}) {
        fresh_station();
        file_open(LP_UNIT, "11LP.DAT", LP_RECORD, OpenHow::Existing);
        IOSTN('R', SETUP);
        SETUP.LANG = static_cast<Word>(c.language);
        IOSTN('W', SETUP);
        file_close(LP_UNIT);
        DayNumber today = day_from_ymd(two_digit_year(sys_date().year), sys_date().month, sys_date().day);
        DayNumber wednesday = today;
        while (weekday_of(wednesday) != 3) --wednesday;
        YMD date = day_to_ymd(wednesday);
        auto two = [](int v) { return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)}; };
        type(two(date.month) + two(date.day));
        type("12M");
        key_push(BiosKey::F2);
        run({});
        EXPECT_EQ(heading(1), std::string(DAYTXT(wednesday).view().substr(0, 5)) + " " + c.wednesday + " 12M");
        EXPECT_EQ(heading(2).substr(6), std::string(c.wednesday) + "  1A");
    }
}

TEST_F(OverviewTest, OnTheLastHourItShowsTheLastFourAndRightInTheLastColumnStays) {
    last_hour_of_today();
    key_push(BiosKey::F2);
    key_push(BiosKey::Right);  // the last hour is shown: no scroll, the cursor stays
    type("J");
    run({});
    EXPECT_EQ(ed.hour, 24);
    EXPECT_EQ(heading(1).substr(15, 3), " 8P");
    EXPECT_EQ(heading(4).substr(15, 3), "11P");
    EXPECT_EQ(cell(4, 1)[0], '*');
    EXPECT_EQ(cell(3, 1)[0], ' ');
}

TEST_F(OverviewTest, ASwapAcrossAScrollMovesTheSongAndTheSaveWritesIt) {
    key_push(BiosKey::Enter);
    key_push(BiosKey::PgDn);
    key_push(BiosKey::PgDn);  // hour 3
    type("N");
    key_push(BiosKey::F2);    // hours 2 to 5, the cursor on hour 3
    type("J");
    key_push(BiosKey::Right);
    key_push(BiosKey::Right);
    key_push(BiosKey::Right);  // past the last column: hours 3 to 6, the cursor on hour 6
    key_push(BiosKey::Down);
    key_push(BiosKey::Down);
    type("J");
    key_push(BiosKey::F10);
    key_push(BiosKey::PgDn);  // saves the day
    run({});
    ASSERT_EQ(ed.hour, 4);
    DayNumber day = ed.day;
    Word moved = stored_hour(day, 6)[2];
    EXPECT_GT(moved, 0);
    EXPECT_EQ(stored_hour(day, 3)[0], 0);
    auto found = findings();
    EXPECT_TRUE(found.empty()) << findings_text(found);
}

TEST_F(OverviewTest, TheHourScreenTakesBackASongSwappedIntoItsHour) {
    key_push(BiosKey::Enter);
    type("N");
    key_push(BiosKey::F2);
    type("J");
    key_push(BiosKey::Right);  // hour 2
    type("J");                 // hour 2's empty position 1 for line 1's song
    key_push(BiosKey::Left);
    key_push(BiosKey::Down);
    type("J");
    key_push(BiosKey::Right);
    key_push(BiosKey::Up);
    type("J");                 // and back, to line 2
    key_push(BiosKey::F10);
    run({});
    EXPECT_EQ(ed.line[1].cart, 0);
    EXPECT_GT(ed.line[2].cart, 0);
    EXPECT_NE(title(2), " ***** UNSCHEDULED **** ");
    EXPECT_TRUE(ed.changed);
}

// The lines that a swap changed come back marked, and the detail fields no longer tell of the song that
// the current line held before: its last play would be another song's, and its too-close mark false.
TEST_F(OverviewTest, ASwapIntoTheHourMarksItsLinesAndBlanksTheDetailsOfTheSongGone) {
    auto again = [&] {
        fms_close_lib();
        file_close_range(1, 49);
        key_clear_queue();
        ed = Editor{};
    };
    key_push(BiosKey::Enter);
    run({});
    const std::string no_details[] = {row(23), row(24)};
    again();
    key_push(BiosKey::Enter);
    type("N");
    run({});
    const Word song = ed.line[1].cart;
    ASSERT_GT(song, 0);
    // The song also plays at 2A, so that line 1 shows a last play once it holds the song.
    DayGrid grid;
    HourTables tables;
    read_day(ed.day, grid, tables);
    grid.at(5, 3) = song;
    YMD d = day_to_ymd(ed.day);
    IODAY('W', d.year, d.month, d.day, grid, tables);
    again();

    key_push(BiosKey::Enter);
    type("N");
    run({});
    ASSERT_EQ(ed.line[1].cart, song);
    ASSERT_NE(row(23), no_details[0]);
    again();
    key_push(BiosKey::Enter);
    type("N");
    key_push(BiosKey::F2);
    type("J");
    key_push(BiosKey::Down);
    type("J");  // line 1's song to the empty position 2
    key_push(BiosKey::F10);
    run({});
    EXPECT_EQ(ed.line[1].cart, 0);
    EXPECT_EQ(ed.line[2].cart, song);
    EXPECT_EQ(row(3, 2, 1), " ") << "line 1 holds its loaded position again";
    EXPECT_EQ(row(4, 2, 1), "\xF9") << "line 2 holds another song than it was loaded with";
    EXPECT_EQ(row(23), no_details[0]);
    EXPECT_EQ(row(24), no_details[1]);
}

TEST_F(OverviewTest, URemovesASongAndF6ShowsTitles) {
    key_push(BiosKey::Enter);
    type("N");
    key_push(BiosKey::Down);
    type("N");
    key_push(BiosKey::F2);  // the cursor starts on line 2
    key_push(BiosKey::function(6));
    type("U");
    run({});
    SONG song;
    IOTUNE('R', ed.grid.at(1, 1), song);
    Name name;
    IOTITL('R', song.TITLID, name);
    EXPECT_EQ(cell(1, 1).substr(1, 16), std::string(name.view().substr(0, 16)));
    EXPECT_EQ(cell(1, 1)[17], song.CAT);
    EXPECT_EQ(ed.grid.at(2, 1), 0);
    EXPECT_EQ(cell(1, 2), std::string(18, ' '));
}

// F9 asks about a day that differs from its last save, also after Esc in a song list cleared the changed
// flag; Esc at the question stays in the overview, F2 keeps the changes, F3 drops them with the current
// hour's lines.
TEST_F(OverviewTest, F9AsksWheneverTheDayDiffersFromItsSave) {
    struct Case {
        std::vector<KeyCode> answer;
        bool asking, kept;
    };
    for (const Case& c : {Case{{}, true, true}, Case{{BiosKey::Esc, BiosKey::function(9), BiosKey::F2}, false, true},
                          Case{{BiosKey::function(3)}, false, false}}) {
        fresh_station();
        key_push(BiosKey::Enter);
        type("N");
        key_push(BiosKey::Down);
        type("K");
        key_push(BiosKey::Esc);  // leaves the song list: the changed flag is cleared
        key_push(BiosKey::F2);
        key_push(BiosKey::function(9));
        for (KeyCode k : c.answer) key_push(k);
        run({});
        EXPECT_EQ(message().substr(0, 29) == "Keep the changes of this day?", c.asking) << c.answer.size();
        if (c.asking) continue;
        EXPECT_EQ(ed.line[1].cart != 0, c.kept) << c.answer.size();
        EXPECT_EQ(ed.grid.at(1, 1) != 0, c.kept);
        EXPECT_EQ(title(1) == " ***** UNSCHEDULED **** ", !c.kept);
    }
}

TEST_F(OverviewTest, F9WithNothingChangedReadsTheStoredDayWithoutAsking) {
    key_push(BiosKey::Enter);
    key_push(BiosKey::F2);
    key_push(BiosKey::function(9));
    type("N");  // on the hour screen again
    run({});
    EXPECT_NE(message().substr(0, 4), "Keep");
    EXPECT_GT(ed.line[1].cart, 0);
}

// Charts: a bar reaches up to its value's row with D2h on top and BAh below; no song, no bar.
TEST(FlowCharts, BarsReachTheSongsValueWithTheirPositionCodesBelow) {
    FlowData flow;
    flow.song[1] = true;
    flow.tempo[1] = 5;  // M opening, M closing
    flow.mood[1] = 4;
    flow.type[1] = 2;
    flow.code[1] = '*';
    flow.song[2] = false;
    flow.tempo[2] = 9;
    flow.code[2] = ' ';
    auto column = [](const ChartRows& rows, int p) {
        std::string s;
        for (int r = 1; r <= CHART_ROWS; ++r) s += rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(3 * p + 9)];
        return s;
    };
    const std::string none(9, ' ');
    ChartRows tempo = FLTEMP(flow);
    EXPECT_EQ(tempo[5].view().substr(9, 2), "MM");
    EXPECT_EQ(column(tempo, 1), "    \xD2\xBA\xBA\xBA\xBA");
    EXPECT_EQ(column(tempo, 2), none);
    EXPECT_EQ(tempo[9][11], '*');
    EXPECT_EQ(tempo[1].view().substr(9, 2), "FF");
    EXPECT_EQ(tempo[9].view().substr(9, 2), "SS");

    ChartRows mood = FLMOOD(flow);
    EXPECT_EQ(column(mood, 1), "  \xD2\xBA\xBA\xBA\xBA\xBA\xBA");  // value 4: rows 3 and 4
    EXPECT_EQ(mood[1][10], '5');
    EXPECT_EQ(mood[2][10], ' ');
    EXPECT_EQ(mood[9][10], '1');

    ChartRows type = FLTYPE(flow);
    EXPECT_EQ(column(type, 1), "       \xD2\xBA");
    EXPECT_EQ(type[1][10], ' ');  // 9 has no label
    EXPECT_EQ(type[3][10], '7');
}

TEST_F(EditorTest, F8ShowsTheChartsInTurnAndEscPutsTheScreenBack) {
    key_push(BiosKey::Enter);
    type("N");
    key_push(BiosKey::function(8));
    key_push(BiosKey::typed(' '));
    run({});
    std::string screen;
    for (int r = 0; r < 25; ++r) screen += row(r);
    EXPECT_NE(screen.find("Flow of the hour: Tempo"), std::string::npos);
    EXPECT_NE(row(24).find("20"), std::string::npos);  // the chart sits at the bottom for line 1
    key_push(BiosKey::Esc);
    type(" ");
    run({});
    EXPECT_EQ(row(24, 0, 7), " Action");
}

}  // namespace
}  // namespace kad
