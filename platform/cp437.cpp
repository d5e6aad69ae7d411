/*
 * Translates between code page 437 bytes, Unicode code points and UTF-8 text. Two glyph tables
 * serve the direction from byte to character; the way back uses a sorted copy of the upper table,
 * built on first use. The string converters work one character at a time: a byte becomes a code
 * point and then UTF-8, or UTF-8 is decoded to a code point and then looked up. Input that cannot
 * be converted yields a question mark and the conversion goes on.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kad {
namespace {

// Glyphs of the bytes 00h-1Fh, 7Fh and 80h-FFh; 20h-7Eh are ASCII.
constexpr std::array<char32_t, 32> low_glyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// The position is the encoding: entry 0 is byte 80h, so byte E1h is entry 61h, 0x00DF. Moving an
// entry changes both directions, since the reverse table is made from this one.
constexpr std::array<char32_t, 128> high_glyphs = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Code point -> byte for 80h-FFh, sorted by code point for a binary search.
using Reverse = std::array<std::pair<char32_t, Byte>, 128>;
// Pairs compare by code point first, so the sort gives the order that the binary search in
// unicode_to_cp437 depends on.
Reverse make_reverse() {
    Reverse r{};
    for (std::size_t i = 0; i < 128; ++i) r[i] = {high_glyphs[i], static_cast<Byte>(0x80 + i)};
    std::sort(r.begin(), r.end());
    return r;
}

}  // namespace

char32_t cp437_to_unicode(Byte ch) {
    if (ch < 0x20) return low_glyphs[ch];
    // 7Fh lies between the two tables and in neither of them.
    if (ch == 0x7F) return 0x2302;
    if (ch < 0x80) return ch;
    return high_glyphs[ch - 0x80u];
}

// Control codes and 7Fh find nothing here, as the smallest code point in the reverse table is
// 0x00A0; utf8_to_cp437 deals with them itself.
std::optional<Byte> unicode_to_cp437(char32_t code) {
    if (code >= 0x20 && code < 0x7F) return static_cast<Byte>(code);
    static const Reverse reverse = make_reverse();
    // Zero is the lowest byte, so the search cannot land beyond the entry for this code point:
    // 0x00E9 finds {0x00E9, 82h}.
    auto it = std::lower_bound(reverse.begin(), reverse.end(), std::pair<char32_t, Byte>{code, 0});
    if (it != reverse.end() && it->first == code) return it->second;
    if (code == 0x03B2) return Byte{0xE1};  // beta, drawn like the sharp s
    return std::nullopt;
}

// The size of the code point sets the number of bytes, and each byte after the first carries six
// bits: 0x2502 becomes E2 94 82.
void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::optional<char32_t> next_utf8(std::string_view text, std::size_t& at) {
    if (at >= text.size()) return std::nullopt;
    auto lead = static_cast<unsigned char>(text[at]);
    std::size_t extra = lead < 0x80             ? 0
                        : (lead & 0xE0) == 0xC0 ? 1
                        : (lead & 0xF0) == 0xE0 ? 2
                        : (lead & 0xF8) == 0xF0 ? 3
                                                : 4;  // 4: not a lead byte
    // The last byte of the sequence is at + extra, so a sequence cut off by the end of the text is
    // refused before it is read.
    if (extra == 4 || at + extra >= text.size()) return std::nullopt;
    // The shifted mask keeps the payload of the lead byte: with two more bytes to come it is 0Fh,
    // and E2h gives 2.
    char32_t ch = extra == 0 ? lead : lead & (0x3F >> extra);
    for (std::size_t i = 1; i <= extra; ++i) {
        auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        ch = (ch << 6) | (next & 0x3F);
    }
    constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};  // shorter forms are not characters
    // C0 80 decodes to 0, below the 80h that two bytes must reach, and is refused.
    if (ch < least[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
    at += extra + 1;
    return ch;
}

std::string cp437_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) append_utf8(out, cp437_to_unicode(static_cast<Byte>(c)));
    return out;
}

std::string utf8_to_cp437(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::optional<char32_t> decoded = next_utf8(text, i);
        if (!decoded) {
            // A failed decode leaves i in place, so one byte is stepped over and decoding tries
            // again at the next: a final E2 94 gives two question marks.
            out += '?';
            ++i;
            continue;
        }
        const char32_t code = *decoded;
        if (code < 0x20 || code == 0x7F) {
            out += static_cast<char>(code);  // line ends and tabs of a text file pass as they are
            continue;
        }
        auto byte = unicode_to_cp437(code);
        if (!byte && code == 0x2302) byte = Byte{0x7F};
        // The search starts at 1 because entry 0 is the blank, already found as ASCII; 0x2665
        // gives byte 3.
        for (std::size_t g = 1; !byte && g < low_glyphs.size(); ++g) {
            if (low_glyphs[g] == code) byte = static_cast<Byte>(g);
        }
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

// Works byte by byte and keeps the length, so a character of two UTF-8 bytes becomes two question
// marks.
std::string printable_text(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < ' ' || byte > '~') c = '?';
    }
    return out;
}

}  // namespace kad
