#pragma once
// What the files of the form layer share among themselves; programs include screen/fms.h only.

#include <optional>
#include <string>
#include <string_view>

#include "screen/fms.h"

namespace kad {

/// File units of the form layer: the library stays open, a single form file only while it is read.
constexpr int LibraryUnit = 98;
constexpr int FormFileUnit = 97;

/// The key a form is looked up by: a name that begins with a lower-case letter is taken up to its first
/// NUL or blank (at most eight characters), any other up to its first blank or NUL (at most six).
std::string form_key(std::string_view name);
/// The key cut to the six characters by which windows are known.
std::string window_key(std::string_view name);

/// Where a form asks to be shown when the caller leaves the place to it.
struct FormHeader {
    int default_row = 0;
    int default_col = 0;
};
/// Reads the form (or, while help loading is on, the help form) of that name into a window record,
/// checking that everything in it lies inside the form; the place is left to the caller.
FormHeader load_form(std::string_view name, WINREC& into);

/// Ends the program on a form or library whose bytes do not hold together.
[[noreturn]] void form_damaged(std::string_view what, const std::string& path);

/// Copies a rectangle of a window's maps to the screen, clipped to the window and the screen.
void draw_window(const WINREC& w, int col, int row, int cols, int rows, bool chars, bool attrs);
/// Shows one attribute on a screen cell without changing any map (highlights).
void show_attr(int screen_row, int screen_col, Byte attr);

/// Shows a line on row 0 as it stands (cut at the screen width), the rest of the row cleared.
void show_message_line(std::string_view text, Byte attr);
/// The attribute of messages: 70h on monochrome, 1Eh in colour.
Byte message_attr();
/// Blanks row 0 (every cell 0) and marks it free.
void clear_message_line();
/// Ends msg_hold's hold: row 0 shows what the messages after the held one left.
void end_message_hold();
/// The text and " - Press Escape (Esc)" after it; a text too long for the message line gives up its end,
/// a remark in brackets that the cut would leave open whole, so that the way out stays in sight.
std::string with_way_out(std::string_view text);
/// Reads keys until Esc.
void wait_for_esc();

/// A named text of a window, without its NUL; none when the window has no text of that name.
std::optional<std::string> find_text(const WINREC& w, const Text<6>& name);
/// The field by binary search on (name, index); null when missing, with no message.
FLDREC* lookup_field(WINREC& w, const Text<6>& name, int index);

/// Runs fn with the open window of that name as the top; nothing (after win_find's message) when it is
/// not open. The previous top is put back afterwards.
template <class Fn>
bool in_window(std::string_view form, Fn&& fn) {
    int at = win_find(form);
    if (at < 0) return false;
    int before = _fms.top;
    _fms.top = at;
    try {
        fn();
    } catch (...) {
        _fms.top = before;
        throw;
    }
    _fms.top = before;
    return true;
}

}  // namespace kad
