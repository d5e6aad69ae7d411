// The forms state: start-up of the screen, the form library's directory, monochrome and fatal errors.

#include <algorithm>
#include <string>

#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/process.h"
#include "screen/dos_services.h"
#include "screen/fms.h"
#include "screen/forms_internal.h"

namespace kad {

FormsState _fms;

namespace {

bool in_fatal = false;  // a fault while a fatal message waits for its key ends the program at once

/// The directory of forms.lib: a count, then 14-byte entries.
void read_library_directory(const std::string& path) {
    std::array<Byte, 2> count_bytes{};
    if (file_read(LibraryUnit, 1, count_bytes) < count_bytes.size()) form_damaged("Library EOF on ", path);
    auto count = static_cast<std::uint16_t>(get_word(count_bytes.data()));
    std::vector<Byte> raw(std::size_t{count} * 14);
    if (file_read(LibraryUnit, 3, raw) < raw.size()) form_damaged("Library EOF on ", path);
    _fms.directory.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Byte* e = raw.data() + i * 14;
        LIBENT& entry = _fms.directory[i];
        std::copy_n(e, 9, reinterpret_cast<Byte*>(entry.name.data()));
        entry.name[8] = '\0';  // a name that fills all nine bytes is cut rather than read past
        entry.kind = e[9];
        entry.position = static_cast<std::uint32_t>(get_long(e + 10));
    }
}

}  // namespace

std::string WINREC::short_name() const { return window_key(std::string_view(name.data(), name.size())); }

WINREC& top_window() {
    if (_fms.top < 0 || _fms.top >= _fms.open) fatal("no window is open", ExitCode::FormFailed);
    return _fms.windows[static_cast<std::size_t>(_fms.top)];
}

void fms_start(char colour) { fms_init(colour, 'Y'); }

void fms_init(char colour, char wait) {
    std::string dir = fms_prog_dir();
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    _fms.form_dir = resolve_name("FRM", dir) + "/";
    fms_close_lib();
    std::string library = resolve_name("forms.lib", dir);
    if (file_open(LibraryUnit, library, 1, OpenHow::Existing, Sharing::DenyWrite)) {
        _fms.library = LibraryUnit;
        read_library_directory(library);
    }
    _fms.output = 1;
    _fms.top = -1;
    _fms.open = 0;
    for (WINREC& w : _fms.windows) w = WINREC{};
    _fms.message_in_use = 0;
    _fms.error_shown = 0;
    _fms.message_held = 0;
    _fms.help_loading = 0;
    _fms.retrace_wait = wait == 'Y' ? 1 : 0;
    // A monochrome terminal shows any background as reverse video, so colour attributes would turn whole
    // windows reverse and hide every highlight: there they are always converted, whatever the letter.
    bool monochrome_screen = (sys_equipment() & 0x30) == 0x30;
    if (monochrome_screen) {
        _fms.retrace_wait = 0;
    } else if (colour == '?') {
        colour = 'C';
    }
    _fms.monochrome = colour != 'C' || monochrome_screen ? 1 : 0;
    win_screen_size(_fms.columns, _fms.rows);
    _fms.initialised = 1;
}

void fms_close_lib() {
    if (_fms.library != 0) file_close(_fms.library);
    _fms.library = 0;
    _fms.directory.clear();
}

std::string fms_prog_dir() { return program_directory(); }

namespace {

/// Shows the fatal text, waits as the text asks, and ends the program with exit code 100.
[[noreturn]] void end_on_fault(const std::string& shown, bool wait_for_escape) {
    if (!in_fatal) {
        in_fatal = true;
        try {
            _fms.output = 1;
            end_message_hold();
            if (wait_for_escape) {
                show_message_line(with_way_out(shown), message_attr());
                wait_for_esc();
            } else {
                show_message_line(shown, message_attr());
                fms_get_key();
            }
        } catch (const Fatal&) {
            // No more keys, or a fault while waiting: the first fault is the one to report.
        }
        in_fatal = false;
    }
    fatal(shown, ExitCode::FormFailed);
}

}  // namespace

void fms_fatal(std::string_view message, const char* path) {
    std::string shown(message);
    if (path == nullptr) end_on_fault(shown, true);
    int err = last_file_error();
    // The name is shown without its extension; a dot in a directory's name is not an extension.
    std::string_view file(path);
    std::size_t name_at = file.find_last_of('/') + 1;
    shown += file.substr(0, file.find('.', name_at));
    shown += "; DOS err=" + std::to_string(dos_error(err)) + ": ";
    std::string cause = file_error_text(err);
    shown += cause.substr(0, cause.find('\n'));
    end_on_fault(shown, false);
}

void form_damaged(std::string_view what, const std::string& path) {
    end_on_fault(std::string(what) + path, false);
}

void win_output(int flag) { _fms.output = flag != 0 ? 1 : 0; }

Byte mono_attr(Byte a) {
    if ((a & 0x70) == 0x70) return (a & 0x08) ? 0x7F : 0x70;
    if (a == 0) return 0;
    return static_cast<Byte>((a | 0x07) & 0x8F);
}

void win_mono(Byte* attrs, int count) {
    for (int i = 0; i < count; ++i) attrs[i] = mono_attr(attrs[i]);
}

void win_screen_size(int& columns, int& rows) {
    // The platform's cell buffer has one fixed size, whatever the terminal's.
    columns = ScreenCols;
    rows = ScreenRows;
}

void win_cls() {
    for (Cell& c : video_cells()) c = Cell{' ', 0x07};
}

void win_retrace() {}

}  // namespace kad
