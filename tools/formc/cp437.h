#pragma once
// The PC character set: which byte of code page 437 shows a given character.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kad::formc {

/// The code page 437 byte that shows the Unicode character, or none when the page has no such glyph.
/// The glyphs of bytes 01h-1Fh and 7Fh count; NUL and the control characters do not.
std::optional<std::uint8_t> cp437_byte(char32_t ch);

/// True for the single and double box-drawing bytes B3h-DAh.
bool cp437_is_box(std::uint8_t byte);

/// One step of UTF-8 decoding: the character that starts at `at`, moving `at` past it; none when the bytes
/// there are not well-formed UTF-8.
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& at);

} // namespace kad::formc
