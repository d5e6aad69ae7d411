#include "platform/held_mark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/process.h"

namespace kad {
namespace {

// Writes made under a mark, for the test hook of mark_step.
long steps = 0;

// The mark this process holds.
int held_fd = -1;
std::string held_path;

// A process that only looks at a mark holds its lock for a moment; a taker waits that long for it.
constexpr int LOOK_TRIES = 50;
constexpr long LOOK_WAIT_NS = 2'000'000;

// The whole text of an open mark.
std::string read_all(int fd) {
    std::string text;
    char buffer[512];
    for (off_t at = 0;;) {
        ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    return text;
}

// True while `fd` is still the file that the name stands for: a holder that clears its mark removes it.
bool still_named(int fd, const std::string& path) {
    struct stat open_one {
    }, named{};
    return ::fstat(fd, &open_one) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open_one.st_dev == named.st_dev && open_one.st_ino == named.st_ino;
}

// Puts the text into the mark over what it held, which stays as it was when no byte can be written; 0 or
// the errno.
int write_text(int fd, std::string_view text) {
    if (int error = write_all(fd, text, 0)) return error;
    if (::ftruncate(fd, static_cast<off_t>(text.size())) != 0) return errno;
    return ::fsync(fd) != 0 ? errno : 0;
}

// What a mark that is no plain file (a link, a FIFO, a directory) says: left behind by a program it
// cannot name. Its own bytes, or what a link leads to, are never read as a mark's text.
const std::string NOT_A_MARK = "\n";

// True when the name holds a link, a FIFO or a second name of a file, which a taker of a left mark (the
// restore) removes to mark the station afresh; a directory or a device stays, and ends the taker.
bool removable(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 &&
           (S_ISLNK(st.st_mode) || S_ISFIFO(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink > 1));
}

// Opens the mark as a plain file that has no other name: a mark is never a second name of another file
// (a station file, an archive), whose bytes would be read as its text and replaced by a mark's.
// `not_plain` tells a failure for what stands under the name from any other.
int open_mark(const std::string& path, FileAccess access, OpenHow how, bool& not_plain) {
    int fd = open_plain(path, access, how);
    not_plain = fd < 0 && last_file_error() == NotPlainFile;
    struct stat st{};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 1) {
        ::close(fd);
        not_plain = true;
        return -1;
    }
    return fd;
}

// Locks the mark for this process alone, waiting out a process that looks at it; false while another holds
// it.
bool lock_exclusive(int fd) {
    for (int i = 0; i < LOOK_TRIES; ++i) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        struct timespec wait {
            0, LOOK_WAIT_NS
        };
        ::nanosleep(&wait, nullptr);
    }
    return false;
}

} // namespace

MarkResult mark_take(std::string_view name, std::string_view text, bool take_left) {
    if (held_fd >= 0) fatal("a second mark " + std::string(name) + " was asked for");
    const std::string path = resolve_name(name);
    bool removed = false;  // a link or FIFO stood under the name: it reads as a mark left behind
    for (;;) {
        bool not_plain = false;
        int fd = open_mark(path, FileAccess::ReadWrite, OpenHow::CreateIfMissing, not_plain);
        if (not_plain) {
            if (!take_left) return {MarkTaken::Left, NOT_A_MARK};
            if (!removable(path)) fatal("cannot write " + path + ": " + file_error_text(NotPlainFile));
            if (::unlink(path.c_str()) != 0) fatal("cannot remove " + path + ": " + file_error_text(errno));
            removed = true;
            continue;
        }
        if (fd < 0 && no_room(last_file_error())) return {MarkTaken::NoRoom, {}};
        if (fd < 0) fatal("cannot write " + path + ": " + file_error_text(last_file_error()));
        if (!lock_exclusive(fd)) {
            ::close(fd);
            return {MarkTaken::Held, {}};
        }
        if (!still_named(fd, path)) { // its holder cleared it between the open and the lock
            ::close(fd);
            continue;
        }
        std::string left = read_all(fd);
        if (removed && left.empty()) left = NOT_A_MARK;
        if (!left.empty() && !take_left) {
            ::close(fd);
            return {MarkTaken::Left, left};
        }
        if (int error = write_text(fd, text)) {
            if (!left.empty()) {
                // A mark taken over keeps what it said, and is held as it stands.
                write_text(fd, left);
                held_fd = fd;
                held_path = path;
                return {MarkTaken::Left, left};
            }
            if (::ftruncate(fd, 0) == 0) ::unlink(path.c_str());
            ::close(fd);
            if (no_room(error)) return {MarkTaken::NoRoom, {}};
            fatal("cannot write " + path + ": " + file_error_text(error));
        }
        sync_directory_of(path);
        held_fd = fd;
        held_path = path;
        return {left.empty() ? MarkTaken::Taken : MarkTaken::Left, left};
    }
}

std::optional<std::string> mark_in_the_way(std::string_view name) {
    const std::string path = resolve_name(name);
    if (removable(path)) return std::nullopt;
    return entry_kind(path);
}

int mark_rewrite(std::string_view text) {
    return held_fd < 0 ? 0 : write_text(held_fd, text);
}

void mark_clear() {
    if (held_fd < 0) return;
    // Emptied first: a process that opened the file before it goes finds nothing left behind in it.
    if (::ftruncate(held_fd, 0) == 0) ::unlink(held_path.c_str());
    mark_leave();
}

namespace {

// The program that a test switch "PROGRAM:rest" of the environment is aimed at, and its rest; nothing when
// it is not set or aimed at another, as the programs of a run start one another in place.
std::optional<std::string> switch_for_this_program(const char* name) {
    const char* hook = std::getenv(name);
    if (!hook) return std::nullopt;
    std::string_view text(hook);
    auto colon = text.find(':');
    if (colon == std::string_view::npos || text.substr(0, colon) != program_name()) return std::nullopt;
    return std::string(text.substr(colon + 1));
}

// The write at which the failure switch starts to fail writes, and with what errno; 0 and 0 when it is off.
struct FailAt {
    long write = 0; ///< the first write that fails
    int error = 0;  ///< the errno it fails with
};

// What KADENTRA_FAIL_AT_WRITE asks of this program: "n:ERROR", an unknown error failing nothing.
FailAt failure_switch() {
    auto rest = switch_for_this_program("KADENTRA_FAIL_AT_WRITE");
    if (!rest) return {};
    auto colon = rest->find(':');
    if (colon == std::string::npos) return {};
    const std::string error = rest->substr(colon + 1);
    int code = error == "ENOSPC" ? ENOSPC : error == "EIO" ? EIO : error == "EFBIG" ? EFBIG : 0;
    return {std::atol(rest->c_str()), code};
}

// A file has been changed under the mark held now.
bool changed = false;

} // namespace

int mark_step() {
    static const long kill_at = [] {
        auto rest = switch_for_this_program("KADENTRA_KILL_AT_WRITE");
        return rest ? std::atol(rest->c_str()) : 0L;
    }();
    static const FailAt fail_at = failure_switch();
    if (held_fd < 0) return 0;
    ++steps;
    if (steps == kill_at) ::kill(::getpid(), SIGKILL);
    return fail_at.write > 0 && steps >= fail_at.write ? fail_at.error : 0;
}

void mark_changed() {
    if (held_fd >= 0) changed = true;
}

bool mark_changes() { return held_fd >= 0 && changed; }

void mark_leave() {
    if (held_fd < 0) return;
    changed = false;
    ::close(held_fd);
    held_fd = -1;
    held_path.clear();
}

std::optional<std::string> mark_left(std::string_view name) {
    const std::string path = resolve_name(name);
    bool not_plain = false;
    int fd = open_mark(path, FileAccess::Read, OpenHow::Existing, not_plain);
    if (not_plain) return NOT_A_MARK;
    if (fd < 0) return std::nullopt;
    std::optional<std::string> left;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        std::string text = read_all(fd);
        if (!text.empty()) left = text;
    }
    ::close(fd);
    return left;
}

} // namespace kad
