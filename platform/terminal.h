#pragma once
// The PC's text screen and keyboard, on a terminal.
//
// Above this layer there is a 25 x 80 buffer of character/attribute cells (what video memory held) and BIOS
// key codes (scan code x 256 + character code, see platform/keys.h for the codes and the Caps Lock
// stand-in). video_present() sends the changed cells to the terminal; keys read from the terminal arrive as
// BIOS codes. Nothing above this layer sees an escape sequence.
//
// The layer runs in one of three ways:
// - Headless, until terminal_start(): nothing is drawn or read; keys come only from the queue (key_push),
//   and a wait for a key with an empty queue ends the program with ExitCode::NoInput. Tests drive screens
//   this way, by keys in and cells out.
// - On a terminal (standard input and output are one): the screen is drawn with code page 437 as UTF-8,
//   the 16 colours or a monochrome look, and the cursor shapes. Only changed cells are sent, and the whole
//   screen again after a resize or Ctrl-R (video_invalidate). A terminal of fewer than 25 rows shows the
//   bottom rows, with a message over the top one, and moves up for a cursor above them (see
//   platform/screen_output.h). When one program of the suite starts the next in its place, the screen is
//   handed over as it is and the next program draws over it, without clearing: nothing flashes. The terminal is given back (its modes, the cursor, the colours) when a program ends
//   without starting another: normally, on a fatal error, on a signal or a crash; the last screen, the
//   logo, stays visible above the shell's prompt.
// - Without a terminal (a pipe, cron, CI): no escape sequence is written; what appears on the message line
//   and on the console is written as plain lines to standard output; keys are read from standard input as
//   a terminal would send them, and a wait for a key at the end of input ends the program with
//   ExitCode::NoInput.
//
// A program takes the terminal by wrapping its main in run_main (platform/run_main.h); one that never calls
// terminal_start runs headless.
//
// Signals: Ctrl-C (and a Break, where the terminal sends one) sets the break flag of break_catch, at once,
// even while the program works without reading keys; while a flag is set up, Ctrl-C is no key. Without
// one, Ctrl-C is the key Ctrl-C. SIGHUP and SIGTERM set the flag too, and end the program at its next
// wait for a key or start of a program, so that a dropped connection never cuts an update short; so does a
// SIGINT sent from outside while no break flag is set.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/bytes.h"
#include "platform/keys.h"

namespace kad {

constexpr int ScreenRows = 25;
constexpr int ScreenCols = 80;

/// One cell of the text screen: a code page 437 character and a colour attribute.
struct Cell {
    Byte ch = ' ';
    Byte attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape { Hidden, Underline, Block };

/// Takes over the terminal (if there is one) for full-screen work; safe to call more than once.
void terminal_start();
/// Gives the terminal back as it was: on every way out, signals and crashes included.
void terminal_stop();
/// True when the screen is drawn on a terminal.
bool terminal_present();
/// True when standard output is a terminal, whether or not this program draws a screen on it.
bool output_is_terminal();
/// True when the screen is monochrome (no colours can be shown, or the user asked for monochrome with
/// NO_COLOR or KADENTRA_MONO).
bool terminal_monochrome();

/// Lends the terminal to a program that this one waits for (a shell, a viewer): its normal modes back.
void terminal_suspend();
/// Takes the terminal back after terminal_suspend and draws the whole screen again.
void terminal_resume();
/// Readies the terminal to be handed to the program that replaces this one: returns the value for the
/// variable KADENTRA_HANDOVER, which the next program reads in terminal_start (its saved terminal modes and
/// the keys typed ahead). Keys stop being read until terminal_handover_cancel.
std::string terminal_handover();
/// The replacing program could not be started: this program keeps the terminal.
void terminal_handover_cancel();

/// The screen cells, row by row; row 0 is the message line.
std::span<Cell> video_cells();
inline Cell& video_cell(int row, int col) {
    return video_cells()[static_cast<std::size_t>(row * ScreenCols + col)];
}
/// Sends what changed since the last call to the terminal.
void video_present();
/// Forgets what the terminal shows, so that the next present() draws every cell (Ctrl-R, a resize).
void video_invalidate();
/// Puts the cursor on a cell, rows and columns from 0.
void cursor_place(int row, int col);
/// Sets the cursor's shape; Hidden takes it off the screen.
void cursor_set_shape(CursorShape shape);
/// The row the cursor stands on.
int cursor_row();

/// Writes a line on the console as DOS wrote to CON: at the cursor, scrolling the screen; without a
/// terminal a plain line on standard output. Console unit 7 ends here once the terminal is started.
void console_write_line(std::string_view line);

/// Waits for a key and returns its BIOS code; presents the screen first. Ends the program (Fatal) when
/// SIGHUP or SIGTERM has arrived, or when no key can come any more.
KeyCode key_read();
/// True when a key is waiting.
bool key_waiting();
/// Queues keys ahead of the keyboard: tests, and programs that feed themselves a key.
void key_push(KeyCode key);
/// Queues each byte of the text as one key; control bytes are Enter, Tab, Esc and the Ctrl keys.
void key_push_text(std::string_view typed);
/// Drops every queued key.
void key_clear_queue();

/// The Caps Lock stand-in that letters typed on the keyboard are given (see platform/keys.h).
bool caps_lock();
/// Sets the Caps Lock stand-in.
void set_caps_lock(bool on);

/// Ctrl-C, Ctrl-Break, SIGHUP and SIGTERM store 1 in the flag from then on (null stops it).
void break_catch(Word* flag);
/// True once SIGHUP or SIGTERM has arrived: the program ends at its next wait for a key or program start.
bool hangup_pending();
/// Ends the program (Fatal) when SIGHUP or SIGTERM has arrived; the runner calls it before a start.
void hangup_check();

/// Sounds the speaker (a bell on the terminal).
void speaker_beep();

}  // namespace kad
