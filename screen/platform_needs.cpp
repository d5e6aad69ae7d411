#include "screen/platform_needs.h"

#include "platform/terminal.h"

namespace kad {

void run_user_shell(std::string_view hint) {
    // The shell is told how to come back through PROMPT, which is put back as it was afterwards.
    std::optional<std::string> saved = env_get("PROMPT");
    env_set("PROMPT", "To return to KADENTRA, type `EXIT'$_$P$G");
    open_user_shell(hint);
    if (saved) env_set("PROMPT", *saved);
    else env_unset("PROMPT");
    video_invalidate();
}

}  // namespace kad
