#pragma once
// A tmux pane of 80 columns on a server of its own, running a shell script: how the terminal tests and
// the journeys drive the built programs as a person at a terminal would.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace kad {

/// Runs a shell command and returns what it wrote to standard output.
inline std::string shell_output(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

class TmuxPane {
  public:
    /// Starts `script` in a pane of `rows` rows; `name` keeps the servers of different tests apart.
    TmuxPane(const std::string& script, const std::string& name, int rows = 25)
        : socket_(name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++servers())) {
        tmux("new-session -d -s run -x 80 -y " + std::to_string(rows) + " \"sh '" + script + "'\"");
        socket_path_ = tmux("display -p '#{socket_path}'");
        socket_path_ = socket_path_.substr(0, socket_path_.find('\n'));
    }
    ~TmuxPane() {
        tmux("kill-server");
        std::error_code ignored;
        if (!socket_path_.empty()) std::filesystem::remove(socket_path_, ignored);  // the server leaves it behind
    }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    std::string tmux(const std::string& args) const {
        return shell_output("TERM=xterm-256color tmux -L " + socket_ + " " + args + " 2>/dev/null");
    }
    std::string screen() const { return tmux("capture-pane -p -t run"); }
    /// Sends tmux key names.
    void keys(const std::string& keys) const { tmux("send-keys -t run " + keys); }
    /// Waits until the screen shows the text; false after `seconds`.
    bool wait_for(const std::string& text, double seconds = 20) const {
        return wait([&] { return screen().find(text) != std::string::npos; }, seconds);
    }
    /// Sends tmux key names and waits until the screen shows the text.
    bool keys_then(const std::string& names, const std::string& text) const {
        keys(names);
        return wait_for(text);
    }
    /// Polls `done` until it holds; false after `seconds`.
    template <class Done>
    static bool wait(Done done, double seconds = 20) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

  private:
    static int& servers() {
        static int count = 0;
        return count;
    }
    std::string socket_;
    std::string socket_path_;
};

}  // namespace kad
