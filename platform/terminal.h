#pragma once
// The PC's text screen and keyboard, on a terminal.
//
// Above this layer there is a 25 x 80 buffer of character/attribute cells (what video memory held) and BIOS
// key codes (scan code x 256 + character code). present() sends the changed cells to the terminal; keys read
// from the terminal arrive as BIOS codes. Nothing above this layer sees an escape sequence.
//
// Without a terminal (a pipe, cron, CI) nothing is drawn, console lines are written as plain lines, and a
// wait for a key at the end of input ends the program with ExitCode::NoInput.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/bytes.h"

namespace kad {

constexpr int ScreenRows = 25;
constexpr int ScreenCols = 80;

/// One cell of the text screen: a code page 437 character and a colour attribute.
struct Cell {
    Byte ch = ' ';
    Byte attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

using KeyCode = std::uint16_t;

enum class CursorShape { Hidden, Underline, Block };

/// Takes over the terminal (if there is one) for full-screen work; safe to call more than once.
void terminal_start();
/// Gives the terminal back as it was: on every way out, signals and crashes included.
void terminal_stop();
/// True when standard input and output are a terminal that can be drawn on.
bool terminal_present();
/// True when the screen is monochrome (no colours can be shown, or the user asked for monochrome).
bool terminal_monochrome();

/// The screen cells, row by row; row 0 is the message line.
std::span<Cell> video_cells();
inline Cell& video_cell(int row, int col) {
    return video_cells()[static_cast<std::size_t>(row * ScreenCols + col)];
}
/// Sends what changed since the last call to the terminal.
void video_present();
/// Forgets what the terminal shows, so that the next present() draws every cell (Ctrl-R, a resize).
void video_invalidate();
void cursor_place(int row, int col);
void cursor_set_shape(CursorShape shape);

/// Waits for a key and returns its BIOS code; presents the screen first.
KeyCode key_read();
/// True when a key is waiting.
bool key_waiting();
/// Queues keys ahead of the keyboard: tests, and programs that feed themselves a key.
void key_push(KeyCode key);
void key_push_text(std::string_view typed);
void key_clear_queue();

/// The Caps Lock state that letters typed on this screen are given (see key_read).
bool caps_lock();
void set_caps_lock(bool on);

/// Ctrl-C, Ctrl-Break, SIGHUP and SIGTERM store 1 in the flag from then on (null stops it).
void break_catch(Word* flag);
/// True once SIGHUP or SIGTERM has arrived: the program ends at its next wait for a key or program start.
bool hangup_pending();

/// Sounds the speaker (a bell on the terminal).
void speaker_beep();

}  // namespace kad
