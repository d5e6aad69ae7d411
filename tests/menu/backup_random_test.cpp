// Seeded random keys through the backup and restore menu, the backup screen, the restore screen and its
// list of archived files: whatever is typed, the menu ends only in its own orderly ways, and the station's
// files come through sound, changed by nothing but a restore of the very bytes that were backed up.

#include <cstdlib>
#include <map>
#include <random>

#include "data/station_files.h"
#include "menu/backup/backup.h"
#include "platform/fatal.h"
#include "screen/text.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/station_checker.h"

namespace kad {
namespace {

/// Keys an operator might press here: the menu's choices, drive letters good and bad, and leaving keys.
const std::vector<KeyCode> KEYS = {
    keys::typed('1'), keys::typed('2'), keys::typed('3'), keys::typed('4'), keys::typed('5'), keys::typed('A'),
    keys::typed('a'), keys::typed('B'), keys::typed('C'), keys::typed('Y'), keys::typed('N'), keys::typed('/'),
    keys::typed('>'), keys::typed(';'), keys::typed(' '), keys::Enter, keys::Esc, keys::Tab, keys::Up, keys::Down,
    keys::Left, keys::Right, keys::Home, keys::End, keys::PgUp, keys::PgDn, keys::Del, keys::Backspace,
    keys::function(1), keys::function(2), keys::function(2), keys::function(6), keys::function(6),
};

class BackupOnRandomKeys : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        build();
        drive = dir.path() / "diskette";
        fs::create_directory(drive);
        setenv("KADENTRA_DRIVE_A", drive.c_str(), 1);
        fms_init('C', 'N');
        // An archive to restore from, and the set-up that it leaves.
        key_clear_queue();
        type("1\x1b");
        EXPECT_EQ(bak_menu().str().substr(0, 8), "RUN MAIN");
        ASSERT_TRUE(fs::exists(drive / "KTST-FM.ARC")) << message();
        OPLP();
        IOSTN('R', SETUP);
        CLSUNT(LP_UNIT);
        backed_up = SETUP;
        before = station_bytes();
    }
    void TearDown() override {
        MenuTest::TearDown();
        unsetenv("KADENTRA_DRIVE_A");
    }

    /// Every station file's bytes.
    static std::map<std::string, std::string> station_bytes() {
        std::map<std::string, std::string> files;
        for (const std::string& name : find_files("11*")) files[name] = bytes_of(name);
        return files;
    }

    /// Runs the menu again and again on the keys, as the main menu would, until they run out.
    static int run(unsigned seed, int presses) {
        std::mt19937 random(seed);
        key_clear_queue();
        for (int i = 0; i < presses; ++i) {
            if (random() % 10 == 0) {
                // Straight to the restore screen's list of archived files, where single keys seldom reach.
                for (KeyCode k : {keys::typed('4'), keys::typed('A'), keys::Enter, keys::function(6)}) key_push(k);
            } else {
                key_push(KEYS[random() % KEYS.size()]);
            }
        }
        int runs = 0;
        try {
            for (; runs <= presses; ++runs) {
                std::string next = bak_menu().str();
                EXPECT_TRUE(next.starts_with("RUN MAIN") || next.starts_with("PELMIX MAIN")) << next;
                EXPECT_EQ(_fms.open, 0) << "a window left open";
            }
            ADD_FAILURE() << "the menu returned without reading a key";
        } catch (const Fatal& f) {
            EXPECT_EQ(f.code, ExitCode::NoInput) << f.what();  // the keys ran out, and nothing else went wrong
        }
        while (_fms.open > 0) win_close();
        file_close_range(1, 49);
        return runs;
    }

    /// The set-up's backup fields are the operator's to change (drive, formatting, date of the last
    /// backup): put them back as they were, so that every other byte can be held to what was backed up.
    void restore_backup_fields() {
        OPLP();
        IOSTN('R', SETUP);
        SETUP.DRIVE = backed_up.DRIVE;
        SETUP.FORMAT = backed_up.FORMAT;
        SETUP.FMTPRM = backed_up.FMTPRM;
        SETUP.BAKDAT = backed_up.BAKDAT;
        IOSTN('W', SETUP);
        CLSUNT(LP_UNIT);
    }

    fs::path drive;
    SETUP_RECORD backed_up;
    std::map<std::string, std::string> before;
};

TEST_F(BackupOnRandomKeys, KeepTheStationAndItsFiles) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        run(seed, 300);
        EXPECT_FALSE(fs::exists("ranvok.lst"));
        auto findings = check_station(dir.path());
        ASSERT_TRUE(findings.empty()) << findings_text(findings);
        restore_backup_fields();
        const auto after = station_bytes();
        for (const auto& [name, bytes] : before) {
            ASSERT_TRUE(after.contains(name)) << name << " is gone";
            EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
        }
        EXPECT_EQ(after.size(), before.size());
    }
}

}  // namespace
}  // namespace kad
