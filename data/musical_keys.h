#pragma once
// Musical keys: codes 1..12 are the major keys from C upward by semitones, 13..24 the minor keys in the
// same order (13 = C minor), 0 no key. As text a key is three characters: the note ("C ", "C#", ...) and
// 'M' for major or 'm' for minor.

#include "platform/bytes.h"
#include "platform/text_field.h"

namespace kad {

constexpr int KEYS = 24;

/// Converts a key: 'C' reads `text` into `code`; any other letter writes `code` as text, and a code
/// outside 1..24 becomes 0 with three blanks.
void MUSKEY(char mode, Text<3>& text, Byte& code);

/// The key code of a text: flats are the sharp below, a third character 'm' makes it minor; 0 when the
/// note is not known.
Byte key_code(const Text<3>& text);
/// The text of a key code, written with sharps; three blanks for a code outside 1..24.
Text<3> key_text(int code);

} // namespace kad
