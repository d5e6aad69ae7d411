/*
 * Edits blank-padded fields in place, converts numbers to and from text, and splits text into
 * words. Squeezing and splitting share is_gap as their test for a blank. The counted routines pass
 * their count through within, which keeps it inside the span and makes a count below 1 do nothing.
 */
#include "screen/text.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/files.h"

namespace kad {
namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
// gaps.
bool is_gap(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// How many of the text's bytes a count may touch.
std::size_t within(std::size_t size, int count) {
    return count < 1 ? 0 : std::min(size, static_cast<std::size_t>(count));
}

}  // namespace

void txt_squeeze(std::span<char> text) {
    std::size_t out = 0;
    bool gap = false;
    for (char c : text) {
        if (is_gap(c)) {
            gap = out > 0;  // a gap before the first word is dropped
            continue;
        }
        // The blank is held back until a word follows, so a trailing gap writes none: " A  B "
        // becomes "A B" and three blanks.
        if (gap) text[out++] = ' ';
        gap = false;
        text[out++] = c;
    }
    std::fill(text.begin() + static_cast<long>(out), text.end(), ' ');
}

std::vector<std::string> txt_words(std::string_view text) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < text.size();) {
        if (is_gap(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !is_gap(text[end])) ++end;
        words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

int txt_to_int(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The cap is one past INT_MAX so that -2147483648 comes out exact, while a positive value
        // is cut to 2147483647 below. It also stops a long run of digits from overflowing.
        value = std::min<long>(value * 10 + (text[i] - '0'), static_cast<long>(INT_MAX) + 1);
    }
    if (negative) return static_cast<int>(-value);
    return static_cast<int>(std::min<long>(value, INT_MAX));
}

void txt_from_int(std::span<char> text, long value) {
    std::string digits = std::to_string(value);
    std::fill(text.begin(), text.end(), ' ');
    // The minus sign counts as a character here: -1234 in three bytes leaves "-12".
    if (digits.size() >= text.size()) {
        std::copy_n(digits.begin(), text.size(), text.begin());
    } else {
        std::copy(digits.begin(), digits.end(), text.end() - static_cast<long>(digits.size()));
    }
}

void txt_copy(std::span<char> destination, std::string_view source, int count) {
    std::size_t n = within(std::min(destination.size(), source.size()), count);
    std::copy_n(source.begin(), n, destination.begin());
}

void txt_fill(std::span<char> destination, char character, int count) {
    std::fill_n(destination.begin(), within(destination.size(), count), character);
}

void txt_blank_char(std::span<char> text, char character, int count) {
    auto part = text.first(within(text.size(), count));
    std::replace(part.begin(), part.end(), character, ' ');
}

void FILLW(std::span<Word> words, Word value, int count) {
    std::fill_n(words.begin(), within(words.size(), count), value);
}

void CLSUNT(int unit) { file_close(unit); }

}  // namespace kad
