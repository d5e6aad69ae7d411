#include "tests/editor/editor_fixture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "data/catalog.h"
#include "data/hour_entry.h"
#include "data/index_sections.h"
#include "data/names.h"
#include "data/station_files.h"
#include "data/songs.h"
#include "editor/windows/picks.h"

namespace kad {
namespace {

std::array<char, 3> key(const char* letters) { return {letters[0], letters[1], letters[2]}; }

TEST(WordMatch, KeyLettersMustAppearInOrder) {
    struct Case {
        const char* typed;
        const char* entry;
        bool match;
    };
    for (Case c : {Case{"BS ", "BRS", true}, Case{"R  ", "BRS", true}, Case{"SB ", "BRS", false},
                   Case{"BRS", "BR ", false}, Case{"   ", "BRS", false}, Case{"S  ", "MOB", false}})
        EXPECT_EQ(KEYMAT(key(c.typed), key(c.entry)), c.match) << c.typed << " in " << c.entry;
}

TEST(WordMatch, TypedWordsAbbreviateNameWordsInOrder) {
    struct Case {
        const char* typed;
        const char* name;
        bool match;
    };
    for (Case c : {Case{"BLU", "BLUE", true}, Case{"BL", "BLUE", true}, Case{"BE", "BLUE", true},
                   Case{"BLUES", "BLUE", false}, Case{"LUE", "BLUE", false},
                   Case{"BLUE SONG", "THE BLUE RIVER SONG", true}, Case{"SONG BLUE", "THE BLUE RIVER SONG", false},
                   Case{"RIVER", "THE BLUE RIVER SONG", true},
                   // two blanks in a row end the name: the words after them are not there
                   Case{"SONG", "BLUE  SONG", false}, Case{"", "BLUE", false},
                   Case{"A B C", "A B", false}})
        EXPECT_EQ(WRDMAT(Text<24>(c.typed), Text<24>(c.name)), c.match) << c.typed << " in " << c.name;
}

TEST(WordMatch, SplitsAtOneBlankAndStopsAtTwo) {
    WordTable words;
    EXPECT_EQ(SPLWRD(Text<24>("MY OLD  BLUE SONG"), words), 2);
    EXPECT_EQ(words[1].str(), "OLD");
    EXPECT_EQ(SPLWRD(Text<24>(" LEADING BLANK"), words), 0);
    EXPECT_EQ(SPLWRD(Text<24>("A B C D E F G H I J K L"), words), 12);
}

class PicksTest : public EditorTest {
  protected:
    /// Ends the editor's run as its exit would, so that another run starts afresh on the same station.
    void restart() {
        fms_close_lib();
        file_close_range(1, 49);
        key_clear_queue();
        ed = Editor{};
    }
    /// The carts of the song list as offered.
    std::vector<Word> offered() const {
        return std::vector<Word>(ed.list.begin() + 1, ed.list.begin() + 1 + ed.offered);
    }
    std::string title_of(Cart cart) {
        SONG song;
        IOTUNE('R', cart, song);
        Name name;
        IOTITL('R', song.TITLID, name);
        return std::string(name.view());
    }
    /// Every song of the line's category and level, by cart.
    std::vector<Cart> carts_of(Byte code) const {
        std::vector<Cart> carts;
        for (Cart c = 1; c <= ed.songs.count; ++c)
            if (ed.songs.list_code[static_cast<std::size_t>(c)] == code) carts.push_back(c);
        return carts;
    }
};

TEST_F(PicksTest, KTakesTheSongUnderTheCursorAndTheSaveKeepsTheStationSound) {
    key_push(BiosKey::Enter);
    type("K");
    key_push(BiosKey::Down);
    key_push(BiosKey::Enter);
    run({BiosKey::PgDn});
    ASSERT_GE(ed.offered, 2);
    Word taken = ed.list[2];
    EXPECT_EQ(ed.grid.at(1, 1), taken);  // saved from line 1 of hour 1 before the next hour opened
    EXPECT_EQ(ed.hour, 2);
    auto found = findings();
    EXPECT_TRUE(found.empty()) << findings_text(found);
}

TEST_F(PicksTest, TheListWindowShowsTheCategorysSongsAndEscLeavesTheLineAsItWas) {
    key_push(BiosKey::Enter);
    type("K");
    key_push(BiosKey::Down);
    run({BiosKey::Esc});  // the keys run out on the line once the window has closed
    EXPECT_EQ(ed.line[1].cart, 0);
    EXPECT_FALSE(ed.changed);
    EXPECT_EQ(title(1), " ***** UNSCHEDULED **** ");
    EXPECT_NE(row(3, 41, 1), "\xB3");  // the window is gone
    for (Word cart : offered()) EXPECT_EQ(ed.songs.list_code[static_cast<std::size_t>(cart)], ed.songs.list_code[ed.list[1]]);
}

TEST_F(PicksTest, TheWindowRowsFollowTheLayoutAndTheHeader) {
    key_push(BiosKey::Enter);
    type("K");
    run({});
    // The keys ran out inside the window: its first row shows the first song in layout 1.
    std::string first = row(3, 42, ROW_WIDTH);
    EXPECT_EQ(first.substr(0, 20), title_of(ed.list[1]).substr(0, 20));
    EXPECT_EQ(row(2, 42, 5), "TITLE");
    EXPECT_EQ(row(2, 63, 6), "ARTIST");

    // Layout 3: the length is headed over its last digit.
    fresh_station();
    key_push(BiosKey::Enter);
    type("K");
    key_push(BiosKey::function(6));
    key_push(BiosKey::function(6));
    run({});
    std::string head = row(2, 42, ROW_WIDTH), line = row(3, 42, ROW_WIDTH);
    std::size_t len = head.find("LEN");
    ASSERT_NE(len, std::string::npos) << head;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[len + 2]))) << head << "/" << line;
    EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(line[len + 3]))) << head << "/" << line;
}

TEST_F(PicksTest, ClosestPlayComesFirstNeverPlayedLastAndATieKeepsThePlayBefore) {
    run({BiosKey::Enter});
    ed.hour = 12;
    ed.current = 1;
    const int reference = position_time(ed, ed.hour, 1);
    char letter = ed.line[1].category;
    int level = 1;
    Byte code = LSTCOD(ed.lists, letter, level);
    std::vector<Cart> carts = carts_of(code);
    // Songs outside packets, so that grouping leaves the order alone.
    std::erase_if(carts, [&](Cart c) { return ed.songs.slot[static_cast<std::size_t>(c)] != 0; });
    ASSERT_GE(carts.size(), 5u);
    Cart played_before = carts[0], played_after = carts[1], tie = carts[2], today = carts[3], on_line = carts[4];
    auto at = [](Cart c) { return static_cast<std::size_t>(c); };
    ed.before[at(played_before)] = static_cast<Word>(reference - 30);
    ed.after[at(played_after)] = static_cast<Word>(reference + 20);
    ed.before[at(tie)] = static_cast<Word>(reference - 10);
    ed.after[at(tie)] = static_cast<Word>(reference + 10);
    ed.grid.at(5, 11) = static_cast<Word>(today);     // 16 positions before the line
    ed.line[1].cart = static_cast<Word>(on_line);     // on the line itself: not a play
    CATCLS(ed, letter, level);
    std::vector<Word> order = offered();
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(order[0], tie);
    EXPECT_EQ(ed.closest[at(tie)], reference - 10);
    EXPECT_EQ(order[1], today);
    EXPECT_EQ(order[2], played_after);
    EXPECT_EQ(order[3], played_before);
    // Everything after holds no play; the song on the line among them.
    EXPECT_NE(std::find(order.begin() + 4, order.end(), on_line), order.end());
    EXPECT_EQ(ed.walk.at.cart, order[0]);
}

TEST_F(PicksTest, SongsOfAPacketEndUpTogetherAtThePlaceOfTheFartherOne) {
    run({BiosKey::Enter});
    ed.hour = 12;
    const int reference = position_time(ed, ed.hour, 1);
    // The first category and level whose list holds a packet of two songs.
    Cart a = 0, b = 0;
    for (Cart c = 1; c <= ed.songs.count && b == 0; ++c)
        for (Cart d = c + 1; d <= ed.songs.count && b == 0; ++d)
            if (ed.songs.slot[static_cast<std::size_t>(c)] != 0 &&
                ed.songs.slot[static_cast<std::size_t>(c)] == ed.songs.slot[static_cast<std::size_t>(d)] &&
                ed.songs.list_code[static_cast<std::size_t>(c)] == ed.songs.list_code[static_cast<std::size_t>(d)])
                a = c, b = d;
    ASSERT_GT(b, 0);
    Byte code = ed.songs.list_code[static_cast<std::size_t>(a)];
    char letter = ed.lists.letters[static_cast<std::size_t>((code + 2) / 3 - 1)];
    int level = (code + 2) % 3 + 1;
    ed.before[static_cast<std::size_t>(a)] = static_cast<Word>(reference - 1);
    CATCLS(ed, letter, level);
    std::vector<Word> order = offered();
    auto place = [&](Cart c) { return std::find(order.begin(), order.end(), c) - order.begin(); };
    // a alone would come first; b never played stands further down, and a joins it there.
    EXPECT_GT(place(a), 0);
    EXPECT_EQ(place(b), place(a) + 1);
}

TEST_F(PicksTest, ExactTitleSearchPutsThatTitleOnTheLine) {
    key_push(BiosKey::Enter);
    type("C");
    key_push(BiosKey::Tab);  // no cart: on to the category
    key_push(BiosKey::Tab);  // no category: on to the title
    type("<SILENT>RIVER");
    key_push(BiosKey::Tab);
    run({});
    EXPECT_EQ(title(1), Text<24>("SILENT RIVER").view());
    EXPECT_EQ(ed.steps, 1);
    EXPECT_TRUE(ed.changed);
}

TEST_F(PicksTest, EscInTheSearchStepsBackOneEntryEvenFromABlankArtist) {
    struct Case {
        int tabs;  // past the cart, the category and the title
        const char* asks;
    };
    for (Case c : {Case{3, "Words of the title"}, Case{2, "Category letter"}, Case{1, "Cart number"}}) {
        fresh_station();
        key_push(BiosKey::Enter);
        type("C");
        for (int i = 0; i < c.tabs; ++i) key_push(BiosKey::Tab);
        run({BiosKey::Esc});
        EXPECT_EQ(message().substr(0, std::string(c.asks).size()), c.asks) << c.tabs;
    }
}

TEST_F(PicksTest, ASearchEntryThatNamesNothingSaysSoWhileItIsAskedAgain) {
    struct Case {
        const char* typed;  // each Tab ends an entry: the album code, its sub-code, the category
        const char* says;
        const char* field;  // the entry asked again, blank
        int column, width;
    };
    for (Case c : {Case{"9999\t\t", "No song has that cart or album code", "ALBUM", 57, 4},
                   Case{"\tZ\t", "INVALID ACTION CODE", "CLP", 3, 3}}) {
        fresh_station();
        key_push(BiosKey::Enter);
        type("C");
        type(c.typed);
        run({});
        EXPECT_EQ(message().substr(0, std::string(c.says).size()), c.says) << c.field << ": " << message();
        EXPECT_EQ(row(3, c.column, c.width), std::string(static_cast<std::size_t>(c.width), ' ')) << c.field;
    }
}

TEST_F(PicksTest, TitleWordsFindEveryTitleTheyAbbreviate) {
    run({BiosKey::Enter});
    Text<24> text("RIVER");
    int count = 0;
    TITMAT(ed, text, count);
    std::vector<Word> found(ed.list.begin() + 1, ed.list.begin() + 1 + count);
    auto has = [&](Word c) { return std::find(found.begin(), found.end(), c) != found.end(); };
    EXPECT_TRUE(has(109));   // MY ENDLESS RIVER GOODBYE
    EXPECT_TRUE(has(230));   // SILENT RIVER
    EXPECT_FALSE(has(101));  // ONE MORE BLUE ROAD BLUES: R within its key letters, but no word for RIVER
    EXPECT_NE(message().find("TITLE MATCHES ARE "), std::string::npos);
}

TEST_F(PicksTest, ACartIsListedOnceForEachMatchingTitleItCarries) {
    run({BiosKey::Enter});
    SONG endless, silent;
    IOTUNE('R', 109, endless);
    IOTUNE('R', 230, silent);
    const SectionLayout layout{SETUP.MAXCRT, SETUP.NT};
    SectionRecord buf{};
    Word first = silent.TITLID, second = endless.TITLID;
    IOLPX2('W', layout, 300, buf, first, second);  // cart 300 carries both titles
    first = second = endless.TITLID;
    IOLPX2('W', layout, 109, buf, first, second);  // its own title twice
    Text<24> text("RIVER");
    int count = 0;
    TITMAT(ed, text, count);
    std::vector<Word> found(ed.list.begin() + 1, ed.list.begin() + 1 + count);
    EXPECT_EQ(std::count(found.begin(), found.end(), 300), 2);
    EXPECT_EQ(std::count(found.begin(), found.end(), 109), 1);
    // By title number, and within a title by cart.
    auto at = [&](Word c) { return std::find(found.begin(), found.end(), c) - found.begin(); };
    auto last_at = [&](Word c) { return found.rend() - std::find(found.rbegin(), found.rend(), c) - 1; };
    if (endless.TITLID < silent.TITLID) {
        EXPECT_LT(at(109), at(300));
        EXPECT_LT(at(300), at(230));
        EXPECT_LT(at(230), last_at(300));
    } else {
        EXPECT_LT(at(230), at(300));
        EXPECT_LT(at(300), at(109));
        EXPECT_LT(at(109), last_at(300));
    }
}

TEST_F(PicksTest, SortingByLastPlayPutsTheNewestFirst) {
    run({BiosKey::Enter});
    for (int n : {2, 4, 6}) {
        std::vector<Word> plays;
        for (int i = 1; i <= n; ++i) {
            SONG song;
            IOTUNE('R', 100 + i, song);
            song.LSTPLY = static_cast<Word>((i * 37) % 11 + 1);
            IOTUNE('W', 100 + i, song);
            ed.list[static_cast<std::size_t>(i)] = static_cast<Word>(100 + i);
        }
        SRTLP(ed, n);
        for (int i = 1; i < n; ++i) {
            SONG a, b;
            IOTUNE('R', ed.list[static_cast<std::size_t>(i)], a);
            IOTUNE('R', ed.list[static_cast<std::size_t>(i + 1)], b);
            EXPECT_GE(a.LSTPLY, b.LSTPLY) << n;
        }
    }
}

TEST_F(PicksTest, NearestPlayOfTheArtistInsideItsWindowIsMarked) {
    run({BiosKey::Enter});
    // Hour 5, line 4; the same artist two positions earlier, the hour before filled up to position 20.
    ed.hour = 5;
    Cart song_cart = 101, other = 0;
    std::size_t s = static_cast<std::size_t>(song_cart);
    for (Cart c = 1; c <= ed.songs.count; ++c)
        if (c != song_cart && ed.songs.artist1[static_cast<std::size_t>(c)] == ed.songs.artist1[s]) other = c;
    ASSERT_GT(other, 0);
    for (int p = 1; p <= 20; ++p) ed.line[p].cart = 0;
    for (int p = 1; p <= 20; ++p) ed.grid.at(p, 4) = 200;
    ed.line[2].cart = static_cast<Word>(other);
    SONG song;
    IOTUNE('R', song_cart, song);
    int category = CATNUM(ed.lists, song.CAT);
    FMTTAB.POLVAL[category][5] = 2;   // 10 minutes
    FMTTAB.RULPRI[23][category] = 5;
    CLRDET();
    NRPLAY(ed, song, 4, category, 0);
    EXPECT_EQ(row(24, 26, 12), "TODAY " + std::string(HRTEXT(5).view()) + "  2");
    EXPECT_EQ(row(24, 38, 1), "*");
    EXPECT_EQ(row(24, 47, 12), std::string(12, ' '));

    // Without the same-artist rule the first artist's play is shown but not marked.
    FMTTAB.RULPRI[23][category] = 0;
    CLRDET();
    NRPLAY(ed, song, 4, category, 0);
    EXPECT_EQ(row(24, 38, 1), " ");
}

TEST_F(PicksTest, AnArtistPlayOfYesterdayCountsFromTheFirstLine) {
    run({BiosKey::Enter});
    ed.hour = 1;
    SONG song;
    IOTUNE('R', 101, song);
    Cart other = 0;
    for (Cart c = 1; c <= ed.songs.count; ++c)
        if (c != 101 && ed.songs.artist1[static_cast<std::size_t>(c)] == song.ARTID1) other = c;
    ed.previous.at(20, 24) = static_cast<Word>(other);
    CLRDET();
    NRPLAY(ed, song, 1, CATNUM(ed.lists, song.CAT), 0);
    EXPECT_EQ(row(24, 26, 12), "YESTR " + std::string(HRTEXT(24).view()) + " 20");
}

TEST_F(PicksTest, ThemeTakesASongThatCarriesTheTheme) {
    key_push(BiosKey::Enter);
    type("T");
    type("1");
    key_push(BiosKey::Tab);
    key_push(BiosKey::F2);
    key_push(BiosKey::Enter);  // the first song of the theme, nearest play first
    run({});
    Cart cart = ed.line[1].cart;
    ASSERT_GT(cart, 0);
    SONG_CATALOG slot;
    IOSCAT('R', cart, slot);
    bool carries = false;
    for (int k = 1; k <= 10; ++k) carries = carries || slot.themes[k] == 1;
    EXPECT_TRUE(carries);
    EXPECT_EQ(ed.pick, 'T');
    EXPECT_EQ(title(1), title_of(cart).substr(0, 24));
}

TEST_F(PicksTest, ThemeNumbersOutsideTheCatalogAreAskedAgain) {
    key_push(BiosKey::Enter);
    type("T");
    type("999");
    key_push(BiosKey::Tab);
    run({});
    EXPECT_EQ(message().substr(0, 26), "A theme number is 1 to 990");
}

/// Dates as the sample station types them: month first.
void type_date(DayNumber day) {
    YMD d = day_to_ymd(day);
    char text[5];
    std::snprintf(text, sizeof text, "%02d%02d", d.month, d.day);
    key_push_text(text);
}

TEST_F(PicksTest, AnotherDaysSongsAreOfferedHourByHour) {
    // A saved hour 1 on the oldest day of the window, then X on hour 2 for that same day.
    key_push(BiosKey::Enter);
    type("K");
    key_push(BiosKey::Enter);
    run({BiosKey::PgDn});
    Word saved = ed.grid.at(1, 1);
    DayNumber day = ed.day;
    ASSERT_GT(saved, 0);
    restart();
    key_push(BiosKey::Enter);
    type("X");
    type_date(day);
    key_push(BiosKey::F2);
    key_push(BiosKey::Down);  // past the marker of hour 1
    key_push(BiosKey::Enter);
    run({});
    EXPECT_EQ(ed.list[1], HOUR_MARKER + 1);
    EXPECT_EQ(ed.line[1].cart, saved);
    EXPECT_EQ(ed.pick, 'X');
}

TEST_F(PicksTest, AnotherDayOutsideTheWindowIsRefusedAndTheBaseDayTaken) {
    run({BiosKey::Esc});
    DayNumber base = ed.window.base_day;
    restart();
    key_push(BiosKey::Enter);
    type("X");
    type_date(base - 36);
    run({});
    EXPECT_EQ(message().substr(0, 20), "That day is not one ");
    restart();
    key_push(BiosKey::Enter);
    type("X");
    type_date(base);
    key_push(BiosKey::F2);
    run({});
    EXPECT_EQ(ed.offered, 24);  // an empty day: only the hour markers
    EXPECT_EQ(row(3, 42, 10), "   ------ ");
}

TEST_F(PicksTest, ArtistMatchesOfTheSongBeforeTheLine) {
    key_push(BiosKey::Enter);
    type("K");
    key_push(BiosKey::Enter);
    key_push(BiosKey::Down);
    type("2");
    run({});
    Cart before = ed.line[1].cart;
    ASSERT_GT(before, 0);
    std::size_t b = static_cast<std::size_t>(before);
    for (Word cart : offered()) {
        std::size_t c = static_cast<std::size_t>(cart);
        EXPECT_NE(cart, before);
        EXPECT_TRUE(ed.songs.artist1[c] == ed.songs.artist1[b] || ed.songs.artist2[c] == ed.songs.artist1[b] ||
                    (ed.songs.artist2[b] != 0 &&
                     (ed.songs.artist1[c] == ed.songs.artist2[b] || ed.songs.artist2[c] == ed.songs.artist2[b])))
            << cart;
    }
}

TEST_F(PicksTest, ACategoryWithMoreThanAThousandSongsIsRefusedAndAListStopsAtAThousand) {
    run({BiosKey::Enter});
    char letter = ed.line[1].category;
    int level = 1, category = CATNUM(ed.lists, letter);
    ed.lists.counts[list_index(category, 1)] = 1001;
    ed.pick = 'K';
    CATCLS(ed, letter, level);
    EXPECT_EQ(ed.pick, '4');
    EXPECT_EQ(ed.offered, 0);

    // A song table whose list codes say more than the counts do: the list stops at 1,000 and says so.
    ed.lists.counts[list_index(category, 1)] = 1000;
    ed.songs.count = 1200;
    Byte code = LSTCOD(ed.lists, letter, 1);
    for (std::size_t c = 1; c <= 1200; ++c) ed.songs.list_code[c] = code;
    CATCLS(ed, letter, level);
    EXPECT_EQ(ed.offered, SONG_LIST);
    EXPECT_TRUE(ed.list_full);
}

TEST_F(PicksTest, LowerCaseTListsEveryThemeOfTheCatalogToChooseFrom) {
    key_push(BiosKey::Enter);
    key_push(BiosKey::typed('t'));
    key_push(BiosKey::Down);   // the second theme
    key_push(BiosKey::Enter);  // its songs
    run({});
    EXPECT_EQ(ed.pick, 'T');
    ASSERT_GT(ed.offered, 0);
    SONG_CATALOG slot;
    IOSCAT('R', ed.list[1], slot);
    bool carries = false;
    for (int k = 1; k <= 10; ++k) carries = carries || slot.themes[k] == 2;
    EXPECT_TRUE(carries);
}

}  // namespace
}  // namespace kad
