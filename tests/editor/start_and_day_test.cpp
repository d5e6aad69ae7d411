#include "tests/editor/editor_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/day_schedule.h"
#include "data/songs.h"
#include "data/station_files.h"

namespace kad {
namespace {

TEST_F(EditorTest, OpensTheOldestDayOfAnEmptyWindowAndLeavesForTheMenuOnEsc) {
    EXPECT_EQ(run({BiosKey::Esc}), "MAIN 4");
    EXPECT_EQ(ed.day, ed.window.base_day - 35);
    EXPECT_EQ(ed.hour, 1);
}

TEST_F(EditorTest, EnterOnTheDateShowsTheHourAsItsClockLaysItOut) {
    run({BiosKey::Enter});
    EXPECT_EQ(row(1, 36, 8), "Hour 12M");
    EXPECT_EQ(title(1), " ***** UNSCHEDULED **** ");
    EXPECT_EQ(row(3, 0, 1), "*");  // the first position follows the hour's first break
    EXPECT_EQ(row(0).substr(0, 14), "N/B next/prev ");
}

// "6" typed over the hour 12M shows 62M: Enter there, which takes nothing typed, must not open 12M as if
// it were asked for. The hour is refused and edited again; Esc to the date shows the hour Enter opens.
TEST_F(EditorTest, AnHourThatTheDayDoesNotHaveIsRefusedAndEditedAgain) {
    struct Case {
        const char* what;
        std::vector<KeyCode> after;
        const char* shown;
        const char* message;
        int opened;  // 0: the day prompt is still open
    } cases[] = {
        {"Enter", {BiosKey::Enter}, "Hour 12M", "12M, 1A - 11A, 12N, 1P - 11P", 0},
        {"Enter, then 6A", {BiosKey::Enter, ' ', '6', 'A'}, "Hour  6A", "N/B next/prev", 7},
        {"Esc to the date", {BiosKey::Esc}, "Hour 12M", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_station();
        key_push(BiosKey::Tab);
        key_push(BiosKey::Tab);
        type("6");
        for (KeyCode k : c.after) key_push(k);
        run({});
        EXPECT_EQ(row(1, 36, 8), c.shown);
        EXPECT_EQ(row(0).substr(0, std::string(c.message).size()), c.message);
        EXPECT_EQ(row(1, 46, 7) != "Clock  ", c.opened != 0) << row(1);
        if (c.opened) {
            EXPECT_EQ(ed.hour, c.opened);
        }
    }
}

TEST_F(EditorTest, PgDnSavesTheHourWithItsListsAndHistoriesAndOpensTheNext) {
    key_push(BiosKey::Enter);
    type("N");
    key_push(BiosKey::Down);
    type("N");
    std::string command = run({BiosKey::PgDn});
    EXPECT_EQ(command, "");
    EXPECT_EQ(ed.hour, 2);
    Word first = ed.grid.at(1, 1), second = ed.grid.at(2, 1);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_NE(first, second);
    DayNumber day = ed.day;
    auto stored = stored_hour(day, 1);
    EXPECT_EQ(stored[0], first);
    EXPECT_EQ(stored[1], second);
    auto found = findings();
    EXPECT_TRUE(found.empty()) << findings_text(found);
}

TEST_F(EditorTest, NextWalksTheRotationAndPassesOverSongsAlreadyInTheHour) {
    key_push(BiosKey::Enter);
    type("N");
    key_push(BiosKey::Up);  // stays on line 1
    type("N");
    run({});
    // Line 1 holds the second song of its list: the first one was offered, then passed on.
    Word cart = ed.line[1].cart;
    EXPECT_GT(cart, 0);
    SONG song;
    IOTUNE('R', cart, song);
    EXPECT_NE(title(1), " ***** UNSCHEDULED **** ");
    EXPECT_EQ(row(3, 3, 1), std::string(1, song.CAT));
}

TEST_F(EditorTest, ActionDDropsEveryChangeSinceTheLastSave) {
    key_push(BiosKey::Enter);
    type("N");
    key_push(BiosKey::Enter);  // the ACTION prompt
    type("D");
    key_push(BiosKey::Enter);  // the day prompt: the same day and hour again
    run({});
    EXPECT_EQ(ed.line[1].cart, 0);
    EXPECT_EQ(title(1), " ***** UNSCHEDULED **** ");
    EXPECT_EQ(stored_hour(ed.day, 1)[0], 0);
}

TEST_F(EditorTest, ActionCSavesAndComesBackToTheActionPrompt) {
    key_push(BiosKey::Enter);
    type("N");
    key_push(BiosKey::Enter);
    type("C");
    run({});
    EXPECT_FALSE(ed.changed);
    EXPECT_GT(stored_hour(ed.day, 1)[0], 0);
    EXPECT_EQ(row(0).substr(0, 7), "ACTION:");
    auto found = findings();
    EXPECT_TRUE(found.empty()) << findings_text(found);
}

TEST_F(EditorTest, EscAtTheActionPromptKeepsTheChangesAndGoesToTheHourThenTheDateThenTheMenu) {
    key_push(BiosKey::Enter);
    type("N");
    key_push(BiosKey::Enter);
    key_push(BiosKey::Esc);  // to the hour field
    key_push(BiosKey::Esc);  // to the date
    EXPECT_EQ(run({BiosKey::Esc}), "MAIN 4");
    EXPECT_GT(ed.grid.at(1, 1), 0);  // kept in memory, never written
    EXPECT_EQ(stored_hour(ed.day, 1)[0], 0);
}

TEST_F(EditorTest, PgUpBeforeTheOldestDayLeavesDayAndHourAsTheyWere) {
    run({});
    EXPECT_EQ(message().substr(0, 27), "Type the date and the hour;");  // not the hour screen's keys
    EXPECT_EQ(row(1, 36, 8), "Hour 12M");  // the hour that Enter on the date opens
    fresh_station();
    key_push(BiosKey::Enter);
    run({BiosKey::PgUp});
    EXPECT_EQ(ed.day, ed.window.base_day - 35);
    EXPECT_EQ(ed.hour, 1);
    EXPECT_NE(message().find(" - "), std::string::npos) << message();  // the window's range stays in sight
}

TEST_F(EditorTest, AnOverdueBackupReminderStaysOverTheStartUntilTheFirstKey) {
    struct Case {
        std::initializer_list<KeyCode> keys;
        const char* shown;
    };
    for (const Case& c : {Case{{}, "BACKUPS NOT TAKEN IN TWO WEEKS, PLEASE BACKUP !"},
                          Case{{BiosKey::Ins}, "Type the date and the hour;"}}) {
        fresh_station();
        file_open(LP_UNIT, "11LP.DAT", LP_RECORD, OpenHow::Existing);
        IOSTN('R', SETUP);
        SETUP.BAKDAT = {1, 2, 20};
        IOSTN('W', SETUP);
        file_close(LP_UNIT);
        run(c.keys);
        EXPECT_EQ(message().substr(0, std::string(c.shown).size()), c.shown) << c.keys.size();
    }
}

TEST_F(EditorTest, ASongFileThatEndsBeforeTheLastSongEndsTheEditorNamingTheFile) {
    std::filesystem::resize_file("11TUNE.DAT", 200 * TUNE_RECORD + 40);  // 200 songs and part of one
    try {
        run({BiosKey::Esc});
        FAIL() << "the editor started on a song file that lacks songs";
    } catch (const Fatal& f) {
        EXPECT_EQ(std::string(f.what()), "11TUNE.DAT is damaged: record 201 (the song of cart 201) is missing or short");
    }
}

TEST_F(EditorTest, MoreSongsThanTheTableHoldsSayItAndLeaveForTheMenuWritingNothing) {
    file_open(LP_UNIT, "11LP.DAT", LP_RECORD, OpenHow::Existing);
    IOSTN('R', SETUP);
    SETUP.NSONGS = MOST_SONGS + 1;
    IOSTN('W', SETUP);
    file_close(LP_UNIT);
    auto before = [] {
        std::ifstream lp("11LP.DAT", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(lp), {});
    }();
    EXPECT_EQ(run({BiosKey::Esc}), "MAIN 4");
    EXPECT_EQ(ed.songs.count, 0);
    file_close_range(1, 49);
    std::ifstream lp("11LP.DAT", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lp), {}), before);
}

}  // namespace
}  // namespace kad
