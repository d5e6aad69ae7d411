// Something planted under a name that the suite writes (a link into the station, a link out of it, a second
// name of a station file, a FIFO, a directory): each program that writes the name ends in time, writes
// through none of them, and leaves every station file, the archive and what lies outside as they were.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "companions/archive/arc_archive.h"
#include "tests/support/child_program.h"
#include "tests/support/file_takes.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

namespace fs = std::filesystem;

const fs::path BIN = KADENTRA_BIN_DIR;
const std::string NOW = "KADENTRA_NOW=2027-01-05T10:00:00";

/// What stands under the name before the program runs.
enum class Plant { LinkIn, LinkOut, SecondName, Fifo, Directory };

/// A program that writes the name, and the keys that bring it there.
struct Writer {
    const char* name;                 ///< the name the suite writes, from the station directory
    std::vector<std::string> argv;    ///< the program first, as the bin directory names it
    std::vector<std::string> keys;    ///< typed one after another, each once the program waits for a key
    bool keeps_station;               ///< the program changes no station file when it goes well
    const char* refusal;              ///< what it says of a directory under the name
    bool backs_up = false;            ///< the program writes the archive anew over a mere name
};

const char* shown(Plant p) {
    switch (p) {
    case Plant::LinkIn: return "a link to a station file";
    case Plant::LinkOut: return "a link out of the station";
    case Plant::SecondName: return "a second name of a station file";
    case Plant::Fifo: return "a FIFO";
    case Plant::Directory: return "a directory";
    }
    return "";
}

/// True when what is planted is a mere name, which a fresh file may take over: a link or a second name.
bool mere_name(Plant p) { return p == Plant::LinkIn || p == Plant::LinkOut || p == Plant::SecondName; }

/// True once the child has read every key typed and sleeps, twice in a row; false after a while.
bool settled(const ChildProgram& child) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        if (child.program().empty()) return false;
        if (child.waits_for_key()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (child.waits_for_key()) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

/// True when both archives are sound and hold the same members, by name and content, in the same order.
/// Their dates are left out: a backup dates each member by its file's last write, and a restore dates the
/// files it writes by the time it writes them.
bool same_members(const std::string& a, const std::string& b) {
    const auto bytes = [](const std::string& s) {
        return std::span(reinterpret_cast<const Byte*>(s.data()), s.size());
    };
    const arc::Contents x = arc::decode(bytes(a)), y = arc::decode(bytes(b));
    const auto same = [](const arc::Member& m, const arc::Member& n) {
        return m.name == n.name && m.content == n.content;
    };
    return x.fault.empty() && y.fault.empty() &&
           std::equal(x.members.begin(), x.members.end(), y.members.begin(), y.members.end(), same);
}

/// The files of a directory that are plain files, by name (a planted FIFO is never read).
std::map<std::string, std::string> plain_files(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file() && !entry.is_symlink())
            files[entry.path().filename().string()] = read_file(entry.path());
    return files;
}

TEST(PlantedFiles, NoProgramWritesThroughOrWaitsOnAnythingButAPlainFileUnderItsNames) {
    TempDir dir;
    const fs::path station = dir.path() / "station", drive = station / "backup", outside = dir.path() / "outside";
    const std::string make = (BIN / "mkstation").string() + " " + KADENTRA_SOURCE_DIR + "/sample " + station.string();
    ASSERT_EQ(std::system((make + " >/dev/null").c_str()), 0);
    fs::create_directories(drive);
    fs::create_directories(outside);
    const std::vector<std::string> env = {NOW, "KADENTRA_DRIVE_A=" + drive.string()};
    auto run = [&](const std::vector<std::string>& argv, const std::vector<std::string>& keys) {
        std::vector<std::string> args = argv;
        args[0] = (BIN / args[0]).string();
        ChildProgram child({args, station, env});
        for (const std::string& k : keys)
            if (settled(child)) child.type(k);
        if (!keys.empty()) settled(child);
        child.close_input();
        return child.wait(30);
    };
    ASSERT_EQ(run({"kdnbkp", "KDNT-FM", "A"}, {}).code, 0);

    const std::string F6 = "\x1b[17~", ESC = "\x1b";
    const Writer writers[] = {
        {"11LP.DAT.$$$", {"RANVOK", "A", "KDNT-FM"}, {}, true, "cannot write 11LP.DAT.$$$: not a plain file"},
        {"backup/KDNT-FM.$$$", {"kdnbkp", "KDNT-FM", "A"}, {}, true, "KDNT-FM.$$$: not a plain file", true},
        // The restore's listing: backup menu, choose files to restore from drive A, then back out.
        {"ranvok.lst", {"MAIN"}, {"12\r", "4\r", ESC, "A\r", F6, ESC, ESC, "0\r"}, true,
         "its listing is not a plain file"},
        {"WRITING.MRK", {"VOSKAT"}, {ESC}, true, "a program was interrupted writing"},
        {"WRITING.MRK", {"RANVOK", "A", "KDNT-FM"}, {}, true,
         "WRITING.MRK in the station is a directory, not a file: remove it, then restore"},
        {"TEMP01.DAT", {"ZANTOR", "2027-01-07"}, {}, false, "cannot create TEMP01.DAT: not a plain file"},
        // The run's first print file, its log.
        {"04A00001.PRN", {"ZANTOR", "2027-01-07"}, {}, false,
         "cannot create print file 04A00001.PRN: not a plain file"},
    };
    const auto first_archive = read_file(drive / "KDNT-FM.ARC");
    auto archive = first_archive;  // as the last backup left it
    for (const Writer& w : writers) {
        for (Plant plant : {Plant::LinkIn, Plant::LinkOut, Plant::SecondName, Plant::Fifo, Plant::Directory}) {
            SCOPED_TRACE(std::string(w.argv[0]) + " writing " + w.name + " over " + shown(plant));
            for (const auto& entry : fs::directory_iterator(station))
                if (entry.path().extension() == ".PRN") fs::remove(entry.path());
            fs::remove(station / "11QTEST.DAT");
            fs::remove(station / "TEMP01.DAT");
            fs::remove_all(outside / "victim");
            const auto before = station_files(station);
            const fs::path at = station / w.name;
            const fs::path up = fs::relative(station, at.parent_path());  // from the name's directory
            switch (plant) {
            // The fonts, as no program here writes them; the outside file is made by a write through.
            case Plant::LinkIn: fs::create_symlink(up / "11FONTS.DAT", at); break;
            case Plant::LinkOut: fs::create_symlink(up / ".." / "outside" / "victim", at); break;
            case Plant::SecondName: fs::create_hard_link(station / "11FONTS.DAT", at); break;
            case Plant::Fifo: ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); break;
            case Plant::Directory: fs::create_directory(at); break;
            }
            ChildEnd end = run(w.argv, w.keys);
            EXPECT_FALSE(end.timed_out) << end.out << end.err;
            EXPECT_EQ(end.signal, 0) << end.out << end.err;
            if (plant == Plant::Directory) {
                EXPECT_NE((end.out + end.err).find(w.refusal), std::string::npos) << end.out << end.err;
            }
            if (fs::exists(fs::symlink_status(at))) fs::remove_all(at);
            EXPECT_FALSE(fs::exists(outside / "victim")) << "written outside";
            const auto archive_now = read_file(drive / "KDNT-FM.ARC");
            if (w.backs_up && mere_name(plant)) {
                // The backup goes well: its scratch file takes the name over.
                EXPECT_EQ(end.code, 0) << end.out << end.err;
                EXPECT_TRUE(same_members(archive_now, first_archive)) << "the backup holds other members";
                archive = archive_now;
            } else {
                EXPECT_TRUE(archive_now == archive) << "the archive was written";
            }
            auto after = station_files(station);
            EXPECT_EQ(after["11FONTS.DAT"], before.at("11FONTS.DAT"));
            if (w.keeps_station) {
                EXPECT_EQ(differing(after, before), "");
            }
            EXPECT_TRUE(plain_files(drive).size() == 1) << "a scratch file was left on the drive";
        }
    }
}

}  // namespace
}  // namespace kad
