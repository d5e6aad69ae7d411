/*
 * Keeps numbered file units over POSIX descriptors: record units are read and written at computed
 * offsets, text units line by line. An open resolves the name without regard to case, checks that
 * a plain file stands there and fills a slot in a shared table, where later calls find the unit by
 * number. A failed open leaves its reason in a shared error value, while a failed unit write
 * throws. Gathered text reaches the file when a block fills, or at a flush or close. Helpers for
 * whole files, DOS wildcards and directory syncing share the same checks and write loop.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "platform/fatal.h"
#include "platform/held_mark.h"
#include "platform/printer.h"

namespace kad {
namespace {

// A slot is in use when it has a descriptor or is the console; a default Unit is a closed one.
struct Unit {
    int fd = -1;
    std::string path;
    // Stays 0 for text units, for which file_records therefore answers 0.
    int record_length = 0;
    bool text = false;
    bool console = false;
    std::string read_buffer;  // text units: bytes read but not yet handed out
    std::size_t read_pos = 0;
    bool at_end = false;
    bool read_only = false;   // opened for reading only, as the file allows no more
    std::size_t block = 0;    // text units written in blocks: the bytes gathered before they are sent
    std::string gathered;     // written but not yet sent
};

// Unit numbers index the table directly and start at 1, so entry 0 stays unused.
std::array<Unit, MaxUnit + 1> units;
// Success does not clear it, so it has a meaning only straight after a call that reported failure.
int last_error = 0;
std::function<void(std::string_view)> console_sink;

// Gives null both for a number out of range and for a closed unit, so callers need one test. A
// console unit is found too, with no descriptor, which is why the file operations also test fd.
Unit* find(int unit) {
    if (unit < 1 || unit > MaxUnit) return nullptr;
    Unit& u = units[static_cast<std::size_t>(unit)];
    return (u.fd >= 0 || u.console) ? &u : nullptr;
}

// Unlike find, hands out closed slots as well, for an open to fill, and ends the program on a bad
// number.
Unit& slot(int unit) {
    if (unit < 1 || unit > MaxUnit) fatal("file unit " + std::to_string(unit) + " out of range");
    return units[static_cast<std::size_t>(unit)];
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upper(x) == upper(y);
           });
}

[[noreturn]] void write_failed(const Unit& u, int err) {
    throw WriteFailed("cannot write " + u.path + ": " + file_error_text(err), err);
}

// Sends what a unit has gathered. The bytes are dropped whether or not they could be written, so that a
// full disk is told once and the unit can still be closed.
int send_gathered(Unit& u) {
    if (u.gathered.empty()) return 0;
    int err = write_all(u.fd, u.gathered);
    u.gathered.clear();
    return err;
}

// Adds bytes to what a unit has gathered, and sends the lot once it fills a block.
void gather(Unit& u, std::string_view bytes, std::string_view end = {}) {
    // Bytes are never split to fit the block: with a block of 4096, 4000 gathered bytes and 200
    // more go out as 4200.
    u.gathered.append(bytes).append(end);
    if (u.gathered.size() < u.block) return;
    if (int err = send_gathered(u); err != 0) write_failed(u, err);
}

// Sets the last error and gives the -1 of a failed open.
int refuse(int error) {
    last_error = error;
    return -1;
}

// True when something other than a plain file stands under the name; a name with nothing under it is free.
bool not_plain(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// The open under every file the suite reads or writes: `flags` say how. An entry that is no plain file is
// never opened, so that a device is not woken; nonblocking while it opens, a FIFO that takes its place in
// the meantime cannot hold the program, and is refused by what the descriptor turns out to be.
int open_checked(const std::string& path, int flags) {
    if (not_plain(path)) return refuse(NotPlainFile);
    int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    // The name is looked at again because an entry swapped in since the first check can be what
    // made the open fail, such as a link that O_NOFOLLOW refuses.
    if (fd < 0) return refuse(not_plain(path) ? NotPlainFile : errno);
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(NotPlainFile);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// `access` may carry more than the read or write mode: file_open_text adds O_APPEND or O_TRUNC to
// it.
int open_fd(std::string_view name, OpenHow how, int access) {
    int flags = access;
    if (how == OpenHow::CreateIfMissing) flags |= O_CREAT;
    if (how == OpenHow::Replace) flags |= O_CREAT | O_TRUNC;
    return open_checked(resolve_name(name), flags);
}

// Never waits: a lock held elsewhere is reported as EWOULDBLOCK, which file_error_held recognizes.
// The lock belongs to the open descriptor and goes when that is closed, so a unit holds it for as
// long as it is open.
bool lock(int fd, Sharing sharing) {
    int op = sharing == Sharing::Exclusive ? LOCK_EX : LOCK_SH;
    if (::flock(fd, op | LOCK_NB) == 0) return true;
    last_error = errno == EWOULDBLOCK ? EWOULDBLOCK : errno;
    return false;
}

}  // namespace

// Looks at the entry itself without following a link. Nothing is returned both for a plain file
// and for a name that cannot be examined.
std::optional<std::string> entry_kind(const std::string& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::nullopt;
    if (S_ISLNK(st.st_mode)) return "a link";
    if (S_ISDIR(st.st_mode)) return "a directory";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "a file of another kind";
}

// Closes what the unit held, opens, locks, empties if asked, and fills the slot last, so that a
// refused open leaves the unit closed. The close can throw if gathered text cannot be written.
bool file_open(int unit, std::string_view name, int record_length, OpenHow how, Sharing sharing) {
    file_close(unit);
    // A file to be replaced is emptied only once the lock is held: a file that another program holds
    // must come through a refused open untouched.
    OpenHow opening = how == OpenHow::Replace ? OpenHow::CreateIfMissing : how;
    int fd = open_fd(name, opening, O_RDWR);
    bool read_only = false;
    // An existing file that may not be written is opened for reading instead; file_write then
    // refuses the unit with EACCES. The test relies on open_fd having just set last_error.
    if (fd < 0 && (last_error == EACCES || last_error == EROFS) && how == OpenHow::Existing) {
        fd = open_fd(name, how, O_RDONLY);
        read_only = fd >= 0;
    }
    if (fd < 0) return false;
    if (!lock(fd, sharing)) {
        ::close(fd);
        return false;
    }
    if (how == OpenHow::Replace) {
        if (::ftruncate(fd, 0) != 0) {
            last_error = errno;
            ::close(fd);
            return false;
        }
        mark_changed();
    }
    Unit& u = slot(unit);
    u = Unit{};
    u.fd = fd;
    u.path = resolve_name(name);
    u.record_length = record_length;
    u.read_only = read_only;
    return true;
}

// Handles the DOS device names in either case before treating the name as a file. Unlike file_open
// it takes no lock itself.
bool file_open_text(int unit, std::string_view name, TextMode mode, OpenHow how) {
    file_close(unit);
    Unit& u = slot(unit);
    if (same_name(name, "CON")) {
        u = Unit{};
        u.console = true;
        u.text = true;
        u.path = "CON";
        return true;
    }
    int fd = -1;
    if (same_name(name, "NUL")) {
        fd = ::open("/dev/null", (mode == TextMode::Read ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
        if (fd < 0) last_error = errno;
    } else if (same_name(name, "PRN")) {
        fd = open_prn(last_error);  // a printer is added to, never emptied
    } else {
        int access = mode == TextMode::Read ? O_RDONLY : O_WRONLY;
        if (mode == TextMode::Append) access |= O_APPEND;
        // Reading must not create a file, whatever the caller passed.
        if (mode == TextMode::Read) how = OpenHow::Existing;
        // Written line by line, a text file holds what was written and nothing of what it held before.
        if (mode == TextMode::Write && how == OpenHow::CreateIfMissing) how = OpenHow::Replace;
        // Empties a file that is there, but without O_CREAT, so a missing one still fails to open.
        if (mode == TextMode::Write && how == OpenHow::Existing) access |= O_TRUNC;
        fd = open_fd(name, how, access);
    }
    if (fd < 0) return false;
    u = Unit{};
    u.fd = fd;
    if (same_name(name, "PRN")) u.path = resolve_name(printer_path().value_or("PRN"));
    else u.path = same_name(name, "NUL") ? std::string("/dev/null") : resolve_name(name);
    // Marks the unit for the sync in file_close and lets file_gather_writes accept it.
    u.text = true;
    return true;
}

bool file_is_open(int unit) { return find(unit) != nullptr; }

std::string file_path(int unit) {
    const Unit* u = find(unit);
    return u ? u->path : std::string();
}

int file_record_length(int unit) {
    const Unit* u = find(unit);
    return u ? u->record_length : 0;
}

long file_records(int unit) {
    const Unit* u = find(unit);
    if (!u || u->fd < 0 || u->record_length <= 0) return 0;
    struct stat st{};
    if (::fstat(u->fd, &st) != 0) return 0;
    // The division drops an unfinished record at the end: 1000 bytes in records of 128 count as 7.
    return static_cast<long>(st.st_size / u->record_length);
}

// Records count from 1: record 3 of length 128 starts at byte 256. The buffer's size, not the
// record length, says how much is read. It is zeroed first, so whatever a short read does not
// reach is zeros, and the returned count tells how much came from the file.
std::size_t file_read(int unit, long rec, std::span<Byte> out) {
    std::fill(out.begin(), out.end(), Byte{0});
    Unit* u = find(unit);
    if (!u || u->fd < 0 || rec < 1) return 0;
    off_t at = static_cast<off_t>(rec - 1) * u->record_length;
    std::size_t got = 0;
    while (got < out.size()) {
        // Reading at an offset leaves the descriptor's position alone, so reads may come in any
        // order.
        ssize_t n = ::pread(u->fd, out.data() + got, out.size() - got, at + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) last_error = errno;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// Every refusal throws, and the checks come before the first byte is written. The length of
// `bytes` is not compared with the record length; it alone decides how far the write reaches.
void file_write(int unit, long rec, std::span<const Byte> bytes) {
    Unit* u = find(unit);
    if (!u || u->fd < 0) fatal("write to file unit " + std::to_string(unit) + ", which is not open");
    if (rec < 1) fatal("record " + std::to_string(rec) + " of " + u->path + " does not exist");
    if (u->read_only) write_failed(*u, EACCES);
    if (int err = mark_step()) write_failed(*u, err);
    long long at = static_cast<long long>(rec - 1) * u->record_length;
    std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t written = 0;
    int err = write_all(u->fd, all, at, &written);
    // Has to come before the error is thrown, or a partial change would go unrecorded.
    if (written > 0) mark_changed();  // a record written in part is a record changed
    if (err != 0) write_failed(*u, err);
}

// Hands out a line from the buffer if a whole one is there, and otherwise reads more and looks
// again. A last line without a line end is still returned once; after that the answer is false. An
// empty line gives true with empty text.
bool file_read_line(int unit, std::string& line) {
    Unit* u = find(unit);
    line.clear();
    if (!u || u->fd < 0) return false;
    for (;;) {
        auto nl = u->read_buffer.find('\n', u->read_pos);
        if (nl != std::string::npos) {
            line.assign(u->read_buffer, u->read_pos, nl - u->read_pos);
            u->read_pos = nl + 1;
            break;
        }
        if (u->at_end) {
            if (u->read_pos >= u->read_buffer.size()) return false;
            line.assign(u->read_buffer, u->read_pos);
            u->read_pos = u->read_buffer.size();
            break;
        }
        char chunk[8192];
        ssize_t n = ::read(u->fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            u->at_end = true;
            continue;
        }
        // What has been handed out is dropped before the new chunk is added, so the buffer holds
        // little more than the unfinished line and one chunk. The position must go back to 0 with
        // it.
        u->read_buffer.erase(0, u->read_pos);
        u->read_pos = 0;
        u->read_buffer.append(chunk, static_cast<std::size_t>(n));
    }
    // Takes one carriage return off, so files with CR LF and with plain LF line ends read alike.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

void file_write_bytes(int unit, std::string_view bytes) {
    Unit* u = find(unit);
    if (!u) fatal("write to file unit " + std::to_string(unit) + ", which is not open");
    // A console unit has no descriptor to write to; the bytes are shown as a line of their own.
    if (u->console) {
        console_line(bytes);
        return;
    }
    if (u->block > 0) {
        gather(*u, bytes);
    } else if (int err = write_all(u->fd, bytes); err != 0) {
        write_failed(*u, err);
    }
}

// Applies to open text units other than the console and is silently ignored for the rest.
void file_gather_writes(int unit, std::size_t block) {
    Unit* u = find(unit);
    if (!u || u->console || !u->text) return;
    // Bytes already gathered must go out before writes turn direct, or later text would stand
    // ahead of them in the file.
    if (block == 0) file_flush(unit);
    u->block = block;
    if (u->gathered.capacity() < block) u->gathered.reserve(block);
}

// Hands gathered bytes to the system but does not sync them; for a text unit the sync comes at
// close.
void file_flush(int unit) {
    Unit* u = find(unit);
    if (!u || u->fd < 0) return;
    if (int err = send_gathered(*u); err != 0) write_failed(*u, err);
}

void file_write_line(int unit, std::string_view line) {
    Unit* u = find(unit);
    if (u && u->console) {
        console_line(line);
        return;
    }
    // Skips building a joined string, as text and line end are added to the gathered bytes
    // together.
    if (u && u->block > 0) {
        gather(*u, line, "\r\n");
        return;
    }
    std::string out(line);
    out += "\r\n";
    // A unit that is not open gets this far too, and is refused there with the error that names
    // it.
    file_write_bytes(unit, out);
}

// Closing a unit that is closed or out of range does nothing, which lets the opens call it
// unconditionally. Text units are synced as well as sent, so a full disk that shows up late is
// still reported here.
void file_close(int unit) {
    if (unit < 1 || unit > MaxUnit) return;
    Unit& u = units[static_cast<std::size_t>(unit)];
    if (u.fd >= 0) {
        int err = send_gathered(u);
        // EINVAL is what a descriptor that cannot be synced answers, as a device may, and is no
        // failed write.
        if (err == 0 && u.text && ::fsync(u.fd) != 0 && errno != EINVAL && errno != EROFS) err = errno;
        if (err != 0) {
            // The slot is freed before the throw, so that the unit is closed even on failure; the
            // copy keeps the path for the message.
            Unit failed = u;
            ::close(u.fd);
            u = Unit{};
            write_failed(failed, err);
        }
        ::close(u.fd);
    }
    u = Unit{};
}

void file_close_range(int lo, int hi) {
    // The limits are clamped to real unit numbers, so a range such as 0 to 999 is allowed and an
    // inverted one closes nothing.
    for (int u = std::max(lo, 1); u <= std::min(hi, MaxUnit); ++u) file_close(u);
}

int last_file_error() { return last_error; }

std::string file_error_text(int err) {
    if (err == EWOULDBLOCK) return "in use by another program";
    // This and the next code are the program's own, not errno values, so they must be caught
    // before strerror.
    if (err == NotPlainFile) return "not a plain file (a link, a directory, a FIFO or a device has the name)";
    if (err == GuardedFile) return "a station file, the write mark or a backup archive, which no printer takes";
    return std::strerror(err);
}

bool file_error_held(int err) { return err == EWOULDBLOCK; }

// Tries the name as written, then searches its folder for one that differs only in case, and
// otherwise returns the name as written, ready to be created. With dir "." and REPORT.TXT on disk,
// "report.txt" gives "REPORT.TXT". Only the last part is matched this way; folders must be spelled
// exactly. An absolute name ignores `dir`.
std::string resolve_name(std::string_view name, std::string_view dir) {
    std::string full = std::string(dir) + "/" + std::string(name);
    if (!name.empty() && name.front() == '/') full = std::string(name);
    auto slash = full.find_last_of('/');
    std::string folder = full.substr(0, slash);
    std::string leaf = full.substr(slash + 1);
    // For "/X" the part before the slash is empty, and the folder is the root.
    if (folder.empty()) folder.push_back('/');
    struct stat st{};
    std::string plain = folder == "." ? leaf : (folder == "/" ? "/" + leaf : folder + "/" + leaf);
    if (::stat(plain.c_str(), &st) == 0) return plain;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (same_name(e->d_name, leaf)) {
                std::string found = folder == "." ? std::string(e->d_name)
                                                  : (folder == "/" ? "/" : folder + "/") + e->d_name;
                ::closedir(d);
                return found;
            }
        }
        ::closedir(d);
    }
    return plain;
}

// A directory or device under the name counts as no file. Links are followed here, unlike in
// entry_kind.
bool file_exists(std::string_view name) {
    struct stat st{};
    return ::stat(resolve_name(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Takes the path as it stands, without the search for another case; the time is local.
std::optional<std::tm> file_write_time(std::string_view path) {
    struct stat st{};
    if (::stat(std::string(path).c_str(), &st) != 0) return std::nullopt;
    std::tm local{};
    if (!::localtime_r(&st.st_mtime, &local)) return std::nullopt;
    return local;
}

int file_delete(std::string_view name) {
    std::string path = resolve_name(name);
    if (::unlink(path.c_str()) == 0) {
        // Removing a file counts as a change just as writing one does.
        mark_changed();
        return 0;
    }
    last_error = errno;
    return errno;
}

// The extension is all that follows the first dot, so "A.B.C" fails on the second one. "X." passes
// with an empty extension, while ".X" fails for want of a base.
bool is_8_3_name(std::string_view name) {
    auto dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    auto valid = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) {
            return c > ' ' && c != '.' && c != '/' && c != '\\' && c != '*' && c != '?' &&
                   static_cast<unsigned char>(c) < 0x7F;
        });
    };
    return !base.empty() && base.size() <= 8 && ext.size() <= 3 && valid(base) && valid(ext);
}

bool dos_match(std::string_view pattern, std::string_view name) {
    // DOS compares the name part and the extension part separately; '*' fills the rest of a part.
    auto split = [](std::string_view s) {
        auto dot = s.find('.');
        return std::pair{s.substr(0, dot), dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1)};
    };
    auto part_match = [](std::string_view p, std::string_view n) {
        std::size_t i = 0;
        for (; i < p.size(); ++i) {
            if (p[i] == '*') return true;
            if (i >= n.size()) return p[i] == '?' && std::all_of(p.begin() + static_cast<long>(i), p.end(),
                                                                   [](char c) { return c == '?' || c == '*'; });
            if (p[i] != '?' && upper(p[i]) != upper(n[i])) return false;
        }
        // The name must be used up as well: "AB" does not match "ABC".
        return i == n.size();
    };
    auto [pb, pe] = split(pattern);
    auto [nb, ne] = split(name);
    // "11*" matches every name that begins with 11, extension or not; "11TUNE" only the bare name.
    if (pattern.find('.') == std::string_view::npos) pe = (!pb.empty() && pb.back() == '*') ? "*" : "";
    return part_match(pb, nb) && part_match(pe, ne);
}

// Directories are included, and the order is whatever the system gives. An empty list means no
// match or a directory that could not be opened; just the latter sets last_error.
std::vector<std::string> find_entries(std::string_view pattern, std::string_view dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.empty() ? "." : std::string(dir).c_str());
    if (!d) {
        last_error = errno;
        return names;
    }
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        // The 8.3 test also drops "." and "..", whose base is empty.
        if (is_8_3_name(n) && dos_match(pattern, n)) names.emplace_back(n);
    }
    ::closedir(d);
    return names;
}

std::vector<std::string> find_files(std::string_view pattern, std::string_view dir) {
    std::vector<std::string> names;
    const std::string folder(dir.empty() ? "." : dir);
    for (std::string& name : find_entries(pattern, folder)) {
        struct stat st{};
        // Entries are bare names, so the folder goes in front for the check but not into the
        // result.
        if (::stat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(std::move(name));
    }
    return names;
}

// Returns a descriptor that the caller must close, or -1 with the reason in last_error. The path
// is used as given, and Replace empties the file at once, with no lock taken.
int open_plain(const std::string& path, FileAccess access, OpenHow how) {
    int flags = access == FileAccess::Read ? O_RDONLY : access == FileAccess::ReadWrite ? O_RDWR : O_WRONLY;
    if (access == FileAccess::Append) flags |= O_APPEND;
    if (how != OpenHow::Existing) flags |= O_CREAT;
    if (how == OpenHow::Replace) flags |= O_TRUNC;
    return open_checked(path, flags);
}

int create_fresh(const std::string& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return refuse(NotPlainFile);
        // Removes the name itself, so a link goes and its target stays. ENOENT means that the
        // entry has vanished in the meantime, which leaves the name free as wanted.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) return refuse(errno);
    }
    // Exclusive: whatever another process puts under the name from now on makes the open fail, never
    // lets it write there.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    return fd < 0 ? refuse(errno) : fd;
}

int write_fresh_file(const std::string& path, std::string_view bytes, Sync sync) {
    int fd = create_fresh(path);
    if (fd < 0) return last_error;
    int error = write_all(fd, bytes);
    if (error == 0 && sync == Sync::Yes && ::fsync(fd) != 0) error = errno;
    // A close can report a write error too; an earlier error is kept, as it is nearer the cause.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) ::unlink(path.c_str());
    return error;
}

// An empty file gives an empty string, distinct from the nothing of a failure. A read error
// discards what was already read.
std::optional<std::string> read_plain_file(const std::string& path) {
    int fd = open_plain(path, FileAccess::Read, OpenHow::Existing);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            last_error = errno;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// Goes on after a short write until all bytes are out. A negative `at` writes at the descriptor's
// own position; otherwise, of 300 bytes at 256, if 200 are taken the other 100 go to 456.
// `written` is kept up to date at each step, so it is right even when an error is returned.
int write_all(int fd, std::string_view bytes, long long at, std::size_t* written) {
    std::size_t done = 0;
    if (written) *written = 0;
    while (done < bytes.size()) {
        const char* from = bytes.data() + done;
        const std::size_t left = bytes.size() - done;
        ssize_t n = at < 0 ? ::write(fd, from, left) : ::pwrite(fd, from, left, static_cast<off_t>(at + done));
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing is treated as a full disk, so the loop cannot run forever.
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        done += static_cast<std::size_t>(n);
        if (written) *written = done;
    }
    return 0;
}

// Copies from where `in` stands to where `out` stands; neither is rewound or closed. Returns 0 or
// the errno of whichever side failed.
int copy_all(int in, int out) {
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        if (int err = write_all(out, std::string_view(buffer, static_cast<std::size_t>(n))); err != 0) return err;
    }
}

// "a.txt" gives ".", "/a.txt" gives "/" and "d/a.txt" gives "d".
std::string directory_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A failure is not reported: replace_with calls this after the rename, when the new file is
// already in place.
void sync_directory_of(const std::string& path) {
    int fd = ::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// EFBIG belongs here because file_limit_fails_writes turns the size limit into an ordinary write
// error.
bool no_room(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// Passing an empty function sends console lines back to standard error.
void set_console_sink(std::function<void(std::string_view)> sink) { console_sink = std::move(sink); }

void console_line(std::string_view line) {
    if (console_sink) {
        console_sink(line);
        return;
    }
    std::cerr << line << '\n';
}

}  // namespace kad
