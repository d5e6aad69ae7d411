#pragma once
// Services of the machine that the form layer needs and the platform layer does not offer yet. They are
// kept here, written with the standard library alone, until the platform takes them over.

#include <string>
#include <string_view>

namespace kad {

/// The directory of the running program, ending in '/'.
std::string program_directory();
/// Makes the form layer look for its files in another directory (tests; a program run from elsewhere).
void set_program_directory(std::string dir);
/// Gives the terminal to the user's shell until it ends; the hint tells how to come back.
void run_user_shell(std::string_view hint);

}  // namespace kad
