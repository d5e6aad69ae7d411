#include <filesystem>

#include "tests/editor/editor_fixture.h"

#include "data/catalog.h"
#include "data/day_schedule.h"
#include "screen/day_numbers.h"
#include "screen/dos_services.h"

namespace kad {
namespace {

class NotesTest : public EditorTest {
  protected:
    static LOG_NOTE note(int number) {
        LOG_NOTE n;
        IONOTE('R', number, n);
        return n;
    }
    static SONG_CATALOG slot(Cart cart) {
        SONG_CATALOG s;
        IOSCAT('R', cart, s);
        return s;
    }
    static void note_text(std::string_view text) {
        key_push(BiosKey::Tab);  // from the number to the text
        type(text);
    }
    static std::string two(int v) { return {static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)}; }
};

TEST_F(NotesTest, ANewTextIsAddedAndAnEqualTextSharesItsNumber) {
    key_push(BiosKey::Enter);
    type("N");
    type("L");
    note_text("PLAY  AFTER   THE NEWS");
    key_push(BiosKey::Tab);
    type("3");
    key_push(BiosKey::Enter);
    key_push(BiosKey::Down);
    type("N");
    type("L");
    note_text("PLAY AFTER THE NEWS");
    key_push(BiosKey::Enter);
    run({});
    Cart first = ed.line[1].cart, second = ed.line[2].cart;
    int number = slot(second).notes[1];
    ASSERT_GE(number, 1);
    EXPECT_EQ(note(number).text.str(), "PLAY AFTER THE NEWS");
    EXPECT_EQ(note(number).date_or_count, -3);
    EXPECT_EQ(slot(first).notes[1], number);
}

TEST_F(NotesTest, BlankingTheTextDeletesTheNoteForGood) {
    key_push(BiosKey::Enter);
    type("N");
    type("L");
    note_text("ONCE");
    key_push(BiosKey::Enter);
    type("L");
    note_text(std::string(48, ' '));
    key_push(BiosKey::Enter);
    run({});
    EXPECT_EQ(slot(ed.line[1].cart).notes[1], 0);
    EXPECT_EQ(static_cast<Byte>(note(1).text[0]), 0xFF);  // deleted: never taken by an add again
}

// The date of a note is typed as a month and day, then its year, which may lie ahead; no date and no count
// stores 1.
TEST_F(NotesTest, ADateMayLieAheadAndNeitherDateNorCountStoresOne) {
    DosDate today = sys_date();
    YMD ahead = day_to_ymd(day_from_ymd(today.year, today.month, today.day) + 400);
    key_push(BiosKey::Enter);
    type("N");
    type("L");
    note_text("NEW YEAR SPECIAL");
    key_push(BiosKey::Tab);
    key_push(BiosKey::Tab);  // no count: on to the date
    type(two(ahead.month) + two(ahead.day) + two(ahead.year));
    // The second line: a text, a count of 0, and no date.
    note_text("ANY TIME");
    key_push(BiosKey::Tab);
    type("0");
    key_push(BiosKey::Tab);
    key_push(BiosKey::Enter);
    run({});
    SONG_CATALOG s = slot(ed.line[1].cart);
    EXPECT_EQ(note(s.notes[1]).date_or_count, day_from_ymd(ahead.year, ahead.month, ahead.day));
    EXPECT_EQ(note(s.notes[2]).text.str(), "ANY TIME");
    EXPECT_EQ(note(s.notes[2]).date_or_count, 1);
}

// Showing the notes of a song deletes one whose count has run out, but leaves a free slot free; Esc on the
// first line writes nothing else.
TEST_F(NotesTest, ShowingAFreeNoteNumberLeavesItsSlotFree) {
    key_push(BiosKey::Enter);
    type("N");
    key_push(BiosKey::PgDn);  // saved: hour 1 keeps the song
    run({});
    DayGrid grid;
    HourTables tables;
    read_day(ed.day, grid, tables);
    Cart cart = grid.at(1, 1);
    ASSERT_GT(cart, 0);
    int spent = 7, unused = 5;
    LOG_NOTE n;
    n.text.assign("SPENT");
    n.date_or_count = 0;
    IONOTE('W', spent, n);
    SONG_CATALOG s = slot(cart);
    s.notes[1] = static_cast<Word>(spent);
    s.notes[2] = static_cast<Word>(unused);
    IOSCAT('W', cart, s);

    ed = Editor{};
    key_push(BiosKey::Enter);
    type("L");
    note_text("NOT KEPT");
    key_push(BiosKey::Esc);
    key_push(BiosKey::Esc);
    run({});
    EXPECT_EQ(static_cast<Byte>(note(spent).text[0]), 0xFF);
    EXPECT_TRUE(note(unused).text[0] == ' ' || note(unused).text[0] == '\0');
    EXPECT_EQ(slot(cart).notes[2], unused);  // nothing written
    int added = 0;
    LOG_NOTE next;
    next.text.assign("NEXT");
    IONOTE('A', added, next);
    EXPECT_EQ(added, 1);
}

TEST_F(NotesTest, ANoteNumberAbove980IsRefused) {
    key_push(BiosKey::Enter);
    type("N");
    type("L");
    type("981");
    key_push(BiosKey::Tab);
    run({});
    // The window opens below line 1; the first note line is its third row.
    EXPECT_EQ(row(6, 8, 4), "    ");
    EXPECT_EQ(row(5, 8, 4), "No. ");
}

TEST_F(EditorTest, ThePlayGridMarksThePlaysAndTheHourBeingEdited) {
    key_push(BiosKey::Enter);
    type("N");
    key_push(BiosKey::PgDn);  // the song is played in hour 1; hour 2 is edited
    run({});
    DayGrid grid;
    HourTables tables;
    read_day(ed.day, grid, tables);
    Cart played = grid.at(1, 1);
    ASSERT_GT(played, 0);
    // The oldest day is the last row of the second page; the hour cells follow the date and weekday.
    auto hour_cell = [](int hour) { return static_cast<char>(video_cell(22, 28 + 2 * (hour - 1)).ch); };
    for (Cart cart : {played, static_cast<Cart>(ed.songs.count)}) {
        key_push(BiosKey::PgDn);
        try {
            SNGHIS(ed, cart);
        } catch (const Fatal& f) {
            if (f.code != ExitCode::NoInput) throw;
        }
        EXPECT_EQ(hour_cell(1), cart == played ? '*' : ' ') << cart;
        EXPECT_EQ(hour_cell(2), '@');
        EXPECT_EQ(hour_cell(3), ' ');
        EXPECT_EQ(static_cast<Byte>(video_cell(22, 27).ch), 0xB3);
        win_close();
    }
}

}  // namespace
}  // namespace kad
