#pragma once
// BIOS key codes, and the decoding of what a terminal's keyboard sends into them.
//
// A BIOS key code is scan code x 256 + character code. A typed character carries the scan code of its key on
// a US keyboard; a function or cursor key has character code 0. Terminals send these keys as bytes and
// escape sequences (xterm, the Linux console, and the modifyOtherKeys and CSI-u forms, which tell Ctrl-M and
// Ctrl-I from Enter and Tab); decode_key turns them back into BIOS codes.
//
// Caps Lock. A terminal cannot switch Caps Lock on, and cannot tell this program whether it is on, so the
// key decoder stands in for it. While the stand-in is on (the default; programs switch it on at start-up
// as the PC did), a letter arrives as an upper-case letter whether it was typed in upper or lower case: a
// command letter works typed either way. A lower-case letter is typed with Alt and Shift held together
// (Alt-Shift-T gives "t"); Alt with an unshifted letter stays the Alt-letter key. While the stand-in is off,
// letters arrive as typed, and Alt-Shift-letter is the Alt-letter key.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kad {

using KeyCode = std::uint16_t;

/// BIOS codes of the keys that the screens name.
namespace keys {
constexpr KeyCode Enter = 0x1C0D;
constexpr KeyCode Tab = 0x0F09;
constexpr KeyCode ShiftTab = 0x0F00;
constexpr KeyCode Esc = 0x011B;
constexpr KeyCode Backspace = 0x0E08;
constexpr KeyCode CtrlJ = 0x240A;
constexpr KeyCode CtrlEnter = 0x1C0A;
constexpr KeyCode Up = 0x4800;
constexpr KeyCode Down = 0x5000;
constexpr KeyCode Left = 0x4B00;
constexpr KeyCode Right = 0x4D00;
constexpr KeyCode Home = 0x4700;
constexpr KeyCode End = 0x4F00;
constexpr KeyCode PgUp = 0x4900;
constexpr KeyCode PgDn = 0x5100;
constexpr KeyCode Ins = 0x5200;
constexpr KeyCode Del = 0x5300;
constexpr KeyCode CtrlLeft = 0x7300;
constexpr KeyCode CtrlRight = 0x7400;
constexpr KeyCode CtrlEnd = 0x7500;
constexpr KeyCode CtrlPgDn = 0x7600;
constexpr KeyCode CtrlHome = 0x7700;
constexpr KeyCode CtrlPgUp = 0x8400;
constexpr KeyCode F1 = 0x3B00;
constexpr KeyCode F10 = 0x4400;
constexpr KeyCode F11 = 0x8500;
constexpr KeyCode F12 = 0x8600;
constexpr KeyCode ShiftF1 = 0x5400;
constexpr KeyCode CtrlF1 = 0x5E00;
constexpr KeyCode CtrlF10 = 0x6700;
constexpr KeyCode AltF1 = 0x6800;
constexpr KeyCode AltF10 = 0x7100;

/// F1 to F10 by number.
constexpr KeyCode function(int n) { return static_cast<KeyCode>(F1 + (n - 1) * 0x100); }
/// The scan code of a letter's key on a US keyboard ('A' to 'Z', either case).
std::uint8_t letter_scan(char letter);
/// Ctrl and a letter: the letter's scan code with character code 1 to 26.
KeyCode ctrl(char letter);
/// Alt and a letter: the letter's scan code with character code 0.
KeyCode alt(char letter);
/// Alt and a digit: Alt-1 7800h to Alt-9 8000h, Alt-0 8100h.
KeyCode alt_digit(char digit);
/// A typed character of code page 437, with the scan code of its key where it has one.
KeyCode typed(char ch);
}  // namespace keys

/// How the terminal's keyboard is read.
struct KeyOptions {
    bool caps_lock = true;           ///< the Caps Lock stand-in (see above)
    unsigned char erase = 0x7F;      ///< the byte the Backspace key sends; the other of 08h and 7Fh is Ctrl-H
};

/// Decodes the first key of `bytes`. Returns the number of bytes used and sets `key` (0 for bytes that are
/// no key, such as an unknown escape sequence). Returns 0 when the bytes could be the start of a longer
/// sequence and more may come; with `complete` the bytes are final (no more arrived in time): a lone Esc is
/// then the Esc key, and a cut sequence is dropped.
std::size_t decode_key(std::string_view bytes, bool complete, const KeyOptions& options, KeyCode& key);

}  // namespace kad
