/*
 * Feeds decode_key the bytes a terminal sends and checks the key code and the number of bytes
 * used. The bool argument says that no more bytes came: with false, the start of a longer sequence
 * answers 0 and the caller keeps its bytes; with true, it has to be settled. The table and option
 * tests go through decode_one, which passes true and expects one key per string. The last two
 * tests call decode_key directly, since partial input and several keys in a row are what they are
 * about.
 */
#include <gtest/gtest.h>

#include "platform/keys.h"

namespace kad {
namespace {

// Expects the string to be used up as one key and returns its code, 0 if it stands for no key. The
// default erase byte 0x7F is why the table below reads 0x08 as Ctrl-H, not Backspace.
KeyCode decode_one(std::string_view bytes, bool caps = false, unsigned char erase = 0x7F) {
    KeyOptions o;
    o.caps_lock = caps;
    o.erase = erase;
    KeyCode key = 0;
    std::size_t used = decode_key(bytes, true, o, key);
    EXPECT_EQ(used, bytes.size()) << "the whole sequence is one key";
    return key;
}

// A code holds the scan code in its high byte and the character in its low byte, 0 where the key
// types none: Ctrl-A is 0x1E01 and Alt-A 0x1E00, both on scan code 1E. In the sequences a modifier
// number is 1 plus Shift 1, Alt 2 and Ctrl 4, so "1;5D" is Ctrl-Left. A literal such as "\x1b" "a"
// is split because the hex escape would otherwise take the letter in.
TEST(Keys, TerminalSequencesBecomeBiosCodes) {
    struct Case {
        const char* name;
        std::string_view bytes;
        KeyCode key;
    } cases[] = {
        {"Enter", "\r", 0x1C0D},
        {"Tab", "\t", 0x0F09},
        {"Esc", "\x1b", 0x011B},
        {"Shift-Tab", "\x1b[Z", 0x0F00},
        {"Backspace", "\x7f", 0x0E08},
        {"Ctrl-J", "\n", 0x240A},
        {"Ctrl-A", "\x01", 0x1E01},
        {"Ctrl-D", "\x04", 0x2004},
        {"Ctrl-R", "\x12", 0x1312},
        {"Ctrl-T", "\x14", 0x1414},
        {"Ctrl-Z", "\x1a", 0x2C1A},
        {"Ctrl-H as a byte", "\x08", 0x2308},
        {"Up", "\x1b[A", 0x4800},
        {"Down (application mode)", "\x1bOB", 0x5000},
        {"Left", "\x1b[D", 0x4B00},
        {"Right", "\x1b[C", 0x4D00},
        {"Home", "\x1b[H", 0x4700},
        {"Home (vt220)", "\x1b[1~", 0x4700},
        {"End", "\x1b[F", 0x4F00},
        {"End (rxvt)", "\x1b[8~", 0x4F00},
        {"PgUp", "\x1b[5~", 0x4900},
        {"PgDn", "\x1b[6~", 0x5100},
        {"Ins", "\x1b[2~", 0x5200},
        {"Del", "\x1b[3~", 0x5300},
        {"Ctrl-Left", "\x1b[1;5D", 0x7300},
        {"Ctrl-Right", "\x1b[1;5C", 0x7400},
        {"Ctrl-Home", "\x1b[1;5H", 0x7700},
        {"Ctrl-End", "\x1b[1;5F", 0x7500},
        {"Ctrl-PgUp", "\x1b[5;5~", 0x8400},
        {"Ctrl-Left (rxvt)", "\x1bOd", 0x7300},
        {"Shift-Up (rxvt)", "\x1b[a", 0x4800},
        {"Ctrl-PgDn", "\x1b[6;5~", 0x7600},
        {"F1", "\x1bOP", 0x3B00},
        {"F1 (vt220)", "\x1b[11~", 0x3B00},
        {"F1 (Linux console)", "\x1b[[A", 0x3B00},
        {"F2", "\x1bOQ", 0x3C00},
        {"F4", "\x1bOS", 0x3E00},
        {"F5", "\x1b[15~", 0x3F00},
        {"F6", "\x1b[17~", 0x4000},
        {"F9", "\x1b[20~", 0x4300},
        {"F10", "\x1b[21~", 0x4400},
        {"F11", "\x1b[23~", 0x8500},
        {"F12", "\x1b[24~", 0x8600},
        {"Shift-F1", "\x1b[1;2P", 0x5400},
        {"Ctrl-F3", "\x1b[1;5R", 0x6000},
        {"Ctrl-F10", "\x1b[21;5~", 0x6700},
        {"Alt-F10", "\x1b[21;3~", 0x7100},
        {"Alt-F1", "\x1b[1;3P", 0x6800},
        {"Alt-A", "\x1b" "a", 0x1E00},
        {"Alt-Z", "\x1bz", 0x2C00},
        {"Alt-1", "\x1b" "1", 0x7800},
        {"Alt-9", "\x1b" "9", 0x8000},
        {"Alt-0", "\x1b" "0", 0x8100},
        {"Ctrl-M reported apart from Enter", "\x1b[27;5;109~", 0x320D},
        {"Ctrl-I reported apart from Tab", "\x1b[27;5;105~", 0x1709},
        {"Ctrl-H reported", "\x1b[27;5;104~", 0x2308},
        {"Ctrl-Enter", "\x1b[27;5;13~", 0x1C0A},
        {"Ctrl-M in the CSI-u form", "\x1b[109;5u", 0x320D},
        {"Alt-T in the CSI-u form", "\x1b[116;3u", 0x1400},
        {"Shift-Tab in the CSI-u form", "\x1b[9;2u", 0x0F00},
        {"a letter", "k", 0x256B},
        {"a digit", "4", 0x0534},
        {"a blank", " ", 0x3920},
        {"e acute in UTF-8", "\xc3\xa9", 0x0082},
        {"N tilde in UTF-8", "\xc3\x91", 0x00A5},
        {"a character outside the code page", "\xe2\x82\xac", 0},
        {"a terminal's reply to a query", "\x1b[?1;2c", 0},
    };
    // Entries with key 0 still have to be used up whole, or the tail of a terminal's reply would
    // be read as typed letters.
    for (const auto& c : cases) EXPECT_EQ(decode_one(c.bytes), c.key) << c.name;
}

TEST(Keys, CapsLockStandInMakesLettersUpperCaseAndAltShiftTypesLowerCase) {
    EXPECT_EQ(decode_one("t", true), keys::typed('T'));
    EXPECT_EQ(decode_one("T", true), keys::typed('T'));
    EXPECT_EQ(decode_one("\x1bT", true), keys::typed('t'));          // Alt-Shift-T
    // Modifier 4 is 1 + Shift 1 + Alt 2, and 84 is the character code of 'T'.
    EXPECT_EQ(decode_one("\x1b[27;4;84~", true), keys::typed('t'));  // the same, reported by modifyOtherKeys
    EXPECT_EQ(decode_one("\x1bt", true), keys::alt('T'));           // Alt-T stays Alt-T
    EXPECT_EQ(decode_one("\xc3\xa9", true), KeyCode{0x82});         // accented letters stay as typed
    EXPECT_EQ(decode_one("t", false), keys::typed('t'));
    // The same bytes gave a lower-case t above; only the caps_lock option tells the two readings
    // apart.
    EXPECT_EQ(decode_one("\x1bT", false), keys::alt('T'));
}

// 0x7F is Backspace under either setting, while 0x08 is Backspace only when it is the erase byte.
TEST(Keys, BackspaceFollowsTheTerminalsEraseByte) {
    EXPECT_EQ(decode_one("\x08", false, 0x08), keys::Backspace);
    EXPECT_EQ(decode_one("\x7f", false, 0x08), keys::Backspace);
    EXPECT_EQ(decode_one("\x08", false, 0x7F), keys::ctrl('H'));
}

TEST(Keys, AnUnfinishedSequenceWaitsUnlessNoMoreCame) {
    KeyOptions o;
    KeyCode key = 1;
    // Each part is the start of something longer: "\x1b[21;" could become Ctrl-F10, "\x1bO" F1 and
    // "\xc3" an e acute.
    for (std::string_view part : {"\x1b", "\x1b[", "\x1b[21;", "\x1bO", "\xc3"}) {
        EXPECT_EQ(decode_key(part, false, o, key), 0u) << part.size();
    }
    EXPECT_EQ(decode_key("\x1b", true, o, key), 1u);  // Esc with nothing behind it answers at once
    EXPECT_EQ(key, keys::Esc);
}

TEST(Keys, FastTypingIsDecodedKeyByKeyInOrder) {
    KeyOptions o;
    o.caps_lock = false;
    // These 17 bytes hold eight keys. The lone Esc right before the Ctrl-F10 sequence is the hard
    // spot: it has to come out as a key of its own and leave the next Esc to its sequence.
    std::string_view typed = "ab\x1b[A\r\x1b\x1b[21;5~\xc3\xa9z";
    std::vector<KeyCode> got;
    while (!typed.empty()) {
        KeyCode key = 0;
        std::size_t used = decode_key(typed, false, o, key);
        // A 0 here means the bytes might still grow into a longer key, so the same bytes are tried
        // again as if no more came.
        if (used == 0) used = decode_key(typed, true, o, key);
        // Has to be an ASSERT: with nothing used, the text would never get shorter and the loop
        // would not end.
        ASSERT_GT(used, 0u);
        if (key) got.push_back(key);
        typed.remove_prefix(used);
    }
    std::vector<KeyCode> want = {keys::typed('a'), keys::typed('b'), keys::Up,   keys::Enter,
                                 keys::Esc,        keys::CtrlF10,    KeyCode{0x82}, keys::typed('z')};
    EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace kad
