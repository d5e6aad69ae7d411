/*
 * Converts key names to codes and back through MUSKEY, whose first argument picks the direction,
 * and looks up rule names by number.
 */
#include <gtest/gtest.h>

#include "data/musical_keys.h"
#include "data/rule_names.h"

namespace kad {
namespace {

// Codes 1 to 12 are major and 13 to 24 minor: A is the tenth note from C, so "A m" gives 12 + 10 =
// 22.
TEST(MusicalKeys, TextToCode) {
    struct Case {
        const char* text;
        int code;
    } cases[] = {
        {"C M", 1},  {"C  ", 1},  {"Eb ", 4},  {"D#M", 4}, {"B M", 12}, {"C m", 13}, {"Am ", 0},
        {"A m", 22}, {"Bbm", 23}, {"B m", 24}, {"H m", 0}, {"   ", 0},  {"c M", 0},  {"DBm", 0},
    };
    for (const auto& c : cases) {
        Text<3> text(c.text);
        // Starting from 99 shows that an unrecognised name sets the code to 0.
        Byte code = 99;
        MUSKEY('C', text, code);
        EXPECT_EQ(code, c.code) << c.text;
    }
}

TEST(MusicalKeys, CodeToText) {
    struct Case {
        int code;
        const char* text;
        int after;
    } cases[] = {{1, "C M", 1},   {4, "D#M", 4}, {12, "B M", 12}, {13, "C m", 13},
                 {24, "B m", 24}, {0, "   ", 0}, {25, "   ", 0},  {255, "   ", 0}};
    for (const auto& c : cases) {
        Text<3> text("xyz");
        // A code outside 1 to 24 blanks the text and itself becomes 0.
        Byte code = static_cast<Byte>(c.code);
        MUSKEY('T', text, code);
        EXPECT_EQ(text.view(), c.text) << c.code;
        EXPECT_EQ(code, c.after);
    }
}

TEST(RuleNames, NamesStandInRuleOrder) {
    EXPECT_EQ(RULNAM[1].view(), "TEMPO          ");
    EXPECT_EQ(RULNAM[14].view(), "D.P.  ROTATION ");
    EXPECT_EQ(RULNAM[27].view(), "SPECIAL ARTIST ");
    EXPECT_EQ(RULNAM[37].view(), "RELAXED-MAX SEP");
    EXPECT_TRUE(RULNAM.get(0).blank());
    EXPECT_TRUE(RULNAM.get(RULE_NO_REPEAT).blank());
}

} // namespace
} // namespace kad
