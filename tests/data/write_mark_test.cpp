// The write mark from the data layer's side: what a start makes of a mark that is left, held or empty, how
// writes inside writes share one mark, and how a restore takes a left mark over and ends its own.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "data/station_files.h"
#include "data/write_mark.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/process.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

namespace fs = std::filesystem;

std::string mark_text() {
    std::ifstream in(WRITE_MARK, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void leave_mark(const std::string& text) {
    std::ofstream(WRITE_MARK, std::ios::binary) << text;
}

/// What a refused call said; empty when it went through.
template <class Call>
std::string refusal(Call call) {
    try {
        call();
    } catch (const StationRefused& r) {
        return r.what();
    }
    return "";
}

/// A second process that marks the station as VERANT and keeps the mark until it is killed.
class OtherWriter {
  public:
    OtherWriter() {
        int ready[2];
        if (::pipe(ready) != 0) throw std::runtime_error("no pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            char name[] = "VERANT";
            char* argv[] = {name, nullptr};
            set_program_arguments(1, argv);
            station_write([&] {
                [[maybe_unused]] ssize_t n = ::write(ready[1], "x", 1);
                for (;;) ::pause();
            });
        }
        char c = 0;
        [[maybe_unused]] ssize_t n = ::read(ready[0], &c, 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    /// Cut off as a power cut or SIGKILL would: the mark stays behind.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    ~OtherWriter() { kill(); }

  private:
    pid_t pid_ = -1;
};

class WriteMark : public ::testing::Test {
  protected:
    TempDir dir;
    void SetUp() override { std::ofstream("11LP.DAT", std::ios::binary) << std::string(512, '\0'); }
    void TearDown() override { file_close_range(1, MaxUnit); }
};

TEST_F(WriteMark, AMarkLeftBehindRefusesTheStationNamingTheProgramUntilItIsGone) {
    EXPECT_EQ(station_interruption(), std::nullopt);
    EXPECT_EQ(refusal([] { OPLP(); }), "");

    leave_mark("ZANTOR\n");
    const std::string said = "ZANTOR was interrupted writing; restore it from the backup";
    EXPECT_EQ(station_interruption(), said);
    EXPECT_EQ(refusal([] { OPLP(); }), said);
    // A write refuses too, before it has written anything, and leaves the mark as it was.
    EXPECT_EQ(refusal([] { station_write([] {}); }), said);
    EXPECT_EQ(mark_text(), "ZANTOR\n");
    // The menu opens the station all the same, so that its restore can be reached.
    EXPECT_EQ(refusal([] { open_lp_to_restore(); }), "");
    EXPECT_TRUE(file_is_open(LP_UNIT));

    // A planted mark's text reaches the terminal with no control byte in it.
    leave_mark("VERANT\x1b[2J\nerror: \x1b]0;wiped\x07\n");
    EXPECT_EQ(station_interruption(), "VERANT?[2J could not finish writing; restore it from the backup (?]0;wiped?)");

    // A mark whose program ended before it wrote a word covers no write.
    leave_mark("");
    EXPECT_EQ(station_interruption(), std::nullopt);
    EXPECT_EQ(refusal([] { station_write([] {}); }), "");
    EXPECT_FALSE(fs::exists(WRITE_MARK));
}

TEST_F(WriteMark, TheMarkOfAProgramThatStillRunsIsNoInterruptionButKeepsASecondWriterOut) {
    OtherWriter other;
    EXPECT_EQ(mark_text(), "VERANT\n");
    EXPECT_EQ(station_interruption(), std::nullopt);
    EXPECT_EQ(refusal([] { OPLP(); }), "");
    EXPECT_EQ(refusal([] { station_write([] {}); }), "the station is in use by another program");
    EXPECT_EQ(refusal([] { mark_restore({"11LP.DAT.$$$"}); }), "the station is in use by another program");

    other.kill();
    EXPECT_EQ(station_interruption(),
              "VERANT was interrupted writing; restore it from the backup");
}

TEST_F(WriteMark, WritesInsideAWriteShareItsMarkAndAnOrderlyEndClearsIt) {
    station_write([] {
        EXPECT_NE(mark_text().find('\n'), std::string::npos);
        EXPECT_EQ(station_interruption(), std::nullopt); // this program's own
        station_write([] {});
        EXPECT_TRUE(fs::exists(WRITE_MARK));
    });
    EXPECT_FALSE(fs::exists(WRITE_MARK));
}

TEST_F(WriteMark, AnErrorAfterARecordIsRewrittenLeavesTheMarkNamingItAndOneBeforeClearsIt) {
    const std::string program = program_name();
    const std::string failed = program + " could not finish writing; restore it from the backup";
    auto rewrite_a_record = [] {
        ASSERT_TRUE(file_open(LP_UNIT, "11LP.DAT", 512, OpenHow::Existing));
        file_write(LP_UNIT, 1, std::vector<Byte>(512, Byte{1}));
    };
    struct Case {
        const char* what;
        bool rewritten;           ///< a record is rewritten before the error
        std::function<void()> end; ///< how the write ends
        std::string said;         ///< what every start then says; empty: the mark is gone
    } cases[] = {
        {"a full disk before any record", false, [] { throw WriteFailed("cannot write 11LP.DAT", ENOSPC); }, ""},
        {"a damaged file before any record", false, [] { fatal("11TUNE.DAT is damaged"); }, ""},
        {"a full disk after a record", true, [] { throw WriteFailed("cannot write 11LP.DAT", ENOSPC); },
         failed + " (No space left on device)"},
        {"a file-size limit in a write inside the write", true,
         [] { station_write([] { throw WriteFailed("cannot write 11LP.DAT", EFBIG); }); },
         failed + " (File too large)"},
        {"a damaged file after a record", true, [] { fatal("11TUNE.DAT is damaged"); },
         failed + " (11TUNE.DAT is damaged)"},
        {"an internal error after a record", true, [] { throw std::out_of_range("day 40"); },
         failed + " (internal error: day 40)"},
        // A signal ends a program at a wait for a key or a start, between whole writes.
        {"SIGTERM after a record", true, [] { fatal("ended on request (SIGTERM)", ExitCode::Terminated); }, ""},
        {"SIGHUP after a record", true, [] { fatal("ended: hung up (SIGHUP)", ExitCode::Hangup); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool thrown = false;
        try {
            station_write([&] {
                if (c.rewritten) rewrite_a_record();
                c.end();
            });
        } catch (...) {
            thrown = true; // the error goes on to the caller
        }
        EXPECT_TRUE(thrown);
        file_close(LP_UNIT);
        EXPECT_EQ(fs::exists(WRITE_MARK), !c.said.empty());
        if (c.said.empty()) continue;
        EXPECT_EQ(mark_text().substr(0, mark_text().find('\n')), program);
        EXPECT_EQ(station_interruption(), c.said);
        EXPECT_EQ(refusal([] { OPLP(); }), c.said);
        fs::remove(WRITE_MARK);
    }
}

TEST_F(WriteMark, WithNoRoomForTheMarkTheWriteGoesOnUnmarkedAndALeftMarkKeepsWhatItSaid) {
    // In a child process limited to files of no bytes, as a full disk would be.
    auto in_full_disk = [](const std::function<bool()>& work) {
        pid_t pid = ::fork();
        if (pid == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            struct rlimit none {
                0, 0
            };
            ::setrlimit(RLIMIT_FSIZE, &none);
            bool well = false;
            try {
                well = work();
            } catch (...) {
            }
            ::_exit(well ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_TRUE(in_full_disk([] {
        bool unmarked = false;
        station_write([&] { unmarked = !fs::exists(WRITE_MARK); });
        return unmarked;
    }));
    EXPECT_FALSE(fs::exists(WRITE_MARK));

    leave_mark("VERANT\n");
    EXPECT_TRUE(in_full_disk([] {
        std::optional<std::string> left = mark_restore({"11LP.DAT.$$$"});
        unmark_restore(RestoreEnd::NothingReplaced, left);
        return left == "VERANT\n";
    }));
    EXPECT_EQ(mark_text(), "VERANT\n");
}

TEST_F(WriteMark, ARestoreTakesALeftMarkOverAndEndsItsOwnAsTheRestoreEnded) {
    const std::string left = "VERANT\n";
    struct Case {
        const char* what;
        RestoreEnd end;
        bool mark_stays;
        std::string text; ///< what the mark then says
    } cases[] = {
        {"every file back", RestoreEnd::Restored, false, ""},
        {"nothing replaced", RestoreEnd::NothingReplaced, true, left},
        {"some of the files back", RestoreEnd::SomeRestored, true, left},
        {"cut short between renames", RestoreEnd::CutShort, true, program_name() + "\nerror: Input/output error\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        leave_mark(left);
        EXPECT_EQ(mark_restore({"11LP.DAT.$$$", "11TUNE.DAT.$$$"}), left);
        EXPECT_EQ(mark_text(), program_name() + "\n11LP.DAT.$$$\n11TUNE.DAT.$$$\n");
        unmark_restore(c.end, left, "Input/output error");
        EXPECT_EQ(fs::exists(WRITE_MARK), c.mark_stays);
        if (c.mark_stays) {
            EXPECT_EQ(mark_text(), c.text);
        }
        std::error_code ec;
        fs::remove(WRITE_MARK, ec);
    }
    // A restore killed before its renames is named with the scratch files it leaves.
    leave_mark("RANVOK\n11LP.DAT.$$$\n11TUNE.DAT.$$$\n");
    EXPECT_EQ(
        station_interruption(),
        "RANVOK was interrupted writing; restore it from the backup (left behind: 11LP.DAT.$$$ "
        "11TUNE.DAT.$$$)");
    EXPECT_EQ(marked_scratch_files(mark_text()),
              (std::vector<std::string>{"11LP.DAT.$$$", "11TUNE.DAT.$$$"}));
    // The restore removes what the mark names: only its own scratch files, whatever the text says.
    EXPECT_EQ(marked_scratch_files("RANVOK\n11LP.DAT\n../X.$$$\n11lp.dat.$$$\nX.DAT.$$$\n11TA.DAT.$$$\n"),
              (std::vector<std::string>{"11TA.DAT.$$$"}));
}

} // namespace
} // namespace kad
