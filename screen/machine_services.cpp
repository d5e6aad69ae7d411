/*
 * Answers the program's questions about its surroundings from environment variables, the system
 * clock and /proc. A variable can fix the clock, name the printer or map a drive letter to a
 * directory; without it, each query has its own fallback or reports nothing. No state is kept
 * between calls, so a changed variable takes effect at the next one.
 */
#include "screen/machine_services.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace kad {
namespace {

std::optional<std::string> environment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // A variable set to an empty text counts as unset, so callers need no test for empty values.
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

std::optional<ClockReading> fixed_moment() {
    std::optional<std::string> now = environment("KADENTRA_NOW");
    if (!now) return std::nullopt;
    ClockReading r;
    // Catches anything after the seconds: "30" ends with six conversions and is accepted, "30Z"
    // makes seven and the whole value is ignored.
    char tail = 0;
    int got = std::sscanf(now->c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &r.year, &r.month, &r.day, &r.hour, &r.minute,
                          &r.second, &tail);
    if (got != 6) return std::nullopt;
    return r;
}

}  // namespace

ClockReading clock_now() {
    if (auto fixed = fixed_moment()) return *fixed;
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    if (std::tm* t = std::localtime(&seconds)) local = *t;
    auto since_second = now - std::chrono::system_clock::from_time_t(seconds);
    ClockReading r;
    r.year = local.tm_year + 1900;
    r.month = local.tm_mon + 1;
    r.day = local.tm_mday;
    r.hour = local.tm_hour;
    r.minute = local.tm_min;
    r.second = local.tm_sec;
    // Whole milliseconds are cut, not rounded, to hundredths: 987 ms gives 98.
    r.hundredth = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(since_second).count() / 10);
    return r;
}

int exec_program(const std::string&, const std::vector<std::string>&) { return ENOSYS; }

int command_processor(std::string_view) { return 1; }

// Arguments are NUL-separated there, and each gets a blank in front: prog, a, b gives " a b". An
// unreadable file gives an empty tail.
std::string program_command_tail() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string tail;
    std::size_t start = all.find('\0');  // the program's own name comes first
    // The second test stops at the NUL that ends the last argument, which would otherwise add a
    // stray blank.
    while (start != std::string::npos && start + 1 < all.size()) {
        std::size_t end = all.find('\0', start + 1);
        tail += ' ';
        tail += all.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        start = end;
    }
    return tail;
}

std::optional<std::string> printer_path() { return environment("KADENTRA_PRINTER"); }

bool printer_ready(int) {
    std::optional<std::string> path = printer_path();
    if (!path) return false;
    std::error_code error;
    std::filesystem::path device(*path);
    if (std::filesystem::exists(device, error)) return true;
    std::filesystem::path folder = device.parent_path();
    // A printer file not yet there is accepted if its folder exists; a bare file name has no
    // folder to check.
    return folder.empty() || std::filesystem::is_directory(folder, error);
}

std::optional<std::string> drive_directory(char letter) {
    std::string name = "KADENTRA_DRIVE_";
    name += letter;
    if (std::optional<std::string> dir = environment(name)) return dir;
    // Only capital A has a default, a path relative to the working directory.
    if (letter == 'A') return std::string("backup");
    return std::nullopt;
}

}  // namespace kad
