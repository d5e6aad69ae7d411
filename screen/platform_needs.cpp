#include "screen/platform_needs.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/terminal.h"

namespace kad {
namespace {
std::string chosen_dir;
}

std::string program_directory() {
    if (!chosen_dir.empty()) return chosen_dir;
    std::error_code err;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", err);
    std::string dir = err ? std::filesystem::current_path(err).string() : exe.parent_path().string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

void set_program_directory(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    chosen_dir = std::move(dir);
}

void run_user_shell(std::string_view hint) {
    terminal_stop();
    std::fwrite(hint.data(), 1, hint.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    // The shell is the one named by SHELL, with the hint as its PROMPT; this program's own environment
    // stays as it was. Nothing of the operator's reaches this command line.
    int ignored = std::system("PROMPT='To return to KADENTRA, type `EXIT'\''$_$P$G' exec \"${SHELL:-/bin/sh}\" -i");
    (void)ignored;
    terminal_start();
    video_invalidate();
}

}  // namespace kad
