#include "tests/editor/editor_fixture.h"

#include "data/songs.h"
#include "data/station_files.h"
#include "editor/windows/query.h"

namespace kad {
namespace {

class QueryTest : public EditorTest {
  protected:
    /// The songs of line 1's category and level: what K would offer.
    int category_songs() const {
        const LineSong& l = ed.line[1];
        int level = l.level >= '1' && l.level <= '3' ? l.level - '0' : 1;
        Byte wanted = LSTCOD(ed.lists, l.category, level);
        int n = 0;
        for (int c = 1; c <= ed.songs.count; ++c) n += ed.songs.list_code[static_cast<std::size_t>(c)] == wanted;
        return n;
    }
    static std::string menu_heading(int top) { return row(top, 42, 19); }
};

TEST_F(QueryTest, ALengthWindowKeepsOnlyTheSongsOfThatLengthInTheirOrder) {
    key_push(BiosKey::Enter);
    type("Q");
    for (int i = 0; i < 3; ++i) key_push(BiosKey::Down);  // mood, tempo, sound code, length
    key_push(BiosKey::Enter);
    key_push(BiosKey::Down);
    key_push(BiosKey::Down);
    key_push(BiosKey::Down);  // 4:30 and longer
    key_push(BiosKey::Enter);
    run({});
    ASSERT_GT(ed.offered, 0);
    EXPECT_LT(ed.offered, category_songs());
    EXPECT_EQ(QCRIT.letter, '3');
    EXPECT_EQ(QCRIT.value, 4);
    for (int i = 1; i <= ed.offered; ++i) {
        SONG song;
        IOTUNE('R', ed.list[static_cast<std::size_t>(i)], song);
        EXPECT_GE(song.SNGLEN, 270) << i;
    }
    EXPECT_EQ(ed.list[static_cast<std::size_t>(ed.offered + 1)], 0);
    EXPECT_EQ(ed.pick, ' ');
}

TEST_F(QueryTest, EscAtTheMenuOffersTheWholeCategory) {
    key_push(BiosKey::Enter);
    type("Q");
    key_push(BiosKey::Esc);
    run({});
    EXPECT_EQ(ed.offered, category_songs());
    EXPECT_NE(row(2, 41, 40).find("TITLE"), std::string::npos);  // the song list window
}

// Esc in a criterion's window goes back to the menu; from the sound codes the menu comes back in its own
// window again. The window opens below the hour's middle line and above it from line 10 on.
TEST_F(QueryTest, EscInACriterionWindowGoesBackToTheMenu) {
    struct Case {
        int line;
        int top;  ///< the screen row of the window's top border
    };
    for (Case c : {Case{9, 10}, Case{10, 2}}) {
        fresh_station();
        key_push(BiosKey::Enter);
        for (int i = 1; i < c.line; ++i) key_push(BiosKey::Down);
        type("Q");
        key_push(BiosKey::Enter);  // mood
        key_push(BiosKey::Esc);
        run({});
        EXPECT_EQ(menu_heading(c.top), "Narrow the offer by") << c.line;
        EXPECT_EQ(static_cast<Byte>(video_cell(c.top, 40).ch), 0xDA) << c.line;
    }
    fresh_station();
    key_push(BiosKey::Enter);
    type("Q");
    key_push(BiosKey::Down);
    key_push(BiosKey::Down);
    key_push(BiosKey::Enter);  // the sound codes, in a window of their own
    key_push(BiosKey::Esc);
    type("x");  // any other key only says which keys work
    run({});
    EXPECT_EQ(menu_heading(10), "Narrow the offer by");
    EXPECT_EQ(row(0, 0, 12), "Up and Down ");
}

TEST_F(QueryTest, TheSoundCodesRunDownOneColumnIntoTheOther) {
    struct Case {
        std::vector<KeyCode> moves;
        char code;
    };
    std::vector<KeyCode> thirteen(13, BiosKey::Down);
    for (const Case& c : {Case{{BiosKey::Up, BiosKey::Down}, 'A'}, Case{{BiosKey::Up}, 'Z'}, Case{thirteen, 'N'}}) {
        fresh_station();
        QCRIT = QueryCriterion{};
        key_push(BiosKey::Enter);
        type("Q");
        key_push(BiosKey::Down);
        key_push(BiosKey::Down);
        key_push(BiosKey::Enter);
        for (KeyCode k : c.moves) key_push(k);
        key_push(BiosKey::Enter);
        run({});
        EXPECT_EQ(QCRIT.letter, '4');
        EXPECT_EQ(QCRIT.value, c.code);
    }
}

TEST_F(QueryTest, ACriterionNoSongMeetsSaysSoAndOffersNothing) {
    key_push(BiosKey::Enter);
    type("Q");
    key_push(BiosKey::Down);
    key_push(BiosKey::Down);
    key_push(BiosKey::Enter);
    key_push(BiosKey::Up);  // Z: no song of the station has it
    key_push(BiosKey::Enter);
    run({});
    EXPECT_EQ(ed.offered, 0);
    EXPECT_EQ(message().substr(0, 62), "No song of the category meets that choice - Press Escape (Esc)");
}

TEST(QueryMatch, EachCriterionTestsItsOwnPartOfTheSong) {
    SONG song;
    song.SNGLEN = 160;
    song.TEMPO = 8;  // opens fast, closes medium
    song.MOOD = 3;
    song.SNDCOD.assign("AK");
    song.STYPE = 2;
    song.ROLE.assign("LV");
    song.OPENER = ' ';
    FMTTAB.ROLTAB[4].code.assign("LV");
    struct Case {
        QueryCriterion criterion;
        char flag;
    };
    for (Case c : {Case{{'3', 1}, 'P'}, Case{{'3', 2}, 'P'}, Case{{'3', 3}, 'F'},
                   Case{{'1', 2}, 'P'}, Case{{'1', 3}, 'P'}, Case{{'1', 1}, 'F'},
                   Case{{'2', 3}, 'P'}, Case{{'2', 4}, 'F'},
                   Case{{'4', 'K'}, 'P'}, Case{{'4', 'B'}, 'F'},
                   Case{{'5', 2}, 'P'}, Case{{'5', 1}, 'F'},
                   Case{{'6', 4}, 'P'}, Case{{'6', 3}, 'F'},
                   Case{{'7', 0}, 'F'}, Case{{' ', 0}, 'P'}})
        EXPECT_EQ(QMATCH(c.criterion, 101, song), c.flag) << c.criterion.letter << c.criterion.value;
    song.SNGLEN = 1001;
    for (int window = 1; window <= 4; ++window) EXPECT_EQ(QMATCH({'3', window}, 101, song), 'F') << window;
    EXPECT_EQ(QMATCH({'3', 1}, 0, song), 'P');  // an empty position always passes
    song.OPENER = 'X';
    EXPECT_EQ(QMATCH({'7', 0}, 101, song), 'P');
}

// The list mark keeps pointing between the same songs: at the last kept entry before the marked one.
TEST_F(QueryTest, TheFilterKeepsTheListMarkBetweenTheSameSongs) {
    run({});  // the station's files open, the song table loaded
    QCRIT = {'3', 4};
    std::vector<bool> long_song;
    int count = 0;
    for (Cart cart = 1; cart <= ed.songs.count && count < 12; ++cart) {
        if (ed.songs.list_code[static_cast<std::size_t>(cart)] == 0) continue;
        SONG song;
        IOTUNE('R', cart, song);
        ed.list[static_cast<std::size_t>(++count)] = static_cast<Word>(cart);
        long_song.push_back(song.SNGLEN >= 270);
    }
    ASSERT_EQ(count, 12);
    for (int mark : {1, 6, 12}) {
        std::array<Word, SONG_LIST + 1> list = ed.list;
        ed.offered = 12;
        ed.list_mark = mark;
        QFILT(ed);
        int before = 0, kept = 0;
        for (int i = 1; i <= 12; ++i) {
            if (i < mark && long_song[static_cast<std::size_t>(i - 1)]) ++before;
            kept += long_song[static_cast<std::size_t>(i - 1)];
        }
        EXPECT_EQ(ed.list_mark, before) << mark;
        EXPECT_EQ(ed.offered, kept);
        ed.list = list;
    }
}

}  // namespace
}  // namespace kad
