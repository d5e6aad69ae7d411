/*
 * Maps DOS drive letters to directories through environment variables, read anew at each call.
 * Free space and path translation both build on that lookup, but settle the station's own letter
 * first.
 */
#include "platform/drives.h"

#include <sys/statvfs.h>

#include <cstdlib>

namespace kad {
namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::optional<std::string> drive_directory(char letter) {
    letter = upper(letter);
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    std::string name = "KADENTRA_DRIVE_";
    name += letter;
    // A variable set to nothing counts as unset, so A then falls back to its default.
    if (const char* dir = std::getenv(name.c_str()); dir && *dir) return std::string(dir);
    if (letter == 'A') return std::string("backup");
    return std::nullopt;
}

std::optional<std::uint64_t> drive_free_space(char letter) {
    std::string dir = upper(letter) == StationDrive ? std::string(".") : drive_directory(letter).value_or("");
    struct statvfs fs{};
    if (dir.empty() || ::statvfs(dir.c_str(), &fs) != 0) return std::nullopt;
    // Widened before multiplying, so that a large disk does not overflow a narrower type.
    return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

std::optional<std::string> dos_path(std::string_view path) {
    std::string rest;
    std::string base;
    if (path.size() >= 2 && path[1] == ':' && upper(path[0]) >= 'A' && upper(path[0]) <= 'Z') {
        if (upper(path[0]) == StationDrive) {
            base = ".";
        } else {
            auto dir = drive_directory(path[0]);
            if (!dir) return std::nullopt;
            base = *dir;
        }
        path.remove_prefix(2);
    }
    for (char c : path) rest += c == '\\' ? '/' : c;
    // No drive prefix was given, so the path stays relative; "A:X.PRN" instead becomes
    // "backup/X.PRN" by default.
    if (base.empty()) return rest;
    if (rest.empty()) return base;
    if (rest.front() == '/') return base + rest;
    return base + "/" + rest;
}

}  // namespace kad
