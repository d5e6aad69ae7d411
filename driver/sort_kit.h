#pragma once
// The sort kit: sorts a text file of lines in place on a span of their columns.

#include <string_view>

#include "platform/bytes.h"

namespace kad {

/// Sorts the lines of the input file into the output file (both may be the same file) by the key
/// specification "S(first,length,C,A)/" (ascending) or "S(first,length,C,D)/" (descending): the columns
/// compared as characters, lines shorter than the key counting as blank-filled, equal keys kept in their
/// order. Each name and the key are read up to their '/'. `status` is 0 when sorted, 1 when a
/// file could not be read or written, 2 for a specification it cannot read; `lines` is the count sorted.
void sort_kit(std::string_view input, std::string_view output, std::string_view key_text, Word& status, Word& lines);

}  // namespace kad
