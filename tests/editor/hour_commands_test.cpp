#include "tests/editor/editor_fixture.h"

#include <cctype>

namespace kad {
namespace {

TEST(BreakTimes, ShowOnlyTheDigitsThatSaySomething) {
    struct Case {
        int seconds;
        const char* shown;
    };
    for (Case c : {Case{0, "     "}, Case{45, "  :45"}, Case{65, " 1:05"}, Case{600, "10:00"}})
        EXPECT_EQ(BRKTIM(c.seconds).str(), std::string(c.shown).substr(0, std::string(c.shown).find_last_not_of(' ') + 1))
            << c.seconds;
}

TEST_F(EditorTest, JMarksJOnTheSameLineDoesNothingJElsewhereSwaps) {
    key_push(BiosKey::Enter);
    type("N");
    key_push(BiosKey::Down);
    type("N");
    key_push(BiosKey::Up);
    type("J");
    type("J");  // the marked line again: nothing
    key_push(BiosKey::Down);
    type("J");
    run({});
    ASSERT_GT(ed.line[1].cart, 0);
    ASSERT_GT(ed.line[2].cart, 0);
    EXPECT_EQ(ed.jmark, 0);
    EXPECT_TRUE(ed.changed);
    EXPECT_NE(title(1), title(2));
}

TEST_F(EditorTest, MoveThenEnterPutsTheSongBack) {
    key_push(BiosKey::Enter);
    type("N");
    type("M");
    key_push(BiosKey::Enter);
    run({});
    EXPECT_GT(ed.line[1].cart, 0);
    EXPECT_NE(title(1), " ***** UNSCHEDULED **** ");
}

TEST_F(EditorTest, MoveThenAnotherKeyLeavesTheSongOutOfTheHour) {
    key_push(BiosKey::Enter);
    type("N");
    type("M");
    type("X");
    run({});
    EXPECT_EQ(ed.line[1].cart, 0);
}

TEST_F(EditorTest, UEmptiesTheLine) {
    key_push(BiosKey::Enter);
    type("N");
    type("U");
    key_push(BiosKey::End);  // no song: line 1
    run({});
    EXPECT_EQ(ed.line[1].cart, 0);
    EXPECT_EQ(title(1), " ***** UNSCHEDULED **** ");
}

TEST_F(EditorTest, EachTimeViewHeadsTheSongLengthOverItsLastDigit) {
    for (int view = 2; view <= 4; ++view) {
        fresh_station();
        key_push(BiosKey::Enter);
        type("N");
        for (int i = 1; i < view; ++i) key_push(BiosKey::function(6));
        run({});
        std::string head = row(2, 65, 15), line = row(3, 65, 15);
        std::size_t len = head.find("Len");
        ASSERT_NE(len, std::string::npos) << view;
        std::size_t under = len + 2;
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[under]))) << view << ": " << head << "/" << line;
        EXPECT_FALSE(under + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[under + 1])))
            << view << ": " << head << "/" << line;
    }
}

}  // namespace
}  // namespace kad
