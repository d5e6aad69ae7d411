#pragma once
// Processes: the running program's own place and arguments, starting a program in place of this one,
// starting one and waiting for it, the user's shell, and the environment.
//
// Arguments always travel as a vector straight to the started program: no shell ever reads them, so no
// text from an operator, a file name or a data file can become a command.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kad {

/// Keeps the program's name and arguments; run_main calls it first.
void set_program_arguments(int argc, char** argv);
/// The program's name as started, without its directory (for messages).
std::string program_name();
/// The arguments after the program's name.
const std::vector<std::string>& program_arguments();
/// The arguments as DOS handed them over in the command tail: a blank before each.
std::string program_command_tail();
/// The directory that holds the running program, ending in '/'.
std::string program_directory();
/// Makes program_directory() answer another directory (tests; empty goes back to the program's own).
void set_program_directory(std::string dir);

/// The program called `name` in the program's directory, found without regard to case; empty when there
/// is none. A name with a directory part, or one that is not a plain name, finds nothing.
std::string find_program(std::string_view name);
/// The first executable called `name` along PATH; empty when there is none.
std::string find_on_path(std::string_view name);

/// Starts the program at `path` in place of this one, with `args` after its name; the last part of the
/// path is matched without regard to case. The screen and the keys typed ahead pass to it, and so do
/// SIGINT, SIGTERM and SIGHUP, blocked until the program takes them in terminal_start. Returns only when
/// the start failed, with the errno. Ends the program instead when SIGHUP or SIGTERM has arrived.
int exec_program(const std::string& path, const std::vector<std::string>& args);

/// Where a started program's standard output goes: the terminal (no path), a file (created, replaced or
/// appended to), or nowhere ("/dev/null").
struct OutputTo {
    std::string path;
    bool append = false;
};

/// Opens the file that a command's output goes to and gives its descriptor, or -1 with last_file_error()
/// set: ">" makes it afresh as the command's own (create_fresh), ">>" adds to a plain file; the null device
/// is the one device output may go to.
int open_output(const OutputTo& output);

/// What became of a program that was started and waited for.
struct ChildResult {
    bool started = false;
    int code = 0;   ///< its exit code, or 128 + the signal that ended it
    int error = 0;  ///< the errno when it could not be started
    bool output_refused = false;  ///< it was not started, as its output file could not be opened (error)
};

/// Starts a program, lends it the terminal and waits for it to end; the screen is drawn again afterwards.
ChildResult run_and_wait(const std::string& path, const std::vector<std::string>& args,
                         const OutputTo& output = {});
/// Starts a program with no terminal and nothing shown (standard input, output and errors on /dev/null)
/// and waits for it: the spooler.
ChildResult run_hidden(const std::string& path, const std::vector<std::string>& args);
/// Opens the user's shell ($SHELL, else the shell of the user's account, else /bin/sh) and waits for it,
/// the hint written on a line of its own before it. Only on a terminal: without one nothing is started
/// (error ENOTTY), so that scripted input never becomes commands of a shell.
ChildResult open_user_shell(std::string_view hint = {});

/// The value of an environment variable, if it is set.
std::optional<std::string> env_get(const std::string& name);
/// Sets an environment variable for this process and the programs it starts.
void env_set(const std::string& name, const std::string& value);
/// Removes an environment variable.
void env_unset(const std::string& name);

/// Ends the program at once with the exit code: the terminal is given back, files are not closed.
[[noreturn]] void exit_now(int code);

}  // namespace kad
