// Names that come from outside the suite (archive members, print-file names, copy destinations, format
// parameters, settings) on every way by which they reach a command: each stays one plain argument or is
// refused. No row may change a station file or write anything outside the station and the drive.

#include <functional>
#include <map>

#include "companions/archive/arc_archive.h"
#include "data/station_files.h"
#include "menu/backup/backup.h"
#include "menu/print_files/print_manager.h"
#include "platform/command.h"
#include "platform/fatal.h"
#include "screen/text.h"
#include "tests/menu/menu_fixture.h"

namespace kad {
namespace {

// The station lies two folders deep in the test's directory, beside its drive, so that a name that
// climbs out of either lands where the test looks.
class HostileNames : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        station = dir.path() / "room" / "station";
        drive = dir.path() / "room" / "diskette";
        fs::create_directories(station);
        fs::create_directories(drive);
        fs::path text = dir.path() / "text";
        fs::create_directories(text);
        for (const auto& [name, body] : tiny_station_text()) std::ofstream(text / name) << body;
        station::build_station(text, station);
        fs::remove_all(text);
        fs::current_path(station);
        setenv("KADENTRA_DRIVE_A", drive.c_str(), 1);
        setenv("KADENTRA_PRINTER", (dir.path() / "printer.out").c_str(), 1);
        read_setup();
        fms_init('C', 'N');
    }
    void TearDown() override {
        MenuTest::TearDown();
        fs::current_path(dir.path());
        unsetenv("KADENTRA_DRIVE_A");
        unsetenv("KADENTRA_PRINTER");
    }
    static void read_setup() {
        OPLP();
        IOSTN('R', SETUP);
        CLSUNT(LP_UNIT);
    }
    static void write_setup() {
        OPLP();
        IOSTN('W', SETUP);
        CLSUNT(LP_UNIT);
    }

    /// Every file under the test's directory but the drive's and the printer's, by path.
    std::map<std::string, std::string> files_outside_drive() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
            if (!e.is_regular_file() && !e.is_symlink()) continue;
            std::string at = fs::relative(e.path(), dir.path()).string();
            if (at.starts_with("room/diskette") || at == "printer.out") continue;
            files[at] = bytes_of(e.path());
        }
        return files;
    }
    /// What changed between two takes, one path a line.
    static std::string changed(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after) {
        std::string names;
        for (const auto& [name, bytes] : before)
            if (!after.contains(name)) names += "gone " + name + "\n";
            else if (after.at(name) != bytes) names += "changed " + name + "\n";
        for (const auto& [name, bytes] : after)
            if (!before.contains(name)) names += "new " + name + "\n";
        return names;
    }
    /// 11LP.DAT with its set-up record blanked: a backup rightly writes its date and format settings there.
    static std::string without_setup(std::string lp) {
        constexpr std::size_t at = 72 * LP_RECORD;
        if (lp.size() >= at + LP_RECORD) lp.replace(at, LP_RECORD, std::string(LP_RECORD, '\0'));
        return lp;
    }

    /// Runs one screen until it returns or the keys run out; the command it names next, or "" then.
    static std::string run(const std::function<std::string()>& screen, std::string_view keys_typed) {
        key_clear_queue();
        for (char c : keys_typed) {
            if (c == '\x02') key_push(keys::function(2));
            else if (c == '\x06') key_push(keys::function(6));
            else key_push_text(std::string_view(&c, 1));
        }
        try {
            return screen();
        } catch (const Fatal&) {
            return "";
        }
    }
    static std::string menu() {
        std::string c = bak_menu().str();
        return c.substr(0, c.find_last_not_of(' ') + 1);
    }
    static std::string print_files() {
        PRTMGR();
        return "left";
    }

    /// The archive of the station as the quick backup writes it.
    std::vector<arc::Member> backed_up() {
        EXPECT_EQ(run(menu, "1\x1b"), "RUN MAIN") << message();
        auto bytes = arc::read_file((drive / "KTST-FM.ARC").string());
        EXPECT_TRUE(bytes);
        arc::Contents c = arc::decode(*bytes);
        EXPECT_EQ(c.fault, "");
        return c.members;
    }
    void put_archive(const std::vector<arc::Member>& members, const std::string& name = "KTST-FM.ARC") {
        for (const auto& e : fs::directory_iterator(drive)) fs::remove(e.path());
        std::vector<Byte> bytes = arc::encode(members);
        std::ofstream(drive / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path station, drive;
};

// F6, the first listed file chosen, F2; F2 on the restore screen; the quick restore.
constexpr std::string_view PICK_FIRST = "4A\r\x06\r\x02", WHOLE = "4A\r\x02", QUICK = "3";

TEST_F(HostileNames, NoneBecomesACommandOrReachesAStationFile) {
    const std::vector<arc::Member> good = backed_up();
    ASSERT_GE(good.size(), 6u);
    fs::resize_file("11TA.DAT", 24);  // damage that any restore would mend: a refused one leaves it

    auto renamed_first = [&](std::string name) {
        auto m = good;
        m[0].name = std::move(name);
        return m;
    };
    auto named_twice = [&] {
        auto m = good;
        arc::Member lp = *std::find_if(m.begin(), m.end(), [](const arc::Member& x) { return x.name == "11LP.DAT"; });
        lp.content.assign(lp.content.size(), 0);
        m.push_back(lp);
        return m;
    };
    auto setting = [&](const char* calls, char band, char drive_letter = 'A') {
        return [=, this] {
            SETUP.CALLS = Text<4>(calls);
            SETUP.BAND = band;
            SETUP.DRIVE = drive_letter;
            write_setup();
        };
    };
    auto print_file = [](const char* name) { return [=] { std::ofstream(name) << "the report\n"; }; };

    struct Row {
        std::string what;
        std::function<void()> prepare;
        std::function<std::string()> screen;
        std::string keys;
        std::string says;            // on the message line afterwards
        bool backup_writes = false;  // the set-up record takes the backup's date and settings
    };
    const std::string normal = "2E905L33.PRN";
    auto backup_there = [&] {
        std::ofstream(normal) << "the report\n";
        std::ofstream(drive / "KTST-FM.ARC") << "the last backup\n";
    };
    // A link in the station under the name `link`, to a file of the room that is there or not.
    auto linked = [&](const char* link, const char* to, bool there) {
        return [=, this] {
            std::ofstream(normal) << "the report\n";
            fs::remove(link);
            if (there) std::ofstream(dir.path() / "room" / to) << "kept\n";
            fs::create_symlink(dir.path() / "room" / to, link);
        };
    };
    std::vector<Row> rows = {
        // Archive members, as the listing and the restore meet them.
        {"member 11>11LP.DAT picked", [&] { put_archive(renamed_first("11>11LP.DAT")); }, menu, std::string(PICK_FIRST), "foreign file name"},
        {"member 11>../X.DAT picked", [&] { put_archive(renamed_first("11>../X.DAT")); }, menu, std::string(PICK_FIRST), "foreign file name"},
        {"member 11|11TA.DAT picked", [&] { put_archive(renamed_first("11|11TA.DAT")); }, menu, std::string(PICK_FIRST), "foreign file name"},
        {"member 11 /11LP.DAT picked", [&] { put_archive(renamed_first("11 /11LP.DAT")); }, menu, std::string(PICK_FIRST), "foreign file name"},
        {"member 11LP.DA picked", [&] { put_archive(renamed_first("11LP.DA")); }, menu, std::string(PICK_FIRST), "foreign file name"},
        {"member 11ALBUM.DAT renamed 11ALBUM.DAX", [&] { put_archive(renamed_first("11ALBUM.DAX")); }, menu, std::string(WHOLE), "foreign file name"},
        {"member 11QTES", [&] { put_archive(renamed_first("11QTES")); }, menu, std::string(QUICK), "foreign file name"},
        {"member 11tune.dat in lower case", [&] { put_archive(renamed_first("11tune.dat")); }, menu, std::string(WHOLE), "foreign file name"},
        {"member with a line end", [&] { put_archive(renamed_first("A\n11LP.DAT")); }, menu, std::string(PICK_FIRST), "foreign file name"},
        {"member ../x", [&] { put_archive(renamed_first("../x")); }, menu, std::string(QUICK), "foreign file name"},
        {"11LP.DAT twice, whole", [&] { put_archive(named_twice()); }, menu, std::string(WHOLE), "cut short or altered"},
        {"11LP.DAT twice, quick", [&] { put_archive(named_twice()); }, menu, std::string(QUICK), "cut short or altered"},
        {"archive K>Z.ARC", [&] { put_archive(good, "K>Z.ARC"); }, menu, std::string(QUICK), "The archive \"K>Z"},

        // Print-file names, copied to the drive and printed.
        {"print file a>b.prn copied", print_file("a>b.prn"), print_files, "CA:\r", "The file is copied"},
        {"print file a>b.prn printed", print_file("a>b.prn"), print_files, "P\rG", "Done"},
        {"print file x|11LP.prn copied", print_file("x|11LP.prn"), print_files, "CA:\r", "The file is copied"},
        {"print file A:x.prn copied", print_file("A:x.prn"), print_files, "CA:\r", "could not be copied"},
        {"print file A:x.prn printed", print_file("A:x.prn"), print_files, "P\rG", "could not be printed"},
        {"print file -x.prn copied", print_file("-x.prn"), print_files, "CA:\r", "The file is copied"},
        {"print file ..\\x.prn is not listed", print_file("..\\x.prn"), print_files, "CA:\r", "There are no print files"},

        // Copy destinations: station files in every spelling, the file itself, places outside.
        {"copy to 11LP.DAT", print_file(normal.c_str()), print_files, "C11LP.DAT\r", "could not be copied"},
        {"copy to 11lp.dat", print_file(normal.c_str()), print_files, "C11lp.dat\r", "could not be copied"},
        {"copy to C:11TUNE.DAT", print_file(normal.c_str()), print_files, "CC:11TUNE.DAT\r", "could not be copied"},
        {"copy to \\11TA.DAT", print_file(normal.c_str()), print_files, "C\\11TA.DAT\r", "could not be copied"},
        {"copy to .\\11CLOCKS.DAT", print_file(normal.c_str()), print_files, "C.\\11CLOCKS.DAT\r", "could not be copied"},
        {"copy to C:\\11FONTS.DAT", print_file(normal.c_str()), print_files, "CC:\\11FONTS.DAT\r", "could not be copied"},
        {"copy to 11RECYCZ.DAT", print_file(normal.c_str()), print_files, "C11RECYCZ.DAT\r", "could not be copied"},
        {"copy to WRITING.MRK", print_file(normal.c_str()), print_files, "CWRITING.MRK\r", "could not be copied"},
        {"copy to writing.mrk", print_file(normal.c_str()), print_files, "Cwriting.mrk\r", "could not be copied"},
        {"copy to a link out of the station", linked("OUT", "KEPT.PRN", true), print_files, "COUT\r", "could not be copied"},
        {"copy to a link to nothing", linked("GONE", "NEW.PRN", false), print_files, "CGONE\r", "could not be copied"},
        {"copy onto the backup archive", backup_there, print_files, "CA:KTST-FM.ARC\r", "could not be copied"},
        {"copy onto the backup archive, lower case", backup_there, print_files, "Ca:ktst-fm.arc\r", "could not be copied"},
        {"copy onto itself", print_file(normal.c_str()), print_files, "C" + normal + "\r", "could not be copied"},
        {"copy to the station", print_file(normal.c_str()), print_files, "CC:\r", "could not be copied"},
        {"copy to ..\\X.PRN", print_file(normal.c_str()), print_files, "C..\\X.PRN\r", "could not be copied"},
        {"copy to A:..\\X.PRN", print_file(normal.c_str()), print_files, "CA:..\\X.PRN\r", "could not be copied"},
        {"copy to A:..\\..\\X.PRN", print_file(normal.c_str()), print_files, "CA:..\\..\\X.PRN\r", "could not be copied"},
        {"copy to the room by its path", print_file(normal.c_str()), print_files, "C" + (dir.path() / "room" / "X.PRN").string() + "\r",
         "not to a command"},
        {"copy to >X", print_file(normal.c_str()), print_files, "C>X\r", "not to a command"},
        {"copy to /V", print_file(normal.c_str()), print_files, "C/V\r", "not to a command"},
        {"copy to A:", print_file(normal.c_str()), print_files, "CA:\r", "The file is copied"},

        // Format parameters: they go to the backup after FORMAT and do nothing more.
        {"format > ..\\X.DAT", nullptr, menu, "2A\rY\t> ..\\X.DAT\x02", "BACKUP IS DONE", true},
        {"format /S >11TA.DAT", nullptr, menu, "2A\rY\t/S >11TA.DAT\x02", "BACKUP IS DONE", true},
        {"format |X &Y", nullptr, menu, "2A\rY\t|X &Y\x02", "BACKUP IS DONE", true},

        // Settings that name the archive.
        {"call letters K>ZZ", setting("K>ZZ", 'F'), menu, "1", "BACKUP FAILED"},
        {"call letters ../X", setting("../X", 'F'), menu, "1", "BACKUP FAILED"},
        {"band >", setting("KTST", '>'), menu, "1", "BACKUP FAILED"},
        {"backup drive >", setting("KTST", 'F', '>'), menu, "2\r\x02", "not a diskette drive"},
    };

    const auto first_setup = SETUP;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        while (_fms.open > 0) win_close();
        SETUP = first_setup;
        write_setup();
        for (const std::string& name : find_files("*.prn")) fs::remove(name);
        if (row.prepare) row.prepare();
        auto before = files_outside_drive();
        std::string next = run(row.screen, row.keys);
        EXPECT_NE(message().find(row.says), std::string::npos) << message();
        EXPECT_NE(next, "PELMIX MAIN");
        auto after = files_outside_drive();
        if (row.backup_writes) {
            for (auto* take : {&before, &after})
                (*take)["room/station/11LP.DAT"] = without_setup((*take)["room/station/11LP.DAT"]);
            EXPECT_TRUE(fs::exists(drive / "KTST-FM.ARC"));
        }
        EXPECT_EQ(changed(before, after), "");
        EXPECT_EQ(fs::file_size("11TA.DAT"), 24u) << "the damage stays";
    }
}

// Whatever one byte of a member's name becomes here, the name is no station file's as the backup writes
// it: the restore refuses the whole archive, and the damaged station stays as it was.
TEST_F(HostileNames, OneByteOfAMembersNameAlteredRestoresNothing) {
    const std::vector<arc::Member> good = backed_up();
    ASSERT_GE(good.size(), 6u);
    fs::resize_file("11TUNE.DAT", 84);
    const auto damaged = files_outside_drive();
    for (std::size_t member = 0; member < good.size(); ++member) {
        for (std::size_t at = 0; at < 12; ++at) {
            for (char to : {'\0', 'x', '>', '.', '1'}) {
                auto m = good;
                if (at >= m[member].name.size()) {
                    if (to == '\0') continue;
                    m[member].name.resize(at, '\0');
                    m[member].name += to;
                } else {
                    m[member].name[at] = to;
                    if (to == '\0') m[member].name.resize(at);
                }
                if (m[member].name.substr(0, m[member].name.find('\0')) == good[member].name) continue;  // read as before
                SCOPED_TRACE(good[member].name + " at " + std::to_string(at) + " becomes " + m[member].name);
                put_archive(m);
                EXPECT_EQ(command_processor("RANVOK A KTST-FM >NUL"), arc::UnsafeName);
                EXPECT_EQ(changed(damaged, files_outside_drive()), "");
            }
        }
    }
}

}  // namespace
}  // namespace kad
