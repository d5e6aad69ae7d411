/*
 * Turns the bytes a terminal sends into BIOS-style key codes, the scan code in the high byte and
 * the character in the low one. decode_key looks at the front of the caller's buffer, takes one
 * key off it and says how many bytes that used. Escape sequences go through csi_key or other_key,
 * single control bytes through control_byte, and text through plain_character, which ends in
 * keys::typed. Nothing is remembered between calls: an unfinished sequence stays in the caller's
 * buffer and is decoded again from its first byte when more has come.
 */
#include "platform/keys.h"

#include <array>
#include <optional>
#include <vector>

#include "platform/cp437.h"

namespace kad {

namespace keys {

// Both cases give the same scan code, as they share a key; 0 stands for anything but an ASCII
// letter. The table runs from a to z, not in keyboard order.
std::uint8_t letter_scan(char letter) {
    static constexpr std::array<std::uint8_t, 26> scans = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
    };
    if (letter >= 'a' && letter <= 'z') return scans[static_cast<std::size_t>(letter - 'a')];
    if (letter >= 'A' && letter <= 'Z') return scans[static_cast<std::size_t>(letter - 'A')];
    return 0;
}

// Takes a letter only, since the low byte is its place in the alphabet: 'h' and 'H' both give scan
// 0x23 and character 8, so 0x2308.
KeyCode ctrl(char letter) {
    char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
    return static_cast<KeyCode>(letter_scan(letter) << 8 | (upper - 'A' + 1));
}

// The low byte stays 0, which tells Alt and a letter from the letter itself: 'a' gives 0x1E00 here
// and 0x1E61 from typed.
KeyCode alt(char letter) { return static_cast<KeyCode>(letter_scan(letter) << 8); }

KeyCode alt_digit(char digit) {
    // The digits 1 to 9 run from 0x7800 to 0x8000 and 0 follows 9 as on the keyboard, so it needs
    // its own case.
    return static_cast<KeyCode>(digit == '0' ? 0x8100 : 0x7800 + (digit - '1') * 0x100);
}

KeyCode typed(char ch) {
    auto c = static_cast<unsigned char>(ch);
    std::uint8_t scan = 0;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        scan = letter_scan(ch);
    } else if (c >= '1' && c <= '9') {
        // The digit row starts at scan code 2: '1' gives 0x0231 and '9' gives 0x0A39.
        scan = static_cast<std::uint8_t>(c - '1' + 2);
    } else if (c == '0') {
        scan = 0x0B;
    } else {
        // Punctuation, shifted or not, carries the scan code of the key it is on.
        static constexpr std::string_view keys_of = "-_=+[{]};:'\"`~\\|,<.>/? !@#$%^&*()";
        // Paired with keys_of by position, so a character added to one needs its scan code at the
        // same place in the other. '!' is at index 23 and gets 0x02, the scan code of '1'.
        static constexpr std::array<std::uint8_t, 33> scans = {
            0x0C, 0x0C, 0x0D, 0x0D, 0x1A, 0x1A, 0x1B, 0x1B, 0x27, 0x27, 0x28, 0x28, 0x29, 0x29, 0x2B, 0x2B, 0x33,
            0x33, 0x34, 0x34, 0x35, 0x35, 0x39, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
        };
        auto at = keys_of.find(ch);
        if (at != std::string_view::npos && c < 0x80) scan = scans[at];
    }
    // A character found in none of the tables keeps scan code 0, and the key is then the bare
    // byte.
    return static_cast<KeyCode>(scan << 8 | c);
}

}  // namespace keys

namespace {

constexpr char Escape = 0x1B;

// A cursor or function key and what the BIOS gives for it plain, with Shift, Ctrl and Alt.
struct SpecialKey {
    KeyCode plain, shift, ctrl, alt;
};

// The first ten values index the table in special, so the two must keep the same order. F1 comes
// last because the other function keys are reached as F1 + n, up to F1 + 11 for F12.
enum Special { Up, Down, Right, Left, Home, End, PgUp, PgDn, Ins, Del, F1 };

// Expects a value from Up to F1 + 11. In the cursor rows Shift repeats the plain code, so a
// shifted arrow reads as the arrow alone.
SpecialKey special(int which) {
    static constexpr std::array<SpecialKey, 10> cursor = {{
        {0x4800, 0x4800, 0x8D00, 0x9800},  // Up
        {0x5000, 0x5000, 0x9100, 0xA000},  // Down
        {0x4D00, 0x4D00, 0x7400, 0x9D00},  // Right
        {0x4B00, 0x4B00, 0x7300, 0x9B00},  // Left
        {0x4700, 0x4700, 0x7700, 0x9700},  // Home
        {0x4F00, 0x4F00, 0x7500, 0x9F00},  // End
        {0x4900, 0x4900, 0x8400, 0x9900},  // PgUp
        {0x5100, 0x5100, 0x7600, 0xA100},  // PgDn
        {0x5200, 0x5200, 0x9200, 0xA200},  // Ins
        {0x5300, 0x5300, 0x9300, 0xA300},  // Del
    }};
    if (which < F1) return cursor[static_cast<std::size_t>(which)];
    int f = which - F1 + 1;  // function key 1..12
    if (f == 11) return {0x8500, 0x8700, 0x8900, 0x8B00};
    if (f == 12) return {0x8600, 0x8800, 0x8A00, 0x8C00};
    // F1 to F10 have consecutive codes in each column: F5 has step 0x400, which gives 0x3F00 plain
    // and 0x5800 with Shift. F11 and F12 lie outside these runs and are answered above.
    auto step = static_cast<KeyCode>((f - 1) * 0x100);
    return {static_cast<KeyCode>(0x3B00 + step), static_cast<KeyCode>(0x5400 + step),
            static_cast<KeyCode>(0x5E00 + step), static_cast<KeyCode>(0x6800 + step)};
}

// The xterm modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4 (+ Meta 8, taken as Alt).
struct Modifiers {
    bool shift = false, alt = false, ctrl = false;
};

Modifiers modifiers(int parameter) {
    // A parameter of 0 or 1 means no modifier. 6 leaves bits 5, which is Shift and Ctrl.
    int bits = parameter > 1 ? parameter - 1 : 0;
    return {(bits & 1) != 0, (bits & 2) != 0 || (bits & 8) != 0, (bits & 4) != 0};
}

// A key has one code per modifier, not per combination, so the strongest wins: Alt, then Ctrl,
// then Shift. Ctrl+Shift+Left gives the Ctrl code, 0x7300.
KeyCode with_modifiers(int which, Modifiers m) {
    SpecialKey k = special(which);
    if (m.alt) return k.alt;
    if (m.ctrl) return k.ctrl;
    if (m.shift) return k.shift;
    return k.plain;
}

// Takes the whole code point, so that a character beyond ASCII is ruled out before a caller
// narrows it to char.
bool is_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char to_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// A character typed without Ctrl or Alt, Caps Lock applied to letters.
KeyCode plain_character(char32_t code, const KeyOptions& o) {
    switch (code) {
    case 0x0D: return keys::Enter;
    case 0x09: return keys::Tab;
    case 0x1B: return keys::Esc;
    case 0x08:
    case 0x7F: return keys::Backspace;
    default: break;
    }
    if (code < 0x20) return 0;
    if (code < 0x80) {
        char c = static_cast<char>(code);
        // Caps Lock only raises letters: one that arrives as a capital stays a capital.
        if (o.caps_lock && is_letter(code)) c = to_upper(c);
        return keys::typed(c);
    }
    // Beyond ASCII the key is the CP437 byte with scan code 0: U+00E9 gives 0x0082. A character
    // that CP437 lacks gives 0, no key.
    auto byte = unicode_to_cp437(code);
    return byte ? static_cast<KeyCode>(*byte) : KeyCode{0};
}

// A key with modifiers as the modifyOtherKeys and CSI-u forms report it: a code point and its modifiers.
KeyCode other_key(char32_t code, Modifiers m, const KeyOptions& o) {
    if (m.alt && m.shift && is_letter(code) && o.caps_lock) {
        return keys::typed(to_lower(static_cast<char>(code)));  // the Caps Lock stand-in's lower case
    }
    // Tested before Ctrl, so Ctrl and Alt together give the Alt code, in the same order as
    // with_modifiers.
    if (m.alt) {
        if (is_letter(code)) return keys::alt(static_cast<char>(code));
        if (code >= '0' && code <= '9') return keys::alt_digit(static_cast<char>(code));
        switch (code) {
        case 0x0D: return 0x1C00;
        case 0x09: return 0xA500;
        case 0x1B: return 0x0100;
        case 0x08:
        case 0x7F: return 0x0E00;
        case '-': return 0x8200;
        case '=': return 0x8300;
        // A character without an Alt code of its own is taken as if typed plain, so Alt and '/'
        // give '/'.
        default: return plain_character(code, o);
        }
    }
    if (m.ctrl) {
        if (is_letter(code)) return keys::ctrl(static_cast<char>(code));
        switch (code) {
        case 0x0D: return keys::CtrlEnter;
        case 0x09: return 0x9400;
        case 0x08:
        case 0x7F: return 0x0E7F;
        // These three share 0x0300, the code control_byte gives for the NUL byte.
        case '2':
        case '@':
        case ' ': return 0x0300;
        case '[': return 0x1A1B;
        case '\\': return 0x2B1C;
        case ']': return 0x1B1D;
        case '6': return 0x071E;
        case '-': return 0x0C1F;
        default: return plain_character(code, o);
        }
    }
    if (m.shift && code == 0x09) return keys::ShiftTab;
    return plain_character(code, o);
}

// A single byte outside an escape sequence.
KeyCode control_byte(unsigned char b, const KeyOptions& o) {
    switch (b) {
    case 0x00: return 0x0300;
    // Terminals differ in what their Backspace key sends. When the erase option is 0x08 this byte
    // is Backspace, otherwise it is Ctrl+H, 0x2308.
    case 0x08: return o.erase == 0x08 ? keys::Backspace : keys::ctrl('H');
    case 0x09: return keys::Tab;
    case 0x0A: return keys::CtrlJ;
    case 0x0D: return keys::Enter;
    case 0x1B: return keys::Esc;
    case 0x1C: return 0x2B1C;
    case 0x1D: return 0x1B1D;
    case 0x1E: return 0x071E;
    case 0x1F: return 0x0C1F;
    case 0x7F: return keys::Backspace;
    default: break;
    }
    // Tab, Ctrl+J and Enter are also bytes of this range and must be picked out by the switch
    // first. The rest turn back into their letter: 0x03 becomes 'C' and gives 0x2E03.
    if (b >= 0x01 && b <= 0x1A) return keys::ctrl(static_cast<char>('A' + b - 1));
    return 0;
}

// Length of the UTF-8 sequence that a lead byte starts; 0 for a byte that cannot start one.
std::size_t utf8_length(unsigned char b) {
    if (b < 0x80) return 1;
    if ((b >> 5) == 0x6) return 2;
    if ((b >> 4) == 0xE) return 3;
    if ((b >> 3) == 0x1E) return 4;
    return 0;
}

// The character of one whole UTF-8 sequence; none when it is not well-formed.
std::optional<char32_t> utf8_code(std::string_view s) {
    std::size_t at = 0;
    std::optional<char32_t> code = next_utf8(s, at);
    // The decoder must have used up exactly the bytes that the lead byte promised.
    return at == s.size() ? code : std::nullopt;
}

// ESC [ parameters final: cursor and function keys with their modifiers, and the modifyOtherKeys forms.
KeyCode csi_key(const std::vector<int>& p, char final, const KeyOptions& o) {
    // A parameter that is absent, empty or 0 takes the fallback, so a bare ESC [ A has modifier 1,
    // none at all.
    auto param = [&](std::size_t i, int fallback) { return i < p.size() && p[i] > 0 ? p[i] : fallback; };
    Modifiers m = modifiers(param(1, 1));
    switch (final) {
    case 'A': return with_modifiers(Up, m);
    case 'B': return with_modifiers(Down, m);
    case 'C': return with_modifiers(Right, m);
    case 'D': return with_modifiers(Left, m);
    case 'H': return with_modifiers(Home, m);
    case 'F': return with_modifiers(End, m);
    case 'P': return with_modifiers(F1, m);
    case 'Q': return with_modifiers(F1 + 1, m);
    case 'R': return with_modifiers(F1 + 2, m);
    case 'S': return with_modifiers(F1 + 3, m);
    case 'Z': return keys::ShiftTab;
    case 'a': return with_modifiers(Up, Modifiers{true, false, false});  // rxvt's Shift and the cursor keys
    case 'b': return with_modifiers(Down, Modifiers{true, false, false});
    case 'c': return with_modifiers(Right, Modifiers{true, false, false});
    case 'd': return with_modifiers(Left, Modifiers{true, false, false});
    // The code point comes first and the modifiers second: ESC [ 97;5u is Ctrl+A, 0x1E01.
    case 'u': return other_key(static_cast<char32_t>(param(0, 0)), m, o);
    case '~': break;
    default: return 0;
    }
    switch (param(0, 0)) {
    case 1:
    case 7: return with_modifiers(Home, m);
    case 2: return with_modifiers(Ins, m);
    case 3: return with_modifiers(Del, m);
    case 4:
    case 8: return with_modifiers(End, m);
    case 5: return with_modifiers(PgUp, m);
    case 6: return with_modifiers(PgDn, m);
    // The numbers skip 16 and 22, hence three runs: 15 is F5, 17 is F6, 21 is F10 and 23 is F11.
    case 11: case 12: case 13: case 14: case 15: return with_modifiers(F1 + param(0, 0) - 11, m);
    case 17: case 18: case 19: case 20: case 21: return with_modifiers(F1 + 5 + param(0, 0) - 17, m);
    case 23: case 24: return with_modifiers(F1 + 10 + param(0, 0) - 23, m);
    // Here the code point is the third parameter: ESC [ 27;5;9~ is Ctrl+Tab, 0x9400.
    case 27: return other_key(static_cast<char32_t>(param(2, 0)), modifiers(param(1, 1)), o);
    default: return 0;
    }
}

// The key after a lone ESC: Alt and a character, as terminals send it.
KeyCode alt_character(unsigned char c, const KeyOptions& o) {
    // Must be settled before other_key, which is told of Alt without Shift and would give the Alt
    // code. With Caps Lock on, ESC A types 'a'.
    if (c >= 'A' && c <= 'Z' && o.caps_lock) return keys::typed(to_lower(static_cast<char>(c)));
    return other_key(c, Modifiers{false, true, false}, o);
}

}  // namespace

// Returns the number of bytes used. 0 asks for more bytes, and a count with key 0 means that those
// bytes are dropped without a key. With `complete` set nothing more is waited for, so a buffer
// that is not empty always gives a count above 0.
std::size_t decode_key(std::string_view bytes, bool complete, const KeyOptions& o, KeyCode& key) {
    key = 0;
    if (bytes.empty()) return 0;
    auto b = static_cast<unsigned char>(bytes[0]);
    if (b == Escape) {
        if (bytes.size() == 1) {
            // A lone ESC may be the Esc key or the start of a sequence, and only the caller can
            // tell that no more is coming.
            if (!complete) return 0;
            key = keys::Esc;
            return 1;
        }
        auto next = static_cast<unsigned char>(bytes[1]);
        if (next == '[') {
            // Linux console F1-F5: ESC [ [ A..E.
            if (bytes.size() >= 3 && bytes[2] == '[') {
                if (bytes.size() < 4) return complete ? bytes.size() : 0;
                char f = bytes[3];
                if (f >= 'A' && f <= 'E') key = special(F1 + (f - 'A')).plain;
                return 4;
            }
            std::vector<int> params;
            // -1 marks a parameter that has no digits yet. ESC [ 1;5C collects 1 and 5, then C
            // makes it Ctrl+Right, 0x7400, six bytes used.
            int value = -1;
            bool ours = true;  // false for private (ESC [ ? ...) and intermediate forms: replies, not keys
            for (std::size_t i = 2; i < bytes.size(); ++i) {
                auto c = static_cast<unsigned char>(bytes[i]);
                if (c >= '0' && c <= '9') {
                    value = (value < 0 ? 0 : value) * 10 + (c - '0');
                    // Holds the value at the highest Unicode code point, so a long run of digits
                    // cannot overflow the int.
                    if (value > 0x10FFFF) value = 0x10FFFF;
                } else if (c == ';' || c == ':') {
                    params.push_back(value);
                    value = -1;
                } else if (c >= 0x20 && c <= 0x3F) {
                    // The scan goes on to the final byte, so that the whole reply is swallowed and
                    // its tail is not read as typed text.
                    ours = false;
                } else if (c >= 0x40 && c <= 0x7E) {
                    params.push_back(value);
                    if (ours) key = csi_key(params, static_cast<char>(c), o);
                    return i + 1;
                } else {
                    return i;  // a broken sequence: dropped, and this byte starts the next key
                }
            }
            return complete ? bytes.size() : 0;
        }
        if (next == 'O') {
            if (bytes.size() == 2) {
                if (!complete) return 0;
                // With nothing after it, ESC O is Alt+O rather than the start of a cursor or
                // function key.
                key = keys::alt('O');
                return 2;
            }
            switch (bytes[2]) {
            case 'A': key = keys::Up; break;
            case 'B': key = keys::Down; break;
            case 'C': key = keys::Right; break;
            case 'D': key = keys::Left; break;
            case 'H': key = keys::Home; break;
            case 'F': key = keys::End; break;
            case 'P': case 'Q': case 'R': case 'S': key = special(F1 + (bytes[2] - 'P')).plain; break;
            case 'M': key = keys::Enter; break;
            // rxvt's Ctrl and the cursor keys
            case 'a': key = special(Up).ctrl; break;
            case 'b': key = special(Down).ctrl; break;
            case 'c': key = special(Right).ctrl; break;
            case 'd': key = special(Left).ctrl; break;
            default: key = 0; break;
            }
            return 3;
        }
        if (next == Escape) {
            // Uses the first ESC only. The second may begin a sequence of its own: ESC ESC [ A
            // gives Esc and, on the next call, Up.
            key = keys::Esc;
            return 1;
        }
        if (next >= 0x20 && next < 0x7F) {
            key = alt_character(next, o);
            return 2;
        }
        if (next == 0x7F || next == 0x08 || next == 0x0D || next == 0x09) {
            key = other_key(next == 0x08 ? 0x7F : next, Modifiers{false, true, false}, o);
            return 2;
        }
        // Any other byte does not combine with ESC, so it stays in the buffer for the next call.
        key = keys::Esc;
        return 1;
    }
    if (b < 0x20 || b == 0x7F) {
        key = control_byte(b, o);
        return 1;
    }
    std::size_t len = utf8_length(b);
    if (len == 0) return 1;  // a stray continuation byte
    // A character cut off at the end of the buffer waits for its remaining bytes, or is dropped
    // when none will come.
    if (bytes.size() < len) return complete ? bytes.size() : 0;
    auto code = utf8_code(bytes.substr(0, len));
    // Drops the lead byte alone, as a byte after it may start a good character: in 0xC3 0x41 the
    // 'A' is still read.
    if (!code) return 1;
    key = plain_character(*code, o);
    return len;
}

}  // namespace kad
