/*
 * Pins down the fixed-width text helpers: squeezing and splitting, numbers to and from text, and
 * counted copies and fills. Results keep the width of their text, so short ones are padded with
 * blanks and long ones are cut.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "screen/text.h"

namespace kad {
namespace {

TEST(Text, SqueezeDropsLeadingBlanksAndFoldsRunsOfBlanksAndControls) {
    struct Case {
        std::string_view in, out;
    } cases[] = {
        {"  RUN   MAIN  4 ", "RUN MAIN 4      "},
        {"A\t\x01 B\r\nC     ", "A B C           "},
        {"                ", "                "},
        {"\x82t\x82       xx", "\x82t\x82 xx          "},  // accented bytes are letters, not controls
    };
    for (const auto& c : cases) {
        Text<16> t(c.in);
        txt_squeeze(t);
        EXPECT_EQ(t.view(), c.out) << c.in;
    }
}

TEST(Text, WordsAreTheRunsBetweenBlanksAndControls) {
    using Words = std::vector<std::string>;
    struct Case {
        std::string_view in;
        Words words;
    } cases[] = {
        {"  less  -S\t-R ", {"less", "-S", "-R"}},
        {"/S\x01>X\r\n&Y", {"/S", ">X", "&Y"}},
        {"\x82t\x82 a", {"\x82t\x82", "a"}},  // accented bytes are letters, not controls
        {" \t ", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(txt_words(c.in), c.words) << c.in;
}

TEST(Text, NumbersFromText) {
    // A sign counts only directly before a digit, so "- 5" gives 0. Numbers beyond int stop at its
    // limits instead of wrapping.
    struct Case {
        std::string_view in;
        int value;
    } cases[] = {
        {"  42", 42}, {"-17x9", -17}, {"+8", 8}, {"   ", 0}, {"abc", 0}, {"12 34", 12}, {"- 5", 0},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(txt_to_int(c.in), c.value) << c.in;
    // The view has no NUL at its end and 4 comes next in memory, so reading it as a C string would
    // give 123456.
    EXPECT_EQ(txt_to_int(std::string_view("123456").substr(0, 3)), 123);  // only the width is read
}

TEST(Text, NumbersToTextAreRightJustifiedAndCutFromTheRight) {
    EXPECT_EQ(txt_from_int<2>(-5).view(), "-5");
    // Cutting from the right loses the last digit: 123 in two places becomes 12, not 23.
    EXPECT_EQ(txt_from_int<2>(123).view(), "12");
    EXPECT_EQ(txt_from_int<5>(7).view(), "    7");
    EXPECT_EQ(txt_from_int<3>(0).view(), "  0");
}

TEST(Text, CopyFillAndBlankStayWithinTheirCounts) {
    Text<6> t("abcdef");
    txt_copy(std::span<char>(t.bytes), "XYZ", 2);
    EXPECT_EQ(t.view(), "XYcdef");
    txt_fill(std::span<char>(t.bytes).subspan(2), '*', 3);
    EXPECT_EQ(t.view(), "XY***f");
    txt_fill(std::span<char>(t.bytes), '-', 99);  // a count past the text stops at its end
    EXPECT_EQ(t.view(), "------");
    Text<6> dots("a.b.c.");
    txt_blank_char(std::span<char>(dots.bytes), '.', 4);
    EXPECT_EQ(dots.view(), "a b c.");

    std::array<Word, 4> words{1, 2, 3, 4};
    FILLW(words, 9, 2);
    EXPECT_EQ(words, (std::array<Word, 4>{9, 9, 3, 4}));
    // Counts of zero and below must leave the words alone; a negative count taken as unsigned
    // would run far past the array.
    FILLW(words, 0, 0);
    FILLW(words, 0, -3);
    EXPECT_EQ(words, (std::array<Word, 4>{9, 9, 3, 4}));
}

}  // namespace
}  // namespace kad
