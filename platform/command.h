#pragma once
// The command processor: the few commands that programs of the suite hand to DOS's COMMAND.COM, carried
// out here without any shell.
//
//   PRINT file ...        prints print files (platform/printer.h); result 0 when printed or spooled,
//                         3 when there is no printer and no spooler (the files stay), 1 when it failed
//   PRINT /T, print/t     empties the spooler's queue
//   COPY source target    copies files; the source may be a pattern ("*.PRN"); a target that is a
//                         directory or a bare drive ("A:") takes the files under their own names; 0 when
//                         every file was copied
//   name arguments        a program beside the suite (kdnbkp, RANVOK, pkxarc ...), found without regard to
//                         case in the program's directory; its exit code
//
// A switch may follow the command name at once ("print/t", "pkxarc/v"). ">file" sends the command's output
// to a file and ">>file" appends to it; ">NUL" discards it; the output of PRINT and COPY appears only in
// such a file. Drive letters ("A:\X") name the directories behind them (platform/drives.h). The words go to
// the program as a vector of arguments; nothing of the command line is ever read by a shell. A command that
// is none of these gives 127.
//
// A command line is for what the suite itself writes. A name that comes from elsewhere (a file found on
// disk, an archive's member, a typed destination) goes in a plain command instead: there each word is one
// argument as it stands, with no redirection, switch, pattern or drive letter read in it.

#include <string>
#include <string_view>
#include <vector>

namespace kad {

/// A command line taken apart.
struct CommandLine {
    std::string name;                ///< the command, as written
    std::vector<std::string> words;  ///< its arguments, switches included
    std::string output;              ///< the file named by '>' (empty: none; "NUL" as written)
    bool append = false;             ///< ">>": the output is added to the end of the file
    bool plain = false;              ///< each word is a name or path as it stands (see above)
    friend bool operator==(const CommandLine&, const CommandLine&) = default;
};

/// A plain command: the words are names and paths as they stand; `output` is the suite's own ("NUL").
CommandLine plain_command(std::string name, std::vector<std::string> words, std::string output = {});

/// Splits a command line into the command, its words and the output redirection.
CommandLine parse_command_line(std::string_view line);

/// The result of a command that names no command of the processor and no program that can be run.
constexpr int CommandNotFound = 127;
/// The result of a program that was not started, as the file named for its output cannot be opened:
/// last_file_error() says why.
constexpr int CommandOutputRefused = 125;

/// Runs a command of the command processor ("PRINT 2E905L33.PRN >NUL"); its result, 0 = done.
int command_processor(std::string_view command);
/// Runs a command already taken apart, a plain one among them; its result, 0 = done.
int command_processor(const CommandLine& command);

}  // namespace kad
