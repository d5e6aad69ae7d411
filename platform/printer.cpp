#include "platform/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/files.h"
#include "platform/process.h"

namespace kad {
namespace {

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The real path of `path`, links followed; for a file not yet made, its real directory and its name.
std::string real_path(const std::string& path) {
    char real[PATH_MAX];
    if (::realpath(path.c_str(), real)) return real;
    std::string leaf = path.substr(path.find_last_of('/') + 1);  // the whole of a bare name
    return ::realpath(directory_of(path).c_str(), real) ? std::string(real) + "/" + leaf : path;
}

// True when the printer file is what no printer may take: a backup archive anywhere, or in the station
// (the current directory) one of its files (all named 11...) or the write mark (the only .MRK), by its
// real name, so that another spelling or a link leading there is caught too, and by identity, so that a
// second name of such a file is; and any file that has a second name.
bool guarded(const std::string& path) {
    std::string real = real_path(path);
    std::string leaf = real.substr(real.find_last_of('/') + 1);
    if (dos_match("*.ARC", leaf)) return true;
    struct stat here{}, folder{}, printer{};
    std::string dir = directory_of(real);
    bool in_station = ::stat(".", &here) == 0 && ::stat(dir.c_str(), &folder) == 0 && same_file(here, folder);
    if (in_station && (dos_match("11*", leaf) || dos_match("*.MRK", leaf))) return true;
    if (::stat(path.c_str(), &printer) != 0) return false;
    // A plain file with a second name may be an archive on any drive, which no search here would find.
    if (S_ISREG(printer.st_mode) && printer.st_nlink > 1) return true;
    for (const char* pattern : {"11*", "*.MRK"}) {
        for (const std::string& name : find_files(pattern)) {
            struct stat st{};
            if (::stat(name.c_str(), &st) == 0 && same_file(st, printer)) return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::string> printer_path() {
    const char* path = std::getenv("KADENTRA_PRINTER");
    if (!path || !*path) return std::nullopt;
    return std::string(path);
}

int open_prn(int& error) {
    auto path = printer_path();
    if (!path) {
        error = ENODEV;
        return -1;
    }
    struct stat st{};
    bool device = ::stat(path->c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
    if (!device && guarded(*path)) {
        error = GuardedFile;
        return -1;
    }
    if (!device) {
        int fd = open_plain(resolve_name(*path), FileAccess::Append, OpenHow::CreateIfMissing);
        if (fd < 0) error = last_file_error();
        return fd;
    }
    // A printer port, or a FIFO that a print server reads: nonblocking while it opens, so that a FIFO with
    // no reader is refused at once instead of holding the program.
    int fd = ::open(path->c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;  // ENXIO: a FIFO that no one reads
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool printer_ready(int) {
    auto path = printer_path();
    if (!path) return false;
    if (::access(path->c_str(), W_OK) == 0) return true;
    if (errno != ENOENT) return false;
    return ::access(directory_of(*path).c_str(), W_OK) == 0;  // a printer file that is not there yet is made
}

PrintOutcome print_file(const std::string& path) {
    if (printer_path()) {
        int in = open_plain(path, FileAccess::Read, OpenHow::Existing);
        if (in < 0) return PrintOutcome::Failed;
        int error = 0;
        int out = open_prn(error);
        bool done = out >= 0 && copy_all(in, out) == 0;
        ::close(in);
        if (out >= 0 && ::close(out) != 0) done = false;
        return done ? PrintOutcome::Printed : PrintOutcome::Failed;
    }
    std::string lp = find_on_path("lp");
    if (lp.empty()) return PrintOutcome::Kept;
    std::string file = path.starts_with('/') ? path : "./" + path;  // never read as an option
    ChildResult r = run_hidden(lp, {"-s", file});
    return r.started && r.code == 0 ? PrintOutcome::Spooled : PrintOutcome::Failed;
}

bool clear_print_queue() {
    if (printer_path()) return true;  // a device takes what it is sent at once: no queue to clear
    std::string cancel = find_on_path("cancel");
    if (cancel.empty()) return true;
    ChildResult r = run_hidden(cancel, {"-a"});
    return r.started && r.code == 0;
}

}  // namespace kad
