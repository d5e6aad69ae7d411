/*
 * Drives the file layer from record and text units, which are addressed by number, down to the
 * plain opens and fresh writes. Each test makes a TempDir before it touches a file, and the bare
 * names after it are looked up there. Failure shows in two ways: a refused open returns false and
 * leaves its reason in last_file_error, while a failed write on a unit throws Fatal. An open unit
 * stays open until it is closed by number, so tests close a unit before they use its number again.
 * Tests that change the printer's environment variable put it back at their end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/fatal.h"
#include "platform/files.h"
#include "tests/support/file_takes.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

// Records count from 1. Only record 2 is written, yet the file then holds two records, since the
// write lands behind the space of record 1.
TEST(Files, RecordsAreReadAndWrittenWholeAndUnwrittenBytesStay) {
    TempDir dir;
    ASSERT_TRUE(file_open(13, "11lp.dat", 512, OpenHow::CreateIfMissing));
    std::vector<Byte> full(512, 0xAA);
    file_write(13, 2, full);
    std::array<Byte, 4> head{1, 2, 3, 4};
    file_write(13, 2, head);  // a shorter record keeps the bytes behind it
    std::vector<Byte> back(512);
    EXPECT_EQ(file_read(13, 2, back), 512u);
    EXPECT_EQ(back[0], 1);
    EXPECT_EQ(back[4], 0xAA);
    EXPECT_EQ(file_records(13), 2);
    EXPECT_EQ(file_read(13, 5, back), 0u);  // past the end reads as zeros
    // The buffer still held record 2 from the read above, so a zero here shows that the read
    // clears it and does not just leave it alone.
    EXPECT_EQ(back[0], 0);
    file_close(13);
}

TEST(Files, NamesMatchWithoutRegardToCase) {
    TempDir dir;
    std::ofstream("11TUNE.DAT") << "x";
    EXPECT_TRUE(file_open(14, "11tune.dat", 84, OpenHow::Existing));
    // The unit reports the name as it is spelled on disk, not as the caller asked for it.
    EXPECT_EQ(file_path(14), "11TUNE.DAT");
    file_close(14);
    EXPECT_FALSE(file_open(14, "missing.dat", 84, OpenHow::Existing));
}

// The second open comes from the same process on another unit, and it is refused all the same.
TEST(Files, AnExclusiveOpenShutsOutEveryOtherOpen) {
    TempDir dir;
    std::ofstream("11TUNE.DAT") << "x";
    ASSERT_TRUE(file_open(14, "11TUNE.DAT", 84, OpenHow::Existing, Sharing::Exclusive));
    EXPECT_FALSE(file_open(30, "11TUNE.DAT", 84, OpenHow::Existing));
    EXPECT_EQ(file_error_text(last_file_error()), "in use by another program");
    // Replace would empty the file, so the refusal has to come before any truncation; the one byte
    // must still be there.
    EXPECT_FALSE(file_open(30, "11TUNE.DAT", 84, OpenHow::Replace));
    EXPECT_EQ(std::filesystem::file_size("11TUNE.DAT"), 1u) << "a refused open emptied the file";
    file_close(14);
    EXPECT_TRUE(file_open(30, "11TUNE.DAT", 84, OpenHow::Existing));
    file_close(30);
}

// Case is ignored and a question mark stands for one character, so A?.PRN takes AB.PRN but not
// ABC.PRN. A star runs across the dot, so 11* takes 11TUNE.DAT, while the bare 11TUNE does not.
TEST(Files, DosPatterns) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.PRN", "report.prn", true}, {"*.PRN", "report.prt", false}, {"11*", "11TUNE.DAT", true},
        {"11*.DAT", "11QTEST.DAT", true}, {"11*.DAT", "12QTEST.DAT", false}, {"A?.PRN", "AB.PRN", true},
        {"A?.PRN", "ABC.PRN", false}, {"11TUNE", "11TUNE.DAT", false},
    };
    for (const auto& c : cases) EXPECT_EQ(dos_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    EXPECT_TRUE(is_8_3_name("11QTEST.DAT"));
    EXPECT_FALSE(is_8_3_name("longer-name.dat"));
    // The stem fits, but an extension of four letters is one too many.
    EXPECT_FALSE(is_8_3_name("A.HTML"));
}

TEST(Files, TextLinesRoundTrip) {
    TempDir dir;
    ASSERT_TRUE(file_open_text(9, "TEMP01.DAT", TextMode::Write, OpenHow::Replace));
    file_write_line(9, "first");
    file_write_line(9, "second");
    file_close(9);
    ASSERT_TRUE(file_open_text(9, "temp01.dat", TextMode::Read));
    std::string line;
    ASSERT_TRUE(file_read_line(9, line));
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(file_read_line(9, line));
    EXPECT_EQ(line, "second");
    // The end of the file is a plain false, not an error that throws, so callers can loop on the
    // result.
    EXPECT_FALSE(file_read_line(9, line));
    file_close(9);
}

// With a block of 16, "one" and "two" take 5 bytes each with their line ends, so 10 wait. "three"
// brings 7 more, and all 17 go out together, not cut at 16. The flush then sends the 4 bytes of
// "four", which has no line end, making 21.
TEST(Files, AGatheredTextUnitWritesInBlocksAndEverythingByItsFlushOrClose) {
    TempDir dir;
    const auto size = [] { return std::filesystem::file_size("REPORT.PRN"); };
    ASSERT_TRUE(file_open_text(9, "REPORT.PRN", TextMode::Write, OpenHow::Replace));
    file_gather_writes(9, 16);
    file_write_line(9, "one");
    file_write_line(9, "two");
    EXPECT_EQ(size(), 0u) << "less than a block waits";
    file_write_line(9, "three");
    EXPECT_EQ(size(), 17u) << "a full block goes out whole";
    file_write_bytes(9, "four");
    file_flush(9);
    EXPECT_EQ(size(), 21u);
    file_write_line(9, "five");
    // Unit 9 lies in this range, and closing it must send the 7 bytes less one of "five" and its
    // line end, 6 in all, that still wait.
    file_close_range(1, 49);  // as before the start of another program
    std::ifstream in("REPORT.PRN", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "one\r\ntwo\r\nthree\r\nfourfive\r\n");
}

TEST(Files, AFailedWriteEndsTheProgramNamingTheFile) {
    TempDir dir;
    // Written at once, or gathered and sent as the unit closes: the failure is told either way, and the
    // unit is closed after it.
    for (std::size_t block : {std::size_t{0}, std::size_t{4096}}) {
        // A block of 0 sends each line at once, so file_write_line throws. With 4096 the short
        // line waits and the failure first appears in file_close, which is why both calls stand
        // inside the try.
        ASSERT_TRUE(file_open_text(9, "FULL.PRN", TextMode::Write, OpenHow::Replace));
        file_gather_writes(9, block);
        try {
            // The full disk lasts only as long as this object, which is destroyed before the
            // handler runs.
            FullDisk full;
            file_write_line(9, "line");
            file_close(9);
            ADD_FAILURE() << "the write was not refused, block " << block;
        } catch (const Fatal& f) {
            EXPECT_NE(std::string(f.what()).find("cannot write FULL.PRN"), std::string::npos) << f.what();
        }
        // Closing again after the failure must neither throw nor try the lost line once more.
        file_close(9);
        EXPECT_FALSE(file_is_open(9)) << block;
    }
}

}  // namespace
}  // namespace kad

namespace kad {
namespace {

TEST(Files, PrnIsThePrinterAndNulTakesEverything) {
    TempDir dir;
    const char* was = std::getenv("KADENTRA_PRINTER");
    // The value is copied because the pointer from getenv may not survive a later setenv. An unset
    // variable is kept apart from an empty one, so that it can be unset again.
    std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
    ::unsetenv("KADENTRA_PRINTER");
    EXPECT_FALSE(file_open_text(6, "PRN", TextMode::Write));
    EXPECT_EQ(last_file_error(), ENODEV);

    ::setenv("KADENTRA_PRINTER", (dir.path() / "printer.out").c_str(), 1);
    for (const char* line : {"first report", "second report"}) {
        // The open asks for Replace, yet the second report must not wipe out the first: output to
        // the printer adds up, as on paper.
        ASSERT_TRUE(file_open_text(6, "prn", TextMode::Write, OpenHow::Replace));
        file_write_line(6, line);
        file_close(6);
    }
    std::ifstream in(dir.path() / "printer.out");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "first report\r\nsecond report\r\n");

    ASSERT_TRUE(file_open_text(6, "NUL", TextMode::Write));
    file_write_line(6, "gone");
    file_close(6);
    if (saved) ::setenv("KADENTRA_PRINTER", saved->c_str(), 1);
    else ::unsetenv("KADENTRA_PRINTER");
}

}  // namespace
}  // namespace kad

namespace kad {
namespace {

TEST(Files, AWrittenTextFileHoldsOnlyWhatWasWritten) {
    TempDir dir;
    std::ofstream("SCHD.TRN") << "a much longer line that was there before\r\nand another\r\n";
    // Existing means only that the file must be there; Write mode still empties it. "short" and
    // its line end leave 7 bytes, and the appended "added" makes 14.
    ASSERT_TRUE(file_open_text(9, "schd.trn", TextMode::Write, OpenHow::Existing));
    file_write_line(9, "short");
    file_close(9);
    EXPECT_EQ(std::filesystem::file_size("SCHD.TRN"), 7u);
    ASSERT_TRUE(file_open_text(9, "schd.trn", TextMode::Append));
    file_write_line(9, "added");
    file_close(9);
    EXPECT_EQ(std::filesystem::file_size("SCHD.TRN"), 14u);
}

}  // namespace
}  // namespace kad

namespace kad {
namespace {

TEST(Files, AReadOnlyFileIsReadAndAWriteToItEndsTheProgramNamingIt) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    TempDir dir;
    std::ofstream("11LP.DAT") << std::string(512, 'x');
    std::filesystem::permissions("11LP.DAT", std::filesystem::perms::owner_read);
    // The open succeeds without write permission, so a station that can only be read can still be
    // looked at; the refusal waits for the first write.
    ASSERT_TRUE(file_open(13, "11LP.DAT", 512, OpenHow::Existing));
    std::vector<Byte> record(512);
    EXPECT_EQ(file_read(13, 1, record), 512u);
    try {
        file_write(13, 1, record);
        FAIL() << "the write was not refused";
    } catch (const Fatal& f) {
        EXPECT_EQ(std::string(f.what()), "cannot write 11LP.DAT: Permission denied");
    }
    file_close(13);
}

}  // namespace
}  // namespace kad

namespace kad {
namespace {

namespace fs = std::filesystem;

/// What can stand under a name that a program opens.
enum class Under { LinkToFile, DanglingLink, Fifo, Directory };

/// Puts `under` at NAME in the current directory; the link leads to TARGET, which holds "kept".
void plant(Under under) {
    // TARGET is made in every case, so the tests can check that it is untouched whatever stands at
    // NAME.
    std::ofstream("TARGET") << "kept";
    switch (under) {
    case Under::LinkToFile: fs::create_symlink("TARGET", "NAME"); break;
    // GONE does not exist, so an open that followed the link and created the file would give
    // itself away by making it.
    case Under::DanglingLink: fs::create_symlink("GONE", "NAME"); break;
    // A fatal assertion returns from the function it stands in, which must therefore return void.
    case Under::Fifo: ASSERT_EQ(::mkfifo("NAME", 0644), 0); break;
    case Under::Directory: fs::create_directory("NAME"); break;
    }
}

TEST(Opener, OnlyAPlainFileIsOpenedAndNothingElseIsWrittenThroughOrWaitedOn) {
    // A FIFO with no writer would hold a reader, and one with no reader a writer, for ever: these end at once.
    struct Way {
        const char* what;
        std::function<bool()> open;
    } ways[] = {
        {"read", [] { return read_plain_file("NAME").has_value(); }},
        {"written in place", [] {
             int fd = open_plain("NAME", FileAccess::Write, OpenHow::Replace);
             if (fd >= 0) ::close(fd);
             return fd >= 0;
         }},
        {"a record unit", [] { return file_open(20, "NAME", 10, OpenHow::CreateIfMissing); }},
        {"a text unit written", [] { return file_open_text(20, "NAME", TextMode::Write); }},
        {"a text unit read", [] { return file_open_text(20, "NAME", TextMode::Read); }},
    };
    // Four kinds under five ways of opening make twenty cases, each in a directory of its own so
    // that nothing planted is left for the next.
    for (Under under : {Under::LinkToFile, Under::DanglingLink, Under::Fifo, Under::Directory}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.what) + ", case " + std::to_string(static_cast<int>(under)));
            TempDir dir;
            plant(under);
            EXPECT_FALSE(way.open());
            EXPECT_EQ(last_file_error(), NotPlainFile);
            EXPECT_NE(file_error_text(last_file_error()).find("not a plain file"), std::string::npos);
            // The unit was never opened, so this also relies on file_close accepting a closed
            // unit.
            file_close(20);
            EXPECT_EQ(read_file("TARGET"), "kept");
            EXPECT_FALSE(fs::exists("GONE"));
        }
    }
}

TEST(Opener, AFreshFileReplacesALinkOrALeftFileItselfAndRefusesAnythingElse) {
    for (Under under : {Under::LinkToFile, Under::DanglingLink, Under::Fifo, Under::Directory}) {
        SCOPED_TRACE(static_cast<int>(under));
        TempDir dir;
        plant(under);
        // Either kind of link can be replaced, since only the name is given up. A FIFO or a
        // directory is refused and stays.
        const bool replaceable = under == Under::LinkToFile || under == Under::DanglingLink;
        EXPECT_EQ(write_fresh_file("NAME", "new", Sync::Yes), replaceable ? 0 : NotPlainFile);
        EXPECT_EQ(read_file("TARGET"), "kept");
        EXPECT_FALSE(fs::exists("GONE"));
        if (replaceable) {
            EXPECT_FALSE(fs::is_symlink("NAME"));
            EXPECT_EQ(read_file("NAME"), "new");
        }
    }
    TempDir dir;
    std::ofstream("TARGET") << "kept";
    fs::create_hard_link("TARGET", "NAME");  // a second name of another file: only the name goes
    // Emptying NAME in place would change TARGET too, as both names share one file. The new text
    // must therefore go into a new file that takes over the name.
    EXPECT_EQ(write_fresh_file("NAME", "new", Sync::No), 0);
    EXPECT_EQ(read_file("TARGET"), "kept");
    EXPECT_EQ(read_file("NAME"), "new");
}

// The guard works on names and on the files behind them. 11NEW.DAT and drive/other.arc do not
// exist and are refused by name alone, while prn.lnk, second and archive.out have harmless names
// but lead to guarded files. /dev/null is taken, so the rule that only plain files are opened does
// not bind the printer.
TEST(Opener, ThePrinterIsADeviceOrAFileButNeverAStationFileTheMarkOrAnArchive) {
    TempDir dir;
    const char* was = std::getenv("KADENTRA_PRINTER");
    std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
    std::ofstream("11LP.DAT") << "station";
    std::ofstream("WRITING.MRK") << "";
    fs::create_directory("drive");
    std::ofstream("drive/KDNT-FM.ARC") << "archive";
    fs::create_symlink("11LP.DAT", "prn.lnk");
    fs::create_hard_link("11LP.DAT", "second");
    fs::create_hard_link("drive/KDNT-FM.ARC", "archive.out");  // a second name of an archive, outside the station
    ASSERT_EQ(::mkfifo("unread", 0644), 0);
    struct Row {
        const char* printer;
        int error;  // 0: taken
    } rows[] = {
        {"printer.out", 0}, {"/dev/null", 0}, {"11LP.DAT", GuardedFile}, {"11lp.dat", GuardedFile},
        {"prn.lnk", GuardedFile}, {"second", GuardedFile}, {"WRITING.MRK", GuardedFile}, {"11NEW.DAT", GuardedFile},
        {"drive/KDNT-FM.ARC", GuardedFile}, {"drive/other.arc", GuardedFile}, {"archive.out", GuardedFile},
        {"unread", ENXIO},  // a FIFO that no one reads is refused at once
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.printer);
        ::setenv("KADENTRA_PRINTER", row.printer, 1);
        // A FIFO without a reader would block an ordinary open for writing, so the ENXIO row also
        // shows that this open does not wait.
        const bool opened = file_open_text(6, "PRN", TextMode::Append);
        EXPECT_EQ(opened, row.error == 0);
        if (!opened) {
            EXPECT_EQ(last_file_error(), row.error);
        }
        file_close(6);
    }
    EXPECT_EQ(read_file("11LP.DAT"), "station");
    EXPECT_EQ(read_file("drive/KDNT-FM.ARC"), "archive");
    // A refusal must come before the file is created, or the guarded name would be left behind as
    // an empty file.
    EXPECT_FALSE(fs::exists("11NEW.DAT"));
    EXPECT_FALSE(fs::exists("drive/other.arc"));
    if (saved) ::setenv("KADENTRA_PRINTER", saved->c_str(), 1);
    else ::unsetenv("KADENTRA_PRINTER");
}

}  // namespace
}  // namespace kad
