#pragma once
// The one way a program ends on an error: thrown, caught once in main, terminal restored, one line shown.

#include <stdexcept>
#include <string>

namespace kad {

/// Exit codes that other programs and scripts rely on.
enum class ExitCode : int {
    Normal = 0,
    Error = 1,          ///< a station file missing or damaged, a failed write, a refused lock
    NoInput = 2,        ///< a wait for a key found no more input
    StartFailed = 50,   ///< the runner could not start a program
    FormFailed = 100,   ///< a form file or library could not be used
    Hangup = 129,       ///< the terminal went away (SIGHUP)
    Interrupted = 130,  ///< SIGINT arrived with no break flag to take it
    Terminated = 143,   ///< SIGTERM: the program was asked to end
};

/// Ends the program: the message names the file and the cause.
struct Fatal : std::runtime_error {
    ExitCode code;
    std::string screen_line;  ///< what the message line says in its place, when the cause alone does not say what to do
    explicit Fatal(const std::string& message, ExitCode c = ExitCode::Error) : std::runtime_error(message), code(c) {}
};

/// A write that the file system refused: the file is named in the message, `error` is the errno.
struct WriteFailed : Fatal {
    int error;
    WriteFailed(const std::string& message, int e) : Fatal(message), error(e) {}
};

/// The station cannot be had: another program holds it, or an interrupted write left it to be restored.
struct StationRefused : Fatal {
    using Fatal::Fatal;
};

/// A station file holds what no station can (a record missing or short, links that lead astray): the
/// station must be restored from the backup before it is worked on again.
struct StationDamaged : Fatal {
    std::string file;  ///< the damaged file, as its name is shown
    StationDamaged(const std::string& damaged_file, const std::string& how)
        : Fatal(damaged_file + " is damaged: " + how), file(damaged_file) {}
};

/// Ends the program normally from deep inside it (the runner after handing over, a finished utility).
struct ProgramExit {
    int code = 0;
};

[[noreturn]] inline void fatal(const std::string& message, ExitCode code = ExitCode::Error) {
    throw Fatal(message, code);
}

}  // namespace kad
