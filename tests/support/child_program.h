#pragma once
// A built program run as a child with pipes for its standard streams: keys typed into it, its output
// gathered, a signal sent at a chosen moment, a limit on the size of the files it writes, and a time-out.
// Safe to use from several threads at once: nothing here changes the test's own directory or state.

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kad {

struct ChildLaunch {
    std::vector<std::string> argv;   ///< the program's path first
    std::filesystem::path dir;       ///< where it runs
    std::vector<std::string> env;    ///< NAME=value, added to the test's environment
    long file_limit = -1;            ///< the most bytes any file may grow to (a full disk); -1 = none
    bool limit_signal = false;       ///< a write past the limit raises SIGXFSZ, as under a shell's limit,
                                     ///< instead of failing with EFBIG
};

/// How a child ended.
struct ChildEnd {
    int code = -1;         ///< its exit code, when it exited
    int signal = 0;        ///< the signal that killed it, when one did
    bool timed_out = false;
    std::string out, err;
};

class ChildProgram {
  public:
    explicit ChildProgram(const ChildLaunch& launch);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    pid_t pid() const { return pid_; }
    /// Writes keys to its standard input; false once it has stopped reading.
    bool type(std::string_view keys);
    void close_input();
    /// The name of the program that the process runs now (the suite's programs start one another in
    /// place); empty once it has ended.
    std::string program() const;
    /// True when it sleeps with every typed key read: it waits for the next one.
    bool waits_for_key() const;
    /// True when it has a handler of its own for the signal.
    bool catches(int sig) const;
    void signal(int sig);
    /// Waits for the end; after `seconds` it is killed and counted as timed out.
    ChildEnd wait(double seconds);

  private:
    struct Drain;
    pid_t pid_ = -1;
    int input_ = -1;
    std::unique_ptr<Drain> out_, err_;
    bool ended_ = false;
    ChildEnd end_;
};

/// The name of the program that process `pid` runs now; empty when there is none.
std::string running_program(pid_t pid);
/// The first child process of `pid`, or -1.
pid_t first_child(pid_t pid);

}  // namespace kad
