/*
 * Replaces a file in two calls, made in order: one syncs the bytes into a scratch file, the other
 * renames it over the target. Either stops first if mark_step reports an error.
 */
#include "platform/durable_file.h"

#include <signal.h>

#include <cerrno>
#include <cstdio>

#include "platform/files.h"
#include "platform/held_mark.h"

namespace kad {

int write_synced(const std::string& scratch, std::span<const Byte> bytes) {
    if (int error = mark_step()) return error;
    return write_fresh_file(scratch, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), Sync::Yes);
}

int replace_with(const std::string& scratch, const std::string& target) {
    if (int error = mark_step()) return error;
    if (std::rename(scratch.c_str(), target.c_str()) != 0) return errno;
    mark_changed();
    // Syncing the directory makes the new name itself last.
    sync_directory_of(target);
    return 0;
}

void file_limit_fails_writes() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kad
