/*
 * Loads and stores the control data of an hour and converts it between its packed bytes and an
 * editable form. The packed block is spread over two records, joined by read_hour_control and
 * split again by write_hour_control. HRCNV works purely in memory, so an edit runs read, unpack,
 * change, pack, write. Adjacency letters are stored as places in the category letter table, so
 * packing and unpacking must use the same table.
 */
#include "data/hour_records.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>

namespace kad {

namespace {

// The block's first 50 bytes lie in QHRC and the next 26 in QHRD, up to and including the break
// switch at 75. The cut falls inside the adjacency bytes, which start at 47, so they can be
// unpacked only from the joined block.
constexpr std::size_t QHRC_USED = 50;
constexpr std::size_t QHRD_USED = 26;

constexpr std::size_t SLOTS_AT = 28;    // five slots of three bytes
constexpr std::size_t PATTERNS_AT = 43; // four bytes
constexpr std::size_t ADJACENT_AT = 47; // two bytes per category
constexpr std::size_t BREAK_SWITCH_AT = 75;

/// The hour control block's part in QHRC or QHRD.
struct CONTROL_PART {
    static constexpr int BYTES = QTEST_RECORD;
    std::array<Byte, QTEST_RECORD> bytes{};
};

// The whole record passes through as raw bytes, so that bytes outside the hour block are written
// back as they were read.
template <class Io>
void layout(Io& io, CONTROL_PART& p) {
    io.raw(0, p.bytes);
}

/// A number as two characters, right-justified, every '0' shown as a blank; above 99 its last two digits.
std::array<char, 2> two_characters(int value) {
    value %= 100;
    std::array<char, 2> pair{value >= 10 ? static_cast<char>('0' + value / 10) : ' ',
                             static_cast<char>('0' + value % 10)};
    for (char& c : pair)
        if (c == '0') c = ' ';
    return pair;
}

int digit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

/// Two characters read back as a number; a blank, or anything but a digit, counts as 0.
Byte two_digits(char tens, char units) {
    return static_cast<Byte>(digit(tens) * 10 + digit(units));
}

/// Place 1..14 of a letter in the category letter table; 0 for a blank or an unknown letter.
int place_of(char letter, const Text<CATEGORIES>& letters) {
    if (letter == ' ') return 0;
    for (std::size_t i = 0; i < CATEGORIES; ++i)
        if (letters[i] == letter) return static_cast<int>(i) + 1;
    return 0;
}

void unpack(const HOUR_CONTROL_BLOCK& packed, HOUR_CONTROL& hour, const Text<CATEGORIES>& letters) {
    for (int c = 1; c <= CATEGORIES; ++c) {
        char ch = static_cast<char>(packed[static_cast<std::size_t>(2 * c - 2)]);
        hour.CHARS[static_cast<std::size_t>(c - 1)] = ch == '0' ? ' ' : ch;
        // The category's second byte holds two numbers: 123 splits into 12 and 3.
        Byte v = packed[static_cast<std::size_t>(2 * c - 1)];
        hour.TENS[c] = static_cast<Byte>(v / 10);
        hour.UNITS[c] = static_cast<Byte>(v % 10);
    }

    for (std::size_t f = 0; f < 15; ++f) {
        auto pair = two_characters(packed[SLOTS_AT + f]);
        hour.SLOTS[2 * f] = pair[0];
        hour.SLOTS[2 * f + 1] = pair[1];
    }
    for (std::size_t f = 0; f < 4; ++f) {
        auto pair = two_characters(packed[PATTERNS_AT + f]);
        hour.PATTS[2 * f] = pair[0];
        hour.PATTS[2 * f + 1] = pair[1];
    }

    hour.ADJ = Text<56>();
    for (std::size_t pair = 0; pair < 2 * CATEGORIES; ++pair) {
        Byte v = packed[ADJACENT_AT + pair];
        // Places run 0..14, hence base 15: places 3 and 5 are stored as 50, and 14 with 14 as 224,
        // which still fits a byte. A byte of 225 or more gives a first place beyond the table,
        // which the next line skips; the remainder cannot exceed 14.
        std::size_t first = v / 15, second = v % 15;
        if (first >= 1 && first <= CATEGORIES) hour.ADJ[2 * pair] = letters[first - 1];
        if (second >= 1) hour.ADJ[2 * pair + 1] = letters[second - 1];
    }

    // The element after the last category carries the break switch, a whole byte that is not split
    // into tens and units.
    hour.UNITS[CATEGORIES + 1] = packed[BREAK_SWITCH_AT];
}

void pack(HOUR_CONTROL_BLOCK& packed, const HOUR_CONTROL& hour, const Text<CATEGORIES>& letters) {
    for (int c = 1; c <= CATEGORIES; ++c) {
        int v = hour.TENS[c] * 10 + hour.UNITS[c];
        // 25 and 5 make 255 and fit, 25 and 6 do not. When this throws, the earlier categories are
        // already in the packed block, so it must not be written.
        if (v > 255)
            throw std::out_of_range("separation and count of category " + std::to_string(c) +
                                    " do not fit a byte");
        packed[static_cast<std::size_t>(2 * c - 2)] =
            static_cast<Byte>(hour.CHARS[static_cast<std::size_t>(c - 1)]);
        packed[static_cast<std::size_t>(2 * c - 1)] = static_cast<Byte>(v);
    }
    for (std::size_t f = 0; f < 15; ++f)
        packed[SLOTS_AT + f] = two_digits(hour.SLOTS[2 * f], hour.SLOTS[2 * f + 1]);
    for (std::size_t f = 0; f < 4; ++f)
        packed[PATTERNS_AT + f] = two_digits(hour.PATTS[2 * f], hour.PATTS[2 * f + 1]);
    for (std::size_t pair = 0; pair < 2 * CATEGORIES; ++pair) {
        int first = place_of(hour.ADJ[2 * pair], letters), second = place_of(hour.ADJ[2 * pair + 1], letters);
        packed[ADJACENT_AT + pair] = static_cast<Byte>(15 * first + second);
    }
    packed[BREAK_SWITCH_AT] = hour.UNITS[CATEGORIES + 1];
}

} // namespace

void RDQHR(int h, QHRA& a, QHRB& b) {
    read_qtest(qtest_record::QHRA(h), a);
    read_qtest(qtest_record::QHRB(h), b);
}

HOUR_CONTROL_BLOCK read_hour_control(int h) {
    CONTROL_PART c, d;
    read_qtest(qtest_record::QHRC(h), c);
    read_qtest(qtest_record::QHRD(h), d);
    HOUR_CONTROL_BLOCK block{};
    std::copy_n(c.bytes.begin(), QHRC_USED, block.begin());
    std::copy_n(d.bytes.begin(), QHRD_USED, block.begin() + QHRC_USED);
    return block;
}

void write_hour_control(int h, const HOUR_CONTROL_BLOCK& block) {
    CONTROL_PART c, d;
    // Both records are read first because just their leading 50 and 26 bytes are replaced;
    // starting from empty ones would wipe the rest.
    read_qtest(qtest_record::QHRC(h), c);
    read_qtest(qtest_record::QHRD(h), d);
    std::copy_n(block.begin(), QHRC_USED, c.bytes.begin());
    std::copy_n(block.begin() + QHRC_USED, QHRD_USED, d.bytes.begin());
    write_qtest(qtest_record::QHRC(h), c);
    write_qtest(qtest_record::QHRD(h), d);
}

// Any mode but 'P' unpacks and overwrites hour.
void HRCNV(char mode, HOUR_CONTROL_BLOCK& packed, HOUR_CONTROL& hour, const Text<CATEGORIES>& letters) {
    if (mode == 'P')
        pack(packed, hour, letters);
    else
        unpack(packed, hour, letters);
}

} // namespace kad
