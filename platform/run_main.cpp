#include "platform/run_main.h"

#include <unistd.h>

#include <exception>
#include <string>

#include "platform/durable_file.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/terminal.h"

namespace kad {

int run_main(int argc, char** argv, const std::function<int()>& body) {
    set_program_arguments(argc, argv);
    file_limit_fails_writes();  // a write past the limit ends the program as a full disk does, with a line
    int code = 0;
    std::string failure;
    auto guarded = [&](const std::function<void()>& step) {
        try {
            step();
        } catch (const ProgramExit& e) {
            code = e.code;
        } catch (const Fatal& f) {
            if (!failure.empty()) return;  // the first cause is the one to tell
            code = static_cast<int>(f.code);
            failure = f.what();
        } catch (const std::exception& e) {
            if (!failure.empty()) return;
            code = static_cast<int>(ExitCode::Error);
            failure = std::string("internal error: ") + e.what();
        }
    };
    guarded([&] {
        terminal_start();
        code = body();
    });
    guarded([&] { file_close_range(1, MaxUnit); });
    terminal_stop();
    if (!failure.empty()) {
        // Each line of the failure is the program's: a cause, and what to do about it.
        const std::string prefix = program_name() + ": ";
        std::string lines = prefix;
        for (char c : failure) {
            lines += c;
            if (c == '\n') lines += prefix;
        }
        lines += '\n';
        [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, lines.data(), lines.size());
    }
    return code;
}

}  // namespace kad
