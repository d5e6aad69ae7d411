#pragma once
// The frame around every program's main.

#include <functional>

namespace kad {

/// Runs a program's body: keeps its arguments, takes the terminal, and catches the ways a program ends
/// early (Fatal, ProgramExit, an unexpected exception). Every file unit is closed and the terminal given
/// back; a fatal error is written as one line, "NAME: cause", naming the file where there is one, and a
/// line of what to do, "NAME: to ...", where the error gives one after its cause. Returns the exit code for
/// main to return.
int run_main(int argc, char** argv, const std::function<int()>& body);

}  // namespace kad
