#pragma once
// Small routines that several programs share: a sort of keys with a companion array, a comparison of bytes,
// a name's last word, two names joined, and hour masks as mark characters.

#include <span>
#include <string_view>

#include "data/records.h"

namespace kad {

/// Sorts keys[1..n] into descending order, moving companion[i] along with keys[i]; equal keys keep no
/// particular order. n is cut to the shorter of the two arrays.
void QSORT(std::span<Word> keys, std::span<Word> companion, int n);
/// Exchanges a with c and b with d: one step of QSORT.
void SWAP2(Word& a, Word& b, Word& c, Word& d);
/// The difference of the first unequal bytes of the first n (unsigned); 0 when equal or n <= 0.
int CMPSTR(std::string_view a, std::string_view b, int n);
int CMPSTR(std::span<const Byte> a, std::span<const Byte> b, int n);
/// Replaces the name by its last word, blank-padded; a blank name or a single word stays.
void LASTWD(Text<24>& name);
/// Joins `add` to `text` with a slash at the first two blanks in a row, when they lie within the first 20
/// characters and `add` does not begin with a blank: "first/second".
void EDFLD(Text<24>& text, const Text<24>& add);
/// Mask words (row - 1) x 3 + 1 .. + 3 as 24 characters, one per hour: 'N' for a set bit, the bit of
/// value 128 first.
Text<24> MARKS(int row, std::span<const Word> masks);

}  // namespace kad
