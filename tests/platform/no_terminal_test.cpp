// A program without a terminal (a pipe, cron, CI): plain lines, no escape sequences, and an end of input
// or a signal ends it instead of leaving it waiting.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

extern char** environ;

namespace kad {
namespace {

struct Finished {
    int code = -1;
    std::string out, err;
};

// Runs the probe with `input` on a pipe as its standard input; with `signal_after` the pipe stays open
// and the signal is sent instead of an end of input.
Finished run_probe(const std::string& input, int signal_after = 0, bool no_input = false) {
    int in[2], out[2], err[2];
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(out), 0);
    EXPECT_EQ(::pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (no_input) posix_spawn_file_actions_addclose(&actions, 0);
    else posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    char probe[] = TERMINAL_PROBE;
    char* argv[] = {probe, nullptr};
    pid_t pid = 0;
    EXPECT_EQ(::posix_spawn(&pid, probe, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    EXPECT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    if (signal_after) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::kill(pid, signal_after);
    }
    ::close(in[1]);
    Finished f;
    auto drain = [](int fd, std::string& into) {
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) into.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
    };
    drain(out[0], f.out);
    drain(err[0], f.err);
    int status = 0;
    ::waitpid(pid, &status, 0);
    f.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return f;
}

TEST(NoTerminal, MessagesArePlainLinesAndTheEndOfInputEndsTheProgram) {
    Finished f = run_probe("k\x1b[21;5~\xc3\xa9");
    EXPECT_EQ(f.code, 2);  // no more input while waiting for a key
    EXPECT_EQ(f.out, "KEY 254B\nKEY 6700\nKEY 0082\n");
    EXPECT_EQ(f.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(f.err, "terminal_probe: no more input while waiting for a key\n");
}

TEST(NoTerminal, TheProgramStartedInItsPlaceReadsTheRestOfTheInput) {
    Finished f = run_probe("5k");  // 5: the probe starts itself again
    EXPECT_EQ(f.code, 2);
    EXPECT_EQ(f.out, "KEY 254B\n");
}

TEST(NoTerminal, AProgramStartedWithoutStandardInputEndsAtItsFirstWait) {
    Finished f = run_probe("", 0, true);
    EXPECT_EQ(f.code, 2);
    EXPECT_EQ(f.err, "terminal_probe: no more input while waiting for a key\n");
}

TEST(NoTerminal, SigtermEndsAWaitForAKey) {
    auto started = std::chrono::steady_clock::now();
    Finished f = run_probe("k", SIGTERM);
    EXPECT_EQ(f.code, 143);
    EXPECT_EQ(f.err, "terminal_probe: ended on request (SIGTERM)\n");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

}  // namespace
}  // namespace kad
