/*
 * Checks the sort, byte comparison, name and hour-mark helpers on values in memory, with the
 * weight on their limits: empty input, equal keys, full fields and indexes past the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "data/small_routines.h"

namespace kad {
namespace {

TEST(QuickSort, SortsDescendingAndCarriesTheCompanions) {
    std::vector<Word> keys{3, 9, 1, 9}, names{'A', 'B', 'C', 'D'};
    QSORT(keys, names, 4);
    EXPECT_EQ(keys, (std::vector<Word>{9, 9, 3, 1}));
    // The companions of the two 9s are left unchecked, as equal keys may come out in either order.
    EXPECT_EQ(names[2], 'A');
    EXPECT_EQ(names[3], 'C');

    std::mt19937 random(3);
    for (int n : {0, 1, 2, 3, 17, 1000, 32767}) {
        std::vector<Word> k(static_cast<std::size_t>(n)), c(k.size());
        for (std::size_t i = 0; i < k.size(); ++i) {
            // Long arrays draw from 50 keys, -20 to 29, and short ones from 7000. The subtraction
            // may wrap in unsigned arithmetic; the cast to Word brings it back below zero.
            k[i] = static_cast<Word>(random() % (n > 100 ? 50 : 7000) - 20);  // many equal keys
            c[i] = static_cast<Word>(i);
        }
        std::vector<std::pair<Word, Word>> before;
        for (std::size_t i = 0; i < k.size(); ++i) before.emplace_back(k[i], c[i]);
        QSORT(k, c, n);
        // Read backwards, a descending array is ascending, which is the order std::is_sorted
        // expects.
        EXPECT_TRUE(std::is_sorted(k.rbegin(), k.rend())) << n;
        std::vector<std::pair<Word, Word>> after;
        for (std::size_t i = 0; i < k.size(); ++i) after.emplace_back(k[i], c[i]);
        // Sorting both lists of pairs removes the order, so they match only if each key still has
        // a companion it came with.
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(before, after) << "pairs broken for n = " << n;
    }
    std::vector<Word> sorted(32767), companion(32767);  // already in order: the worst case for a first pivot
    for (int i = 0; i < 32767; ++i) sorted[std::size_t(i)] = static_cast<Word>(32767 - i);
    QSORT(sorted, companion, 32767);
    EXPECT_TRUE(std::is_sorted(sorted.rbegin(), sorted.rend()));
    std::vector<Word> part{1, 2, 3};
    std::vector<Word> shorter{0, 0};
    QSORT(part, shorter, 3);  // never beyond the shorter array
    // Just two companions exist, so the first two keys are sorted and the 3 stays last although it
    // is the largest.
    EXPECT_EQ(part, (std::vector<Word>{2, 1, 3}));
}

TEST(CompareBytes, DifferenceOfTheFirstUnequalUnsignedBytes) {
    EXPECT_EQ(CMPSTR("ABC", "ABD", 3), -1);
    EXPECT_EQ(CMPSTR("ABC", "ABD", 2), 0);
    // Bytes count as unsigned: 128 - 65 = 63. As signed characters the result would be negative.
    EXPECT_EQ(CMPSTR("\x80", "A", 1), 0x80 - 'A');
    EXPECT_EQ(CMPSTR("A", "B", 0), 0);
    EXPECT_EQ(CMPSTR("A", "B", -4), 0);
}

TEST(NameRoutines, LastWordJoinedNamesAndHourMarks) {
    Text<24> name = "BLUE RIVER";
    LASTWD(name);
    EXPECT_EQ(name, Text<24>("RIVER"));
    name = "SINGLE";
    LASTWD(name);
    EXPECT_EQ(name, Text<24>("SINGLE"));
    name = Text<24>();
    LASTWD(name);
    EXPECT_TRUE(name.blank());

    Text<24> add = "SECONDNAME";
    Text<24> text = "EIGHTEEN CHARS ABC";  // 18 characters
    EDFLD(text, add);
    // 18 characters, the slash and 5 more fill the 24 places, so the added name is cut to SECON.
    // With 19 characters the text is left as it was.
    EXPECT_EQ(text, Text<24>("EIGHTEEN CHARS ABC/SECON"));
    text = "NINETEEN CHARS ABCD";
    EDFLD(text, add);
    EXPECT_EQ(text, Text<24>("NINETEEN CHARS ABCD"));
    text = "FIRST";
    EDFLD(text, Text<24>(" LEADING BLANK"));
    EXPECT_EQ(text, Text<24>("FIRST"));
    EDFLD(text, add);
    EXPECT_EQ(text, Text<24>("FIRST/SECONDNAME"));

    // Three words an item, eight hours a word, highest bit first. Item 2 uses the last three: 128
    // in its first word marks hour 1, and 1 in its third marks hour 24.
    Word masks[] = {0, 0, 0, 128, 0, 1};
    EXPECT_EQ(MARKS(2, masks), Text<24>("N                      N"));
    EXPECT_TRUE(MARKS(1, masks).blank());
    EXPECT_TRUE(MARKS(5, masks).blank());  // past the masks
}

}  // namespace
}  // namespace kad
