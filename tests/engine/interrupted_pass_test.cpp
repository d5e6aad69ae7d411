// The built engine on a real terminal, stopped in the middle of a pass: by Ctrl-C, by SIGTERM and by
// SIGHUP, and by a Ctrl-C typed while the run driver hands the terminal over to it. Each ends in order:
// what was placed is written, the station stays sound, and the program that ends is the engine.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/day_schedule.h"
#include "data/run_work_file.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "platform/files.h"
#include "tests/engine/engine_station.h"
#include "tests/support/station_checker.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_pane.h"

namespace kad {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A day that takes the engine a while: every hour full, two large categories of few artists, every
/// rule on, and each scheduled song shown on the console.
EngineRun long_run() {
    EngineRun run;
    TinyStation& st = run.station;
    st.letters = "AB            ";
    Cart cart = 0;
    for (char letter : {'A', 'B'})
        for (int i = 0; i < 700; ++i)
            st.songs.push_back(TinySong{++cart, letter, i % 3 + 1, 0, static_cast<Word>(cart % 7 + 1), 0});
    st.maxcrt = cart;
    run.positions = 20;
    run.quota = {{'A', 10}, {'B', 10}};
    return run;
}

/// Writes the long run's station into the current directory.
void write_long_run(const EngineRun& run) {
    write_engine_run(run);
    OPLP();
    IOSTN('R', SETUP);
    LISTS lists;
    IOLIST('R', lists);
    FMTTAB = FORMAT_TABLES{};
    FMTTAB.number = 1;
    IOSECT('R', lists, FMTTAB);
    IOCTAB('R', FMTTAB);
    for (int c = 1; c <= 2; ++c) {
        for (int rule = 1; rule <= RULES_STORED; ++rule) FMTTAB.RULPRI[rule][c] = static_cast<Byte>(rule % 9 + 1);
        for (int i = 1; i <= 11; ++i) FMTTAB.POLVAL[c][i] = 12;
        for (int l = 1; l <= LEVELS; ++l) FMTTAB.level_share[c][l] = 33;
    }
    IOSECT('W', lists, FMTTAB);
    IOCTAB('W', FMTTAB);
    file_close(LP_UNIT);
    set_log_switches(11);  // the log on the console, no print
    QPOL policy;
    policy.min_priority = 10;  // no rejection lines: the placements stay in sight
    write_qtest(qtest_record::QPOL, policy);
    file_close(QTEST_UNIT);
}

class InterruptedPass : public ::testing::Test {
  protected:
    TempDir dir;
    fs::path programs = dir.path() / "programs";
    fs::path station = dir.path() / "station";
    EngineRun run = long_run();

    void SetUp() override {
        fs::create_directories(programs);
        fs::copy_file(fs::path(KADENTRA_BIN_DIR) / "MURZEL", programs / "MURZEL");
        for (const char* name : {"PADRIM", "MAIN"}) {
            std::ofstream(programs / name) << "#!/bin/sh\necho " << name << " >> started\n";
            fs::permissions(programs / name, fs::perms::owner_all);
        }
        fs::create_directories(station);
        fs::current_path(station);
        write_long_run(run);
        close_station();
        fs::current_path(dir.path());
    }
};

/// The engine run at the pane's terminal in the station directory; the pane's shell then notes its exit.
class EnginePane {
  public:
    EnginePane(const fs::path& dir, const fs::path& station, const std::string& engine, const std::string& name)
        : dir_(dir), pane_(write_script(dir, station, engine), name) {}

    const TmuxPane& pane() const { return pane_; }
    /// The engine's process, once it runs.
    pid_t pid() const {
        std::string text;
        TmuxPane::wait([&] { return !(text = read_text(dir_ / "pid")).empty(); });
        return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
    }
    /// The engine's exit line, once the shell has written it.
    std::string exit_line() const {
        std::string e;
        TmuxPane::wait([&] { return !(e = read_text(dir_ / "exit")).empty(); }, 120);
        return e.substr(0, e.find('\n'));
    }

  private:
    static std::string write_script(const fs::path& dir, const fs::path& station, const std::string& engine) {
        const auto q = [](const fs::path& p) { return "'" + p.string() + "'"; };
        std::ofstream(dir / "pane.sh") << "cd " << q(station) << "\n"
                                       << "sh -c 'echo $$ > \"$0\"; exec \"$1\"' " << q(dir / "pid") << " " << engine << "\n"
                                       << "echo EXIT=$? > " << q(dir / "exit.tmp") << "\n"
                                       << "mv " << q(dir / "exit.tmp") << " " << q(dir / "exit") << "\n"
                                       << "exec sleep 600\n";
        return (dir / "pane.sh").string();
    }
    fs::path dir_;
    TmuxPane pane_;
};

/// Waits until the pane shows a log line of any hour after 12M, by which the first hour has been scheduled:
/// a fast pass can scroll one hour's lines past between two looks at the screen, but not all of them.
bool wait_past_first_hour(const TmuxPane& pane) {
    static const std::regex later_hour(R"( HOUR (( [1-9]|1[01])[AP]|12N) )");
    return TmuxPane::wait([&] { return std::regex_search(pane.screen(), later_hour); }, 60);
}

bool have_tmux() { return std::system("command -v tmux > /dev/null") == 0; }

/// Songs the schedule ring holds for the run's day.
int placed(const EngineRun& run) {
    OPLP();
    const DayGrid day = scheduled_day(run);
    file_close(LP_UNIT);
    int n = 0;
    for (int h = 1; h <= 24; ++h)
        for (int p = 1; p <= 20; ++p) n += day.at(p, h) > 0 ? 1 : 0;
    return n;
}

std::vector<std::string> findings(const EngineRun& run, const fs::path& station) {
    CheckOptions options;
    options.bounds = run.station.bounds;
    options.exact_plays = true;
    return check_station(station, options);
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

TEST_F(InterruptedPass, CtrlCEndsThePassInOrderAndStartsTheMainMenu) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    EnginePane p(dir.path(), station, quoted(programs / "MURZEL"), "kad-engine-break");
    ASSERT_TRUE(wait_past_first_hour(p.pane())) << p.pane().screen();
    p.pane().keys("C-c");
    EXPECT_EQ(p.exit_line(), "EXIT=0");
    EXPECT_NE(p.pane().screen().find("PROGRAM INTERRUPTED AT YOUR REQUEST"), std::string::npos) << p.pane().screen();
    EXPECT_EQ(read_text(station / "started"), "MAIN\n");
    fs::current_path(station);
    const int n = placed(run);
    fs::current_path(dir.path());
    EXPECT_GE(n, 10) << "what was placed is written";
    EXPECT_LT(n, 480) << "the pass was not stopped half-way";
    const auto f = findings(run, station);
    EXPECT_TRUE(f.empty()) << findings_text(f);
}

TEST_F(InterruptedPass, SigtermAndSighupEndThePassInOrderAndStartNothing) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        int signal;
        const char* exit;
        const char* says;
    } cases[] = {
        {SIGTERM, "EXIT=143", "MURZEL: ended on request (SIGTERM)"},
        {SIGHUP, "EXIT=129", "MURZEL: ended: the terminal hung up (SIGHUP)"},
    };
    for (const Case& c : cases) {
        const fs::path here = dir.path() / ("signal" + std::to_string(c.signal));
        fs::create_directories(here);
        fs::copy(station, here / "station");
        fs::current_path(here / "station");
        set_log_switches(1);  // the log in a print file too
        close_station();
        fs::current_path(dir.path());
        {
            EnginePane p(here, here / "station", quoted(programs / "MURZEL"), "kad-engine-signal");
            ASSERT_TRUE(wait_past_first_hour(p.pane())) << p.pane().screen();
            ASSERT_EQ(::kill(p.pid(), c.signal), 0);
            EXPECT_EQ(p.exit_line(), c.exit);
            const std::string screen = p.pane().screen();
            EXPECT_NE(screen.find("PROGRAM INTERRUPTED AT YOUR REQUEST"), std::string::npos) << screen;
            EXPECT_NE(screen.find(c.says), std::string::npos) << screen;
        }
        EXPECT_FALSE(fs::exists(here / "station" / "started")) << c.exit;
        // The log's print file has every line up to the interruption.
        std::string log;
        for (const auto& entry : fs::directory_iterator(here / "station"))
            if (entry.path().filename().string().ends_with("01.PRN")) log = read_text(entry.path());
        EXPECT_NE(log.find(" HOUR  1A "), std::string::npos) << c.exit;
        EXPECT_TRUE(log.ends_with(" PROGRAM INTERRUPTED AT YOUR REQUEST\r\n")) << c.exit << ": the log ends\n"
                                                                               << log.substr(log.size() - std::min<std::size_t>(log.size(), 300));
        fs::current_path(here / "station");
        const int n = placed(run);
        fs::current_path(dir.path());
        EXPECT_GE(n, 10) << c.exit << ": what was placed is written";
        EXPECT_LT(n, 480) << c.exit;
        const auto f = findings(run, here / "station");
        EXPECT_TRUE(f.empty()) << c.exit << "\n" << findings_text(f);
    }
}

/// Bytes typed at the pane's terminal that no program has read yet; -1 when that cannot be learnt.
int unread_input(const TmuxPane& pane) {
    std::string tty = pane.tmux("display -p -t run '#{pane_tty}'");
    tty = tty.substr(0, tty.find('\n'));
    const int fd = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    int n = -1;
    if (::ioctl(fd, FIONREAD, &n) != 0) n = -1;
    ::close(fd);
    return n;
}

// The program before the engine (here an engine of a short pass, whose next program waits until the key
// is typed and then starts the long one, as the run driver starts a pass) has handed the terminal over
// when Ctrl-C is typed: the key waits in the terminal until the engine sets up its break, which takes it
// before the pass places a song.
TEST_F(InterruptedPass, CtrlCTypedWhileTheTerminalIsHandedOverStopsTheEngineItReaches) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    const fs::path first = dir.path() / "first", first_programs = dir.path() / "first-programs";
    fs::create_directories(first);
    fs::create_directories(first_programs);
    fs::copy_file(programs / "MURZEL", first_programs / "MURZEL");
    std::ofstream(first_programs / "PADRIM") << "#!/bin/sh\n"
                                             << ": > " << quoted(dir.path() / "handing") << "\n"
                                             << "while [ ! -e " << quoted(dir.path() / "typed") << " ]; do sleep 0.05; done\n"
                                             << "cd " << quoted(station) << " && exec " << quoted(programs / "MURZEL") << "\n";
    fs::permissions(first_programs / "PADRIM", fs::perms::owner_all);
    EngineRun short_run;
    short_run.station.maxcrt = 4;
    for (Cart cart = 1; cart <= 4; ++cart) short_run.station.songs.push_back(TinySong{cart, 'A', 1, 0, Word(cart), 0});
    short_run.positions = 1;
    short_run.quota = {{'A', 1}};
    fs::current_path(first);
    write_engine_run(short_run);
    close_station();
    fs::current_path(dir.path());
    std::map<std::string, std::string> files_before;
    for (const auto& entry : fs::directory_iterator(station))
        files_before[entry.path().filename().string()] = read_text(entry.path());

    EnginePane p(dir.path(), first, quoted(first_programs / "MURZEL"), "kad-engine-handover");
    ASSERT_TRUE(TmuxPane::wait([&] { return fs::exists(dir.path() / "handing"); }, 60)) << p.pane().screen();
    ASSERT_EQ(unread_input(p.pane()), 0) << "nothing waits in the terminal before the key";
    p.pane().keys("C-c");
    // The long pass starts only once the key waits in the terminal, unread.
    ASSERT_TRUE(TmuxPane::wait([&] { return unread_input(p.pane()) > 0; })) << "the key never reached the terminal";
    std::ofstream(dir.path() / "typed").close();
    EXPECT_EQ(p.exit_line(), "EXIT=0");
    EXPECT_NE(p.pane().screen().find("PROGRAM INTERRUPTED AT YOUR REQUEST"), std::string::npos) << p.pane().screen();
    EXPECT_EQ(read_text(station / "started"), "MAIN\n") << "the stopped engine starts the main menu";
    fs::current_path(first);
    EXPECT_EQ(placed(short_run), 24) << "the first pass ran to its end";
    fs::current_path(station);
    EXPECT_EQ(placed(run), 0) << "the long pass was stopped before its first song";
    fs::current_path(dir.path());
    for (const auto& [name, bytes] : files_before)
        EXPECT_TRUE(read_text(station / name) == bytes) << name << ": no song was played or moved, no position filled";
}

}  // namespace
}  // namespace kad
