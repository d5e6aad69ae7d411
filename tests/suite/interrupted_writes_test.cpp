// Interrupted writes, one table: each program that rewrites station records is killed (SIGKILL) at chosen
// writes of its work, as a power cut would stop it. Every program started next must then refuse the
// station, naming the program that was cut off and saying to restore it, or, for the menu, open and say
// so; the backup must keep the last good archive. A restore then clears the mark and leaves a sound station.
// The same writes run to their end leave no mark behind. A second table makes the same writes fail (a
// file-size limit, a full disk, a failing disk): after a failure that came once a file was changed the
// starts refuse as after a kill, naming the error; one that came first leaves no mark. Beside the tables:
// ZANTOR refusing damaged files before it has changed any.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/write_mark.h"
#include "tests/support/child_program.h"
#include "tests/support/station_checker.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

namespace fs = std::filesystem;

const std::string NOW = "KADENTRA_NOW=2027-03-15T09:00:00";
constexpr double RUN_TIME = 60; // seconds; only a program that hangs comes near it

/// A program's work that rewrites station records, and the writes at which it is cut off. The kill points
/// lie at the first write, inside the work and near its end.
struct Writer {
    const char* what;
    const char* program;           ///< the program that the kill is aimed at
    std::vector<std::string> args; ///< what is started, the program first
    std::string keys;
    std::vector<long> kill_at;
};

const std::vector<Writer>& writers() {
    static const std::vector<Writer> table = {
        {"the editor's save", "VERANT", {"VERANT"}, "\rN\rCR00\r", {1, 20, 40}},
        {"the unscheduling of a day", "MAIN", {"MAIN"}, "4\r4\rU00\r", {1, 900, 1900}},
        {"the reconciliation of an hour", "MAIN", {"MAIN"}, "5\r10A0315K26202\rC\r00\r", {1, 10, 18}},
        {"the history window's move", "ZANTOR", {"ZANTOR", "2027-03-17"}, "", {1, 300, 1100}},
        {"a pass of a run", "MURZEL", {"ZANTOR", "--when-empty", "2027-03-16"}, "", {1, 200, 400}},
        {"the restore", "RANVOK", {"RANVOK", "A", "KDNT-FM"}, "", {1, 5, 12}},
        {"the album index's rebuild", "VOSKAT", {"VOSKAT"}, "\x1b", {1, 60, 110}},
        // Category A, level 2 of the sample station has seven songs: numbered from the last to the first.
        {"the reordering of a list", "MAIN", {"MAIN"}, "4\r5A27\t6\t5\t4\t3\t2\t1\tS", {1, 4, 8}},
    };
    return table;
}

struct Stage {
    fs::path root, bin = KADENTRA_BIN_DIR;
    fs::path scheduled() const { return root / "scheduled"; }
    fs::path drive() const { return root / "drive"; }
    CheckOptions check;
};

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Every file of a directory with its bytes.
std::vector<std::pair<std::string, std::string>> contents(const fs::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files.emplace_back(entry.path().filename().string(), read_file(entry.path()));
    std::sort(files.begin(), files.end());
    return files;
}

void copy_station(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), to / entry.path().filename());
}

ChildEnd run(const Stage& stage, std::vector<std::string> args, const fs::path& dir,
             const std::string& keys = "", const std::vector<std::string>& env = {}, long file_limit = -1) {
    args[0] = (stage.bin / args[0]).string();
    std::vector<std::string> all = {NOW, "KADENTRA_DRIVE_A=" + stage.drive().string()};
    all.insert(all.end(), env.begin(), env.end());
    ChildProgram child({args, dir, all, file_limit});
    child.type(keys);
    child.close_input();
    return child.wait(RUN_TIME);
}

std::string describe(const ChildEnd& end) {
    std::ostringstream s;
    s << "exit " << end.code;
    if (end.signal) s << ", signal " << end.signal;
    if (end.timed_out) s << ", timed out";
    s << "; stderr: " << end.err.substr(0, 400) << "; stdout " << end.out.size() << " bytes";
    return s.str();
}

std::string build_stage(Stage& stage) {
    const fs::path scheduled = stage.scheduled();
    ChildEnd made = run(
        stage, {"mkstation", std::string(KADENTRA_SOURCE_DIR) + "/sample", scheduled.string()}, stage.root);
    if (made.code != 0) return "mkstation: " + describe(made);
    ChildEnd day = run(stage, {"ZANTOR", "--when-empty", "2027-03-15"}, scheduled, "",
                       {"KADENTRA_NOW=2027-03-14T08:00:00"});
    if (day.code != 0) return "the first day: " + describe(day);
    for (const auto& entry : fs::directory_iterator(scheduled))
        if (entry.path().extension() == ".PRN" || entry.path().filename() == "TEMP01.DAT")
            fs::remove(entry.path());
    fs::create_directories(stage.drive());
    ChildEnd backup = run(stage, {"kdnbkp", "KDNT-FM", "A"}, scheduled);
    if (backup.code != 0) return "the backup: " + describe(backup);

    stage.check.bounds = station_bounds(scheduled);
    return "";
}

class InterruptedWrites : public ::testing::Test {
  protected:
    TempDir dir;
    Stage stage;
    void SetUp() override {
        stage.root = dir.path();
        std::string failed = build_stage(stage);
        ASSERT_EQ(failed, "");
    }
};

/// What every start must say of a station that `program` was cut off in.
std::string interrupted(const std::string& program) {
    return program + " was interrupted writing; restore it from the backup";
}

/// What the next start of each program makes of a station that a write left marked, every start to say
/// `said`, and those that end on a line of their own `said` and `detail`; empty when all is as it must be.
std::string next_starts(const Stage& stage, const fs::path& station, const std::string& said,
                        const std::string& detail = "") {
    const std::string what_to_do = "restore it from the backup";
    const std::string archive = read_file(stage.drive() / "KDNT-FM.ARC");
    struct Start {
        std::vector<std::string> args;
        std::string keys;
        int code;
        bool whole = true; ///< not the menu, whose message line shows no more than its width
    } starts[] = {
        {{"VERANT"}, "", 1},
        {{"ZANTOR", "--when-empty", "2027-03-18"}, "", 1},
        {{"PADRIM"}, "", 1},
        {{"MURZEL"}, "", 1},
        {{"kdnbkp", "KDNT-FM", "A"}, "", 4},
        {{"MAIN"}, "", 2, false}, // the menu opens, says so, and waits for a choice
    };
    std::string wrong;
    for (const Start& s : starts) {
        ChildEnd end = run(stage, s.args, station, s.keys);
        const std::string told = end.out + end.err;
        if (end.code != s.code || told.find(said) == std::string::npos ||
            told.find(what_to_do) == std::string::npos || (s.whole && told.find(said + detail) == std::string::npos))
            wrong += s.args[0] + " does not refuse and say why: " + describe(end) + "\n";
    }
    if (read_file(stage.drive() / "KDNT-FM.ARC") != archive) wrong += "the backup archive was replaced\n";
    return wrong;
}

/// What is wrong after a restore of a station that was cut off; empty when all is well.
std::string after_restore(const Stage& stage, const fs::path& station) {
    ChildEnd end = run(stage, {"RANVOK", "A", "KDNT-FM"}, station);
    if (end.code != 0) return "the restore fails: " + describe(end);
    std::string wrong;
    for (const auto& entry : fs::directory_iterator(station)) {
        const std::string name = entry.path().filename().string();
        if (name == WRITE_MARK || entry.path().extension() == ".$$$")
            wrong += name + " is left after the restore\n";
    }
    auto found = check_station(station, stage.check);
    if (!found.empty()) wrong += "the restored station is unsound:\n" + findings_text(found, 5);
    ChildEnd editor = run(stage, {"VERANT"}, station);
    if (editor.code != 0 && editor.code != 2)
        wrong += "the editor does not start after the restore: " + describe(editor);
    return wrong;
}

TEST_F(InterruptedWrites, EveryWriterCutOffIsNamedAtEveryStartUntilARestoreAndAnOrderlyEndLeavesNoMark) {
    int row = 0;
    for (const Writer& w : writers()) {
        for (long n : w.kill_at) {
            SCOPED_TRACE(std::string(w.what) + ", cut off at write " + std::to_string(n));
            const fs::path station = stage.root / ("row" + std::to_string(row++));
            copy_station(stage.scheduled(), station);
            ChildEnd end =
                run(stage, w.args, station, w.keys,
                    {"KADENTRA_KILL_AT_WRITE=" + std::string(w.program) + ":" + std::to_string(n)});
            ASSERT_EQ(end.signal, SIGKILL) << "not cut off: " << describe(end);
            const std::string mark = read_file(station / WRITE_MARK);
            EXPECT_EQ(mark.substr(0, mark.find('\n')), w.program);
            // Every scratch file that a restore leaves is named by its mark.
            for (const auto& entry : fs::directory_iterator(station)) {
                if (entry.path().extension() != ".$$$") continue;
                EXPECT_NE(mark.find(entry.path().filename().string()), std::string::npos) << entry.path();
            }
            EXPECT_EQ(next_starts(stage, station, interrupted(w.program)), "");
            EXPECT_EQ(after_restore(stage, station), "");
        }
        SCOPED_TRACE(std::string(w.what) + ", to its end");
        const fs::path station = stage.root / ("row" + std::to_string(row++));
        copy_station(stage.scheduled(), station);
        ChildEnd end = run(stage, w.args, station, w.keys);
        EXPECT_TRUE(end.code == 0 || end.code == 2) << describe(end);
        EXPECT_FALSE(fs::exists(station / WRITE_MARK));
        ChildEnd editor = run(stage, {"VERANT"}, station);
        EXPECT_TRUE(editor.code == 0 || editor.code == 2) << describe(editor);
    }
}

/// How a write is made to fail.
enum class Fault {
    FileLimit, ///< no file may grow past a size, as under a shell's limit
    NoSpace,   ///< the disk fills up at a chosen write
    DiskError, ///< the disk fails at a chosen write
    TooLarge,  ///< a chosen write passes the file-size limit: for the pass, whose run's set-up would meet a
               ///< limit first
};

/// The error that a fault makes, as the programs name it.
std::string error_text(Fault fault) {
    switch (fault) {
    case Fault::NoSpace: return "No space left on device";
    case Fault::DiskError: return "Input/output error";
    default: return "File too large";
    }
}

/// The test switch that makes a program's writes fail from its `at`-th on.
std::string failure_switch(const char* program, Fault fault, long at) {
    const char* error = fault == Fault::NoSpace ? "ENOSPC" : fault == Fault::DiskError ? "EIO" : "EFBIG";
    return "KADENTRA_FAIL_AT_WRITE=" + std::string(program) + ":" + std::to_string(at) + ":" + error;
}

/// A writer of writers() made to fail, and what the starts after it must say.
struct InjectedFault {
    const char* writer; ///< the `what` of its row of writers()
    Fault fault;
    long at;            ///< the first write that fails, or for FileLimit the size that no file may pass
    const char* named;  ///< the program that the starts then name; nullptr: no mark may stay behind
};

TEST_F(InterruptedWrites, AWriterStoppedByAnErrorAfterItChangedAFileIsNamedAtEveryStartUntilARestore) {
    const InjectedFault faults[] = {
        {"the editor's save", Fault::FileLimit, 80000, "VERANT"},
        {"the editor's save", Fault::NoSpace, 1, nullptr}, // before any record: the station is as it was
        {"the editor's save", Fault::DiskError, 20, "VERANT"},
        {"the unscheduling of a day", Fault::FileLimit, 60000, "MAIN"},
        {"the unscheduling of a day", Fault::NoSpace, 900, "MAIN"},
        {"the unscheduling of a day", Fault::DiskError, 1, nullptr},
        {"the reconciliation of an hour", Fault::FileLimit, 60000, "MAIN"},
        {"the reconciliation of an hour", Fault::DiskError, 10, "MAIN"},
        {"the reordering of a list", Fault::FileLimit, 20000, "MAIN"},
        {"the reordering of a list", Fault::NoSpace, 4, "MAIN"},
        {"the reordering of a list", Fault::DiskError, 8, "MAIN"}, // the list directory, last of all
        {"the history window's move", Fault::FileLimit, 100000, "ZANTOR"},
        {"the history window's move", Fault::NoSpace, 300, "ZANTOR"},
        {"the history window's move", Fault::DiskError, 1100, "ZANTOR"},
        {"a pass of a run", Fault::TooLarge, 200, "MURZEL"},
        {"a pass of a run", Fault::NoSpace, 400, "MURZEL"},
        // The pass's log passes the limit: the pass writes its work whole and then ends naming the log.
        {"a pass of a run", Fault::FileLimit, 140000, nullptr},
        {"the album index's rebuild", Fault::FileLimit, 5000, "VOSKAT"},
        {"the album index's rebuild", Fault::NoSpace, 1, "VOSKAT"}, // the old index is gone already
        {"the album index's rebuild", Fault::DiskError, 60, "VOSKAT"},
    };
    int row = 0;
    for (const InjectedFault& f : faults) {
        const auto w = std::find_if(writers().begin(), writers().end(),
                                    [&](const Writer& candidate) { return f.writer == std::string(candidate.what); });
        ASSERT_NE(w, writers().end()) << f.writer;
        const std::string error = error_text(f.fault);
        SCOPED_TRACE(std::string(f.writer) + ": " + error + " at " + std::to_string(f.at));
        const fs::path station = stage.root / ("fault" + std::to_string(row++));
        copy_station(stage.scheduled(), station);
        const auto before = contents(station);
        const bool limit = f.fault == Fault::FileLimit;
        ChildEnd end = run(stage, w->args, station, w->keys,
                           limit ? std::vector<std::string>{} : std::vector{failure_switch(w->program, f.fault, f.at)},
                           limit ? f.at : -1);
        // The menu ends, or is back at its choice with no more keys to read.
        EXPECT_TRUE(end.signal == 0 && (end.code == 1 || end.code == 2)) << describe(end);
        EXPECT_NE((end.out + end.err).find(error), std::string::npos) << describe(end);
        if (!f.named) {
            EXPECT_FALSE(fs::exists(station / WRITE_MARK));
            if (f.at == 1) {
                EXPECT_TRUE(contents(station) == before) << "a file was changed";
            }
            auto found = check_station(station, stage.check);
            EXPECT_TRUE(found.empty()) << findings_text(found, 5);
            ChildEnd editor = run(stage, {"VERANT"}, station);
            EXPECT_TRUE(editor.code == 0 || editor.code == 2) << describe(editor);
            continue;
        }
        const std::string said = std::string(f.named) + " could not finish writing; restore it from the backup";
        EXPECT_EQ(next_starts(stage, station, said, " (" + error + ")"), "");
        EXPECT_EQ(after_restore(stage, station), "");
    }
}

// A restore of some files leaves the others as the interrupted program left them: the mark stays until the
// whole archive is back.
TEST_F(InterruptedWrites, OnlyAWholeRestoreClearsTheMark) {
    const fs::path station = stage.root / "some";
    copy_station(stage.scheduled(), station);
    ChildEnd end = run(stage, {"ZANTOR", "2027-03-17"}, station, "", {"KADENTRA_KILL_AT_WRITE=ZANTOR:300"});
    ASSERT_EQ(end.signal, SIGKILL) << describe(end);
    end = run(stage, {"RANVOK", "A", "KDNT-FM", "11ALBUM.DAT", "11QTEST.DAT"}, station);
    EXPECT_EQ(end.code, 0) << describe(end);
    EXPECT_NE(end.out.find("restore every file"), std::string::npos) << end.out;
    EXPECT_EQ(next_starts(stage, station, interrupted("ZANTOR")), "");
    EXPECT_EQ(after_restore(stage, station), "");
}

TEST_F(InterruptedWrites, ZantorRefusesAFileItCannotReadBeforeItChangesAny) {
    constexpr long MISSING = -1, ALTERED = -2;
    struct Case {
        const char* file;
        long size; ///< what is left of it, or MISSING, or ALTERED: bytes changed all over, the size kept
    } cases[] = {
        {"11CLOCKS.DAT", 0},          {"11CLOCKS.DAT", 100 * 512 + 7}, {"11TUNE.DAT", 0},
        {"11TUNE.DAT", 200 * 84 + 5}, {"11TUNE.DAT", ALTERED},         {"11TA.DAT", MISSING},
        {"11LP.DAT", 150 * 512 + 7}, // inside the play histories
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " cut to " + std::to_string(c.size));
        const fs::path station = stage.root / ("zantor" + std::to_string(row++));
        copy_station(stage.scheduled(), station);
        const fs::path file = station / c.file;
        if (c.size == MISSING) {
            fs::remove(file);
        } else if (c.size == ALTERED) {
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            std::mt19937 random(1);
            for (int i = 0; i < 256; ++i) {
                f.seekp(static_cast<std::streamoff>(random() % fs::file_size(file)));
                f.put(static_cast<char>(random() % 256));
            }
        } else {
            fs::resize_file(file, static_cast<std::uintmax_t>(c.size));
        }
        const auto before = contents(station);
        // Two days after the base date: the history window would move first.
        ChildEnd end = run(stage, {"ZANTOR", "2027-03-17"}, station);
        EXPECT_EQ(end.code, 1) << describe(end);
        EXPECT_NE(end.err.find(c.file), std::string::npos) << describe(end);
        EXPECT_TRUE(contents(station) == before) << "a file was changed";
    }
}

} // namespace
} // namespace kad
