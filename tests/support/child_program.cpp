/*
 * Forks and executes a program with its three standard streams on pipes. Two threads gather its
 * output while the caller types keys, sends signals and asks Linux's /proc what the process is
 * doing. The wait method reaps the child, closes its input, joins the threads and stores the
 * result, so later calls return that same result. Once the child is marked as ended, its pid may
 * belong to another process, and signals and program queries stop using it.
 */
#include "tests/support/child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace kad {

// Reads one of the child's output pipes to its end on a thread of its own, so that a child that writes
// much never blocks on a full pipe.
struct ChildProgram::Drain {
    int fd;
    std::string text;
    // Declared last because members are constructed in this order, and the thread uses fd and text
    // as soon as it starts.
    std::thread reader;
    explicit Drain(int f) : fd(f), reader([this] {
        char buffer[4096];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
            else if (n < 0 && errno == EINTR) continue;
            else break;
        }
        ::close(fd);
    }) {}
    // Reading stops at end of file, which comes once every process holding the write end has
    // closed it, descendants of the child included.
    std::string finish() {
        if (reader.joinable()) reader.join();
        return text;
    }
    // Destroying a thread that is still joinable would terminate the test program.
    ~Drain() { finish(); }
};

namespace {

// Close-on-exec keeps these descriptors out of other programs started meanwhile, where a stray
// write end would hold off end of file. The copies made by dup2 lack the flag and survive the
// exec.
void make_pipe(int fds[2]) {
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
}

std::string read_small(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::string running_program(pid_t pid) {
    char buffer[4096];
    std::string link = "/proc/" + std::to_string(pid) + "/exe";
    ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    std::string path(buffer, static_cast<std::size_t>(n));
    return path.substr(path.rfind('/') + 1);
}

pid_t first_child(pid_t pid) {
    std::string p = std::to_string(pid);
    std::istringstream in(read_small("/proc/" + p + "/task/" + p + "/children"));
    pid_t child = -1;
    in >> child;
    // An empty children list makes the extraction fail, which gives -1.
    return in ? child : -1;
}

ChildProgram::ChildProgram(const ChildLaunch& launch) {
    int in[2], out[2], err[2];
    make_pipe(in);
    make_pipe(out);
    make_pipe(err);
    // Everything the child needs is made before the fork: after it only async-signal-safe calls.
    std::vector<std::string> env_text;
    // "PAGER=less" and "PAGER=daypager" both give "PAGER=", so the inherited entry is dropped in
    // favour of the launch's own.
    auto name_of = [](std::string_view e) { return e.substr(0, e.find('=') + 1); };
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (const auto& mine : launch.env) replaced = replaced || name_of(mine) == name_of(*e);
        if (!replaced) env_text.emplace_back(*e);
    }
    for (const auto& e : launch.env) env_text.push_back(e);
    // These arrays point into the strings of env_text and args, which must stay unchanged until
    // the exec.
    std::vector<char*> envp, argv;
    for (auto& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = launch.argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string dir = launch.dir.string();
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = launch.file_limit < 0 ? RLIM_INFINITY : static_cast<rlim_t>(launch.file_limit);

    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid_ == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        // A write past the limit fails with EFBIG, as on a full disk, instead of killing the program.
        ::signal(SIGXFSZ, launch.limit_signal ? SIG_DFL : SIG_IGN);
        // A signal mask passes through fork and exec, so a signal blocked in the calling thread
        // would stay blocked in the program.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // Exit code 126 means the directory or the limit could not be set, 127 that the program
        // could not be started.
        if (::chdir(dir.c_str()) != 0 || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    input_ = in[1];
    // The parent has closed its copies of the write ends by now; otherwise the readers would never
    // see end of file.
    out_ = std::make_unique<Drain>(out[0]);
    err_ = std::make_unique<Drain>(err[0]);
}

ChildProgram::~ChildProgram() {
    if (!ended_) {
        ::kill(pid_, SIGKILL);
        wait(5);
    }
    close_input();
}

bool ChildProgram::type(std::string_view keys) {
    if (input_ < 0) return false;
    struct sigaction ignore{}, before{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &before);
    bool all = ::write(input_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
    ::sigaction(SIGPIPE, &before, nullptr);
    return all;
}

void ChildProgram::close_input() {
    if (input_ >= 0) ::close(input_);
    // The -1 makes a second call harmless, as when the destructor follows wait.
    input_ = -1;
}

std::string ChildProgram::program() const { return ended_ ? "" : running_program(pid_); }

bool ChildProgram::waits_for_key() const {
    int unread = 0;
    if (input_ >= 0 && ::ioctl(input_, FIONREAD, &unread) == 0 && unread > 0) return false;
    std::string stat = read_small("/proc/" + std::to_string(pid_) + "/stat");
    // The name in parentheses may itself hold a parenthesis, so the last one counts: in "42 (MAIN)
    // S 1" the state letter stands two places after it.
    auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S';
}

bool ChildProgram::catches(int sig) const {
    std::istringstream status(read_small("/proc/" + std::to_string(pid_) + "/status"));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        // Signal n is bit n - 1: a mask of 4002 hex has bits 1 and 14 set, for SIGINT (2) and
        // SIGTERM (15).
        return (mask >> (sig - 1)) & 1U;
    }
    return false;
}

void ChildProgram::signal(int sig) {
    if (!ended_) ::kill(pid_, sig);
}

ChildEnd ChildProgram::wait(double seconds) {
    if (ended_) return end_;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    for (;;) {
        pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) break;
        if (std::chrono::steady_clock::now() >= until) {
            end_.timed_out = true;
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ended_ = true;
    close_input();
    if (WIFEXITED(status)) end_.code = WEXITSTATUS(status);
    // After a time-out the SIGKILL came from here, so signal stays 0 and timed_out tells the
    // story.
    if (WIFSIGNALED(status) && !end_.timed_out) end_.signal = WTERMSIG(status);
    end_.out = out_->finish();
    end_.err = err_->finish();
    return end_;
}

}  // namespace kad
