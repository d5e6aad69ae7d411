// Faults, one table: every program of the suite meets damaged station files, a full disk, Ctrl-C, SIGTERM and
// SIGHUP in the middle of its work, and a second program on the same station. Each row must end with a clear
// message (the program's name, the file and the cause) or in order, never by a crash, a hang or a sanitizer
// report; after a signal, a second program or a full disk the station's lists, packets and play chains must
// still agree.
//
// The rows run the built programs of this build tree on copies of the sample station in one of three states:
// a day scheduled, a run ready for the driver, and a run ready for the engine. Rows run three at a time,
// each in a directory of its own.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_program.h"
#include "tests/support/station_checker.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_pane.h"

namespace kad {
namespace {

namespace fs = std::filesystem;

const std::string NOW = "KADENTRA_NOW=2027-03-15T09:00:00";
constexpr double ROW_TIME = 90;  // seconds; only a program that hangs comes near it

// ---- the programs and how each is driven ------------------------------------------------------------------

enum class Program { Menu, Editor, Driver, Engine, Run };

/// The station states the rows start from.
enum class Snapshot { Scheduled, ForDriver, ForEngine };

struct Drive {
    const char* name;
    Snapshot from;
    std::vector<std::string> args;  ///< the program first
    std::string before_save;         ///< keys up to the save
    std::string save;                ///< the key that saves
    std::string after_save;          ///< keys that then leave the program and the menus
};

// The menu unschedules the scheduled day; the editor takes the next song of the rotation into the first
// position and saves the day; the driver and the engine carry a prepared run on to its end; the run as a
// whole schedules the next day from the set-up on.
Drive drive(Program p) {
    switch (p) {
    case Program::Menu: return {"MAIN", Snapshot::Scheduled, {"MAIN"}, "4\r4\r", "U", "00\r"};
    case Program::Editor: return {"VERANT", Snapshot::Scheduled, {"VERANT"}, "\rN\r", "C", "R00\r"};
    case Program::Driver: return {"PADRIM", Snapshot::ForDriver, {"PADRIM"}, "", "", ""};
    case Program::Engine: return {"MURZEL", Snapshot::ForEngine, {"MURZEL"}, "", "", ""};
    case Program::Run: return {"the run", Snapshot::Scheduled, {"ZANTOR", "--when-empty", "2027-03-16"}, "", "", ""};
    }
    return {};
}

// ---- the faults -------------------------------------------------------------------------------------------

enum class Damage { Missing, Empty, Short, Altered, AlteredHead };
enum class Interrupt { CtrlC, Term, Hangup, TerminalGone };
/// When the signal comes: once the engine's pass runs (after a delay), or as the save key is read.
enum class Moment { Pass, Save };

/// What a row must end with.
enum class Expect {
    Refused,  ///< a non-zero exit and a message that names the damaged file
    Album,    ///< the album audit program is started, as for a missing album index
    Either,   ///< a normal end (or the end of the typed keys), or a message that names a station file
    Orderly,  ///< a normal end, or the end that the signal asks for with its message
};

struct Row {
    std::string what;
    Program program = Program::Run;
    enum class Kind { Damaged, DiskFull, Signal, Second } kind = Kind::Damaged;
    std::string file;
    Damage damage = Damage::Missing;
    unsigned seed = 0;
    long limit = 0;                       ///< disk full: bytes a file may grow to; -1 = the largest station file
    Interrupt interrupt = Interrupt::Term;
    Moment moment = Moment::Pass;
    double delay = 0;
    Program second = Program::Run;
    Expect expect = Expect::Either;
};

const char* damage_name(Damage d) {
    switch (d) {
    case Damage::Missing: return "missing";
    case Damage::Empty: return "empty";
    case Damage::Short: return "cut short";
    case Damage::Altered: return "with bytes altered";
    case Damage::AlteredHead: return "with bytes of its first records altered";
    }
    return "";
}

// The files each program reads, which its damage rows spoil one at a time.
std::vector<std::string> files_read(Program p) {
    switch (p) {
    case Program::Menu: return {"11LP.DAT", "11TA.DAT", "11TUNE.DAT", "11CLOCKS.DAT", "11ALBUM.DAT"};
    case Program::Editor:
        return {"11LP.DAT", "11TA.DAT", "11TUNE.DAT", "11KATLOG.DAT", "11CLOCKS.DAT", "11ALBUM.DAT"};
    case Program::Driver: return {"11LP.DAT", "11TA.DAT", "11TUNE.DAT", "11QTEST.DAT", "11FONTS.DAT"};
    case Program::Engine: return {"11LP.DAT", "11TA.DAT", "11TUNE.DAT", "11QTEST.DAT"};
    case Program::Run: return {"11LP.DAT", "11TA.DAT", "11TUNE.DAT", "11CLOCKS.DAT", "11QTEST.DAT", "11FONTS.DAT"};
    }
    return {};
}

// A missing file is refused (the album index starts its audit instead); a file that must hold records and is
// empty, or a run work file cut short, is refused too. A fresh run writes its work file anew, names of an
// empty 11TA.DAT read as blanks, the unscheduling opens the clock file but reads nothing from it, and other
// damage may go unnoticed: those rows need only end well.
Expect damage_expect(Program p, const std::string& file, Damage d) {
    const bool run_file = file == "11QTEST.DAT";
    if (run_file && p == Program::Run) return Expect::Either;
    if (file == "11FONTS.DAT") return Expect::Either;  // without it the reports are printed without fonts
    if (d == Damage::Missing) return file == "11ALBUM.DAT" ? Expect::Album : Expect::Refused;
    if (d == Damage::Empty) {
        const bool unread = file == "11TA.DAT" || file == "11ALBUM.DAT" || (p == Program::Menu && file == "11CLOCKS.DAT");
        return unread ? Expect::Either : Expect::Refused;
    }
    if (d == Damage::Short && run_file) return Expect::Refused;
    return Expect::Either;
}

std::vector<Row> table() {
    std::vector<Row> rows;
    unsigned seed = 1;
    for (Program p : {Program::Menu, Program::Editor, Program::Driver, Program::Engine, Program::Run}) {
        for (const std::string& file : files_read(p)) {
            for (Damage d : {Damage::Missing, Damage::Empty, Damage::Short, Damage::Altered, Damage::AlteredHead}) {
                Row r;
                r.what = std::string(drive(p).name) + ", " + file + " " + damage_name(d);
                r.program = p;
                r.kind = Row::Kind::Damaged;
                r.file = file;
                r.damage = d;
                r.seed = seed++;
                r.expect = damage_expect(p, file, d);
                rows.push_back(r);
            }
        }
    }
    // A full disk: nothing can be written at all, or the station's files can be rewritten in place but no
    // file can grow past the largest of them (the print files of the log and the reports are larger).
    for (Program p : {Program::Menu, Program::Editor, Program::Driver, Program::Engine, Program::Run}) {
        for (long limit : {0L, -1L}) {
            Row r;
            r.what = std::string(drive(p).name) + ", the disk full" + (limit == 0 ? "" : " past the station's files");
            r.program = p;
            r.kind = Row::Kind::DiskFull;
            r.limit = limit;
            r.expect = Expect::Either;
            rows.push_back(r);
        }
    }
    // Signals in the middle of a pass (at its start and a little later) and of a save.
    struct SignalRow {
        Program program;
        Interrupt interrupt;
        Moment moment;
        double delay;
    };
    const SignalRow signals[] = {
        {Program::Run, Interrupt::CtrlC, Moment::Pass, 0.02},
        {Program::Run, Interrupt::Term, Moment::Pass, 0},
        {Program::Run, Interrupt::Term, Moment::Pass, 0.02},
        {Program::Run, Interrupt::Hangup, Moment::Pass, 0},
        {Program::Run, Interrupt::Hangup, Moment::Pass, 0.02},
        {Program::Run, Interrupt::TerminalGone, Moment::Pass, 0.02},
        {Program::Driver, Interrupt::Term, Moment::Pass, 0.05},
        {Program::Engine, Interrupt::Hangup, Moment::Pass, 0},
        {Program::Engine, Interrupt::Term, Moment::Pass, 0.01},
        {Program::Editor, Interrupt::CtrlC, Moment::Save, 0},
        {Program::Editor, Interrupt::Term, Moment::Save, 0},
        {Program::Editor, Interrupt::Term, Moment::Save, 0.002},
        {Program::Editor, Interrupt::Hangup, Moment::Save, 0},
        {Program::Editor, Interrupt::TerminalGone, Moment::Save, 0},
        {Program::Menu, Interrupt::CtrlC, Moment::Save, 0},
        {Program::Menu, Interrupt::Term, Moment::Save, 0},
        {Program::Menu, Interrupt::Hangup, Moment::Save, 0.002},
    };
    for (const SignalRow& s : signals) {
        Row r;
        static const char* names[] = {"Ctrl-C", "SIGTERM", "SIGHUP", "the terminal gone"};
        std::ostringstream what;
        what << drive(s.program).name << ", " << names[static_cast<int>(s.interrupt)]
             << (s.moment == Moment::Pass ? " in the pass" : " in the save");
        if (s.delay > 0) what << " after " << s.delay * 1000 << " ms";
        r.what = what.str();
        r.program = s.program;
        r.kind = Row::Kind::Signal;
        r.interrupt = s.interrupt;
        r.moment = s.moment;
        r.delay = s.delay;
        r.expect = Expect::Orderly;
        rows.push_back(r);
    }
    // A second program while the first waits at its save (the editor, the menu) or runs its pass (the run).
    for (Program first : {Program::Editor, Program::Menu, Program::Run}) {
        for (Program second : {Program::Run, Program::Editor, Program::Menu}) {
            Row r;
            r.what = std::string(drive(second).name) + " started while " + drive(first).name +
                     (first == Program::Run ? " is in its pass" : " waits to save");
            r.program = first;
            r.kind = Row::Kind::Second;
            r.second = second;
            r.moment = first == Program::Run ? Moment::Pass : Moment::Save;
            r.expect = Expect::Orderly;
            rows.push_back(r);
        }
    }
    return rows;
}

// ---- the stage: the programs, and the stations in their states ---------------------------------------------

struct Stage {
    fs::path root;
    fs::path bin = KADENTRA_BIN_DIR;
    CheckOptions check;

    fs::path snapshot(Snapshot s) const {
        switch (s) {
        case Snapshot::Scheduled: return root / "scheduled";
        case Snapshot::ForDriver: return root / "for-driver";
        case Snapshot::ForEngine: return root / "for-engine";
        }
        return {};
    }
};

/// Runs a program to its end in `dir` and gives back what went wrong, if anything.
std::string run_to_end(const fs::path& program, std::vector<std::string> args, const fs::path& dir,
                       const std::string& now) {
    args.insert(args.begin(), program.string());
    ChildProgram child({args, dir, {now}});
    child.close_input();
    ChildEnd end = child.wait(ROW_TIME);
    if (end.code == 0) return "";
    return program.filename().string() + " ended with " + std::to_string(end.code) + ": " + end.err;
}

/// A directory of the built programs in which `stand_in` does nothing: a run stops at that program.
fs::path programs_without(const Stage& stage, const std::string& stand_in) {
    fs::path dir = stage.root / ("bin-without-" + stand_in);
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(stage.bin)) {
        if (!entry.is_regular_file() || entry.path().filename() == stand_in) continue;
        std::error_code ec;
        fs::create_hard_link(entry.path(), dir / entry.path().filename(), ec);
        if (ec) fs::copy_file(entry.path(), dir / entry.path().filename());
    }
    std::ofstream(dir / stand_in) << "#!/bin/sh\nexit 0\n";
    fs::permissions(dir / stand_in, fs::perms::owner_all);
    return dir;
}

void copy_station(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), to / entry.path().filename());
}

std::string build_stage(Stage& stage) {
    const fs::path fresh = stage.root / "fresh";
    const std::string eve = "KADENTRA_NOW=2027-03-14T08:00:00";
    std::string failed = run_to_end(stage.bin / "mkstation", {std::string(KADENTRA_SOURCE_DIR) + "/sample", fresh.string()},
                                    stage.root, eve);
    if (!failed.empty()) return failed;
    const fs::path scheduled = stage.snapshot(Snapshot::Scheduled);
    copy_station(fresh, scheduled);
    failed = run_to_end(stage.bin / "ZANTOR", {"--when-empty", "2027-03-15"}, scheduled, eve);
    if (!failed.empty()) return failed;
    for (const auto& entry : fs::directory_iterator(scheduled))
        if (entry.path().extension() == ".PRN" || entry.path().filename() == "TEMP01.DAT") fs::remove(entry.path());

    const fs::path for_driver = stage.snapshot(Snapshot::ForDriver);
    copy_station(scheduled, for_driver);
    failed = run_to_end(programs_without(stage, "PADRIM") / "ZANTOR", {"--when-empty", "2027-03-16"}, for_driver, NOW);
    if (!failed.empty()) return failed;
    const fs::path for_engine = stage.snapshot(Snapshot::ForEngine);
    copy_station(for_driver, for_engine);
    failed = run_to_end(programs_without(stage, "MURZEL") / "PADRIM", {}, for_engine, NOW);
    if (!failed.empty()) return failed;

    // The checker reads the rotation words by the station's dayparts.
    stage.check.bounds = station_bounds(scheduled);
    for (Snapshot s : {Snapshot::Scheduled, Snapshot::ForDriver, Snapshot::ForEngine}) {
        auto found = check_station(stage.snapshot(s), stage.check);
        if (!found.empty()) return stage.snapshot(s).string() + " is not sound:\n" + findings_text(found);
    }
    return "";
}

// ---- running a row ----------------------------------------------------------------------------------------

void damage(const fs::path& file, Damage d, unsigned seed) {
    if (d == Damage::Missing) {
        fs::remove(file);
        return;
    }
    const auto size = fs::file_size(file);
    if (d == Damage::Empty) fs::resize_file(file, 0);
    if (d == Damage::Short) fs::resize_file(file, size / 2 + 7);  // inside a record
    if (d == Damage::Altered || d == Damage::AlteredHead) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        std::mt19937 random(seed);
        // The head of 11LP.DAT is its station records (the set-up, the lists, the names); of the others,
        // their first few records.
        std::uintmax_t from = 0, to = size;
        if (d == Damage::AlteredHead) {
            const bool central = file.filename() == "11LP.DAT";
            from = central ? 72 * 512 : 0;
            to = std::min<std::uintmax_t>(size, central ? 75 * 512 : 2048);
        }
        const int count = d == Damage::Altered ? 256 : 24;
        for (int i = 0; i < count && to > from; ++i) {
            f.seekp(static_cast<std::streamoff>(from + random() % (to - from)));
            f.put(static_cast<char>(random() % 256));
        }
    }
}

std::uintmax_t largest_file(const fs::path& dir) {
    std::uintmax_t most = 0;
    for (const auto& entry : fs::directory_iterator(dir)) most = std::max(most, entry.file_size());
    return most;
}

/// Polls until `done` holds; false after `seconds`.
template <class Done>
bool poll(Done done, double seconds = ROW_TIME) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

/// Waits until the child has read every key typed and sleeps, twice in a row.
bool settled(const ChildProgram& child) {
    return poll([&] {
        if (!child.waits_for_key()) return false;
        pause(0.02);
        return child.waits_for_key();
    });
}

ChildLaunch launch(const Stage& stage, Program p, const fs::path& station, long limit = -1) {
    Drive d = drive(p);
    ChildLaunch l{d.args, station, {NOW}, limit};
    l.limit_signal = true;  // the programs meet the limit as they would under a shell's
    l.argv[0] = (stage.bin / l.argv[0]).string();
    return l;
}

int signal_number(Interrupt i) { return i == Interrupt::Hangup ? SIGHUP : i == Interrupt::Term ? SIGTERM : SIGINT; }

bool is_station_file(const std::string& text) {
    return text.find(".DAT") != std::string::npos || text.find(".PRN") != std::string::npos;
}

/// What is wrong with how a program ended, given what the row expects; empty when nothing is.
std::string judge(const ChildEnd& end, Expect expect, const std::string& file) {
    if (end.timed_out) return "it hangs";
    if (end.signal != 0) return "it was killed by signal " + std::to_string(end.signal);
    for (const char* report : {"runtime error", "AddressSanitizer", "LeakSanitizer", "internal error"})
        if (end.err.find(report) != std::string::npos) return std::string("it reports ") + report;
    const bool normal = end.code == 0 || end.code == 2;  // 2: it waited for more keys than were typed
    switch (expect) {
    case Expect::Refused:
        if (end.code == 0) return "it ends normally";
        if (end.err.find(file) == std::string::npos) return "its message does not name " + file;
        return "";
    case Expect::Album:
        return (end.out + end.err).find("VOSKAT") == std::string::npos ? "the album audit is not started" : "";
    case Expect::Either:
        if (normal || is_station_file(end.err)) return "";
        return "it ends with " + std::to_string(end.code) + " and no message that names a file";
    case Expect::Orderly:
        if (normal || end.code == 129 || end.code == 130 || end.code == 143) return "";
        return "it ends with " + std::to_string(end.code);
    }
    return "";
}

std::string describe(const ChildEnd& end) {
    std::ostringstream s;
    s << "exit " << end.code;
    if (end.signal) s << ", signal " << end.signal;
    if (end.timed_out) s << ", timed out";
    s << "; stderr: " << end.err.substr(0, 600);
    return s.str();
}

std::string station_findings(const Stage& stage, const fs::path& station) {
    auto found = check_station(station, stage.check);
    return found.empty() ? "" : "the station is left unsound:\n" + findings_text(found, 8);
}

/// Brings a started program to its moment: at the save key not yet typed, or in the pass. An engine that
/// the test starts itself is given the time to take its signals, as a program started from a shell can
/// take them only once it runs; one that a run starts in its place has them from the first instant.
void bring_to_moment(ChildProgram& child, const Drive& d, Moment moment, double delay) {
    if (moment == Moment::Pass) {
        poll([&] { return child.program() == "MURZEL" || child.program().empty(); });
        if (d.args[0] == "MURZEL") poll([&] { return child.catches(SIGTERM) || child.program().empty(); });
        pause(delay);
    } else {
        child.type(d.before_save);
        settled(child);
    }
}

// Ctrl-C is typed on a real terminal, and a terminal goes away under its program: the programs run in tmux,
// and after Ctrl-C the menus are left by their keys. When the terminal goes, the pane's shell passes the
// hang-up on to the program, as a login shell does, and outlives the terminal to write down how it ended.
std::string terminal_row(Stage& stage, const Row& row, const fs::path& dir, const fs::path& station) {
    if (std::system("command -v tmux > /dev/null") != 0) return "";
    const bool hang_up = row.interrupt == Interrupt::TerminalGone;
    Drive d = drive(row.program);
    std::ofstream script(dir / "pane.sh");
    script << "cd '" << station.string() << "'\n";
    std::string command = NOW + " '" + (stage.bin / d.args[0]).string() + "'";
    for (std::size_t i = 1; i < d.args.size(); ++i) command += " " + d.args[i];
    command += " 2> '" + (dir / "err").string() + "'";
    if (hang_up) {
        // In the background with the terminal as its input; the first wait ends when the hang-up comes.
        script << "exec 3<&0\ntrap 'kill -HUP $program' HUP\n"
               << command << " <&3 &\nprogram=$!\nwait $program\nstatus=$?\n"
               << "if [ $status -gt 128 ] && kill -0 $program 2> /dev/null; then wait $program; status=$?; fi\n";
    } else {
        script << command << "\nstatus=$?\n";
    }
    script << "echo $status > '" << (dir / "exit.tmp").string() << "'\nmv '" << (dir / "exit.tmp").string() << "' '"
           << (dir / "exit").string() << "'\n";
    if (!hang_up) script << "exec sleep 600\n";
    script.close();
    static std::atomic<int> panes{0};
    TmuxPane pane((dir / "pane.sh").string(), "kad-faults-" + std::to_string(panes++));
    std::string shell = pane.tmux("display -p -t run '#{pane_pid}'");
    const pid_t shell_pid = static_cast<pid_t>(std::atol(shell.c_str()));
    auto program = [&] { return running_program(first_child(shell_pid)); };
    auto read = [&](const char* name) {
        std::ifstream in(dir / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    if (row.moment == Moment::Pass) {
        if (!poll([&] { return program() == "MURZEL" || fs::exists(dir / "exit"); })) return "the pass never began";
        pause(row.delay);
        if (hang_up) pane.tmux("kill-server");
        else pane.keys("C-c");
    } else {
        // The keys up to the save, then the save key and Ctrl-C at once.
        const bool editor = row.program == Program::Editor;
        if (!pane.wait_for(editor ? "Type the date and the hour" : "Main menu", ROW_TIME))
            return "the program never showed its first screen:\n" + pane.screen();
        const std::string ready = editor ? "ACTION:" : "Unschedule ─";
        pane.keys(editor ? "Enter N Enter" : "4 Enter 4");
        if (!pane.wait_for(ready, ROW_TIME)) return "the save was never reached:\n" + pane.screen();
        if (row.program == Program::Menu) pane.keys("Enter");
        pause(0.3);
        if (hang_up) {
            pane.keys(d.save);
            pane.tmux("kill-server");
        } else {
            pane.keys(d.save + " C-c");
            pause(0.3);
            if (row.program == Program::Editor) pane.keys("R");
        }
    }
    // Back through the menus to the end.
    bool ended = poll([&] {
        if (fs::exists(dir / "exit") || hang_up) return fs::exists(dir / "exit");
        std::string screen = pane.screen();
        if (screen.find("Category sequence list") != std::string::npos) pane.keys("0");
        else if (screen.find("Your choice") != std::string::npos) pane.keys("0 Enter");
        pause(0.3);
        return fs::exists(dir / "exit");
    });
    ChildEnd end;
    end.timed_out = !ended;
    end.code = ended ? std::atoi(read("exit").c_str()) : -1;
    end.err = read("err");
    if (end.code > 128 && end.code != 129 && end.code != 130 && end.code != 143) end.signal = end.code - 128;
    std::string wrong = judge(end, Expect::Orderly, "");
    if (!wrong.empty()) return wrong + " (" + describe(end) + ")\n" + pane.screen();
    return station_findings(stage, station);
}

std::string run_row(Stage& stage, const Row& row, const fs::path& dir) {
    const Drive d = drive(row.program);
    const fs::path station = dir / "station";
    copy_station(stage.snapshot(d.from), station);

    switch (row.kind) {
    case Row::Kind::Damaged: {
        damage(station / row.file, row.damage, row.seed);
        ChildProgram child(launch(stage, row.program, station));
        child.type(d.before_save + d.save + d.after_save);
        child.close_input();
        ChildEnd end = child.wait(ROW_TIME);
        std::string wrong = judge(end, row.expect, row.file);
        return wrong.empty() ? "" : wrong + " (" + describe(end) + ")";
    }
    case Row::Kind::DiskFull: {
        long limit = row.limit < 0 ? static_cast<long>(largest_file(station)) : row.limit;
        ChildProgram child(launch(stage, row.program, station, limit));
        child.type(d.before_save + d.save + d.after_save);
        child.close_input();
        ChildEnd end = child.wait(ROW_TIME);
        std::string wrong = judge(end, Expect::Either, "");
        if (wrong.empty() && end.code != 0 && end.code != 2 && end.err.find("cannot write") == std::string::npos)
            wrong = "its message does not say what could not be written";
        if (!wrong.empty()) return wrong + " (" + describe(end) + ")";
        return station_findings(stage, station);
    }
    case Row::Kind::Signal: {
        if (row.interrupt == Interrupt::CtrlC || row.interrupt == Interrupt::TerminalGone)
            return terminal_row(stage, row, dir, station);
        ChildProgram child(launch(stage, row.program, station));
        bring_to_moment(child, d, row.moment, row.delay);
        if (row.moment == Moment::Save) {
            child.type(d.save);
            pause(row.delay);
        }
        child.signal(signal_number(row.interrupt));
        child.type(d.after_save);
        child.close_input();
        ChildEnd end = child.wait(ROW_TIME);
        std::string wrong = judge(end, Expect::Orderly, "");
        if (!wrong.empty()) return wrong + " (" + describe(end) + ")";
        return station_findings(stage, station);
    }
    case Row::Kind::Second: {
        ChildProgram first(launch(stage, row.program, station));
        bring_to_moment(first, d, row.moment, 0);
        const Drive s = drive(row.second);
        ChildProgram second(launch(stage, row.second, station));
        second.type(s.before_save + s.save + s.after_save);
        second.close_input();
        ChildEnd second_end = second.wait(ROW_TIME);
        first.type(d.save + d.after_save);
        first.close_input();
        ChildEnd first_end = first.wait(ROW_TIME);
        // Each either works, the station being free when it needs it, or is told that it is in use: a run
        // holds the station only while one of its programs has the song file, so a second program can come in
        // between two of them, and the run's next program is then refused.
        auto judge_sharing = [](const ChildEnd& end) {
            const bool refused = end.code == 1 && end.err.find("in use by another program") != std::string::npos;
            return refused ? std::string() : judge(end, Expect::Orderly, "");
        };
        std::string wrong = judge_sharing(second_end);
        if (!wrong.empty()) return "the second program: " + wrong + " (" + describe(second_end) + ")";
        wrong = judge_sharing(first_end);
        if (!wrong.empty()) return "the first program: " + wrong + " (" + describe(first_end) + ")";
        return station_findings(stage, station);
    }
    }
    return "";
}

TEST(Faults, EveryProgramMeetsDamagedFilesAFullDiskSignalsAndASecondProgramAndEndsWell) {
    TempDir dir;
    Stage stage;
    stage.root = dir.path();
    ASSERT_EQ(build_stage(stage), "");

    const std::vector<Row> rows = table();
    std::vector<std::string> results(rows.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i; (i = next++) < rows.size();) {
            const fs::path row_dir = stage.root / ("row-" + std::to_string(i));
            fs::create_directories(row_dir);
            try {
                results[i] = run_row(stage, rows[i], row_dir);
            } catch (const std::exception& e) {
                results[i] = std::string("the test could not run the row: ") + e.what();
            }
            std::error_code ec;
            fs::remove_all(row_dir, ec);
        }
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w) workers.emplace_back(worker);
    for (auto& w : workers) w.join();

    std::string failed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(results[i], "") << rows[i].what;
        if (!results[i].empty()) failed += rows[i].what + ": " + results[i].substr(0, results[i].find('\n')) + "\n";
    }
    std::cout << rows.size() << " rows run\n";
    if (!failed.empty()) std::cout << "Rows that failed:\n" << failed;
}

}  // namespace
}  // namespace kad
