#pragma once
// Code page 437, the PC's character set, and its Unicode equivalents.
//
// Every one of the 256 bytes has a visible glyph: the bytes below 20h are the PC's smileys, card suits and
// arrows, 7Fh is a house. So text taken from a data file can be shown as it stands and never carries a
// control character to the terminal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bytes.h"

namespace kad {

/// The Unicode code point shown for a byte of code page 437; byte 0 shows as a blank.
char32_t cp437_to_unicode(Byte ch);
/// The byte of code page 437 for a code point, if the code page has it (control bytes excluded).
std::optional<Byte> unicode_to_cp437(char32_t code);

/// The character whose UTF-8 form starts at `at`, moving `at` past it; none, with `at` unchanged, when the
/// bytes there are not well-formed UTF-8 (a cut sequence, an overlong form or a surrogate).
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& at);
/// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t code);
/// Code page 437 text as UTF-8.
std::string cp437_to_utf8(std::string_view text);
/// UTF-8 text as code page 437, the glyphs of the low bytes included; characters the code page lacks
/// become '?'.
std::string utf8_to_cp437(std::string_view text);

/// Outside text as a message quotes it: every byte but a blank and the visible ASCII characters becomes
/// '?', so that the quote can neither send a code to the terminal nor end the message at a NUL.
std::string printable_text(std::string_view text);

}  // namespace kad
