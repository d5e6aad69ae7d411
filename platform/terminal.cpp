#include "platform/terminal.h"

#include <array>
#include <deque>

#include "platform/fatal.h"

// In-memory screen and key queue; the terminal driver replaces the parts marked below.
namespace kad {
namespace {
std::array<Cell, ScreenRows * ScreenCols> cells;
std::deque<KeyCode> queued;
bool caps = true;
Word* break_flag = nullptr;
}  // namespace

void terminal_start() {}
void terminal_stop() {}
bool terminal_present() { return false; }
bool terminal_monochrome() { return false; }
std::span<Cell> video_cells() { return cells; }
void video_present() {}
void video_invalidate() {}
void cursor_place(int, int) {}
void cursor_set_shape(CursorShape) {}

KeyCode key_read() {
    video_present();
    if (queued.empty()) fatal("no more input while waiting for a key", ExitCode::NoInput);
    KeyCode k = queued.front();
    queued.pop_front();
    return k;
}
bool key_waiting() { return !queued.empty(); }
void key_push(KeyCode key) { queued.push_back(key); }
void key_push_text(std::string_view typed) {
    for (char c : typed) key_push(static_cast<KeyCode>(static_cast<unsigned char>(c)));
}
void key_clear_queue() { queued.clear(); }
bool caps_lock() { return caps; }
void set_caps_lock(bool on) { caps = on; }
void break_catch(Word* flag) { break_flag = flag; }
bool hangup_pending() { return false; }
void speaker_beep() {}

}  // namespace kad
