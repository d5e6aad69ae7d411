/*
 * Runs the start-up routines STRTUP and SCRINI on a station of empty files and checks which files
 * they open, which settings they pass on and when they end the program. The fixture keeps its own
 * copy of the set-up, which reaches the code under test only by being written to 11LP.DAT; the
 * start-up then loads it into the shared SETUP and SCRSET. The current date comes from the
 * KADENTRA_NOW variable, so age and date limits can be tested exactly.
 */
#include <cstdlib>
#include <fstream>

#include "data/album_index.h"
#include "data/startup.h"
#include "data/station_files.h"
#include "platform/fatal.h"
#include "screen/dos_services.h"
#include "screen/settings.h"
#include "tests/screen/forms_fixture.h"

namespace kad {
namespace {

/// A station of empty name and song files whose set-up is written through IOSTN; today is 15 March 2027.
class StartUp : public FormsTest {
  protected:
    void SetUp() override {
        FormsTest::SetUp();
        ::setenv("KADENTRA_NOW", "2027-03-15T09:00:00", 1);
        install({one_field_form()});
        // The openers refuse a missing file, so empty ones must exist before OPLP, and OPLP must
        // come before write_setup, which writes through its unit.
        for (const char* name : {"11LP.DAT", "11TA.DAT", "11TUNE.DAT"}) std::ofstream(name, std::ios::binary);
        OPLP();
        setup = SETUP_RECORD{};
        // Month, day and two-digit year: 10 March 2027.
        setup.BAKDAT = {3, 10, 27};
        setup.LANG = 5;
        setup.DATORD = 1;
        setup.COLOR = 'M';
        write_setup();
    }
    void TearDown() override {
        ::unsetenv("KADENTRA_NOW");
        FormsTest::TearDown();
    }
    void write_setup() { IOSTN('W', setup); }
    /// Runs the start-up; the exit code when it ends the program, -1 when it returns.
    int start() {
        // Only ProgramExit is turned into a number. A Fatal passes through, which is why the
        // missing-file test calls STRTUP itself.
        try {
            STRTUP();
        } catch (const ProgramExit& e) {
            return e.code;
        }
        return -1;
    }
    SETUP_RECORD setup;
};

TEST_F(StartUp, OpensTheNamesAndSongsAndLoadsTheSetUp) {
    EXPECT_EQ(start(), -1);
    EXPECT_TRUE(file_is_open(TA_UNIT));
    EXPECT_TRUE(file_is_open(TUNE_UNIT));
    EXPECT_FALSE(file_is_open(ALBUM_UNIT));
    EXPECT_EQ(SETUP.LANG, 5);
    EXPECT_EQ(SCRSET.LANG, 5);
    EXPECT_EQ(SCRSET.DATORD, 1);
    EXPECT_TRUE(caps_lock());
    EXPECT_EQ(message().find("BACKUP"), std::string::npos);  // the backup is five days old
}

TEST_F(StartUp, RemindsOfABackupOlderThanTwoWeeks) {
    // Counted to 15 March, 1 March is exactly 14 days back and still in time, while 28 February is
    // 15 days back and too old. A date of zeros counts as no backup.
    struct Case {
        std::array<Word, 3> backup;
        bool reminder;
    } cases[] = {{{3, 1, 27}, false}, {{2, 28, 27}, true}, {{0, 0, 0}, true}};
    for (const auto& c : cases) {
        // Clears the message line, so a reminder from the case before cannot be taken for this
        // one's.
        msg_show("");
        setup.BAKDAT = c.backup;
        write_setup();
        EXPECT_EQ(start(), -1);
        EXPECT_EQ(message() == "BACKUPS NOT TAKEN IN TWO WEEKS, PLEASE BACKUP !", c.reminder)
            << c.backup[0] << "/" << c.backup[1] << ": " << message();
    }
}

TEST_F(StartUp, ASystemDateBefore1987EndsTheProgram) {
    ::setenv("KADENTRA_NOW", "1986-12-31T23:59:00", 1);
    key_push(BiosKey::Esc);
    EXPECT_EQ(start(), 0);
    EXPECT_FALSE(file_is_open(TUNE_UNIT));
    ::setenv("KADENTRA_NOW", "1987-01-01T00:00:00", 1);
    // The first day of 1987 is already accepted, so the limit falls between the two times tried
    // here.
    EXPECT_EQ(start(), -1);
}

TEST_F(StartUp, AMissingSongFileEndsTheProgramNamingIt) {
    std::remove("11TUNE.DAT");
    try {
        STRTUP();
        FAIL() << "started without a song file";
    } catch (const Fatal& f) {
        EXPECT_NE(std::string(f.what()).find("11TUNE.DAT"), std::string::npos) << f.what();
    }
}

TEST_F(StartUp, AlbumModeOpensTheIndexOrStartsTheAlbumAudit) {
    // With this mode and no index file the start-up turns to the audit program; once the index
    // exists it opens that and loads its header.
    setup.ALBMOD = 3;
    write_setup();
    key_push(BiosKey::Esc);  // the failed start of the audit program is shown until Esc
    EXPECT_EQ(start(), static_cast<int>(ExitCode::StartFailed));
    EXPECT_FALSE(file_exists("11ALBUM.DAT"));

    AlbumRecord header;
    header.fill('K');
    OPALB('N', header);  // creates the index; the caller's header stays
    EXPECT_TRUE(file_exists("11ALBUM.DAT"));
    EXPECT_EQ(header[0], 'K');
    IOALB('W', 1, header);
    file_close(ALBUM_UNIT);
    // Blanks the header in memory, so the 'K' found after the start must have been read from the
    // index.
    ALBHDR.fill(' ');
    OPLP();
    EXPECT_EQ(start(), -1);
    EXPECT_TRUE(file_is_open(ALBUM_UNIT));
    EXPECT_EQ(ALBHDR[0], 'K');
}

TEST_F(StartUp, ScreenStartUpOpensTheStationAndTakesItsColour) {
    // Closed first, so that the open unit seen below is the work of SCRINI.
    file_close(LP_UNIT);
    SCRINI();
    EXPECT_TRUE(file_is_open(LP_UNIT));
    EXPECT_EQ(_fms.monochrome, 1);
    EXPECT_EQ(SETUP.BAKDAT[1], 10);
}

}  // namespace
}  // namespace kad
