#pragma once
// Fixed-width, blank-padded text fields: the way every name, title and message is stored and passed.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace kad {

/// N bytes of text, padded with blanks; bytes are code page 437 and kept as they are.
template <std::size_t N>
struct Text {
    std::array<char, N> bytes;

    constexpr Text() { bytes.fill(' '); }
    constexpr Text(std::string_view s) { assign(s); }  // NOLINT: a literal reads best as a text
    constexpr Text(const char* s) : Text(std::string_view(s)) {}

    /// Copies s, cut to N bytes, and blanks the rest.
    constexpr void assign(std::string_view s) {
        bytes.fill(' ');
        std::copy_n(s.begin(), std::min(s.size(), N), bytes.begin());
    }

    static constexpr std::size_t size() { return N; }
    constexpr char& operator[](std::size_t i) { return bytes[i]; }
    constexpr char operator[](std::size_t i) const { return bytes[i]; }
    char* data() { return bytes.data(); }
    const char* data() const { return bytes.data(); }

    /// All N bytes, blanks included.
    constexpr std::string_view view() const { return {bytes.data(), N}; }
    /// The text without its trailing blanks. A wide text (a log line) is mostly blank at its end, so the
    /// blanks are passed over eight at a time.
    constexpr std::string_view trimmed() const {
        std::size_t n = N;
        if (!std::is_constant_evaluated()) {
            constexpr std::uint64_t blanks = 0x2020202020202020;
            for (std::uint64_t eight = 0; n >= 8; n -= 8) {
                std::memcpy(&eight, bytes.data() + n - 8, 8);
                if (eight != blanks) break;
            }
        }
        while (n > 0 && bytes[n - 1] == ' ') --n;
        return {bytes.data(), n};
    }
    std::string str() const { return std::string(trimmed()); }
    constexpr bool blank() const { return trimmed().empty(); }

    friend constexpr bool operator==(const Text& a, const Text& b) { return a.bytes == b.bytes; }
    friend constexpr auto operator<=>(const Text& a, const Text& b) { return a.view() <=> b.view(); }
};

}  // namespace kad
