/*
 * Maps Unicode characters to the bytes of the PC character set and steps through UTF-8 text. The
 * glyph tables are indexed by byte value, and cp437_byte searches them the other way, from
 * character to byte. next_utf8 yields the characters to look up and moves the caller's position,
 * which is the only state; the tables are constant.
 */
#include "tools/formc/cp437.h"

#include <array>

namespace kad::formc {
namespace {

// The Unicode character that each byte shows on the screen; 0 for NUL. Bytes 20h-7Eh are ASCII.
constexpr std::array<char32_t, 32> low_glyphs = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// Position gives the byte: index 0 is byte 80h, so 0x2500 at index 44h stands for byte C4h.
// Inserting or dropping an entry would shift all the later bytes.
constexpr std::array<char32_t, 128> high_glyphs = {
    // 80h
    0x00C7,
    0x00FC,
    0x00E9,
    0x00E2,
    0x00E4,
    0x00E0,
    0x00E5,
    0x00E7,
    0x00EA,
    0x00EB,
    0x00E8,
    0x00EF,
    0x00EE,
    0x00EC,
    0x00C4,
    0x00C5,
    // 90h
    0x00C9,
    0x00E6,
    0x00C6,
    0x00F4,
    0x00F6,
    0x00F2,
    0x00FB,
    0x00F9,
    0x00FF,
    0x00D6,
    0x00DC,
    0x00A2,
    0x00A3,
    0x00A5,
    0x20A7,
    0x0192,
    // A0h
    0x00E1,
    0x00ED,
    0x00F3,
    0x00FA,
    0x00F1,
    0x00D1,
    0x00AA,
    0x00BA,
    0x00BF,
    0x2310,
    0x00AC,
    0x00BD,
    0x00BC,
    0x00A1,
    0x00AB,
    0x00BB,
    // B0h
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x2561,
    0x2562,
    0x2556,
    0x2555,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x255C,
    0x255B,
    0x2510,
    // C0h
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x255E,
    0x255F,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x2567,
    // D0h
    0x2568,
    0x2564,
    0x2565,
    0x2559,
    0x2558,
    0x2552,
    0x2553,
    0x256B,
    0x256A,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x258C,
    0x2590,
    0x2580,
    // E0h
    0x03B1,
    0x00DF,
    0x0393,
    0x03C0,
    0x03A3,
    0x03C3,
    0x00B5,
    0x03C4,
    0x03A6,
    0x0398,
    0x03A9,
    0x03B4,
    0x221E,
    0x03C6,
    0x03B5,
    0x2229,
    // F0h
    0x2261,
    0x00B1,
    0x2265,
    0x2264,
    0x2320,
    0x2321,
    0x00F7,
    0x2248,
    0x00B0,
    0x2219,
    0x00B7,
    0x221A,
    0x207F,
    0x00B2,
    0x25A0,
    0x00A0,
};

// Characters that look the same as a glyph of the page and are easily typed in its place.
struct Alias {
    char32_t ch;
    std::uint8_t byte;
};
// 0x03B2 gives the byte of 0x00DF, 0x03BC that of 0x00B5 and 0x2126 that of 0x03A9.
constexpr std::array<Alias, 3> aliases = {{{0x03B2, 0xE1}, {0x03BC, 0xE6}, {0x2126, 0xEA}}};

} // namespace

std::optional<std::uint8_t> cp437_byte(char32_t ch) {
    if (ch >= 0x20 && ch <= 0x7E) return static_cast<std::uint8_t>(ch);
    if (ch == 0x2302) return 0x7F;
    // Starts at 1 so that character 0 cannot match the NUL slot and ends with no byte.
    for (std::size_t i = 1; i < low_glyphs.size(); ++i)
        if (low_glyphs[i] == ch) return static_cast<std::uint8_t>(i);
    for (std::size_t i = 0; i < high_glyphs.size(); ++i)
        if (high_glyphs[i] == ch) return static_cast<std::uint8_t>(0x80 + i);
    for (const Alias& a : aliases)
        if (a.ch == ch) return a.byte;
    return std::nullopt;
}

bool cp437_is_box(std::uint8_t byte) {
    return byte >= 0xB3 && byte <= 0xDA;
}

// The position must be below text.size(), as the lead byte is read unchecked. It stays where it
// was when none is returned.
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& at) {
    auto lead = static_cast<unsigned char>(text[at]);
    std::size_t extra = lead < 0x80             ? 0
                        : (lead & 0xE0) == 0xC0 ? 1
                        : (lead & 0xF0) == 0xE0 ? 2
                        : (lead & 0xF8) == 0xF0 ? 3
                                                : 4; // 4: not a lead byte
    // The last continuation byte must lie inside the text, so a cut-off character is refused
    // before its bytes are read.
    if (extra == 4 || at + extra >= text.size()) return std::nullopt;
    // The lead byte keeps 5, 4 or 3 bits for 1, 2 or 3 extra bytes. E2h 94h 80h starts with 2,
    // then becomes 94h and at last 2500h.
    char32_t ch = extra == 0 ? lead : lead & (0x3F >> extra);
    for (std::size_t i = 1; i <= extra; ++i) {
        auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        ch = (ch << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
    // The table is indexed by the number of extra bytes: C0h 80h decodes to 0, which is below 80h,
    // and is refused.
    if (ch < least[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
    at += extra + 1;
    return ch;
}

} // namespace kad::formc
