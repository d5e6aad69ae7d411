#pragma once
// The user's shell for the field editor's Ctrl-D, on the platform's processes.

#include <string>
#include <string_view>

#include "platform/process.h"

namespace kad {

/// Gives the terminal to the user's shell until it ends; the hint tells how to come back.
void run_user_shell(std::string_view hint);

}  // namespace kad
