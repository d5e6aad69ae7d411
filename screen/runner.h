#pragma once
// The program runner: how one program of the suite hands over to the next.
//
// A program never returns to the one that started it. It closes its files and starts the next program in
// its own place, named by a command string of 50 characters:
//
//   "RUN VERANT"   start VERANT with no argument (anything after the name is dropped)
//   "MAIN 4"       start MAIN with the rest of the text, "4", as its one argument
//   "@command"     run the command through the command processor and come back with its result
//
// Programs are looked for in the directory of the running program.

#include <string>

#include "platform/text_field.h"

namespace kad {

/// A command string.
using Command = Text<50>;

/// What a command string asks for.
struct CommandRequest {
    enum class Kind { Program, Processor } kind = Kind::Program;
    std::string name;      ///< the program, or the command processor's command
    std::string argument;  ///< the program's one argument; empty for "RUN" commands
    bool with_argument = false;
    friend bool operator==(const CommandRequest&, const CommandRequest&) = default;
};

/// Reads a command string. A leading "RUN" is dropped as three letters, so "RUNNER" names NER.
CommandRequest run_parse(const Command& command);

/// Closes every file and starts the program of the command in place of this one. A failed start is shown,
/// and after Esc the program ends with code 50. An "@" command returns, with the command processor's
/// result, and leaves the files open.
int run_program(const Command& command);

}  // namespace kad
