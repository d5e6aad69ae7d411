/*
 * Sorts key arrays with their companions, compares bytes, and edits or builds 24-character fields.
 * QSORT does its exchanges through SWAP2, so a key and its companion move together, and the text
 * form of CMPSTR hands its characters to the byte form. The routines keep no state between calls.
 */
#include "data/small_routines.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kad {

void SWAP2(Word& a, Word& b, Word& c, Word& d) {
    std::swap(a, c);
    std::swap(b, d);
}

void QSORT(std::span<Word> keys, std::span<Word> companion, int n) {
    n = std::min({n, static_cast<int>(keys.size()), static_cast<int>(companion.size())});
    if (n < 2) return;
    auto key = [&](int i) -> Word& { return keys[static_cast<std::size_t>(i - 1)]; };
    auto other = [&](int i) -> Word& { return companion[static_cast<std::size_t>(i - 1)]; };
    auto exchange = [&](int i, int j) { SWAP2(key(i), other(i), key(j), other(j)); };

    // Taking the smaller part first keeps the pending ranges to log2(n): 20 hold any n up to 32767.
    std::array<std::pair<int, int>, 20> pending{};
    int depth = 0;
    pending[static_cast<std::size_t>(depth++)] = {1, n};
    while (depth > 0) {
        auto [lo, hi] = pending[static_cast<std::size_t>(--depth)];
        while (hi > lo) {
            if (hi - lo == 1) {
                if (key(lo) < key(hi)) exchange(lo, hi);
                break;
            }
            // With keys 5 9 2 7 the pivot is 5: 2 and 7 change places, then 5 and 7, giving 7 9 5
            // 2. The pivot now stands at its final place 3, and only the parts on either side are
            // still to be sorted.
            Word pivot = key(lo);
            int left = lo + 1, right = hi;
            for (;;) {
                while (left <= right && key(left) >= pivot) ++left;
                while (left <= right && key(right) < pivot) --right;
                if (left >= right) break;
                exchange(left, right);
            }
            // When all other keys are smaller, right has come down to lo and the element is
            // exchanged with itself.
            exchange(lo, right);  // right is the last element not smaller than the pivot
            int left_size = right - lo, right_size = hi - right;
            if (left_size < right_size) {
                pending[static_cast<std::size_t>(depth++)] = {right + 1, hi};
                hi = right - 1;
            } else {
                pending[static_cast<std::size_t>(depth++)] = {lo, right - 1};
                lo = right + 1;
            }
        }
    }
}

int CMPSTR(std::span<const Byte> a, std::span<const Byte> b, int n) {
    // A length beyond either array is cut, so AB and ABC compare as equal even with n = 3.
    int count = std::min({n, static_cast<int>(a.size()), static_cast<int>(b.size())});
    for (int i = 0; i < count; ++i) {
        int x = a[static_cast<std::size_t>(i)], y = b[static_cast<std::size_t>(i)];
        if (x != y) return x - y;
    }
    return 0;
}

int CMPSTR(std::string_view a, std::string_view b, int n) {
    return CMPSTR(std::span<const Byte>(reinterpret_cast<const Byte*>(a.data()), a.size()),
                  std::span<const Byte>(reinterpret_cast<const Byte*>(b.data()), b.size()), n);
}

void LASTWD(Text<24>& name) {
    std::string_view text = name.trimmed();
    auto blank = text.find_last_of(' ');
    if (blank == std::string_view::npos) return;
    // The word may still point into name, so it is copied into a new Text before name is
    // overwritten.
    name = Text<24>(text.substr(blank + 1));
}

void EDFLD(Text<24>& text, const Text<24>& add) {
    if (add[0] == ' ') return;
    std::size_t second = 0;
    for (std::size_t i = 1; i < 24; ++i) {
        if (text[i - 1] == ' ' && text[i] == ' ') {
            second = i;
            break;
        }
    }
    // For SMITH the second blank is index 6: the slash goes to index 5 and `add` starts at 6. The
    // limit of 20 leaves at least 5 characters for `add`; 0 means no double blank was found.
    if (second == 0 || second + 1 > 20) return;  // the second blank is character second + 1
    text[second - 1] = '/';
    for (std::size_t i = second, j = 0; i < 24; ++i, ++j) text[i] = add[j];
}

Text<24> MARKS(int row, std::span<const Word> masks) {
    Text<24> marks;
    for (int w = 0; w < 3; ++w) {
        // Row 2 takes masks[3] to masks[5]. A row below 1 turns into a huge index and so, like one
        // past the end, marks nothing.
        std::size_t index = static_cast<std::size_t>((row - 1) * 3 + w);
        Word mask = index < masks.size() ? masks[index] : Word{0};
        for (int bit = 0; bit < 8; ++bit)
            if (mask & (0x80 >> bit)) marks[static_cast<std::size_t>(w * 8 + bit)] = 'N';
    }
    return marks;
}

}  // namespace kad
