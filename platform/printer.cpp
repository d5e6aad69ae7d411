#include "platform/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/process.h"

namespace kad {

std::optional<std::string> printer_path() {
    const char* path = std::getenv("KADENTRA_PRINTER");
    if (!path || !*path) return std::nullopt;
    return std::string(path);
}

bool printer_ready(int) {
    auto path = printer_path();
    if (!path) return false;
    if (::access(path->c_str(), W_OK) == 0) return true;
    if (errno != ENOENT) return false;
    auto slash = path->find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path->substr(0, slash));
    return ::access(folder.c_str(), W_OK) == 0;  // a printer file that is not there yet is made
}

PrintOutcome print_file(const std::string& path) {
    if (auto device = printer_path()) {
        int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) return PrintOutcome::Failed;
        int out = ::open(device->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        bool done = out >= 0;
        char buffer[16384];
        while (done) {
            ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                done = n == 0;
                break;
            }
            for (ssize_t at = 0; done && at < n;) {
                ssize_t w = ::write(out, buffer + at, static_cast<std::size_t>(n - at));
                if (w < 0 && errno == EINTR) continue;
                done = w > 0;
                at += w > 0 ? w : 0;
            }
        }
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
