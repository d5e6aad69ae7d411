/*
 * Carries out a command string in one of two ways, as run_parse reads it. A command for the
 * command processor returns its result to the caller; a program start closes the files first and
 * comes back to this code only when it fails.
 */
#include "screen/runner.h"

#include <vector>

#include "platform/command.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "screen/dos_services.h"
#include "screen/fms.h"

namespace kad {

int run_program(const Command& command) {
    CommandRequest request = run_parse(command);
    if (request.kind == CommandRequest::Kind::Processor) {
        // The caller goes on after the command, so its files and the form library stay open.
        msg_working();
        std::string line = request.name;
        if (request.with_argument) line += " " + request.argument;
        return command_processor(line);
    }

    hangup_check();
    fms_close_lib();
    file_close_range(1, 49);
    msg_working();

    std::vector<std::string> arguments;
    if (request.with_argument) arguments.push_back(request.argument);
    int error = exec_program(fms_prog_dir() + request.name, arguments);

    // Reached only when exec_program returns, as a started program takes this one's place.
    msg_wait_esc("Error spawning " + request.name + "; DOS err=" + std::to_string(dos_error(error)) + ": " +
                 file_error_text(error));
    throw ProgramExit{static_cast<int>(ExitCode::StartFailed)};
}

}  // namespace kad
