#include "platform/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>

#include "platform/files.h"
#include "platform/terminal.h"

extern char** environ;

namespace kad {
namespace {

std::string started_as;
std::vector<std::string> arguments;
bool arguments_known = false;
std::string chosen_directory;

// A program whose main did not hand over its arguments still has them in /proc.
void learn_arguments() {
    if (arguments_known) return;
    arguments_known = true;
    std::string all;
    if (FILE* f = std::fopen("/proc/self/cmdline", "rb")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, f)) all.append(buffer, n);
        std::fclose(f);
    }
    std::vector<std::string> parts;
    for (std::size_t at = 0; at < all.size();) {
        std::size_t end = all.find('\0', at);
        if (end == std::string::npos) end = all.size();
        parts.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    if (!parts.empty()) started_as = parts.front();
    if (parts.size() > 1) arguments.assign(parts.begin() + 1, parts.end());
}

bool same_name(std::string_view a, std::string_view b) {
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

bool executable_file(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::vector<char*> argv_of(const std::string& path, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

void set_program_arguments(int argc, char** argv) {
    arguments_known = true;
    started_as = argc > 0 && argv[0] ? argv[0] : "";
    arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string program_name() {
    learn_arguments();
    auto slash = started_as.find_last_of('/');
    return slash == std::string::npos ? started_as : started_as.substr(slash + 1);
}

const std::vector<std::string>& program_arguments() {
    learn_arguments();
    return arguments;
}

std::string program_command_tail() {
    learn_arguments();
    std::string tail;
    for (const auto& a : arguments) {
        tail += ' ';
        tail += a;
    }
    return tail;
}

void set_program_directory(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    chosen_directory = std::move(dir);
}

std::string program_directory() {
    if (!chosen_directory.empty()) return chosen_directory;
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : started_as;
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string find_program(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
        name.front() == '.' || name.find('\0') != std::string_view::npos) {
        return {};
    }
    std::string dir = program_directory();
    std::string exact = dir + std::string(name);
    if (executable_file(exact)) return exact;
    std::string found;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (same_name(e->d_name, name) && executable_file(dir + e->d_name)) {
                found = dir + e->d_name;
                break;
            }
        }
        ::closedir(d);
    }
    return found;
}

std::string find_on_path(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        auto colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        if (dir.empty()) continue;  // the current directory is never searched
        std::string candidate = dir + "/" + std::string(name);
        if (executable_file(candidate)) return candidate;
    }
    return {};
}

int exec_program(const std::string& path, const std::vector<std::string>& args) {
    // Ctrl-C, SIGTERM and SIGHUP stay blocked across the start: one that arrives while the next program
    // starts up waits for its handlers (terminal_start) instead of killing it before it can end in order.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, sig);
    ::pthread_sigmask(SIG_BLOCK, &ending, &before);
    auto unblock = [&] { ::pthread_sigmask(SIG_SETMASK, &before, nullptr); };
    if (hangup_pending()) {
        unblock();
        hangup_check();
    }
    std::string program = resolve_name(path, ".");
    env_set("KADENTRA_HANDOVER", terminal_handover());
    auto argv = argv_of(program, args);
    ::execv(program.c_str(), argv.data());
    int err = errno;
    unblock();
    env_unset("KADENTRA_HANDOVER");
    terminal_handover_cancel();
    return err;
}

int open_output(const OutputTo& output) {
    if (output.path == "/dev/null") return ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (output.append) return open_plain(output.path, FileAccess::Append, OpenHow::CreateIfMissing);
    return create_fresh(output.path);
}

ChildResult run_and_wait(const std::string& path, const std::vector<std::string>& args, const OutputTo& output) {
    hangup_check();
    ChildResult result;
    // The output file is opened here, by the one opener, so that the child never opens a planted name.
    int out = -1;
    if (!output.path.empty() && (out = open_output(output)) < 0) {
        result.error = last_file_error();
        result.output_refused = true;
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    auto argv = argv_of(path, args);
    // While the child has the terminal, its Ctrl-C, Ctrl-\ and Ctrl-Z are the child's: this program
    // ignores them meanwhile, and the child starts with their usual meaning.
    constexpr int keyboard_signals[] = {SIGINT, SIGQUIT, SIGTSTP};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : keyboard_signals) sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    struct sigaction ignore{}, saved[3];
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    terminal_suspend();
    for (std::size_t i = 0; i < 3; ++i) ::sigaction(keyboard_signals[i], &ignore, &saved[i]);
    pid_t pid = 0;
    int err = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (out >= 0) ::close(out);
    if (err == 0) {
        result.started = true;
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
        result.error = err;
    }
    for (std::size_t i = 0; i < 3; ++i) ::sigaction(keyboard_signals[i], &saved[i], nullptr);
    terminal_resume();
    return result;
}

ChildResult run_hidden(const std::string& path, const std::vector<std::string>& args) {
    ChildResult result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    }
    auto argv = argv_of(path, args);
    pid_t pid = 0;
    int err = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        result.error = err;
        return result;
    }
    result.started = true;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

ChildResult open_user_shell(std::string_view hint) {
    if (!terminal_present()) return ChildResult{false, 0, ENOTTY};
    std::string shell;
    if (auto s = env_get("SHELL"); s && !s->empty()) shell = *s;
    if (shell.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_shell && *pw->pw_shell) shell = pw->pw_shell;
    }
    if (shell.empty() || !executable_file(shell)) shell = "/bin/sh";
    if (!hint.empty()) {
        terminal_suspend();
        std::string line = std::string(hint) + "\r\n";
        [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, line.data(), line.size());
    }
    return run_and_wait(shell, {"-i"});
}

std::optional<std::string> env_get(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

void env_set(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }
void env_unset(const std::string& name) { ::unsetenv(name.c_str()); }

void exit_now(int code) {
    terminal_stop();
    ::_exit(code);
}

}  // namespace kad
