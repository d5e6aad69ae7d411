#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/cp437.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/screen_output.h"

namespace kad {
namespace {

enum class Mode { Headless, Plain, Terminal };

constexpr int EscapeWaitMs = 25;  // how long the rest of an escape sequence may take to arrive
constexpr const char* HandoverVariable = "KADENTRA_HANDOVER";

// Sequences that take the terminal and give it back. Autowrap is off so that the last cell of a row
// never scrolls; modifyOtherKeys 2 makes the terminal report Ctrl-M, Ctrl-I and friends apart from
// Enter and Tab.
constexpr std::string_view take_sequence = "\x1b[?7l\x1b[>4;2m\x1b[?25l";
constexpr std::string_view give_sequence = "\x1b[0m\x1b[?7h\x1b[>4;0m\x1b[0 q\x1b[?25h";
// What a crash handler writes: no allocation, and the cursor under the screen on a new line.
constexpr char crash_sequence[] = "\x1b[?2026l\x1b[0m\x1b[?7h\x1b[>4;0m\x1b[0 q\x1b[?25h\x1b[999;1H\r\n";

Mode mode = Mode::Headless;
std::array<Cell, ScreenRows * ScreenCols> cells;
std::deque<KeyCode> queued;
KeyOptions key_options;
bool caps = true;        // the Caps Lock stand-in
bool suspended = false;  // the terminal is lent to a program this one waits for

int cursor_at_row = 0;
int cursor_at_col = 0;
CursorShape shape = CursorShape::Underline;

// What the terminal shows, and its size.
TerminalImage shown;
int terminal_rows = ScreenRows;
int terminal_cols = ScreenCols;
bool monochrome = false;
std::string shown_cursor;     // the cursor sequence last sent, to send nothing when nothing changed
std::string pending_output;   // bells waiting for the next present
std::string last_message;     // the message line as last written without a terminal

termios original{};
bool have_original = false;

// Keys typed but not yet decoded, and whether input has ended.
std::string input;
bool input_ended = false;

// Signal state: written by handlers, read by the program.
std::atomic<Word*> break_flag{nullptr};
volatile sig_atomic_t ending_signal = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
int wake_pipe[2] = {-1, -1};  // a handler or the reader writes a byte to wake a waiting key_read

// The reader thread reads the terminal all the time, so that Ctrl-C sets the break flag during long work
// even when the terminal reports it as an escape sequence, and so that fast typing is kept in order.
std::thread reader;
std::mutex arrived_lock;
std::string arrived;
bool arrived_end = false;
int control_pipe[2] = {-1, -1};  // 'p' pause, 'r' resume, 'q' quit
int ack_pipe[2] = {-1, -1};
bool reader_paused = false;
pthread_t main_thread;

void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd out{fd, POLLOUT, 0};  // a terminal left non-blocking by another program: wait for room
            if (::poll(&out, 1, 1000) > 0) continue;
            return;
        }
        if (n <= 0) return;  // a terminal that has gone away: nothing more to show
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void wake() {
    if (wake_pipe[1] >= 0) {
        [[maybe_unused]] ssize_t n = ::write(wake_pipe[1], "w", 1);
    }
}

void make_pipe(int (&fds)[2], bool nonblocking) {
    if (fds[0] >= 0) return;
    if (::pipe2(fds, O_CLOEXEC | (nonblocking ? O_NONBLOCK : 0)) != 0) {
        fatal("cannot make a pipe: " + std::string(std::strerror(errno)));
    }
}

extern "C" void on_signal(int sig) {
    int saved = errno;
    Word* flag = break_flag.load();
    switch (sig) {
    case SIGINT:
        if (flag) *flag = 1;
        else ending_signal = sig;
        break;
    case SIGTERM:
    case SIGHUP:
        if (flag) *flag = 1;
        ending_signal = sig;
        break;
    case SIGWINCH: resized = 1; break;
    case SIGCONT: continued = 1; break;
    default: break;
    }
    wake();
    errno = saved;
}

extern "C" void on_crash(int sig) {
    if (mode == Mode::Terminal) {
        [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, crash_sequence, sizeof crash_sequence - 1);
        if (have_original) ::tcsetattr(STDIN_FILENO, TCSANOW, &original);
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void install_signals() {
    struct sigaction sa{};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;  // a wait for a key is woken through the wake pipe, not by EINTR
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCONT}) ::sigaction(sig, &sa, nullptr);
    struct sigaction crash{};
    crash.sa_handler = on_crash;
    sigemptyset(&crash.sa_mask);
    crash.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT}) ::sigaction(sig, &crash, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
}

void read_terminal_size() {
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        terminal_rows = ws.ws_row;
        terminal_cols = ws.ws_col;
    }
}

bool wants_monochrome() {
    if (const char* v = std::getenv("KADENTRA_MONO"); v && *v && std::string_view(v) != "0") return true;
    if (const char* v = std::getenv("NO_COLOR"); v && *v) return true;
    std::string_view term = std::getenv("TERM") ? std::getenv("TERM") : "";
    return term.ends_with("-m") || term.ends_with("-mono") || term == "vt100" || term == "vt220";
}

void raw_mode() {
    termios raw = original;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_iflag |= BRKINT;  // a Break from the terminal arrives as SIGINT, like Ctrl-Break
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // No ISIG: Ctrl-C, Ctrl-Z and Ctrl-\ are keys of the suite; the reader turns Ctrl-C into the break.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
}

void take_terminal() {
    raw_mode();
    write_all(STDOUT_FILENO, take_sequence);
    shown.valid = false;
    shown_cursor.clear();
}

void give_terminal(std::string_view cursor_move) {
    std::string out(give_sequence);
    out += cursor_move;
    write_all(STDOUT_FILENO, out);
    if (have_original) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &original);
}

// ---- the reader thread ----

// Erases every Ctrl-C from typed text, in each form a terminal sends it; true when there was one.
bool erase_ctrl_c(std::string& typed) {
    bool found = false;
    for (std::string_view form : {std::string_view("\x03"), std::string_view("\x1b[27;5;99~"),
                                  std::string_view("\x1b[99;5u")}) {
        for (auto at = typed.find(form); at != std::string::npos; at = typed.find(form, at)) {
            typed.erase(at, form.size());
            found = true;
        }
    }
    return found;
}

bool chunk_has_ctrl_c(std::string_view chunk) {
    return chunk.find('\x03') != std::string_view::npos || chunk.find("\x1b[27;5;99~") != std::string_view::npos ||
           chunk.find("\x1b[99;5u") != std::string_view::npos;
}

void reader_loop() {
    bool paused = false;
    char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{control_pipe[0], POLLIN, 0},
                         {STDIN_FILENO, static_cast<short>(paused ? 0 : POLLIN), 0}};
        if (::poll(fds, paused ? 1 : 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents & POLLIN) {
            char command = 0;
            if (::read(control_pipe[0], &command, 1) != 1) continue;
            if (command == 'q') return;
            if (command == 'p') {
                paused = true;
                [[maybe_unused]] ssize_t n = ::write(ack_pipe[1], "a", 1);
            }
            if (command == 'r') paused = false;
            continue;
        }
        if (paused) continue;
        if (fds[1].revents & POLLNVAL) {
            std::lock_guard<std::mutex> hold(arrived_lock);
            arrived_end = true;
            paused = true;
            wake();
            continue;
        }
        if (!(fds[1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        {
            std::lock_guard<std::mutex> hold(arrived_lock);
            if (n <= 0) arrived_end = true;
            else arrived.append(buffer, static_cast<std::size_t>(n));
        }
        if (n > 0 && break_flag.load() && chunk_has_ctrl_c({buffer, static_cast<std::size_t>(n)})) {
            ::pthread_kill(main_thread, SIGINT);
        }
        wake();
        if (n <= 0) {
            // The terminal has gone: wait only for the program to stop or pause us.
            paused = true;
        }
    }
}

void reader_start() {
    make_pipe(control_pipe, false);
    make_pipe(ack_pipe, false);
    main_thread = ::pthread_self();
    sigset_t all, previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);  // every signal is handled on the program's thread
    reader = std::thread(reader_loop);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    reader_paused = false;
}

void reader_command(char command) {
    if (!reader.joinable()) return;
    [[maybe_unused]] ssize_t n = ::write(control_pipe[1], &command, 1);
    if (command == 'p') {
        // The reader answers at once; a reader that has stopped must not hold the program forever.
        pollfd fd{ack_pipe[0], POLLIN, 0};
        while (::poll(&fd, 1, 1000) < 0 && errno == EINTR) {
        }
        char ack = 0;
        if (fd.revents & POLLIN) {
            [[maybe_unused]] ssize_t got = ::read(ack_pipe[0], &ack, 1);
        }
    }
}

void reader_pause() {
    if (reader_paused) return;
    reader_command('p');
    reader_paused = true;
}

void reader_resume() {
    if (!reader_paused) return;
    reader_command('r');
    reader_paused = false;
}

void reader_stop() {
    if (!reader.joinable()) return;
    reader_command('q');
    reader.join();
    reader_paused = false;
}

// ---- input ----

void take_arrived() {
    std::lock_guard<std::mutex> hold(arrived_lock);
    input += arrived;
    arrived.clear();
    if (arrived_end) input_ended = true;
}

void drain_wake_pipe() {
    char sink[64];
    while (::read(wake_pipe[0], sink, sizeof sink) > 0) {
    }
}

// Waits until something may have happened (input, a signal) or the time is up; false when it timed out.
bool wait_for_input(int timeout_ms) {
    if (mode == Mode::Terminal) {
        pollfd fd{wake_pipe[0], POLLIN, 0};
        int n = ::poll(&fd, 1, timeout_ms);
        drain_wake_pipe();
        take_arrived();
        return n != 0;
    }
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
    int n = ::poll(fds, 2, timeout_ms);
    if (n <= 0) return n != 0;
    if (fds[1].revents & POLLIN) drain_wake_pipe();
    if (fds[0].revents & POLLNVAL) input_ended = true;  // no standard input at all
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        // One byte at a time: what this program does not take stays in the pipe for the next one.
        char buffer[1];
        ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got > 0) input.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || (errno != EINTR && errno != EAGAIN)) input_ended = true;
    }
    return true;
}

// Ctrl-C with a break flag set up is the break, and no key: it sets the flag and is taken off the input,
// as DOS took it when it noticed it. Without a flag it is the key Ctrl-C.
bool taken_as_break(KeyCode key) {
    if (key != keys::ctrl('C')) return false;
    Word* flag = break_flag.load();
    if (!flag) return false;
    *flag = 1;
    return true;
}

void handle_terminal_events() {
    if (mode != Mode::Terminal) return;
    if (continued) {
        continued = 0;
        take_terminal();
    }
    if (resized) {
        resized = 0;
        read_terminal_size();
        shown.valid = false;
        shown_cursor.clear();
    }
}

// ---- output ----

void present_plain() {
    std::string text;
    for (int c = 0; c < ScreenCols; ++c) {
        Byte ch = cells[static_cast<std::size_t>(c)].ch;
        text += static_cast<char>(ch == 0 ? ' ' : ch);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text == last_message) return;
    last_message = text;
    if (!text.empty()) write_all(STDOUT_FILENO, cp437_to_utf8(text) + "\n");
}

std::string cursor_sequence(int top, const TerminalImage& view) {
    int row = cursor_at_row - top;
    bool visible = shape != CursorShape::Hidden && row >= 0 && row < view.rows && cursor_at_col >= 0 &&
                   cursor_at_col < view.cols;
    if (!visible) return "\x1b[?25l";
    return cursor_move_sequence(row, cursor_at_col) +
           (shape == CursorShape::Block ? "\x1b[2 q" : "\x1b[4 q") + "\x1b[?25h";
}

void present_terminal() {
    handle_terminal_events();
    int top = view_top(terminal_rows, cursor_at_row);
    TerminalImage want = compose_view(cells, terminal_rows, terminal_cols, top);
    std::string frame;
    render_changes(want, shown, monochrome, frame);
    std::string cursor = cursor_sequence(top, want);
    if (frame.empty() && cursor == shown_cursor && pending_output.empty()) return;
    // Synchronised update where the terminal offers it: the frame appears at once, never half drawn.
    std::string out = "\x1b[?2026h\x1b[?25l" + pending_output + frame + cursor + "\x1b[?2026l";
    pending_output.clear();
    shown_cursor = cursor;
    write_all(STDOUT_FILENO, out);
}

std::string hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string unhex(std::string_view text) {
    auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    std::string out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        out += static_cast<char>(value(text[i]) << 4 | value(text[i + 1]));
    }
    return out;
}

std::string terminal_name() {
    const char* name = ::ttyname(STDIN_FILENO);
    return name ? name : "";
}

// A handover from the program that started this one: "terminal:modes:typed-ahead", each part in hex but
// the terminal's name. True when this program takes over a screen that a program of the suite left.
bool take_handover() {
    const char* value = std::getenv(HandoverVariable);
    if (!value) return false;
    std::string text = value;
    ::unsetenv(HandoverVariable);
    auto first = text.find(':');
    auto second = first == std::string::npos ? std::string::npos : text.find(':', first + 1);
    if (second == std::string::npos) return false;
    input += unhex(text.substr(second + 1));
    if (mode != Mode::Terminal || text.substr(0, first) != terminal_name()) return false;
    std::string modes = unhex(text.substr(first + 1, second - first - 1));
    if (modes.size() != sizeof original) return false;
    std::memcpy(&original, modes.data(), sizeof original);
    have_original = true;
    return true;
}

void console_plain(std::string_view line) { write_all(STDOUT_FILENO, cp437_to_utf8(line) + "\n"); }

void stop_at_exit() { terminal_stop(); }

}  // namespace

void terminal_start() {
    if (mode != Mode::Headless) return;
    // A program started with a standard stream closed gets /dev/null there, so that no file or pipe of
    // its own is ever taken for its keyboard or its screen.
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
            if (null >= 0 && null != fd) {
                ::dup2(null, fd);
                ::close(null);
            }
        }
    }
    make_pipe(wake_pipe, true);
    install_signals();
    // The program that started this one in its place kept these blocked across the start (exec_program).
    sigset_t ending;
    sigemptyset(&ending);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
    const char* term = std::getenv("TERM");
    bool tty = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO) && term && *term &&
               std::string_view(term) != "dumb";
    mode = tty ? Mode::Terminal : Mode::Plain;
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(stop_at_exit);
    }
    bool handed_over = take_handover();
    if (mode == Mode::Plain) {
        set_console_sink(console_plain);
        last_message.clear();
        return;
    }
    if (!handed_over) have_original = ::tcgetattr(STDIN_FILENO, &original) == 0;
    key_options.erase = have_original && original.c_cc[VERASE] == 0x08 ? 0x08 : 0x7F;
    monochrome = wants_monochrome();
    read_terminal_size();
    take_terminal();
    reader_start();
    set_console_sink(console_write_line);
}

void terminal_stop() {
    if (mode == Mode::Headless) return;
    if (mode == Mode::Terminal) {
        present_terminal();
        reader_stop();
        // The cursor goes below the screen, which stays visible with the shell's prompt under it.
        give_terminal(terminal_rows > ScreenRows ? cursor_move_sequence(ScreenRows, 0)
                                                 : cursor_move_sequence(terminal_rows - 1, 0) + "\r\n");
    } else {
        present_plain();
    }
    set_console_sink(nullptr);
    mode = Mode::Headless;
}

bool terminal_present() { return mode == Mode::Terminal; }

bool output_is_terminal() { return ::isatty(STDOUT_FILENO) != 0; }
bool terminal_monochrome() {
    if (mode == Mode::Headless) return false;  // tests see the same screen whatever the environment says
    return mode == Mode::Terminal ? monochrome : wants_monochrome();
}

void terminal_suspend() {
    if (mode != Mode::Terminal || suspended) return;
    suspended = true;
    present_terminal();
    reader_pause();
    take_arrived();
    give_terminal("");
}

void terminal_resume() {
    if (mode != Mode::Terminal || !suspended) return;
    suspended = false;
    read_terminal_size();
    take_terminal();
    reader_resume();
}

std::string terminal_handover() {
    std::string modes;
    if (mode == Mode::Terminal) {
        present_terminal();
        reader_pause();
        take_arrived();
        modes = hex({reinterpret_cast<const char*>(&original), sizeof original});
    }
    // Keys typed ahead travel in the environment, which takes only so much; a flood beyond it is dropped.
    constexpr std::size_t most_typed_ahead = 16 * 1024;
    std::string typed = input;
    // A Ctrl-C that this program took as its break is no key for the next one.
    if (break_flag.load()) erase_ctrl_c(typed);
    typed.resize(std::min(typed.size(), most_typed_ahead));
    return (mode == Mode::Terminal ? terminal_name() : std::string()) + ":" + modes + ":" + hex(typed);
}

void terminal_handover_cancel() {
    if (mode == Mode::Terminal) reader_resume();
}

std::span<Cell> video_cells() { return cells; }

void video_present() {
    if (mode == Mode::Terminal) present_terminal();
    if (mode == Mode::Plain) present_plain();
}

void video_invalidate() {
    shown.valid = false;
    shown_cursor.clear();
}

void cursor_place(int row, int col) {
    cursor_at_row = row;
    cursor_at_col = col;
}
void cursor_set_shape(CursorShape s) { shape = s; }
int cursor_row() { return cursor_at_row; }

void console_write_line(std::string_view line) {
    if (mode == Mode::Plain) {
        console_plain(line);
        return;
    }
    auto scroll = [] {
        std::copy(cells.begin() + ScreenCols, cells.end(), cells.begin());
        std::fill(cells.end() - ScreenCols, cells.end(), Cell{});
        cursor_at_row = ScreenRows - 1;
    };
    cursor_at_row = std::clamp(cursor_at_row, 0, ScreenRows - 1);
    cursor_at_col = std::clamp(cursor_at_col, 0, ScreenCols - 1);
    for (char ch : line) {
        video_cell(cursor_at_row, cursor_at_col) = Cell{static_cast<Byte>(ch), 0x07};
        if (++cursor_at_col == ScreenCols) {
            cursor_at_col = 0;
            if (++cursor_at_row == ScreenRows) scroll();
        }
    }
    cursor_at_col = 0;
    if (++cursor_at_row == ScreenRows) scroll();
    video_present();
}

KeyCode key_read() {
    video_present();
    bool waited = false;  // the rest of an escape sequence had its time and did not come
    for (;;) {
        hangup_check();
        if (!queued.empty()) {
            KeyCode k = queued.front();
            queued.pop_front();
            return k;
        }
        if (mode == Mode::Headless) fatal("no more input while waiting for a key", ExitCode::NoInput);
        if (resized || continued) present_terminal();
        if (mode == Mode::Terminal) take_arrived();
        if (!input.empty()) {
            KeyCode key = 0;
            key_options.caps_lock = caps_lock();
            std::size_t used = decode_key(input, waited || input_ended, key_options, key);
            if (used > 0) {
                input.erase(0, used);
                waited = false;
                if (key != 0 && !taken_as_break(key)) return key;
                continue;
            }
            waited = !wait_for_input(EscapeWaitMs);
            continue;
        }
        if (input_ended) fatal("no more input while waiting for a key", ExitCode::NoInput);
        wait_for_input(-1);
    }
}

bool key_waiting() {
    if (!queued.empty()) return true;
    if (mode == Mode::Headless) return false;
    if (mode == Mode::Terminal) take_arrived();
    else if (input.empty()) wait_for_input(0);
    return !input.empty();
}

void key_push(KeyCode key) { queued.push_back(key); }
void key_push_text(std::string_view typed) {
    // Each byte is one key: a code page 437 character with its key's scan code; "\r" is Enter, "\t" Tab,
    // "\x1b" Esc, "\b" Backspace and the other control bytes their Ctrl keys.
    KeyOptions as_typed;
    as_typed.caps_lock = false;
    for (char c : typed) {
        auto b = static_cast<unsigned char>(c);
        KeyCode key = 0;
        if (b == 0x08) key = keys::Backspace;
        else if (b < 0x20 || b == 0x7F) decode_key(std::string_view(&c, 1), true, as_typed, key);
        else key = keys::typed(c);
        key_push(key);
    }
}
void key_clear_queue() { queued.clear(); }

bool caps_lock() { return caps; }
void set_caps_lock(bool on) { caps = on; }

void break_catch(Word* flag) {
    break_flag.store(flag);
    if (!flag) return;
    // A Ctrl-C typed before the flag was set up (while this program started, or handed on by the one
    // before it) is the break now. The flag is stored first: what the reader takes from here on, it sees.
    if (mode == Mode::Terminal) take_arrived();
    if (erase_ctrl_c(input)) *flag = 1;
}

bool hangup_pending() { return ending_signal != 0; }

void hangup_check() {
    switch (ending_signal) {
    case 0: return;
    case SIGHUP: fatal("ended: the terminal hung up (SIGHUP)", ExitCode::Hangup);
    case SIGINT: fatal("ended by an interrupt (SIGINT)", ExitCode::Interrupted);
    default: fatal("ended on request (SIGTERM)", ExitCode::Terminated);
    }
}

void speaker_beep() {
    if (mode == Mode::Terminal) pending_output += '\a';
}

}  // namespace kad
