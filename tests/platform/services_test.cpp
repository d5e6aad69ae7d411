// The command processor, the printer, the drives and the clock.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/clock.h"
#include "platform/command.h"
#include "platform/drives.h"
#include "platform/fatal.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A station directory with a program directory beside it, and the variables of the platform set as the
// test says and put back afterwards.
class Services : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"KADENTRA_NOW", "KADENTRA_PRINTER", "KADENTRA_DRIVE_A", "KADENTRA_DRIVE_B", "PATH"}) {
            saved_[name] = env_get(name);
            if (std::string_view(name) != "PATH") env_unset(name);
        }
        fs::create_directory(dir_.path() / "bin");
        fs::create_directory(dir_.path() / "tools");
        set_program_directory((dir_.path() / "bin").string());
    }
    void TearDown() override {
        set_program_directory("");
        for (const auto& [name, value] : saved_) {
            if (value) env_set(name, *value);
            else env_unset(name);
        }
    }
    // A stand-in program that writes each argument it gets on a line of its own into `file`.
    void stand_in(const fs::path& where, const std::string& name, const std::string& file) {
        write_file(where / name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + file + "'\n");
        fs::permissions(where / name, fs::perms::owner_all);
    }
    fs::path path(const std::string& name) const { return dir_.path() / name; }

    TempDir dir_;
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(CommandLine, IsTakenApartIntoCommandWordsAndOutput) {
    struct Case {
        const char* line;
        CommandLine want;
    } cases[] = {
        {"PRINT 2E905L33.PRN >NUL", {"PRINT", {"2E905L33.PRN"}, "NUL", false}},
        {"print/t >nul", {"print", {"/t"}, "nul", false}},
        {"COPY>NUL 2E905L33.PRN A:\\REPORTS", {"COPY", {"2E905L33.PRN", "A:\\REPORTS"}, "NUL", false}},
        {"pkxarc/v A:*.ARC >ranvok.lst", {"pkxarc", {"/v", "A:*.ARC"}, "ranvok.lst", false}},
        {"  kdnbkp   WXYZ A FORMAT /4 ", {"kdnbkp", {"WXYZ", "A", "FORMAT", "/4"}, "", false}},
        {"RANVOK A WXYZ 11LP.DAT>>log.txt", {"RANVOK", {"A", "WXYZ", "11LP.DAT"}, "log.txt", true}},
        {"", {"", {}, "", false}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_command_line(c.line), c.want) << c.line;
}

TEST_F(Services, NoTextOfACommandLineReachesAShell) {
    stand_in(path("bin"), "kdnbkp", path("args").string());
    // Every shell trick arrives as the plain word it is, and nothing of it runs.
    EXPECT_EQ(command_processor("KDNBKP a;touch${IFS}PWNED $(touch PWNED) `touch PWNED` 'q' |x &y >NUL"), 0);
    EXPECT_EQ(read_file(path("args")), "a;touch${IFS}PWNED\n$(touch\nPWNED)\n`touch\nPWNED`\n'q'\n|x\n&y\n");
    EXPECT_FALSE(fs::exists(path("PWNED")));

    // Only programs beside the suite are started: no path, no program from PATH.
    for (const char* line : {"/bin/sh -c touch${IFS}PWNED", "../bin/kdnbkp x", "sh -c true", "touch PWNED"}) {
        EXPECT_EQ(command_processor(line), 127) << line;
    }
    EXPECT_FALSE(fs::exists(path("PWNED")));

    // A file name with blanks and shell characters reaches a started program as one argument.
    ChildResult r = run_and_wait(path("bin/kdnbkp").string(), {"my report; rm -rf $(HOME).PRN"});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(read_file(path("args")), "my report; rm -rf $(HOME).PRN\n");
}

TEST_F(Services, APlainCommandTakesEachWordAsItStands) {
    env_set("KADENTRA_DRIVE_A", path("floppy").string());
    fs::create_directory(path("floppy"));
    stand_in(path("bin"), "RANVOK", path("args").string());
    // No redirection, switch or drive letter is read in a plain command's words.
    EXPECT_EQ(command_processor(plain_command("RANVOK", {"A", "11>11LP.DAT", "/v", "A:X", "a|b >c"}, "NUL")), 0);
    EXPECT_EQ(read_file(path("args")), "A\n11>11LP.DAT\n/v\nA:X\na|b >c\n");
    for (const char* name : {"11LP.DAT", "c"}) EXPECT_FALSE(fs::exists(path(name))) << name;

    // COPY and PRINT take each word for the one file it names: no pattern, no switch.
    write_file(path("a>b.prn"), "odd name\r\n");
    write_file(path("2E905L33.PRN"), "report\r\n");
    EXPECT_EQ(command_processor(plain_command("COPY", {"A>B.PRN", path("floppy").string()}, "NUL")), 0);
    EXPECT_EQ(read_file(path("floppy/a>b.prn")), "odd name\r\n");
    EXPECT_FALSE(fs::exists(path("b.PRN")));
    EXPECT_EQ(command_processor(plain_command("COPY", {"*.PRN", path("floppy").string()}, "NUL")), 1);
    EXPECT_FALSE(fs::exists(path("floppy/2E905L33.PRN")));
    EXPECT_EQ(command_processor(plain_command("COPY", {"/V", "2E905L33.PRN", path("floppy").string()}, "NUL")), 1);
    EXPECT_FALSE(fs::exists(path("floppy/2E905L33.PRN")));
    env_set("KADENTRA_PRINTER", path("printer.out").string());
    EXPECT_EQ(command_processor(plain_command("PRINT", {"*.PRN", "/T"}, "NUL")), 1);
    EXPECT_FALSE(fs::exists(path("printer.out")));
    EXPECT_EQ(command_processor(plain_command("PRINT", {"a>b.prn"}, "NUL")), 0);
    EXPECT_EQ(read_file(path("printer.out")), "odd name\r\n");
}

TEST_F(Services, AChildsCtrlCIsTheChildsAlone) {
    // The child interrupts its parent, as a Ctrl-C on the terminal they share would: the parent is not
    // touched, and the child itself still dies of its own interrupt.
    ChildResult r = run_and_wait("/bin/sh", {"-c", "kill -INT $PPID; kill -INT $$; exit 0"});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.code, 128 + SIGINT);
}

TEST_F(Services, StandInOutputGoesToTheNamedFileAndDriveLettersNameTheirDirectories) {
    env_set("KADENTRA_DRIVE_A", path("floppy").string());
    write_file(dir_.path() / "bin" / "pkxarc", "#!/bin/sh\nprintf '%s|' \"$@\"\necho\n");
    fs::permissions(dir_.path() / "bin" / "pkxarc", fs::perms::owner_all);
    EXPECT_EQ(command_processor("pkxarc/v A:*.ARC >ranvok.lst"), 0);
    EXPECT_EQ(read_file(path("ranvok.lst")), "/v|" + path("floppy").string() + "/*.ARC|\n");
    EXPECT_EQ(command_processor("pkxarc/v x >>ranvok.lst"), 0);
    EXPECT_NE(read_file(path("ranvok.lst")).find("/v|x|"), std::string::npos);
}

TEST_F(Services, CopyTakesFilesAndPatternsToADriveOrAFile) {
    env_set("KADENTRA_DRIVE_A", path("floppy").string());
    fs::create_directory(path("floppy"));
    write_file(path("2E905L33.PRN"), "report one\r\n");
    write_file(path("2E905L34.prn"), "report two\r\n");
    write_file(path("a;b$(x).PRN"), "odd name\r\n");

    EXPECT_EQ(command_processor("COPY>NUL 2e905l33.prn A:"), 0);  // found without regard to case
    EXPECT_EQ(read_file(path("floppy/2E905L33.PRN")), "report one\r\n");
    EXPECT_EQ(command_processor("COPY *.PRN A:\\ >copy.txt"), 0);
    EXPECT_TRUE(fs::exists(path("floppy/2E905L34.prn")));
    EXPECT_NE(read_file(path("copy.txt")).find("3 file(s) copied"), std::string::npos);
    EXPECT_EQ(command_processor("COPY>NUL a;b$(x).PRN c:SAVED.TXT"), 0);
    EXPECT_EQ(read_file(path("SAVED.TXT")), "odd name\r\n");

    EXPECT_EQ(command_processor("COPY>NUL MISSING.PRN A:"), 1);
    EXPECT_EQ(command_processor("COPY>NUL 2E905L33.PRN 2E905L33.PRN"), 1);  // not onto itself
    EXPECT_EQ(read_file(path("2E905L33.PRN")), "report one\r\n");
    EXPECT_EQ(command_processor("COPY>NUL 2E905L33.PRN Q:"), 1);  // a drive with nothing behind it
}

TEST_F(Services, CopyAndCommandOutputNeverGoThroughALinkNorIntoAFifo) {
    env_set("KADENTRA_DRIVE_A", path("floppy").string());
    fs::create_directory(path("floppy"));
    write_file(path("2E905L33.PRN"), "report one\r\n");
    write_file(path("11LP.DAT"), "station");
    write_file(dir_.path() / "bin" / "pkxarc", "#!/bin/sh\necho listed\n");
    fs::permissions(dir_.path() / "bin" / "pkxarc", fs::perms::owner_all);
    // A copy onto something planted on the drive is refused, at once for a FIFO that no one reads.
    fs::create_symlink("../11LP.DAT", path("floppy/LINKED.PRN"));
    ASSERT_EQ(::mkfifo(path("floppy/PIPE.PRN").c_str(), 0644), 0);
    EXPECT_EQ(command_processor("COPY>NUL 2E905L33.PRN A:LINKED.PRN"), 1);
    EXPECT_EQ(command_processor("COPY>NUL 2E905L33.PRN A:PIPE.PRN"), 1);
    EXPECT_EQ(read_file(path("11LP.DAT")), "station");
    // A second name of the drive's archive under the target's name is replaced, the archive left whole.
    write_file(path("floppy/KDNT-FM.ARC"), "archive");
    fs::create_hard_link(path("floppy/KDNT-FM.ARC"), path("floppy/SECOND.PRN"));
    EXPECT_EQ(command_processor("COPY>NUL 2E905L33.PRN A:SECOND.PRN"), 0);
    EXPECT_EQ(read_file(path("floppy/SECOND.PRN")), "report one\r\n");
    EXPECT_EQ(read_file(path("floppy/KDNT-FM.ARC")), "archive");
    EXPECT_FALSE(fs::exists(path("floppy/SECOND.PRN.$$$")));
    // A directory or FIFO under the copy's own scratch name stops the copy; the target stays as it was.
    fs::create_directory(path("floppy/SECOND.PRN.$$$"));
    write_file(path("2E905L33.PRN"), "report two\r\n");
    EXPECT_EQ(command_processor("COPY>NUL 2E905L33.PRN A:SECOND.PRN"), 1);
    fs::remove(path("floppy/SECOND.PRN.$$$"));
    ASSERT_EQ(::mkfifo(path("floppy/SECOND.PRN.$$$").c_str(), 0644), 0);
    EXPECT_EQ(command_processor("COPY>NUL 2E905L33.PRN A:SECOND.PRN"), 1);
    EXPECT_EQ(read_file(path("floppy/SECOND.PRN")), "report one\r\n");
    write_file(path("2E905L33.PRN"), "report one\r\n");
    // Output made afresh over a link replaces the link, never what it leads to; added to, it is refused.
    fs::create_symlink("11LP.DAT", path("ranvok.lst"));
    EXPECT_EQ(command_processor("pkxarc/v A:*.ARC >ranvok.lst"), 0);
    EXPECT_FALSE(fs::is_symlink(path("ranvok.lst")));
    EXPECT_EQ(read_file(path("ranvok.lst")), "listed\n");
    fs::remove(path("ranvok.lst"));
    fs::create_symlink("11LP.DAT", path("ranvok.lst"));
    EXPECT_NE(command_processor("pkxarc/v A:*.ARC >>ranvok.lst"), 0);
    EXPECT_EQ(command_processor("COPY 2E905L33.PRN A: >>ranvok.lst"), 0);  // its report has nowhere to go
    EXPECT_EQ(read_file(path("11LP.DAT")), "station");
    fs::remove(path("ranvok.lst"));
    ASSERT_EQ(::mkfifo(path("ranvok.lst").c_str(), 0644), 0);
    EXPECT_NE(command_processor("pkxarc/v A:*.ARC >ranvok.lst"), 0);
}

TEST_F(Services, PrintGoesToThePrinterElseTheSpoolerElseTheFileIsKept) {
    write_file(path("2E905L33.PRN"), "line\r\n");
    env_set("PATH", path("tools").string());  // no lp here yet

    EXPECT_EQ(command_processor("PRINT 2E905L33.PRN >NUL"), 3);
    EXPECT_EQ(print_file("2E905L33.PRN"), PrintOutcome::Kept);
    EXPECT_TRUE(fs::exists(path("2E905L33.PRN")));
    EXPECT_FALSE(printer_ready(1));

    stand_in(path("tools"), "lp", path("spooled").string());
    EXPECT_EQ(command_processor("PRINT 2E905L33.PRN >NUL"), 0);
    EXPECT_EQ(read_file(path("spooled")), "-s\n./2E905L33.PRN\n");
    write_file(path("tools/lp"), "#!/bin/sh\nexit 1\n");
    EXPECT_EQ(command_processor("PRINT 2E905L33.PRN >NUL"), 1) << "a refused spool is not printing";

    env_set("KADENTRA_PRINTER", path("printer.out").string());
    EXPECT_TRUE(printer_ready(1));
    EXPECT_EQ(command_processor("PRINT 2E905L33.PRN >NUL"), 0);
    EXPECT_EQ(command_processor("PRINT 2E905L33.PRN >NUL"), 0);
    EXPECT_EQ(read_file(path("printer.out")), "line\r\nline\r\n");  // a printer file is added to
    EXPECT_EQ(command_processor("print/t >nul"), 0);
    env_set("KADENTRA_PRINTER", "/dev/full");
    EXPECT_EQ(print_file("2E905L33.PRN"), PrintOutcome::Failed);
    env_set("KADENTRA_PRINTER", path("no/such/dir/printer").string());
    EXPECT_FALSE(printer_ready(1));
}

TEST_F(Services, DrivesAndDosPaths) {
    EXPECT_EQ(drive_directory('A'), "backup");  // in the station directory
    EXPECT_EQ(drive_directory('b'), std::nullopt);
    EXPECT_EQ(drive_directory('C'), std::nullopt);  // the station's own drive is no diskette
    env_set("KADENTRA_DRIVE_B", path("floppy").string());
    env_set("KADENTRA_DRIVE_A", path("usb").string());
    EXPECT_EQ(drive_directory('b'), path("floppy").string());
    EXPECT_EQ(drive_directory('A'), path("usb").string());

    struct Case {
        const char* dos;
        std::optional<std::string> want;
    } cases[] = {
        {"A:\\REPORTS\\X.PRN", path("usb").string() + "/REPORTS/X.PRN"},
        {"b:x.prn", path("floppy").string() + "/x.prn"},
        {"A:", path("usb").string()},
        {"C:X.PRN", "./X.PRN"},
        {"REPORTS\\X.PRN", "REPORTS/X.PRN"},
        {"Q:X.PRN", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(dos_path(c.dos), c.want) << c.dos;

    EXPECT_EQ(drive_free_space('A'), std::nullopt);  // nothing there yet
    fs::create_directory(path("usb"));
    EXPECT_GT(drive_free_space('A').value_or(0), 0u);
    EXPECT_GT(drive_free_space('C').value_or(0), 0u);
}

TEST_F(Services, KadentraNowFixesTheClockAndABadValueEndsTheProgram) {
    env_set("KADENTRA_NOW", "2027-03-15T09:05:42");
    EXPECT_EQ(clock_now(), (ClockReading{2027, 3, 15, 9, 5, 42, 0}));
    env_set("KADENTRA_NOW", "2028-02-29T23:59:59");
    EXPECT_EQ(clock_now(), (ClockReading{2028, 2, 29, 23, 59, 59, 0}));
    for (const char* bad : {"2027-03-15", "2027-03-15 09:05:42", "2027-13-01T00:00:00", "2027-02-29T00:00:00",
                            "2027-03-15T24:00:00", "2027-03-15T09:05:42Z", "tomorrow", "1979-12-31T23:59:59",
                            "2073-01-01T00:00:00"}) {
        env_set("KADENTRA_NOW", bad);
        EXPECT_THROW(clock_now(), Fatal) << bad;
    }
    env_set("KADENTRA_NOW", "9999-12-31T23:59:59");
    try {
        clock_now();
        ADD_FAILURE() << "a year the station cannot hold is taken";
    } catch (const Fatal& f) {
        EXPECT_EQ(std::string(f.what()), "KADENTRA_NOW gives the year 9999, not one from 1980 to 2072");
    }
    env_unset("KADENTRA_NOW");
    ClockReading now = clock_now();
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12 && now.hundredth >= 0 && now.hundredth < 100);
}

}  // namespace
}  // namespace kad
