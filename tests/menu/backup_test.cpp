// Backup and restore through the menu and the archive tools: the same bytes come back, and a damaged
// archive, an unsafe member name, a full or read-only drive or a held song file change nothing.

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "companions/archive/arc_archive.h"
#include "data/station_files.h"
#include "data/write_mark.h"
#include "menu/backup/backup.h"
#include "platform/fatal.h"
#include "screen/dos_services.h"
#include "screen/day_numbers.h"
#include "screen/text.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/file_takes.h"

namespace kad {
namespace {

int shell(const std::string& command) { return std::system(command.c_str()); }

class Backup : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        build();
        drive = dir.path() / "diskette";
        fs::create_directory(drive);
        setenv("KADENTRA_DRIVE_A", drive.c_str(), 1);
        OPLP();
        IOSTN('R', SETUP);
        CLSUNT(LP_UNIT);
        fms_init('C', 'N');
    }
    void TearDown() override {
        MenuTest::TearDown();
        if (mounted) shell("umount " + mounted->string());
        unsetenv("KADENTRA_DRIVE_A");
    }
    /// Every station file's bytes.
    static std::map<std::string, std::string> station_bytes() {
        std::map<std::string, std::string> files;
        for (const std::string& name : find_files("11*")) files[name] = bytes_of(name);
        return files;
    }
    static std::string run() {
        std::string c = bak_menu().str();
        return c.substr(0, c.find_last_not_of(' ') + 1);
    }
    /// Backs up through the quick backup and returns the archive's path.
    fs::path quick_backup() {
        type("1\x1b");
        EXPECT_EQ(run(), "RUN MAIN");
        return drive / "KTST-FM.ARC";
    }
    /// A tmpfs of that size over the diskette's directory, when this machine allows it.
    bool mount_drive(const std::string& options) {
        if (shell("mount -t tmpfs -o " + options + " tmpfs " + drive.string() + " 2>/dev/null") != 0)
            return false;
        mounted = drive;
        return true;
    }
    static Word backup_day() {
        OPLP();
        IOSTN('R', SETUP);
        CLSUNT(LP_UNIT);
        return static_cast<Word>(day_from_ymd(SETUP.BAKDAT[2], SETUP.BAKDAT[0], SETUP.BAKDAT[1]));
    }
    static Word today() {
        DosDate d = sys_date();
        return static_cast<Word>(day_from_ymd(two_digit_year(d.year), d.month, d.day));
    }

    fs::path drive;
    std::optional<fs::path> mounted;
};

TEST_F(Backup, BackupDamageRestoreGivesTheSameBytesBack) {
    fs::path archive = quick_backup();
    ASSERT_TRUE(fs::exists(archive)) << message();
    EXPECT_EQ(backup_day(), today());
    const auto before = station_bytes();
    if (shell("command -v nomarch >/dev/null") == 0) {
        EXPECT_EQ(shell("nomarch -t " + archive.string() + " >/dev/null"), 0);
    }

    // Damage: a file cut short, another changed, one deleted.
    fs::resize_file("11TUNE.DAT", 100);
    { std::ofstream("11TA.DAT", std::ios::binary | std::ios::in) << "XXXX"; }
    fs::remove("11CLOCKS.DAT");

    type("3");
    EXPECT_EQ(run(), "PELMIX MAIN") << message();
    EXPECT_EQ(differing(station_bytes(), before), "");
}

TEST_F(Backup, ADamagedOrUnsafeArchiveChangesNothing) {
    fs::path archive = quick_backup();
    const std::string good = bytes_of(archive);
    fs::resize_file("11TUNE.DAT", 84);  // the damage that the restore should have mended
    const auto damaged = station_bytes();

    auto altered = good;
    altered[altered.size() / 2] ^= 0x55;
    std::string unsafe = good;
    auto at = unsafe.find("11ALBUM.DAT");
    ASSERT_NE(at, std::string::npos);
    unsafe.replace(at, 11, std::string("../x\0\0\0\0\0\0\0", 11));

    struct Case {
        std::string what, bytes, says;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 1000), "archive cut short or altered"},
        {"altered", altered, "archive cut short or altered"},
        {"no end mark", good.substr(0, good.size() - 2), "archive cut short or altered"},
        {"member ../x", unsafe, "foreign file name"},
    };
    const bool outside_before = fs::exists(dir.path().parent_path() / "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        { std::ofstream(archive, std::ios::binary | std::ios::trunc) << c.bytes; }
        key_clear_queue();
        type("3");
        EXPECT_THROW(run(), Fatal);  // the failure waits for Esc
        EXPECT_NE(message().find("NOT RESTORED"), std::string::npos) << message();
        EXPECT_NE(message().find(c.says), std::string::npos) << message();
        EXPECT_EQ(differing(station_bytes(), damaged), "");
        EXPECT_FALSE(fs::exists(dir.path() / "x"));
        EXPECT_EQ(fs::exists(dir.path().parent_path() / "x"), outside_before);
    }
}

TEST_F(Backup, ARestoreWaitsWhileTheSongsAreHeld) {
    quick_backup();
    fs::resize_file("11TA.DAT", 24);
    const auto damaged = station_bytes();
    ASSERT_TRUE(file_open(TUNE_UNIT, "11TUNE.DAT", TUNE_RECORD, OpenHow::Existing, Sharing::Exclusive));
    type("3");
    EXPECT_THROW(run(), Fatal);
    EXPECT_NE(message().find("in use by another program"), std::string::npos) << message();
    file_close(TUNE_UNIT);
    EXPECT_EQ(differing(station_bytes(), damaged), "");
}

TEST_F(Backup, ABackupIsRefusedWhileAnotherProgramHoldsAStationFile) {
    const std::string old_archive = bytes_of(quick_backup());
    OPLP();
    IOSTN('R', SETUP);
    SETUP.BAKDAT = {1, 2, 26};  // a backup of long ago, which a refused backup must not move
    IOSTN('W', SETUP);
    CLSUNT(LP_UNIT);
    const auto station = station_bytes();
    const Word day_before = backup_day();
    constexpr int HOLDER_UNIT = 60;
    struct Holder {
        const char* who;
        const char* file;
        Sharing sharing;
    } holders[] = {
        {"the editor or a pass", "11TUNE.DAT", Sharing::Exclusive},
        {"a utility of another menu", "11TUNE.DAT", Sharing::DenyNone},
        {"the driver between passes", "11QTEST.DAT", Sharing::DenyNone},
        {"any program at its start", "11LP.DAT", Sharing::DenyNone},
    };
    for (const Holder& h : holders) {
        SCOPED_TRACE(h.who);
        if (!file_exists(h.file)) { std::ofstream(h.file, std::ios::binary) << std::string(QTEST_RECORD, ' '); }
        ASSERT_TRUE(file_open(HOLDER_UNIT, h.file, 1, OpenHow::Existing, h.sharing));
        const auto held = station_bytes();
        key_clear_queue();
        type("1");
        EXPECT_THROW(run(), Fatal);  // the failure waits for Esc
        file_close(HOLDER_UNIT);
        EXPECT_NE(message().find("BACKUP FAILED: station in use by another program; date kept"), std::string::npos)
            << message();
        EXPECT_EQ(backup_day(), day_before);
        EXPECT_EQ(differing(station_bytes(), held), "");
        EXPECT_EQ(bytes_of(drive / "KTST-FM.ARC"), old_archive);
        EXPECT_EQ(find_files("*", drive.string()).size(), 1u);
    }
    fs::remove("11QTEST.DAT");
    EXPECT_EQ(differing(station_bytes(), station), "");
}

TEST_F(Backup, AFullOrReadOnlyDriveKeepsTheLastBackupAndItsDate) {
    const std::string old_archive = "an older backup";
    for (std::string options : {"size=64k", "ro,size=1m"}) {
        SCOPED_TRACE(options);
        if (!mount_drive(options == "size=64k" ? options : "size=1m")) GTEST_SKIP() << "no tmpfs mounts here";
        { std::ofstream(drive / "KTST-FM.ARC") << old_archive; }
        if (options.starts_with("ro")) {
            ASSERT_EQ(shell("mount -o remount,ro " + drive.string()), 0);
        }
        const Word day_before = backup_day();
        key_clear_queue();
        type("1");
        EXPECT_THROW(run(), Fatal);
        EXPECT_NE(message().find("BACKUP FAILED"), std::string::npos) << message();
        EXPECT_NE(message().find(options.starts_with("ro") ? "drive cannot be written" : "drive is full"), std::string::npos)
            << message();
        EXPECT_NE(message().find("date kept"), std::string::npos);
        EXPECT_EQ(backup_day(), day_before);
        EXPECT_EQ(bytes_of(drive / "KTST-FM.ARC"), old_archive);
        EXPECT_EQ(find_files("*", drive.string()).size(), 1u);
        shell("umount " + drive.string());
        mounted.reset();
    }
}

// A drive that is no diskette drive is refused with one way out said once: on the backup screen while
// the drive is typed again, on the restore screen until Esc.
TEST_F(Backup, ADriveThatIsNoDisketteSaysItsWayOutOnce) {
    struct Case {
        const char* keys;
        const char* said;
    } cases[] = {{"2C\r", "That drive is not a diskette drive; type another, or Esc"},
                 {"4C\r", "That drive is not a diskette drive - Press Escape (Esc)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        while (_fms.open > 0) win_close();
        key_clear_queue();
        type(c.keys);
        EXPECT_THROW(bak_menu(), Fatal);  // the keys run out at the drive, or at the wait
        std::string said = message();
        EXPECT_EQ(said.erase(said.find_last_not_of(' ') + 1), c.said);
    }
}

TEST_F(Backup, TheBackupScreenTakesOnlyAUsableDrive) {
    // Drive C is the station's own: refused; then A, no formatting, F2.
    type("2C\r");
    type("A\r");
    type("N");
    key_push(keys::function(2));
    type("\x1b");
    EXPECT_EQ(run(), "RUN MAIN");
    EXPECT_TRUE(fs::exists(drive / "KTST-FM.ARC"));
    EXPECT_EQ(backup_day(), today());
    EXPECT_EQ(SETUP.DRIVE, 'A');
}

TEST_F(Backup, EscOnAnyFieldOfTheBackupScreenLeavesWithoutABackup) {
    const std::string lp = bytes_of("11LP.DAT");
    for (const char* keys : {"2\x1b", "2A\r\x1b", "2A\rY\t\x1b"}) {
        SCOPED_TRACE(keys);
        key_clear_queue();
        type(keys);
        EXPECT_EQ(run(), "RUN MAIN");
        EXPECT_FALSE(fs::exists(drive / "KTST-FM.ARC"));
        EXPECT_EQ(bytes_of("11LP.DAT"), lp) << "no drive, format or date written";
    }
}

TEST_F(Backup, F1ShowsTheMenusHelpPage) {
    key_push(BiosKey::F1);
    EXPECT_THROW(bak_menu(), Fatal);  // the keys run out with the help page open
    EXPECT_NE(screen().find("Help: Backup and restore"), std::string::npos) << screen();
}

TEST_F(Backup, TheRestoreScreenRestoresTheChosenFilesOnly) {
    quick_backup();
    fs::resize_file("11TUNE.DAT", 84);
    fs::resize_file("11TA.DAT", 24);
    const std::string cut_names = bytes_of("11TA.DAT");

    // F6 lists 11ALBUM, 11CLOCKS, 11FONTS, 11KATLOG, 11LP, 11TA, 11TUNE: choose the last (11TUNE).
    type("4A\r");
    key_push(keys::function(6));
    key_push(keys::End);
    type("\r");
    key_push(keys::function(2));
    EXPECT_EQ(run(), "PELMIX MAIN") << message() << screen();
    EXPECT_GT(fs::file_size("11TUNE.DAT"), 84u);
    EXPECT_EQ(bytes_of("11TA.DAT"), cut_names);
    EXPECT_FALSE(fs::exists("ranvok.lst"));

    // F2 with nothing chosen restores nothing.
    key_clear_queue();
    type("4A\r");
    key_push(keys::function(6));
    key_push(keys::function(2));
    EXPECT_THROW(run(), Fatal);
    EXPECT_NE(message().find("nothing is restored"), std::string::npos) << message();
    EXPECT_EQ(bytes_of("11TA.DAT"), cut_names);
}

TEST_F(Backup, TheQuickRestoreTakesTheStationsOwnArchive) {
    // Other stations' archives stand before and after the station's own, so that the directory search
    // finds one of them first whatever order the drive keeps.
    const std::string own = bytes_of(quick_backup());
    const std::string names = bytes_of("11TA.DAT");
    arc::Contents contents = arc::decode(std::vector<Byte>(own.begin(), own.end()));
    for (arc::Member& m : contents.members)
        if (m.name == "11TA.DAT") std::fill(m.content.begin(), m.content.end(), Byte{'Z'});
    const std::vector<Byte> encoded = arc::encode(contents.members);
    const std::string other(encoded.begin(), encoded.end()), other_names(names.size(), 'Z');
    fs::remove(drive / "KTST-FM.ARC");
    for (const auto& [name, bytes] : {std::pair{"KAAA-FM.ARC", other}, {"KTST-FM.ARC", own}, {"KBBB-FM.ARC", other}})
        std::ofstream(drive / name, std::ios::binary) << bytes;

    fs::resize_file("11TA.DAT", 24);
    type("3");
    EXPECT_EQ(run(), "PELMIX MAIN") << message();
    EXPECT_EQ(bytes_of("11TA.DAT"), names);

    // Under the station's own name a directory: named, and no other station's archive taken instead.
    fs::remove(drive / "KTST-FM.ARC");
    fs::create_directory(drive / "KTST-FM.ARC");
    fs::resize_file("11TA.DAT", 24);
    const auto cut = station_bytes();
    key_clear_queue();
    type("3");
    EXPECT_THROW(run(), Fatal);  // the failure waits for Esc
    EXPECT_NE(message().find("NOT RESTORED: the archive on the drive is not a file"), std::string::npos) << message();
    EXPECT_EQ(differing(station_bytes(), cut), "");

    // Without it, the first archive that the search finds.
    fs::remove(drive / "KTST-FM.ARC");
    key_clear_queue();
    type("3");
    EXPECT_EQ(run(), "PELMIX MAIN") << message();
    EXPECT_EQ(bytes_of("11TA.DAT"), other_names);
}

TEST_F(Backup, ARestoreThatReplacedSomeFilesAndNotOthersSaysSo) {
    quick_backup();
    const auto backed_up = station_bytes();
    // The files are replaced in name order: 11ALBUM.DAT before the directory in the way, 11TUNE.DAT after it.
    fs::resize_file("11ALBUM.DAT", 10);
    fs::resize_file("11TUNE.DAT", 84);
    fs::remove("11TA.DAT");
    fs::create_directory("11TA.DAT");
    type("3");
    EXPECT_THROW(run(), Fatal);
    EXPECT_NE(message().find("PARTLY RESTORED: not all files replaced; restore every file"), std::string::npos)
        << message();
    EXPECT_EQ(bytes_of("11ALBUM.DAT"), backed_up.at("11ALBUM.DAT"));
    EXPECT_EQ(fs::file_size("11TUNE.DAT"), 84u);
    EXPECT_TRUE(fs::exists(WRITE_MARK)) << "the station stays marked until every file is back";

    fs::remove("11TA.DAT");
    key_clear_queue();
    type("3");
    EXPECT_EQ(run(), "PELMIX MAIN") << message();
    EXPECT_EQ(differing(station_bytes(), backed_up), "");
    EXPECT_FALSE(fs::exists(WRITE_MARK));
}

TEST_F(Backup, ANameThatHoldsNoFileIsSaidWholeAndChangesNothing) {
    const fs::path archive = quick_backup();
    const std::string last = bytes_of(archive);

    // A FIFO under a station file's name: the backup names it, and the last archive stays.
    fs::rename("11TA.DAT", "11TA.OLD");
    ASSERT_EQ(::mkfifo("11TA.DAT", 0644), 0);
    key_clear_queue();
    type("1");
    EXPECT_THROW(run(), Fatal);  // the failure waits for Esc
    EXPECT_NE(message().find("BACKUP FAILED: a station file cannot be read; date kept - Press Escape (Esc)"),
              std::string::npos)
        << message();
    EXPECT_EQ(bytes_of(archive), last);
    fs::remove("11TA.DAT");
    fs::rename("11TA.OLD", "11TA.DAT");

    // The quick restore refused with the line whole, a name's full stop kept, and the station as it was.
    fs::resize_file("11TUNE.DAT", 84);  // a restore that went through would mend it
    const auto cut = station_bytes();
    auto refused = [&](const std::string& line) {
        key_clear_queue();
        type("3");
        EXPECT_THROW(run(), Fatal);
        EXPECT_NE(message().find(line + " - Press Escape (Esc)"), std::string::npos) << message();
        EXPECT_EQ(differing(station_bytes(), cut), "");
    };
    // A directory as the write mark: the restore says what to remove.
    fs::create_directory(WRITE_MARK);
    refused("NOT RESTORED: remove WRITING.MRK, which is not a file");
    fs::remove(WRITE_MARK);
    // An archive whose name no station has.
    fs::rename(archive, drive / "K#AA.ARC");
    refused("The archive \"K#AA.ARC\" has a name that no station has");
}

TEST(BackupName, CallLettersAndBand) {
    SETUP_RECORD s;
    s.CALLS = Text<4>("AB  ");
    s.BAND = 'A';
    EXPECT_EQ(backup_station_name(s), "AB-AM");
}

}  // namespace
}  // namespace kad
