// The terminal driver on a real terminal: a small program is run in tmux, sent keys, and ended in each way
// a program can end; the terminal must come back as it was, with the last screen still in sight.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_pane.h"

namespace kad {
namespace {

std::string run(const std::string& command) { return shell_output(command); }

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A tmux pane that runs the probe under a shell and records the terminal's modes before and after it,
// and its exit code.
class Tmux {
  public:
    Tmux(const std::filesystem::path& dir, int rows, const std::string& probe_args = "")
        : dir_(dir), pane_(write_script(dir, probe_args), "kad-platform-test", rows) {}

    std::string tmux(const std::string& args) const { return pane_.tmux(args); }
    std::string screen() const { return pane_.screen(); }
    void keys(const std::string& keys) const { pane_.keys(keys); }
    bool wait_for(const std::string& text, double seconds = 20) const { return pane_.wait_for(text, seconds); }

    /// Waits until the probe's list of key codes (rows 4 to 9) ends with the codes given.
    bool wait_for_keys(const std::string& codes, double seconds = 20) const {
        return TmuxPane::wait(
            [&] {
                std::istringstream lines(screen());
                std::string line, list;
                for (int row = 0; std::getline(lines, line); ++row) {
                    std::istringstream words(line);
                    for (std::string w; row >= 4 && row <= 9 && words >> w;) list += (list.empty() ? "" : " ") + w;
                }
                return list.ends_with(codes);
            },
            seconds);
    }
    /// The exit line that the shell writes after the probe ends; empty when it did not end in time.
    std::string exit_line(double seconds = 20) const {
        std::string e;
        bool ended = TmuxPane::wait(
            [&] {
                e = read_file(dir_ / "exit");
                return !e.empty() && std::filesystem::exists(dir_ / "after");
            },
            seconds);
        return ended ? e.substr(0, e.find('\n')) : std::string();
    }
    bool modes_restored() const { return read_file(dir_ / "before") == read_file(dir_ / "after"); }
    std::string modes() const { return read_file(dir_ / "before") + " / " + read_file(dir_ / "after"); }
    /// The process id of the probe: the child of the pane's shell.
    std::string probe_pid() const {
        std::string shell = tmux("display -p -t run '#{pane_pid}'");
        shell = shell.substr(0, shell.find('\n'));
        std::string kids = read_file("/proc/" + shell + "/task/" + shell + "/children");
        return kids.substr(0, kids.find(' '));
    }

  private:
    static std::string write_script(const std::filesystem::path& dir, const std::string& probe_args) {
        std::string script = "stty -g > '" + (dir / "before").string() + "'; '" TERMINAL_PROBE "' " + probe_args +
                             "; echo EXIT=$? > '" + (dir / "exit").string() + "'; stty -g > '" +
                             (dir / "after.tmp").string() + "'; mv '" + (dir / "after.tmp").string() + "' '" +
                             (dir / "after").string() + "'; exec sleep 600";
        std::ofstream(dir / "pane.sh") << script << "\n";
        return (dir / "pane.sh").string();
    }
    std::filesystem::path dir_;
    TmuxPane pane_;
};

bool have_tmux() { return !run("command -v tmux").empty(); }

TEST(TerminalInTmux, EveryWayOutGivesTheTerminalBackWithTheLastScreenInSight) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        const char* name;
        const char* keys;    // sent to the probe; empty: a signal instead
        const char* signal;  // for kill
        const char* exit;
        const char* line;    // the line the program leaves, if any
    } cases[] = {
        {"normal end", "1", "", "EXIT=0", ""},
        {"fatal error", "2", "", "EXIT=1", "terminal_probe: cannot write PROBE.DAT: No space left on device"},
        {"abort", "3", "", "EXIT=134", ""},
        {"segmentation fault", "4", "", "EXIT=139", ""},
        {"SIGTERM", "", "TERM", "EXIT=143", "terminal_probe: ended on request (SIGTERM)"},
        {"SIGHUP", "", "HUP", "EXIT=129", "terminal_probe: ended: the terminal hung up (SIGHUP)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Tmux t(dir.path(), 25);
        ASSERT_TRUE(t.wait_for("PROBE READY"));
        if (*c.keys) t.keys(c.keys);
        else run("kill -" + std::string(c.signal) + " " + t.probe_pid());
        EXPECT_EQ(t.exit_line(), c.exit);
        EXPECT_TRUE(t.modes_restored()) << "stty settings differ after the program: " << t.modes();
        std::string screen = t.screen();
        EXPECT_NE(screen.find("Caf\u00e9"), std::string::npos) << screen;  // the last screen stays
        EXPECT_NE(screen.find("BOTTOM ROW"), std::string::npos) << screen;
        if (*c.line) {
            EXPECT_NE(screen.find(c.line), std::string::npos) << screen;
        }
        EXPECT_EQ(t.tmux("display -p -t run '#{cursor_flag}'"), "1\n") << "the cursor is visible again";
    }
}

TEST(TerminalInTmux, KeysArriveAsBiosCodesAndEscAnswersAtOnce) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    Tmux t(dir.path(), 25);
    ASSERT_TRUE(t.wait_for("PROBE READY"));
    EXPECT_NE(t.screen().find("Caf\u00e9 \u2554\u2550\u2557"), std::string::npos) << t.screen();
    t.keys("k K F10 C-F10 M-F10 BTab Tab Enter C-j Up C-Left é");
    EXPECT_TRUE(t.wait_for_keys("254B 254B 4400 6700 7100 0F00 0F09 1C0D 240A 4800 7300 0082")) << t.screen();

    auto sent = std::chrono::steady_clock::now();
    t.keys("Escape");
    ASSERT_TRUE(t.wait_for("KEY 011B"));
    auto took = std::chrono::steady_clock::now() - sent;
    EXPECT_LT(took, std::chrono::milliseconds(400)) << "Esc waited for a sequence that never came";

    t.keys("-l abcdefghijklmnopqrstuvwxyz");  // typed in one burst: every key kept, in order
    EXPECT_TRUE(t.wait_for_keys("011B 1E41 3042 2E43 2044 1245 2146 2247 2348 1749 244A 254B 264C 324D 314E 184F "
                                "1950 1051 1352 1F53 1454 1655 2F56 1157 2D58 1559 2C5A"))
        << t.screen();
    t.keys("1");
    EXPECT_EQ(t.exit_line(), "EXIT=0");
}

TEST(TerminalInTmux, CtrlCSetsTheBreakFlagDuringLongWork) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    Tmux t(dir.path(), 25);
    ASSERT_TRUE(t.wait_for("PROBE READY"));
    t.keys("6");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    t.keys("C-c");
    EXPECT_TRUE(t.wait_for("BROKE", 3)) << t.screen();
    t.keys("k");
    EXPECT_TRUE(t.wait_for("KEY 254B"));
    EXPECT_TRUE(t.wait_for("\n  254B\n")) << "the break is no key: " << t.screen();
    t.keys("1");
    EXPECT_EQ(t.exit_line(), "EXIT=0");
}

TEST(TerminalInTmux, TheShellHasTheTerminalUntilItEnds) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    Tmux t(dir.path(), 25);
    ASSERT_TRUE(t.wait_for("PROBE READY"));
    t.keys("7");
    ASSERT_TRUE(t.wait_for("To return to the probe, type exit")) << t.screen();
    t.keys("'echo IN''SHELL' Enter");  // typed in the normal mode, echoed by the terminal
    EXPECT_TRUE(t.wait_for("INSHELL\n")) << t.screen();
    t.keys("'exit' Enter");
    EXPECT_TRUE(t.wait_for("BACK")) << t.screen();
    std::string screen = t.screen();
    EXPECT_EQ(screen.find("INSHELL"), std::string::npos) << "the screen is drawn again whole: " << screen;
    t.keys("k");
    EXPECT_TRUE(t.wait_for("KEY 254B"));
    t.keys("1");
    EXPECT_EQ(t.exit_line(), "EXIT=0");
    EXPECT_TRUE(t.modes_restored());
}

TEST(TerminalInTmux, TheNextProgramTakesTheScreenOverAndA24RowTerminalShowsTheBottomRows) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    Tmux t(dir.path(), 24);
    ASSERT_TRUE(t.wait_for("PROBE READY"));
    // A 24-row terminal shows rows 1 to 24 while there is no message.
    std::string screen = t.screen();
    EXPECT_EQ(screen.substr(0, screen.find('\n')), "  PROBE READY") << screen;
    EXPECT_NE(screen.find("  BOTTOM ROW"), std::string::npos) << screen;

    t.keys("5 k");  // the probe starts itself in its place; a key typed meanwhile is not lost
    EXPECT_TRUE(t.wait_for("\n  254B\n")) << t.screen();  // the second program's list: that key alone
    // A message (row 0) stands in for row 1 on top.
    EXPECT_EQ(t.screen().substr(0, t.screen().find('\n')), "KEY 254B") << t.screen();

    t.tmux("resize-window -t run -x 100 -y 30");  // a larger terminal: the whole screen, nothing beside it
    EXPECT_TRUE(t.wait_for("BOTTOM ROW")) << t.screen();
    EXPECT_NE(t.screen().find("  PROBE SECOND"), std::string::npos) << t.screen();
    t.keys("1");
    EXPECT_EQ(t.exit_line(), "EXIT=0");
    EXPECT_TRUE(t.modes_restored()) << "the second program gave back the modes the first one found";
}

}  // namespace
}  // namespace kad
