#pragma once
// Forms: every screen of the suite is a form, a rectangle of characters and attributes with named fields
// and named texts, kept in form files beside the programs and shown as a window on a stack of windows.
//
// The forms state `_fms` holds the open windows; field entry, the message line (screen row 0), list
// browsing and menus all work on the top window. A form that cannot be read ends the program with exit
// code 100.
//
// Names of forms are passed as text: a name that begins with a lower-case letter is taken whole ("jump"),
// any other name is six characters, blank-padded, and ends at its first blank. Field names are six
// characters, blank-padded. Rows and columns are screen positions, row 0 being the message line; inside a
// window, columns count from 0 and rows from 1.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/terminal.h"
#include "platform/text_field.h"

namespace kad {

// ---------------------------------------------------------------------------------------------------------
// Action codes and BIOS keys

/// The action code a key stands for on every screen (see fms_action).
enum class Action : int {
    Enter = 0,
    Tab = 1,
    Escape = 2,  ///< also Shift-Tab and Left
    Typed = 3,   ///< a typed character, Backspace, F11, F12 and every key without a code of its own
    End = 11,
    Down = 12,
    PgDn = 13,
    Back = 14,  ///< steps back like Escape; callers pass it, no key gives it
    Right = 16,
    Home = 17,
    Up = 18,
    PgUp = 19,
    Ins = 20,
    Del = 21,
    DeletedLast = 22,  ///< the list browser deleted its last item
    Missing = 27,      ///< the field asked for does not exist
    CtrlEnd = 31,
    CtrlPgDn = 33,
    CtrlLeft = 34,
    CtrlRight = 36,
    CtrlHome = 37,
    CtrlPgUp = 39,
    AltA = 65,  ///< Alt-A to Alt-Z are 65 to 90
    AltZ = 90,
    F1 = 101,  ///< F1 to F10 are 101 to 110
    F2 = 102,
    F10 = 110,
    CtrlA = 165,  ///< Ctrl-A to Ctrl-Z are 165 to 190
    CtrlJ = 174,
    CtrlM = 177,
    CtrlZ = 190,
    Alt0 = 200,  ///< Alt-0 to Alt-9 are 200 to 209
    Alt9 = 209,
};

/// Action code of Alt with a letter 'A'..'Z'.
constexpr Action alt_letter(char letter) { return static_cast<Action>(64 + (letter - 'A' + 1)); }
/// Action code of Ctrl with a letter 'A'..'Z'.
constexpr Action ctrl_letter(char letter) { return static_cast<Action>(164 + (letter - 'A' + 1)); }
/// Action code of function key F1..F10.
constexpr Action function_key(int n) { return static_cast<Action>(100 + n); }
/// Action code of Alt with a digit 0..9.
constexpr Action alt_digit(int d) { return static_cast<Action>(200 + d); }
/// The number of an action code, for formatting and arithmetic.
constexpr int code(Action a) { return static_cast<int>(a); }

/// BIOS key codes (scan code x 256 + character code) that this layer tells apart.
namespace BiosKey {
constexpr KeyCode Enter = 0x1C0D, Tab = 0x0F09, ShiftTab = 0x0F00, Esc = 0x011B, Backspace = 0x0E08;
constexpr KeyCode CtrlJ = 0x240A, CtrlM = 0x320D, CtrlI = 0x1709, CtrlH = 0x2308;
constexpr KeyCode CtrlD = 0x2004, CtrlR = 0x1312, CtrlT = 0x1414;
constexpr KeyCode Left = 0x4B00, Right = 0x4D00, Up = 0x4800, Down = 0x5000;
constexpr KeyCode Home = 0x4700, End = 0x4F00, PgUp = 0x4900, PgDn = 0x5100, Ins = 0x5200, Del = 0x5300;
constexpr KeyCode CtrlLeft = 0x7300, CtrlRight = 0x7400, CtrlEnd = 0x7500, CtrlPgDn = 0x7600;
constexpr KeyCode CtrlHome = 0x7700, CtrlPgUp = 0x8400;
constexpr KeyCode F1 = 0x3B00, F2 = 0x3C00, F10 = 0x4400, F11 = 0x8500, F12 = 0x8600;
constexpr KeyCode CtrlF10 = 0x6700, AltF10 = 0x7100;
/// F1..F10.
constexpr KeyCode function(int n) { return static_cast<KeyCode>((0x3A + n) << 8); }
/// Alt-1..Alt-9, Alt-0.
constexpr KeyCode alt_digit(int d) { return static_cast<KeyCode>((d == 0 ? 0x81 : 0x77 + d) << 8); }
/// A typed character: the code the keyboard gives for it (scan codes are not needed above the platform).
constexpr KeyCode typed(char c) { return static_cast<KeyCode>(static_cast<unsigned char>(c)); }
}  // namespace BiosKey

/// The character code of a key (its low byte).
constexpr Byte key_char(KeyCode k) { return static_cast<Byte>(k & 0xFF); }

// ---------------------------------------------------------------------------------------------------------
// Records of a form

/// FLDREC, one input field of a form (12 bytes in the form file).
struct FLDREC {
    Text<6> name;
    Byte index = 0;   ///< 1, 2, ... for repeated fields of one name
    Byte col = 0;     ///< first cell, 0-based within the window
    Byte row = 0;     ///< 1-based within the window
    Byte last = 0;    ///< length - 1
    Byte flags = 0;   ///< see FieldFlag; the low five bits are the help number
    Byte type = 0;    ///< see FieldType

    int length() const { return last + 1; }
    int help_number() const { return flags & 0x1F; }
};

/// Flag bits of a field.
enum FieldFlag : Byte {
    RightLeaves = 0x80,   ///< Right ends the edit at once
    EndsWhenFull = 0x40,  ///< typing into the last cell ends the edit
    UpperCase = 0x20,     ///< typed letters are stored in upper case
};

/// What a field accepts.
enum FieldType : Byte { Letters = 0, Printable = 1, Numeric = 2, LettersDigits = 3, DisplayOnly = 4 };

/// The list region of a form: the rows of a list page and the columns they span.
struct ListRegion {
    Byte left = 0;    ///< 0-based column within the form
    Byte top = 0;     ///< 1-based row within the form
    Byte right = 0;
    Byte bottom = 0;

    bool none() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    int rows() const { return none() ? 0 : bottom - top + 1; }
};

/// The screen cells a window covered when it was opened.
using SavedScreen = std::vector<Cell>;

/// WINREC, one open window.
struct WINREC {
    std::array<char, 10> name{};  ///< the form's key; a window is known by its first six characters
    int rows_at = 0;              ///< screen row of the window's first row
    int col_at = 0;               ///< screen column of the window's first column
    int height = 0;
    int width = 0;
    std::vector<Byte> chars;  ///< width x height, row by row
    std::vector<Byte> attrs;  ///< width x height, row by row
    std::vector<FLDREC> fields;
    std::optional<SavedScreen> saved;  ///< absent when opened without saving
    std::vector<Byte> texts;           ///< the text section and a closing NUL; empty when the form has none
    std::array<char, 10> help{};       ///< the help form's name, NUL-padded
    ListRegion list;

    int field_count() const { return static_cast<int>(fields.size()); }
    /// The window's name as it is compared: up to six characters, NUL or blank ending it.
    std::string short_name() const;
    bool has_help() const { return static_cast<unsigned char>(help[0]) > ' '; }
    std::size_t cell(int row, int col) const { return static_cast<std::size_t>(width * (row - 1) + col); }
};

constexpr int MaxWindows = 20;

/// One entry of the form library's directory (LIBENT, 14 bytes).
struct LIBENT {
    std::array<char, 9> name{};  ///< NUL-terminated, at most 8 characters
    Byte kind = 0;               ///< 0 form, 1 help form
    std::uint32_t position = 0;  ///< of the form's image from the start of the library
};

/// `_fms`, the forms state of a program.
struct FormsState {
    int library = 0;                  ///< file unit of the open forms.lib, 0 when not open
    std::string form_dir;             ///< the program's directory followed by "FRM/"
    int output = 1;                   ///< 0: every drawing routine does nothing
    int top = -1;                     ///< the window that field operations act on, -1 none
    int open = 0;                     ///< windows on the stack; the highest is open - 1
    std::array<WINREC, MaxWindows> windows;
    int message_in_use = 0;           ///< set by msg_show, cleared by msg_free and a finished field edit
    int initialised = 0;              ///< fms_init has run; the shell key works only then
    int help_loading = 0;             ///< 1 while a help window is open: loads look for help forms
    int retrace_wait = 0;             ///< kept for the form's settings; a terminal has no retrace
    int monochrome = 0;               ///< attributes are converted to monochrome
    int columns = ScreenCols;
    int rows = ScreenRows;
    std::vector<LIBENT> directory;    ///< of forms.lib; empty when it is not open
    std::array<Cell, ScreenCols> saved_message{};  ///< row 0 as msg_error found it
    int error_shown = 0;              ///< msg_error's text is on row 0
    int message_held = 0;             ///< msg_hold's text keeps row 0 until the next key is read
    std::array<Cell, ScreenCols> held_over{};  ///< row 0 as the messages after a held one left it
};

/// The forms state; one per program.
extern FormsState _fms;

/// The window field operations act on; only valid while one is open.
WINREC& top_window();

// ---------------------------------------------------------------------------------------------------------
// Forms state, form files and the window stack

/// Initialises the screen with a colour letter ('C' colour, '?' colour where possible, others monochrome);
/// a monochrome terminal always gets the monochrome look.
void fms_start(char colour);
/// Initialises `_fms`: opens forms.lib, reads its directory, and sets colour and retrace waits ('Y').
void fms_init(char colour, char wait);
/// Closes forms.lib when it is open (before another program starts).
void fms_close_lib();
/// The directory of the running program, ending in '/'.
std::string fms_prog_dir();
/// Ends the program on a fault of the form layer: shows the message (and the path and system error when a
/// path is given), waits for a key, and ends with exit code 100.
[[noreturn]] void fms_fatal(std::string_view message, const char* path = nullptr);

/// Opens a form as a window at row, column (negative: the form's default), saving the screen when save != 0.
void win_open(std::string_view name, int row, int col, int save);
/// As win_open: pushes a window, loads the form, saves what lies under it and draws it.
void win_load(std::string_view name, int row, int col, int save);
/// Closes the top window and puts back the screen it covered.
void win_close();
/// Discards every open window, then shows the form as the only window at its default position.
void fms_only_form(std::string_view name);
/// Index of the topmost open window of that name; -1 after a "Form ... not found" message.
int win_find(std::string_view name);
/// Switches screen output on and draws the top window.
void win_redraw_top();
/// Draws the window of that name without changing the top; the result is the top index.
int win_redraw(std::string_view name);
/// Switches screen output on and draws every window from the bottom up.
void win_redraw_all();
/// Copies a rectangle of the top window's maps to the screen (column 0-based, row 1-based in the window).
void win_draw(int col, int row, int cols, int rows);
/// As win_draw, characters only.
void win_draw_chars(int col, int row, int cols, int rows);
/// As win_draw, attributes only.
void win_draw_attrs(int col, int row, int cols, int rows);
/// Suspends (0) or resumes (anything else) every drawing routine of this layer.
void win_output(int flag);
/// Converts attributes in place to monochrome attributes.
void win_mono(Byte* attrs, int count);
/// The monochrome form of one attribute.
Byte mono_attr(Byte a);
/// Expands packed map data into dest; the result is the number of bytes the data unpack to, which may be
/// more than dest holds (nothing is written past it).
std::size_t fms_unpack(const Byte* packed, std::size_t packed_length, Byte* dest, std::size_t dest_size);
/// The screen's columns and rows.
void win_screen_size(int& columns, int& rows);
/// Clears the whole screen to blanks in attribute 07h.
void win_cls();
/// Waits for a vertical retrace: a terminal has none, so it returns at once.
void win_retrace();
/// Positions the open form file or library: whence 0 start, 1 current, 2 end; result 0 or a DOS error.
int sys_seek(int handle, int whence, long position);

// ---------------------------------------------------------------------------------------------------------
// Fields, keys and the message line

/// A routine that highlights a field while it is edited (on) and shows it plain again (off).
using Highlighter = void (*)(const FLDREC& field, bool on);

/// Edits a field of the top window; text gets its characters. Action::Missing and text untouched when the
/// field does not exist.
Action fms_edit(std::string& text, const Text<6>& name, int index);
/// Puts text into a field (up to its first NUL or the field's length, blanks after) and redraws it.
void fms_put(std::string_view text, const Text<6>& name, int index);
/// fms_put in the open window of that name.
void fms_put_in(std::string_view text, const Text<6>& name, int index, std::string_view form);
/// The field's characters (its full length); empty when the field does not exist.
std::string fms_get_field(const Text<6>& name, int index);
/// Sets every cell of the field to the attribute and puts the cursor on it; attr gets the previous
/// attribute of the first cell (and is converted to monochrome first when that is on).
void fms_set_attr(Byte& attr, const Text<6>& name, int index);
/// The field of the top window; null after a "Field ... not found" message.
FLDREC* fms_find_field(const Text<6>& name, int index);
/// Copies a named text of the top window into out; 0 (and a "not found" text in out) when it is missing.
int fms_get_text(const Text<6>& name, std::string& out);
/// Shows a named text of the top window on the message line.
void fms_msg(const Text<6>& name);
/// Shows a named text with " - Press Escape (Esc)" and waits for Esc.
void fms_msg_wait(const Text<6>& name);
/// The action code of a BIOS key code.
Action fms_action(KeyCode key);
/// Reads a key, with F1 help for the top window.
KeyCode fms_get_key();
/// The field editor's key reader: F1 help for the field (the help name with its help number).
KeyCode fms_field_key(const FLDREC& field);
/// The field editor; the result is the key that ended the edit, or 0 when typing filled a field that ends
/// when full.
KeyCode fms_edit_field(FLDREC& field, Highlighter highlight);
/// The standard highlight: cells on a light background in 07h (monochrome) or 1Eh, all others in 70h.
void fms_highlight(const FLDREC& field, bool on);

/// Shows a text on row 0 up to its first '.' or NUL, and marks the line in use.
void msg_show(std::string_view text);
/// Shows a text as msg_show does, but the messages that follow it reach row 0 only once the next key is
/// read: a notice given on the way into a screen is not covered before the operator has seen it.
void msg_hold(std::string_view text);
/// Marks the message line free; its text stays.
void msg_free();
/// Shows a text up to its first '.' or NUL with " - Press Escape (Esc)", waits for Esc, and blanks the
/// line. A text too long for the line gives up its end, so that the way out stays in sight.
void msg_wait_esc(std::string_view text);
/// As msg_wait_esc, for a text that a full stop does not end (a file's name, an error's line): shown whole
/// as far as the line holds it beside the way out.
void msg_wait_esc_whole(std::string_view text);
/// Saves row 0 and shows an error text in the error colours.
void msg_error(std::string_view text);
/// Puts back row 0 as msg_error found it.
void msg_restore();
/// Shows "Thank you, Working".
void msg_working();

/// Puts the cursor on a screen cell.
void win_cursor(int col, int row);
/// Sets the cursor shape from its start and end scan lines.
void win_cursor_shape(int start, int end);
/// A short beep.
void win_beep();
/// Waits for a key and returns its BIOS code.
KeyCode sys_read_key();
/// Called before every key read with help; does nothing.
void win_hook_key();
/// Called before the shell opens; does nothing.
void win_hook_shell();

// ---------------------------------------------------------------------------------------------------------
// List browser and menus

/// Draws one row of a list: (form, field, page row 1-based, item 0-based); a blank row for an item at or
/// beyond the count.
using ListDraw = std::function<void(std::string_view form, const Text<6>& field, int page_row, int item)>;
/// Reads one key for a list and returns its action code: (page row 1-based, item 0-based).
using ListKey = std::function<Action(int page_row, int item)>;

/// Browses a list in the list region of the window named form (see list_browser.cpp for the modes); the
/// result is the action that ended the browse.
Action fms_list(std::string_view form, const Text<6>& field, int& count, int& current, int& mode, int& row,
                const ListDraw& draw, const ListKey& key = nullptr);
/// Draws every row of a page from its first item.
void fms_list_page(int first, int page, std::string_view form, const Text<6>& field, const ListDraw& draw);
/// Scrolls the list region of the top window by one row ('u' up, 'd' down) from a 0-based page row, on
/// the screen and in the window's maps.
void fms_list_scroll(char direction, const ListRegion& region, int from);
/// The item chosen in the "jump" pop-up, 0-based.
int fms_list_jump(int count, int current);
/// Runs a menu form (empty name: the top window); the chosen line, or 0 when left without a choice.
int fms_menu(std::string_view name);
/// The next field index for an action code, between 0 and last.
int fms_next_index(int current, Action action, int last);

// ---------------------------------------------------------------------------------------------------------
// Field operations of the editor

/// Waits for one key on a field without letting it be edited; Action::Missing when there is no field.
Action fms_edit_show(const Text<6>& name, int index);
/// fms_edit in the open window of that name.
Action fms_edit_in(std::string& text, const Text<6>& name, int index, std::string_view form);
/// Gives each cell of the field its own attribute (converted to monochrome in place when that is on).
void fms_set_cells(Byte* attrs, const Text<6>& name, int index);
/// fms_set_cells in the open window of that name.
void fms_set_cells_in(Byte* attrs, const Text<6>& name, int index, std::string_view form);
/// The attribute of each cell of the field; empty when the field does not exist.
std::vector<Byte> fms_get_cells(const Text<6>& name, int index);
/// fms_set_attr in the open window of that name.
void fms_set_attr_in(Byte& attr, const Text<6>& name, int index, std::string_view form);
/// fms_get_text from the open window of that name; 0 when the text or the window is missing.
int fms_get_text_in(const Text<6>& name, std::string& out, std::string_view form);
/// Copies count 16-bit words; the areas may overlap.
void txt_copy_words(Word* dest, const Word* source, int count);

// ---------------------------------------------------------------------------------------------------------
// Fixed-width forms of the text operations, for callers that keep blank-padded fields

/// fms_edit into a blank-padded text: the field's characters, as many as the text holds.
template <std::size_t N>
Action fms_edit(Text<N>& text, const Text<6>& name, int index) {
    std::string got;
    Action a = fms_edit(got, name, index);
    if (a != Action::Missing) text.assign(got);
    return a;
}

/// The field's characters into a blank-padded text.
template <std::size_t N>
void fms_get_field(Text<N>& text, const Text<6>& name, int index) {
    if (fms_find_field(name, index)) text.assign(fms_get_field(name, index));
}

}  // namespace kad
