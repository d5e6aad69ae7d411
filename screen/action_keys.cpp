// Keys: the action code of every key, key reading with F1 help, the cursor and the beep.

#include <algorithm>
#include <string>

#include "screen/fms.h"
#include "screen/forms_internal.h"

namespace kad {
namespace {

/// Scan codes of the letters A..Z, as the keyboard gives them with Alt or Ctrl.
constexpr Byte LetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                 0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

int letter_of_scan(Byte scan) {
    for (int i = 0; i < 26; ++i)
        if (LetterScan[i] == scan) return i + 1;
    return 0;
}

/// Reads keys with help: the key hook first, then F1 opens the help form named by the window being worked
/// in (with the field's help number appended, on the first F1), and a help window on screen is closed by
/// the next key. Esc only closes help; any other key closes it and is returned.
KeyCode read_with_help(const FLDREC* field) {
    win_hook_key();
    int working = _fms.top;  // the window a help window is opened over, and the one to go back to
    bool help_open = false;
    bool first_f1 = true;
    const int output = _fms.output;  // help is shown even while the screen it opens over is built out of sight
    auto close_help = [&] {
        win_close();
        _fms.help_loading = 0;
        help_open = false;
        _fms.top = working;
        _fms.output = output;
    };
    for (;;) {
        KeyCode key = sys_read_key();
        if (key == BiosKey::F1) {
            const WINREC* shown = help_open ? &_fms.windows[static_cast<std::size_t>(_fms.open - 1)]
                                  : working >= 0 ? &_fms.windows[static_cast<std::size_t>(working)]
                                                 : nullptr;
            if (shown == nullptr || !shown->has_help()) {
                if (!help_open) return key;
                continue;  // the help page names no further help
            }
            std::string name(shown->help.begin(), std::find(shown->help.begin(), shown->help.end(), '\0'));
            name.erase(name.find_last_not_of(' ') + 1);
            if (!help_open && first_f1 && field != nullptr && field->help_number() >= 1)
                name += std::to_string(field->help_number());
            first_f1 = false;
            if (help_open) close_help();
            _fms.help_loading = 1;
            _fms.output = 1;
            win_load(name, -1, -1, 1);
            help_open = true;
            continue;
        }
        if (!help_open) return key;
        close_help();
        if (key != BiosKey::Esc) return key;
    }
}

}  // namespace

Action fms_action(KeyCode key) {
    Byte ch = key_char(key);
    Byte scan = static_cast<Byte>(key >> 8);
    switch (key) {
    case BiosKey::Enter: return Action::Enter;
    case BiosKey::Tab: return Action::Tab;
    case BiosKey::Esc:
    case BiosKey::ShiftTab:
    case BiosKey::Left: return Action::Escape;
    case BiosKey::End: return Action::End;
    case BiosKey::Down: return Action::Down;
    case BiosKey::PgDn: return Action::PgDn;
    case BiosKey::Right: return Action::Right;
    case BiosKey::Home: return Action::Home;
    case BiosKey::Up: return Action::Up;
    case BiosKey::PgUp: return Action::PgUp;
    case BiosKey::Ins: return Action::Ins;
    case BiosKey::Del: return Action::Del;
    case BiosKey::CtrlEnd: return Action::CtrlEnd;
    case BiosKey::CtrlPgDn: return Action::CtrlPgDn;
    case BiosKey::CtrlLeft: return Action::CtrlLeft;
    case BiosKey::CtrlRight: return Action::CtrlRight;
    case BiosKey::CtrlHome: return Action::CtrlHome;
    case BiosKey::CtrlPgUp: return Action::CtrlPgUp;
    default: break;
    }
    if (scan >= 0x3B && scan <= 0x44 && ch == 0) return function_key(scan - 0x3A);
    if (scan >= 0x78 && scan <= 0x80 && ch == 0) return alt_digit(scan - 0x77);
    if (scan == 0x81 && ch == 0) return Action::Alt0;
    if (int letter = letter_of_scan(scan)) {
        if (ch == 0) return static_cast<Action>(64 + letter);
        if (ch == letter) return static_cast<Action>(164 + letter);  // Ctrl-A .. Ctrl-Z are 01h..1Ah
    }
    return Action::Typed;
}

KeyCode sys_read_key() {
    KeyCode key = key_read();
    end_message_hold();
    return key;
}

KeyCode fms_get_key() { return read_with_help(nullptr); }

KeyCode fms_field_key(const FLDREC& field) { return read_with_help(&field); }

void win_hook_key() {}
void win_hook_shell() {}

void win_cursor(int col, int row) { cursor_place(row, col); }

void win_cursor_shape(int start, int end) {
    // Scan lines of an eight-line character cell: from line 7 on it is an underline, above it a block.
    if (start > end || start >= 0x20) {
        cursor_set_shape(CursorShape::Hidden);
    } else if (start >= 7) {
        cursor_set_shape(CursorShape::Underline);
    } else {
        cursor_set_shape(CursorShape::Block);
    }
}

void win_beep() { speaker_beep(); }

}  // namespace kad
