// The message line, screen row 0: messages, errors and the waits for Esc.
//
// A message is shown up to its first full stop, so that the texts of several languages can stand back to
// back in one stored text. The line is drawn whether or not screen output is suspended: a message must
// reach the operator even while a screen is being built out of sight.

#include <algorithm>

#include "screen/fms.h"
#include "screen/forms_internal.h"

namespace kad {
namespace {

constexpr std::string_view PressEscape = " - Press Escape (Esc)";

std::span<Cell> message_row() { return video_cells().subspan(0, static_cast<std::size_t>(_fms.columns)); }

/// Where messages go: row 0, or while a message is held the row that takes its place at the next key.
std::span<Cell> message_target() {
    if (!_fms.message_held) return message_row();
    return std::span<Cell>(_fms.held_over).subspan(0, static_cast<std::size_t>(_fms.columns));
}

/// The text up to its first full stop or NUL.
std::string_view up_to_stop(std::string_view text) { return text.substr(0, text.find_first_of(std::string_view(".\0", 2))); }

/// Shows the line and waits for Esc under it; the line is blanked after.
void wait_esc_under(std::string_view shown) {
    end_message_hold();  // a wait's own text is what the operator must read before the key
    show_message_line(shown, message_attr());
    wait_for_esc();
    clear_message_line();
}

}  // namespace

std::string with_way_out(std::string_view text) {
    const std::size_t room = static_cast<std::size_t>(_fms.columns) - PressEscape.size();
    std::string shown(text.substr(0, room));
    // Cut short, a text gives up a remark in brackets whole rather than leave it open.
    if (text.size() > room) {
        auto open = shown.rfind('(');
        if (open != std::string::npos && shown.find(')', open) == std::string::npos) {
            shown.erase(open);
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        }
    }
    shown += PressEscape;
    return shown;
}

void wait_for_esc() {
    while (sys_read_key() != BiosKey::Esc) {
    }
}

Byte message_attr() { return _fms.monochrome ? 0x70 : 0x1E; }

void show_message_line(std::string_view text, Byte attr) {
    std::span<Cell> row = message_target();
    std::size_t n = std::min(text.size(), row.size());
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = i < n ? Cell{static_cast<Byte>(text[i]), attr} : Cell{0, 0};
}

void clear_message_line() {
    for (Cell& c : message_target()) c = Cell{0, 0};
    _fms.message_in_use = 0;
}

void end_message_hold() {
    if (!_fms.message_held) return;
    std::span<Cell> row = message_row();
    std::copy_n(_fms.held_over.begin(), row.size(), row.begin());
    _fms.message_held = 0;
}

void msg_show(std::string_view text) {
    show_message_line(up_to_stop(text), message_attr());
    _fms.message_in_use = 1;
}

void msg_hold(std::string_view text) {
    end_message_hold();
    msg_show(text);
    std::span<Cell> row = message_row();
    std::copy(row.begin(), row.end(), _fms.held_over.begin());
    _fms.message_held = 1;
}

void msg_free() { _fms.message_in_use = 0; }

void msg_wait_esc(std::string_view text) { wait_esc_under(with_way_out(up_to_stop(text))); }

void msg_wait_esc_whole(std::string_view text) { wait_esc_under(with_way_out(text)); }

void msg_error(std::string_view text) {
    end_message_hold();
    std::span<Cell> row = message_row();
    std::copy(row.begin(), row.end(), _fms.saved_message.begin());
    show_message_line(text.substr(0, text.find('\0')), _fms.monochrome ? 0xF0 : 0xCF);
    _fms.error_shown = 1;
}

void msg_restore() {
    std::span<Cell> row = message_row();
    std::copy_n(_fms.saved_message.begin(), row.size(), row.begin());
    _fms.error_shown = 0;
}

void msg_working() { msg_show("Thank you, Working"); }

int fms_get_text(const Text<6>& name, std::string& out) {
    if (std::optional<std::string> text = find_text(top_window(), name)) {
        out = *text;
        return 1;
    }
    out = std::string(name.view()) + " not found in " + std::string(Text<6>(top_window().short_name()).view());
    return 0;
}

void fms_msg(const Text<6>& name) {
    std::string text;
    fms_get_text(name, text);
    msg_show(text);
}

void fms_msg_wait(const Text<6>& name) {
    std::string text;
    fms_get_text(name, text);
    msg_wait_esc(text);
}

}  // namespace kad
