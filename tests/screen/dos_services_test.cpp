/*
 * Checks the services that stand in for DOS: clock, file deletion, diskette drives, program exit,
 * the console unit and the start of other programs. Relative file names lie in the station
 * directory, dir.path(). Calls that end the process are run under EXPECT_EXIT in a child process,
 * while failures that throw ProgramExit are caught in place. Where a message must be dismissed,
 * its keys are queued first, and an empty queue afterwards shows that it did wait.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/process.h"
#include "screen/dos_services.h"
#include "screen/runner.h"
#include "tests/screen/print_fixture.h"

namespace kad {
namespace {

namespace fs = std::filesystem;
using DosServices = PrintTest;

TEST_F(DosServices, TheDateCountsYearsFrom1900AndGoesOnPast2000) {
    at("2026-07-04T13:14:15");
    DosDate date = sys_date();
    EXPECT_EQ(date.year, 126);
    EXPECT_EQ(date.month, 7);
    EXPECT_EQ(date.day, 4);
    DosTime time = sys_time();
    EXPECT_EQ(time.hour, 13);
    EXPECT_EQ(time.minute, 14);
    EXPECT_EQ(time.second, 15);
    at("1999-12-31T23:59:59");
    EXPECT_EQ(sys_date().year, 99);
}

TEST_F(DosServices, DeletingAFileEndsItsNameAtTheFirstBlank) {
    std::ofstream("GONE.TXT") << "x";
    std::array<char, 12> name{'G', 'O', 'N', 'E', '.', 'T', 'X', 'T', ' ', ' ', ' ', ' '};
    EXPECT_EQ(sys_delete_file(name), 0);
    // The call changes the caller's buffer: the first blank, at index 8, becomes the terminating
    // zero. The second call below therefore gets a name that is already ended.
    EXPECT_EQ(name[8], '\0');
    EXPECT_FALSE(fs::exists("GONE.TXT"));
    EXPECT_EQ(sys_delete_file(name), 2);  // file not found
}

TEST_F(DosServices, DisketteDrivesAreTheDirectoriesBehindDriveLetters) {
    fs::create_directory("floppy");
    fs::create_directory("backup");
    env_set("KADENTRA_DRIVE_B", (dir.path() / "floppy").string());
    struct Case {
        char drive;
        int diskette;
    } cases[] = {
        {'A', 1},  // backup/ in the station directory
        {'b', 1},  // either case
        {'C', 0},  // the station's own drive
        {'D', 0},  // no such drive
        {'1', 0},
        {'@', 0},
    };
    for (const auto& c : cases) EXPECT_EQ(sys_is_diskette(c.drive), c.diskette) << c.drive;

    // The variable takes precedence over the backup directory, which still exists at this point.
    env_set("KADENTRA_DRIVE_A", (dir.path() / "nothing-here").string());
    EXPECT_EQ(sys_is_diskette('A'), 1);  // a drive that cannot be read counts as a diskette drive
}

TEST_F(DosServices, AWriteProtectedDisketteIsShownAndRefused) {
    fs::create_directory("floppy");
    fs::permissions("floppy", fs::perms::owner_read | fs::perms::owner_exec);
    env_set("KADENTRA_DRIVE_B", (dir.path() / "floppy").string());
    // Enter does not dismiss the message, but it is used up all the same; both keys must be gone
    // afterwards.
    keys({BiosKey::Enter, BiosKey::Esc});
    EXPECT_EQ(sys_is_diskette('B'), 0);
    EXPECT_FALSE(key_waiting());  // the message waited for Esc
    // Write permission is given back so that the temporary directory can be removed.
    fs::permissions("floppy", fs::perms::owner_all);
}

TEST_F(DosServices, EndingTheProgramCarriesItsCode) {
    EXPECT_EXIT(sys_exit(7), ::testing::ExitedWithCode(7), "");
    try {
        sys_exit0();
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_EQ(sys_xor_long(0x0F0F0F0F, 0x00FF00FF), 0x0FF00FF0);
}

TEST_F(DosServices, TheConsoleUnitIsTheScreenWithCapsLockOn) {
    // Switched off first, so that finding it on proves that OPCON did it.
    set_caps_lock(false);
    OPCON();
    EXPECT_TRUE(caps_lock());
    EXPECT_EQ(file_path(ConsoleUnit), "CON");
}

TEST_F(DosServices, TheStartedProgramGetsTheArgumentOfTheCommand) {
    struct Case {
        const char* command;
        const char* arguments;  // as the started program saw them, each followed by '|'
    } cases[] = {
        {"MAIN 4", "4|"},
        {"RUN MAIN 4", ""},
        {"  main   4  X", "4 X|"},
    };
    // The script writes down its arguments and exits with 7, a code that shows it really ran. In
    // the last case the name is found despite its lower case, and the rest arrives as one argument
    // with its inner blanks reduced to one: "4 X|" and not "4|X|".
    program(dir.path() / "MAIN", "for a in \"$@\"; do printf '%s|' \"$a\"; done > arguments; exit 7");
    for (const auto& c : cases) {
        // Removed before each case, so that the result of the previous one cannot pass for this
        // one.
        fs::remove(dir.path() / "arguments");
        EXPECT_EXIT(run_program(Command(c.command)), ::testing::ExitedWithCode(7), "") << c.command;
        EXPECT_EQ(contents(dir.path() / "arguments"), c.arguments) << c.command;
    }
}

TEST_F(DosServices, AFailedStartIsShownAndEndsTheProgramWithCode50) {
    // One unit on each side of the limit: 13 is closed by the attempt, 60 is not.
    ASSERT_TRUE(file_open(13, "11LP.DAT", 512, OpenHow::CreateIfMissing));
    ASSERT_TRUE(file_open(60, "OTHER.DAT", 512, OpenHow::CreateIfMissing));
    keys({BiosKey::Esc});
    try {
        run_program(Command("RUNNER"));
        ADD_FAILURE() << "the runner came back from a failed start";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 50);
    }
    EXPECT_FALSE(file_is_open(13));  // units 1 to 49 are closed before the start
    EXPECT_TRUE(file_is_open(60));
    EXPECT_FALSE(key_waiting());     // the error waited for Esc
}

TEST_F(DosServices, ACommandOfTheCommandProcessorComesBackWithTheFilesStillOpen) {
    ASSERT_TRUE(file_open(13, "11LP.DAT", 512, OpenHow::CreateIfMissing));
    // Here run_program returns to its caller and closes nothing, unlike the start of a program.
    run_program(Command("@print/t >nul"));
    EXPECT_TRUE(file_is_open(13));
}

}  // namespace
}  // namespace kad
