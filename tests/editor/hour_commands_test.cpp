#include "tests/editor/editor_fixture.h"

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

}  // namespace
}  // namespace kad
