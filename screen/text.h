#pragma once
// Small routines on fixed-width, blank-padded texts: squeezing blanks, numbers to and from text, copying
// and filling. A text is given as the span of its bytes; its width is the span's size.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/text_field.h"

namespace kad {

/// In place: leading blanks dropped, each run of blanks and control bytes made one blank, the rest blank.
void txt_squeeze(std::span<char> text);
template <std::size_t N>
void txt_squeeze(Text<N>& text) {
    txt_squeeze(std::span<char>(text.bytes));
}

/// The words of a text: its runs of bytes that are neither blanks nor control bytes.
std::vector<std::string> txt_words(std::string_view text);

/// The integer that starts the text (leading blanks, an optional sign, digits); 0 when there is none.
int txt_to_int(std::string_view text);

/// Writes the value right-justified and blank-filled; a number wider than the text keeps its first digits.
void txt_from_int(std::span<char> text, long value);
template <std::size_t N>
Text<N> txt_from_int(long value) {
    Text<N> text;
    txt_from_int(std::span<char>(text.bytes), value);
    return text;
}

/// Copies count bytes of the source (no more than either side holds).
void txt_copy(std::span<char> destination, std::string_view source, int count);

/// Sets the first count bytes to the character.
void txt_fill(std::span<char> destination, char character, int count);

/// Replaces every occurrence of the character among the first count bytes by a blank.
void txt_blank_char(std::span<char> text, char character, int count);

/// Sets the first count words to the value; nothing when the count is below 1.
void FILLW(std::span<Word> words, Word value, int count);

/// Closes the file unit.
void CLSUNT(int unit);

}  // namespace kad
