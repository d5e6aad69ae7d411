// The not-scheduled report: from the hours stored and their clocks to the cells shown and printed.

#include <string>

#include "menu/not_scheduled/not_scheduled.h"
#include "screen/common_messages.h"
#include "tests/menu/scheduled_station.h"

namespace kad {
namespace {

using NotScheduled = ScheduledStation;

// A cell has room for one character, so ten or more empty positions become a star, as does an hour
// with every position empty: 15 positions with 9 empty give 9, with 10 empty a star, and 3 of 3 a
// star. Nothing empty, or a clock with no positions, gives a blank.
TEST(NotScheduledCell, CountsAndStars) {
    struct Case {
        int positions, empty;
        char cell;
    } cases[] = {
        {12, 3, '3'}, {12, 12, '*'}, {15, 10, '*'}, {15, 9, '9'}, {0, 0, ' '}, {12, 0, ' '}, {25, 20, '*'}, {3, 3, '*'},
    };
    for (const Case& c : cases) EXPECT_EQ(empty_cell(c.positions, c.empty), c.cell) << c.positions << " " << c.empty;
}

TEST_F(NotScheduled, EachHourShowsItsEmptyPositionsOnScreenAndInPrint) {
    build_scheduled();
    const std::vector<Cart> some = {1, 4, 5, 7, 2, 3, 8, 1, 4, 5, 7, 2, 3, 8, 1};
    // Takes the first n carts of the list, so n must not exceed its 15 entries.
    auto first = [&](std::size_t n) { return std::vector<Cart>(some.begin(), some.begin() + static_cast<long>(n)); };
    schedule(base(), 1, first(9));    // 12 positions, 3 empty
    schedule(base(), 3, first(12));   // all filled
    schedule(base(), 11, first(5));   // 15 positions, 10 empty
    schedule(base(), 12, first(14));  // 15 positions, 1 empty
    schedule(base(), 15, first(3));   // a clock without positions
    // Ten days before the base date, which puts this hour in row 11 of the report: row 1 is the
    // base date and each row below is a day older.
    schedule(base() - 10, 2, first(11));

    key_push(BiosKey::Ins);  // a first key, so that the report's message is not held back by a reminder
    EXPECT_FALSE(run(NOSRPT));
    // The field alternates cells and vertical bars, so the even offsets are the 24 hours.
    auto cells = [](const std::string& line) {
        std::string c;
        for (std::size_t i = 0; i < line.size(); i += 2) c += line[i];
        return c;
    };
    // Hour 1 has 12 - 9 = 3 empty, hour 2 has nothing scheduled, hour 3 is full. Hour 11 is a star
    // although 5 carts are in, because 10 are empty. Hour 15 stays blank in spite of its three
    // carts.
    EXPECT_EQ(cells(fms_get_field("LINES", 1)), "3* ********1**          ");
    EXPECT_EQ(cells(fms_get_field("LINES", 2)), "**************          ");
    EXPECT_EQ(cells(fms_get_field("LINES", 11)), "*1************          ");
    EXPECT_EQ(fms_get_field("LINES", 1)[1], '\xB3');
    EXPECT_EQ(fms_get_field("MM1", 1) + "/" + fms_get_field("DD1", 1), " 3/15");
    EXPECT_EQ(fms_get_field("MM1", 11) + "/" + fms_get_field("DD1", 11), " 3/ 5");
    const std::string sunday = day_name(weekday_of(base()), 1, 3);
    EXPECT_EQ(fms_get_field("DAYWK", 1), sunday);
    EXPECT_NE(message().find("The report is complete"), std::string::npos) << message();

    // On screen, as in print, each hour's cell stands under the second character of its heading.
    const std::string hours = screen_text(4, 0, 80), halves = screen_text(5, 0, 80), newest = screen_text(6, 0, 80);
    const std::size_t first_cell = newest.find("\xB3", 1) + 1;  // past the window's border
    // The two heading rows read downwards: hour 1 is 12 over M, hour 2 is 1 over A, hour 13 is 12
    // over N. Labels are two characters wide, so offset 2h + 1 picks the last one, which has to
    // stand above the cell.
    const std::string labels = "12 1 2 3 4 5 6 7 8 9101112 1 2 3 4 5 6 7 8 91011";
    const std::string marks = " M A A A A A A A A A A A N P P P P P P P P P P P";
    for (std::size_t h = 0; h < 24; ++h) {
        EXPECT_EQ(hours[first_cell + 2 * h], labels[2 * h + 1]) << "hour " << h + 1 << "\n" << hours << "\n" << newest;
        EXPECT_EQ(halves[first_cell + 2 * h], marks[2 * h + 1]) << "hour " << h + 1;
    }
    // Confirms that the bar found above is the one before hour 1; a later bar would shift every
    // column compared.
    EXPECT_EQ(newest[first_cell], '3');
    reset();

    type("P");
    EXPECT_FALSE(run(NOSRPT));

    std::vector<std::string> files = find_files("*.prn");
    ASSERT_EQ(files.size(), 1u);
    std::string print = bytes_of(dir.path() / files[0]);
    EXPECT_NE(print.find("         N O T - S C H E D U L E D    R E P O R T"), std::string::npos) << print;
    EXPECT_NE(print.find("\n                " "12 1 2 3 4 5 6 7 8 9101112 1 2 3 4 5 6 7 8 91011"), std::string::npos)
        << print;
    // The cell of hour h stands in column 16 + 2h, under the second character of its heading.
    EXPECT_NE(print.find("\n    03/15   " + sunday + "  3 *   * * * * * * * * 1 * *"), std::string::npos) << print;
    EXPECT_NE(print.find("\n    03/05   "), std::string::npos) << print;
    reset();
    expect_sound();
}

TEST_F(NotScheduled, AnOverdueBackupReminderStaysOverTheReportUntilTheFirstKey) {
    build_scheduled();
    // The record is read before one field is changed, so that writing it back keeps the other
    // settings. The units are closed again before the report runs.
    OPLP();
    IOSTN('R', SETUP);
    SETUP.BAKDAT = {1, 2, 20};
    IOSTN('W', SETUP);
    file_close_range(1, MaxUnit);
    struct Case {
        std::vector<KeyCode> keys;
        const char* shown;
    };
    for (const Case& c : {Case{{}, "BACKUPS NOT TAKEN IN TWO WEEKS, PLEASE BACKUP !"},
                          Case{{BiosKey::Ins}, "The report is complete"}}) {
        for (KeyCode k : c.keys) key_push(k);
        EXPECT_FALSE(run(NOSRPT));
        // Only the start is compared, since the message row is read at full screen width.
        EXPECT_EQ(message().substr(0, std::string(c.shown).size()), c.shown) << c.keys.size();
        reset();
    }
}

// X does not end the report and R does, with its window and both station units closed. Without a P
// no print file appears.
TEST_F(NotScheduled, OnlyRLeaves) {
    build_scheduled();
    type("XR");
    EXPECT_TRUE(run(NOSRPT));
    EXPECT_EQ(_fms.open, 0);
    EXPECT_FALSE(file_is_open(LP_UNIT));
    EXPECT_FALSE(file_is_open(CLOCKS_UNIT));
    EXPECT_TRUE(find_files("*.prn").empty());
}

}  // namespace
}  // namespace kad
