// Field entry: putting text into fields, the field editor with its input checks, and the keys that work
// in every field (Ctrl-D a shell, Ctrl-R a redraw, Ctrl-T clearing the print queue).

#include <algorithm>
#include <optional>
#include <string>

#include "platform/command.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "screen/fms.h"
#include "screen/forms_internal.h"

namespace kad {
namespace {

constexpr char ShellHint[] = "To return to KADENTRA, type `EXIT'";

// A field's row counts from 1, hence the minus one: row 1 of a window at row 5 is screen row 5.
int screen_row(const WINREC& w, const FLDREC& f) { return w.rows_at + f.row - 1; }
int screen_col(const WINREC& w, const FLDREC& f) { return w.col_at + f.col; }

void draw_field(const WINREC& w, const FLDREC& f) { draw_window(w, f.col, f.row, f.length(), 1, true, true); }

Byte upper(Byte c) { return (c >= 'a' && c <= 'z') ? static_cast<Byte>(c - 'a' + 'A') : c; }

/// The message for a character the field's type refuses; none when it is accepted.
const char* refusal(Byte c, Byte type) {
    // A blank passes in all types, so typed blanks can clear any field that takes input.
    switch (type) {
    case Letters:
        return (upper(c) >= 'A' && upper(c) <= 'Z') || c == ' ' ? nullptr : "Alphabetic required (A - Z)";
    case Printable:
        // Leaves out 0xAE to 0xDF, which in code page 437 are the angle quotes, shades, box lines
        // and blocks.
        return (c >= 0x20 && c <= 0xAD) || c >= 0xE0 ? nullptr : "Printable character required";
    case Numeric:
        // Characters are checked one by one, not the number as a whole: "1-2" passes here.
        return std::string_view(" 0123456789.-+").find(static_cast<char>(c)) != std::string_view::npos
                   ? nullptr
                   : "Numeric required (0 - 9)";
    default:
        return (upper(c) >= 'A' && upper(c) <= 'Z') || c == ' ' || (c >= '0' && c <= '9')
                   ? nullptr
                   : "Alphabetic or numeric required (A - Z, 0 - 9)";
    }
}

/// The user's shell, with the screen given back to it and drawn again afterwards.
void open_shell() {
    win_cls();
    win_cursor(0, 1);
    win_hook_shell();
    // The shell's prompt tells the operator how to come back; PROMPT is put back as it was afterwards.
    std::optional<std::string> saved = env_get("PROMPT");
    env_set("PROMPT", "To return to KADENTRA, type `EXIT'$_$P$G");
    open_user_shell(ShellHint);
    // A PROMPT that did not exist before is removed again, not left behind with the shell's hint
    // in it.
    if (saved) env_set("PROMPT", *saved);
    else env_unset("PROMPT");
    // The shell wrote to the terminal behind the cell buffer's back. Without this, cells that look
    // unchanged would not be sent again.
    video_invalidate();
    win_redraw_all();
}

}  // namespace

void fms_highlight(const FLDREC& f, bool on) {
    const WINREC& w = top_window();
    if (!on) {
        // The highlight is put on the screen only, and the window's stored attributes stay as they
        // were, so drawing from them takes it off.
        draw_window(w, f.col, f.row, f.length(), 1, false, true);
        return;
    }
    Byte light = _fms.monochrome ? 0x07 : 0x1E;
    for (int i = 0; i < f.length(); ++i) {
        // A field whose background is already 7 would not stand out in 0x70, so it gets the other
        // colour: stored 0x07 shows as 0x70, stored 0x70 as 0x1E, or as 0x07 in monochrome.
        Byte stored = w.attrs[w.cell(f.row, f.col + i)];
        show_attr(screen_row(w, f), screen_col(w, f) + i, (stored & 0x70) == 0x70 ? light : 0x70);
    }
}

// Edits the window's own characters in place and returns the key that ended the work, or 0 when
// the field filled up. There is no undo: leaving with Esc keeps what was typed. All ways out go
// through finish, which takes the highlight off.
KeyCode fms_edit_field(FLDREC& f, Highlighter highlight) {
    WINREC& w = top_window();
    const int last = f.last;
    auto at = [&](int p) -> Byte& { return w.chars[w.cell(f.row, f.col + p)]; };
    auto redraw = [&] { draw_window(w, f.col, f.row, f.length(), 1, true, false); };
    auto shift_left = [&](int p) {
        for (int i = p; i < last; ++i) at(i) = at(i + 1);
        at(last) = ' ';
    };
    // Position within the field, kept in 0..last.
    int p = 0;
    bool insert = false;
    highlight(f, true);
    auto finish = [&](KeyCode key) {
        highlight(f, false);
        return key;
    };
    for (;;) {
        if (_fms.output) {
            win_cursor(screen_col(w, f) + p, screen_row(w, f));
            win_cursor_shape(insert ? 5 : 9, 10);
        }
        KeyCode key = fms_field_key(f);
        if (_fms.error_shown) msg_restore();
        Byte ch = key_char(key);

        if (ch == 0) {
            // In a display-only field p therefore stays 0, and Backspace further down can only
            // beep.
            if (f.type >= DisplayOnly) return finish(key);
            switch (key) {
            case BiosKey::Left:
                if (p == 0) return finish(key);
                --p;
                continue;
            case BiosKey::Right:
                if (p == last || (f.flags & RightLeaves)) return finish(key);
                ++p;
                continue;
            case BiosKey::Ins: insert = !insert; continue;
            case BiosKey::Del:
                shift_left(p);
                redraw();
                continue;
            case BiosKey::CtrlF10: msg_wait_esc(w.short_name()); continue;
            case BiosKey::AltF10:
                for (int i = 0; i <= last; ++i) at(i) = ' ';
                redraw();
                p = 0;
                continue;
            default: return finish(key);
            }
        }

        switch (ch) {
        case 0x04:
            // This break leaves the switch, so the key goes on to the type check below.
            if (!_fms.initialised) break;  // before start-up it is a character like any other
            open_shell();
            // The redraw shows the stored colours, so the highlight has to be put on again.
            highlight(f, true);
            continue;
        case 0x12:
            // The terminal may show anything by now (another program wrote over it): send every cell.
            video_invalidate();
            win_redraw_all();
            highlight(f, true);
            continue;
        case 0x14:
            // Straight to the command processor: the runner would cover the message with its own.
            msg_error("Print files removed from queue");
            command_processor("print/t >nul");
            continue;
        case 0x08:
            if (p == 0) {
                win_beep();
                continue;
            }
            --p;
            // With the cursor on the C of "ABCD", insert mode closes the gap and leaves "ACD";
            // overtyping blanks the cell and leaves "A CD".
            if (insert) {
                shift_left(p);
            } else {
                at(p) = ' ';
            }
            redraw();
            continue;
        case 0x09:
        case 0x0A:
        case 0x0D:
        case 0x1B: return finish(key);
        default: break;
        }

        // Tested after the control keys, so that the shell, the redraw and the print queue key
        // work in display-only fields too.
        if (f.type >= DisplayOnly) return finish(key);
        if (const char* why = refusal(ch, f.type)) {
            win_beep();
            msg_error(why);
            continue;
        }
        if (f.flags & UpperCase) ch = upper(ch);
        // Shifts from the right end so that no cell is overwritten before it is copied. The last
        // character drops out: X typed at the B of a full "ABC" gives "AXB".
        if (insert)
            for (int i = last; i > p; --i) at(i) = at(i - 1);
        at(p) = ch;
        redraw();
        if ((f.flags & EndsWhenFull) && p == last) return finish(0);
        // At the last cell the cursor stays put, and the next character typed lands there again.
        if (p < last) ++p;
    }
}

// Searches the top window only. When the field is missing, the operator is told before null comes
// back, so callers just return.
FLDREC* fms_find_field(const Text<6>& name, int index) {
    WINREC& w = top_window();
    if (FLDREC* f = lookup_field(w, name, index)) return f;
    msg_wait_esc("Field " + std::string(name.view()) + " " + std::to_string(index) + " not found in form " +
                 w.short_name());
    return nullptr;
}

Action fms_edit(std::string& text, const Text<6>& name, int index) {
    FLDREC* f = fms_find_field(name, index);
    if (f == nullptr) return Action::Missing;
    KeyCode key = fms_edit_field(*f, fms_highlight);
    // Key 0 means that the field filled up, which counts as typing. On Missing the caller's text
    // is left untouched.
    Action action = key == 0 ? Action::Typed : fms_action(key);
    text = fms_get_field(name, index);
    if (_fms.message_in_use) clear_message_line();
    return action;
}

void fms_put(std::string_view text, const Text<6>& name, int index) {
    FLDREC* f = fms_find_field(name, index);
    if (f == nullptr) return;
    WINREC& w = top_window();
    // Without a NUL find gives npos, and the minimum is then the whole size. Longer text is cut to
    // the field, and shorter text is padded with blanks.
    std::size_t n = std::min(text.find('\0'), text.size());
    for (int i = 0; i < f->length(); ++i)
        w.chars[w.cell(f->row, f->col + i)] = static_cast<std::size_t>(i) < n ? static_cast<Byte>(text[i]) : ' ';
    draw_field(w, *f);
}

void fms_put_in(std::string_view text, const Text<6>& name, int index, std::string_view form) {
    in_window(form, [&] { fms_put(text, name, index); });
}

// Gives the field's full width, trailing blanks included.
std::string fms_get_field(const Text<6>& name, int index) {
    FLDREC* f = fms_find_field(name, index);
    if (f == nullptr) return {};
    const WINREC& w = top_window();
    const Byte* first = &w.chars[w.cell(f->row, f->col)];
    return std::string(reinterpret_cast<const char*>(first), static_cast<std::size_t>(f->length()));
}

void fms_set_attr(Byte& attr, const Text<6>& name, int index) {
    FLDREC* f = fms_find_field(name, index);
    if (f == nullptr) return;
    WINREC& w = top_window();
    if (_fms.monochrome) attr = mono_attr(attr);
    Byte& first = w.attrs[w.cell(f->row, f->col)];
    Byte previous = first;
    for (int i = 0; i < f->length(); ++i) w.attrs[w.cell(f->row, f->col + i)] = attr;
    draw_window(w, f->col, f->row, f->length(), 1, false, true);
    if (_fms.output) win_cursor(screen_col(w, *f), screen_row(w, *f));
    // Hands back the old attribute of the first cell, so a second call with the same variable
    // restores a field of one colour.
    attr = previous;
}

}  // namespace kad
