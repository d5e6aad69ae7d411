/*
 * Checks the way from DOS screen cells to the bytes sent to a terminal, and the code page 437
 * conversions needed for it. view_top picks the first screen row a terminal of a given height
 * shows, compose_view cuts that part out of the cells as a TerminalImage, and render_changes
 * compares it with the image already shown and writes only the difference. The shown image carries
 * over from frame to frame, so the order of the calls in a test matters.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/cp437.h"
#include "platform/screen_output.h"

namespace kad {
namespace {

using Screen = std::array<Cell, ScreenRows * ScreenCols>;

// Cells lie row after row: row 24, column 79 is 24 * 80 + 79 = 1999, the last one. A column past
// the edge would land in the next row.
Cell& at(Screen& s, int row, int col) { return s[static_cast<std::size_t>(row * ScreenCols + col)]; }

TEST(Cp437, EveryByteHasAVisibleCharacterAndTextRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        char32_t u = cp437_to_unicode(static_cast<Byte>(b));
        // Shuts out the control ranges 00 to 1F, 7F and 80 to 9F, which a terminal could act on
        // instead of drawing.
        EXPECT_TRUE(u >= 0x20 && u != 0x7F && !(u >= 0x80 && u < 0xA0)) << "byte " << b;
    }
    struct Case {
        Byte byte;
        const char* utf8;
    } cases[] = {{0x82, "é"}, {0x90, "É"}, {0xA5, "Ñ"}, {0xC9, "╔"}, {0xCD, "═"}, {0xB3, "│"},
                 {0xDB, "█"}, {0xE1, "ß"}, {0x9C, "£"}, {0x01, "☺"}, {0x7F, "⌂"}, {0xFF, "\u00a0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(cp437_to_utf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
        EXPECT_EQ(utf8_to_cp437(c.utf8), std::string(1, static_cast<char>(c.byte))) << c.utf8;
    }
    // The euro sign has no byte in the code page, so its three UTF-8 bytes become a single
    // question mark.
    EXPECT_EQ(utf8_to_cp437("Caf\xc3\xa9 \xe2\x82\xac"), "Caf\x82 ?");
}

// The refused forms include some that plain bit arithmetic would accept: C0 AF gives 2F, a slash,
// ED A0 80 gives the surrogate D800, and F4 90 80 80 gives 110000, one past the last code point.
TEST(Cp437, OnlyWellFormedUtf8IsDecoded) {
    struct Case {
        const char* name;
        std::string bytes;
        char32_t code;  // 0: refused
    } cases[] = {
        {"ASCII", "A", U'A'},
        {"two bytes", "\xc3\xa9", U'\u00e9'},
        {"three bytes", "\xe2\x95\x94", U'\u2554'},
        {"four bytes", "\xf0\x9f\x8e\xb5", U'\U0001F3B5'},
        {"cut short", "\xe2\x95", 0},
        {"a lone continuation byte", "\x95", 0},
        {"a lead byte without its continuation", "\xc3" "A", 0},
        {"an overlong slash", "\xc0\xaf", 0},
        {"an overlong three-byte form", "\xe0\x80\xaf", 0},
        {"a surrogate", "\xed\xa0\x80", 0},
        {"beyond Unicode", "\xf4\x90\x80\x80", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t at = 0;
        std::optional<char32_t> got = next_utf8(c.bytes, at);
        if (c.code) {
            EXPECT_EQ(got, c.code);
            EXPECT_EQ(at, c.bytes.size());
        } else {
            EXPECT_FALSE(got);
            EXPECT_EQ(at, 0u) << "a refused sequence leaves the place alone";
            // Only the first character is compared, since bytes after the refused one may give
            // characters of their own, as the 'A' behind C3 can.
            EXPECT_EQ(utf8_to_cp437(c.bytes).front(), '?');
        }
    }
}

TEST(ScreenOutput, OnlyChangedCellsAreSentAndDataBytesNeverControlTheTerminal) {
    Screen screen{};
    TerminalImage shown;
    std::string out;
    render_changes(compose_view(screen, 25, 80, 0), shown, false, out);
    EXPECT_GT(out.size(), 2000u);  // the first frame draws everything

    // A data field full of control bytes: each becomes a glyph, never a byte below 20h but ESC sequences.
    for (int c = 0; c < 32; ++c) at(screen, 5, 10 + c) = Cell{static_cast<Byte>(c), 0x1E};
    out.clear();
    render_changes(compose_view(screen, 25, 80, 0), shown, false, out);
    std::string text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Skips to the final byte of the sequence, 40 to 7E. The '[' lies in that range too but
        // only opens the sequence, so it is passed over.
        if (out[i] == '\x1b') {
            while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E && out[i] != '[')) ++i;
            continue;
        }
        // The cast matters where char is signed: the bytes of a UTF-8 glyph would be negative and
        // fail the comparison.
        EXPECT_GE(static_cast<unsigned char>(out[i]), 0x20u) << "control byte " << int(out[i]) << " sent";
        text += out[i];
    }
    EXPECT_NE(text.find("☺☻♥♦"), std::string::npos);
    // Terminal positions count from 1, so row 5, column 10 is sent as 6;11.
    EXPECT_EQ(out.find("\x1b[6;11H"), 0u) << "drawing starts at the first changed cell";

    out.clear();
    // Sends nothing only because the call before it recorded its frame in shown.
    render_changes(compose_view(screen, 25, 80, 0), shown, false, out);
    EXPECT_EQ(out, "") << "nothing changed, nothing sent";

    at(screen, 24, 79) = Cell{'X', 0x4F};
    out.clear();
    render_changes(compose_view(screen, 25, 80, 0), shown, false, out);
    // Attribute 4F splits into background 4, red, sent as 41, and foreground F, bright white, sent
    // as 97. The closing reset keeps the colours from leaking into later output.
    EXPECT_EQ(out, "\x1b[25;80H\x1b[0;97;41mX\x1b[0m");
}

TEST(ScreenOutput, ColoursAndMonochrome) {
    // The PC counts blue as 1 and red as 4, ANSI the other way round, so background 1 becomes 44,
    // not 41.
    EXPECT_EQ(attribute_sequence(0x1E, false), "\x1b[0;93;44m");  // yellow on blue
    EXPECT_EQ(attribute_sequence(0x07, false), "\x1b[0;37;40m");
    // Bit 7 is blink, not a bright background: CF is 80 + 4F, hence 41 with a 5 added.
    EXPECT_EQ(attribute_sequence(0xCF, false), "\x1b[0;97;41;5m");  // blinking white on red
    EXPECT_EQ(attribute_sequence(0x70, true), "\x1b[0;7m");          // reverse
    EXPECT_EQ(attribute_sequence(0x0F, true), "\x1b[0;1m");          // bright
    EXPECT_EQ(attribute_sequence(0x01, true), "\x1b[0;4m");          // underline
    EXPECT_EQ(attribute_sequence(0x00, true), "\x1b[0;8m");
}

TEST(ScreenOutput, ASmallTerminalFollowsTheCursorAndKeepsTheMessageInSight) {
    struct Case {
        int terminal_rows, cursor_row, top;
    } cases[] = {
        {25, 24, 0}, {50, 24, 0},                            // the whole screen fits
        {24, 24, 1}, {24, 12, 1}, {24, 2, 1},                // rows 1 to 24, the message over row 1
        {24, 1, 0},  {24, 0, 0},                             // the cursor on row 1: rows 0 to 23
        {20, 24, 5}, {20, 6, 5},  {20, 5, 4}, {20, 3, 2},    // smaller: the cursor kept on the second row
    };
    // The expected tops equal the smaller of 25 - terminal_rows and cursor_row - 1, but at least
    // 0: 20 rows with the cursor on row 5 give min(5, 4) = 4.
    for (const auto& c : cases) EXPECT_EQ(view_top(c.terminal_rows, c.cursor_row), c.top) << c.cursor_row;

    Screen screen{};
    // Each row but the message row is marked with its own letter, row 1 with 'B' and row 24 with
    // 'Y', so a cell of the view tells which row it came from.
    for (int r = 1; r < ScreenRows; ++r) at(screen, r, 0) = Cell{static_cast<Byte>('A' + r), 0x07};
    TerminalImage view = compose_view(screen, 24, 80, 1);
    EXPECT_EQ(view.rows, 24);
    EXPECT_EQ(view.cells[0].ch, 'B');  // an empty message line leaves row 1 on top
    EXPECT_EQ(view.cells[23 * 80].ch, 'Y');
    // One character in column 5 is enough for the message row to cover the whole top row, so the
    // 'B' in column 0 gives way to a blank.
    at(screen, 0, 5) = Cell{'!', 0x1E};
    view = compose_view(screen, 24, 80, 1);
    EXPECT_EQ(view.cells[0].ch, ' ');  // a message takes the top row
    EXPECT_EQ(view.cells[5].ch, '!');

    view = compose_view(screen, 30, 60, 0);  // narrow and tall: cut at the side, nothing past row 25
    EXPECT_EQ(view.rows, 25);
    EXPECT_EQ(view.cols, 60);
}

}  // namespace
}  // namespace kad
