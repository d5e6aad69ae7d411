// The archive tools, run as built, on a full disk, beside a program that holds the station, and with
// something else under a name they read: each ends with a line of its own and an exit code that the menu
// reads, leaves no scratch file on the drive or in the station, and leaves every station file as it was.
// And the way back from the shell to a station whose set-up the menu cannot read.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/child_program.h"
#include "tests/support/file_takes.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

namespace fs = std::filesystem;

const fs::path BIN = KADENTRA_BIN_DIR;
constexpr int DRIVE_FULL = 3, STATION_UNREAD = 4, STATION_HELD = 8, NOT_A_FILE = 12, MARK_NOT_A_FILE = 13;

/// The sample station in station/ and an empty diskette in drive/, which drive A names.
class ArchiveTools : public ::testing::Test {
  protected:
    void SetUp() override {
        station = dir.path() / "station";
        drive = dir.path() / "drive";
        const std::string make = (BIN / "mkstation").string() + " " + KADENTRA_SOURCE_DIR + "/sample " + station.string();
        ASSERT_EQ(std::system((make + " >/dev/null").c_str()), 0);
        fs::create_directory(drive);
    }
    /// Runs an archive tool in the station; a write past `limit` raises SIGXFSZ, as under the shell's limit.
    ChildEnd tool(std::vector<std::string> argv, long limit = -1) {
        argv[0] = (BIN / argv[0]).string();
        ChildProgram child({argv, station, {"KADENTRA_DRIVE_A=" + drive.string()}, limit, true});
        child.close_input();
        return child.wait(60);
    }
    ChildEnd backup(long limit = -1) { return tool({"kdnbkp", "KDNT-FM", "A"}, limit); }

    TempDir dir;
    fs::path station, drive;
};

TEST_F(ArchiveTools, AFullDiskIsALineOfTheToolsOwnAndLeavesNoScratchFile) {
    ASSERT_EQ(backup().code, 0);
    const auto diskette = files_in(drive);
    fs::resize_file(station / "11TUNE.DAT", 84);  // a restore that went through would mend it

    struct Row {
        const char* what;
        const char* program;
        long limit;
        const char* says;
    } rows[] = {
        {"backup, no room at all", "kdnbkp", 0, "kdnbkp: drive A: is full; the last backup is kept"},
        {"backup, room for part of the archive", "kdnbkp", 100000, "kdnbkp: drive A: is full; the last backup is kept"},
        {"restore, no room at all", "RANVOK", 0,
         "RANVOK: the station's disk is full: 11ALBUM.DAT does not fit; nothing was restored"},
        // 11ALBUM.DAT, 11CLOCKS.DAT and 11FONTS.DAT fit under the limit; 11KATLOG.DAT does not.
        {"restore, room for the first files only", "RANVOK", 100000,
         "RANVOK: the station's disk is full: 11KATLOG.DAT does not fit; nothing was restored"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto before = files_in(station);
        const bool backing_up = std::string(row.program) == "kdnbkp";
        ChildEnd end = backing_up ? backup(row.limit) : tool({row.program, "A", "KDNT-FM"}, row.limit);
        EXPECT_EQ(end.signal, 0);
        EXPECT_EQ(end.code, DRIVE_FULL);
        EXPECT_NE(end.out.find(row.says), std::string::npos) << end.out;
        EXPECT_EQ(differing(files_in(station), before), "");
        EXPECT_EQ(differing(files_in(drive), diskette), "");
    }

    // Without an archive before it, the backup that finds no room leaves the drive empty.
    fs::remove(drive / "KDNT-FM.ARC");
    ChildEnd end = backup(100000);
    EXPECT_NE(end.out.find("kdnbkp: drive A: is full; no backup was taken"), std::string::npos) << end.out;
    EXPECT_TRUE(fs::is_empty(drive));
}

TEST_F(ArchiveTools, TheBackupIsRefusedWhileTheEditorHoldsTheStation) {
    ChildProgram editor({{(BIN / "VERANT").string()}, station, {"KADENTRA_NOW=2027-03-15T09:00:00"}});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!editor.waits_for_key() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(editor.waits_for_key()) << "the editor did not start";

    ChildEnd refused = backup();
    EXPECT_EQ(refused.code, STATION_HELD);
    EXPECT_NE(refused.out.find("kdnbkp: cannot open 11TUNE.DAT: in use by another program; no backup was taken"),
              std::string::npos)
        << refused.out;
    EXPECT_TRUE(fs::is_empty(drive));

    editor.signal(SIGKILL);
    editor.wait(10);
    EXPECT_EQ(backup().code, 0) << "once the editor has gone, the station is free";
    EXPECT_TRUE(fs::exists(drive / "KDNT-FM.ARC"));
}

TEST_F(ArchiveTools, ACopyOfAStationFileInAnotherCaseStaysOutOfTheBackup) {
    ASSERT_EQ(backup().code, 0);
    const std::string last = read_file(drive / "KDNT-FM.ARC");
    // An older copy under the song file's name in small letters, as a file manager leaves it.
    const std::string songs = read_file(station / "11TUNE.DAT");
    { std::ofstream(station / "11tune.dat", std::ios::binary) << songs.substr(0, songs.size() / 2); }
    const auto before = station_files(station);

    ChildEnd end = backup();
    EXPECT_EQ(end.code, 0) << end.out;
    EXPECT_NE(end.out.find("kdnbkp: 7 files backed up into KDNT-FM.ARC\n"
                           "kdnbkp: 11tune.dat is left out: its name differs from 11TUNE.DAT only in case"),
              std::string::npos)
        << end.out;
    EXPECT_TRUE(read_file(drive / "KDNT-FM.ARC") == last) << "the same station, the same archive";

    end = tool({"RANVOK", "A", "KDNT-FM"});
    EXPECT_EQ(end.code, 0) << end.out;
    EXPECT_EQ(differing(station_files(station), before), "");
}

TEST_F(ArchiveTools, AnArchiveThatIsNoFileIsNamedAndNothingIsRestored) {
    fs::resize_file(station / "11TUNE.DAT", 84);  // a restore that went through would mend it
    const auto before = files_in(station);
    struct Row {
        const char* what;
        void (*plant)(const fs::path&);
    } rows[] = {
        {"a directory", [](const fs::path& at) { fs::create_directory(at); }},
        {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"a link", [](const fs::path& at) { fs::create_symlink("ELSEWHERE.ARC", at); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(drive / "KDNT-FM.ARC");
        row.plant(drive / "KDNT-FM.ARC");
        ChildEnd end = tool({"RANVOK", "A", "KDNT-FM"});
        EXPECT_FALSE(end.timed_out);
        EXPECT_EQ(end.code, NOT_A_FILE);
        EXPECT_NE(end.out.find("RANVOK: KDNT-FM.ARC on drive A is " + std::string(row.what) +
                               ", not a file; nothing was restored"),
                  std::string::npos)
            << end.out;
        EXPECT_EQ(differing(files_in(station), before), "");
    }
}

TEST_F(ArchiveTools, AStationNameOrTheMarkHoldingNoFileIsNamedAndChangesNothing) {
    ASSERT_EQ(backup().code, 0);
    const fs::path aside = dir.path() / "aside";
    struct Row {
        const char* name;
        const char* what;
        void (*plant)(const fs::path&);
        const char* program;
        int code;
        const char* says;
    } rows[] = {
        // A backup without the entry would restore a station that lacks the file.
        {"11TA.DAT", "a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }, "kdnbkp",
         STATION_UNREAD, "kdnbkp: 11TA.DAT is a FIFO, not a file; the last backup is kept\n"},
        {"11TA.DAT", "a directory", [](const fs::path& at) { fs::create_directory(at); }, "kdnbkp", STATION_UNREAD,
         "kdnbkp: 11TA.DAT is a directory, not a file; the last backup is kept\n"},
        {"11TA.DAT", "a dangling link", [](const fs::path& at) { fs::create_symlink("11TA.OLD", at); }, "kdnbkp",
         STATION_UNREAD, "kdnbkp: 11TA.DAT is a link, not a file; the last backup is kept\n"},
        {"11RECYCA.DAT", "a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }, "kdnbkp",
         STATION_UNREAD, "kdnbkp: 11RECYCA.DAT is a FIFO, not a file; the last backup is kept\n"},
        // A mark the restore cannot take over: the operator is told what to remove.
        {"WRITING.MRK", "a directory", [](const fs::path& at) { fs::create_directory(at); }, "RANVOK",
         MARK_NOT_A_FILE,
         "RANVOK: WRITING.MRK in the station is a directory, not a file: remove it, then restore; nothing was "
         "restored\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " as " + row.what);
        const fs::path at = station / row.name;
        if (fs::exists(at)) fs::rename(at, aside);
        row.plant(at);
        const auto station_before = tree_of(station), drive_before = tree_of(drive);
        ChildEnd end = std::string(row.program) == "kdnbkp" ? backup() : tool({"RANVOK", "A", "KDNT-FM"});
        EXPECT_FALSE(end.timed_out);
        EXPECT_EQ(end.code, row.code) << end.out;
        EXPECT_EQ(end.out, row.says);
        EXPECT_EQ(tree_of(station), station_before);
        EXPECT_EQ(tree_of(drive), drive_before) << "the last archive is kept, and no scratch file is left";
        fs::remove(at);
        if (fs::exists(aside)) fs::rename(aside, at);
    }
}

TEST_F(ArchiveTools, AMenuThatCannotReadItsSetUpSaysHowToRestoreFromTheShellAndThatWayWorks) {
    ASSERT_EQ(backup().code, 0);
    fs::resize_file(station / "11LP.DAT", 72 * 512 + 100);  // the set-up, record 73, is cut off
    const std::string damaged = "MAIN: 11LP.DAT is damaged: record 73 (the set-up) is missing or short\n";

    fs::rename(drive / "KDNT-FM.ARC", dir.path() / "KDNT-FM.ARC");
    ChildEnd end = tool({"MAIN"});
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(end.err, damaged + "MAIN: to restore the station, put its backup NAME.ARC on drive A, type RANVOK A "
                                 "NAME, then MAIN\n");

    fs::rename(dir.path() / "KDNT-FM.ARC", drive / "KDNT-FM.ARC");
    end = tool({"MAIN"});
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(end.err, damaged + "MAIN: to restore the station from its backup, type RANVOK A KDNT-FM, then MAIN\n");

    // As the line says: the restore, then the menu, which opens and ends.
    ASSERT_EQ(tool({"RANVOK", "A", "KDNT-FM"}).code, 0);
    ChildProgram menu({{(BIN / "MAIN").string()}, station, {"KADENTRA_NOW=2027-03-15T09:05:42"}});
    menu.type("0\r");
    menu.close_input();
    end = menu.wait(60);
    EXPECT_EQ(end.code, 0) << end.err;
}

}  // namespace
}  // namespace kad
