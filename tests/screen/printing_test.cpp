/*
 * Runs whole reports through the print calls and compares the exact bytes and messages they leave.
 * SCRSET.PRTMOD picks the destination when OPPRT opens a report; prt_line, FONT and EJECT then add
 * to it, and ENDPRT, given the name OPPRT returned, finishes it and hands it on. Settings, fonts,
 * clock and printer are global state that PrintTest sets up and puts back, so each test states the
 * mode it needs before opening. Print file names follow from the fixed clock at 09:05:42, whose
 * seconds give the letter L.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/process.h"
#include "screen/printing.h"
#include "tests/screen/print_fixture.h"
#include "tests/support/full_disk.h"

namespace kad {
namespace {

namespace fs = std::filesystem;

const std::string ESC = "\x1B";

TEST_F(PrintTest, APrintFileIsNamedForItsMomentAndReceivesEveryLineAsWritten) {
    // Mode 2 writes a print file. OPPRT itself sends the font with letter P, which is why that
    // control string comes first in the file although FONT is not called for it.
    SCRSET.PRTMOD = 2;
    font(1, 'N', ESC + "(s16H");
    font(2, 'P', ESC + "(s10H");
    Text<18> name = OPPRT(TITLES_REPORT);
    EXPECT_EQ(name.view(), "2E905L33.PRN      ");
    EXPECT_EQ(message(), "Print file created 2E905L33");
    prt_line(" TITLES");
    prt_line("15/03/27 is kept whole");
    FONT('N');
    EJECT();
    FONT('X');  // no such font: nothing
    ENDPRT(name);
    EXPECT_EQ(message(), "REPORT SENT TO PRINT FILE MANAGER");
    // In this mode a control string is a record of its own: a NUL byte, the string, then CR LF.
    // The form feed is a line too, and the blank in front of TITLES stays, since carriage control
    // is not acted on here.
    EXPECT_EQ(contents(dir.path() / "2E905L33.PRN"), std::string("\0", 1) + ESC + "(s10H\r\n" + " TITLES\r\n" +
                                                         "15/03/27 is kept whole\r\n" + std::string("\0", 1) + ESC +
                                                         "(s16H\r\n" + "\f\r\n");
}

TEST_F(PrintTest, APrintFileNeverReplacesAnotherOpenedInTheSameTwoSeconds) {
    SCRSET.PRTMOD = 2;
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        // The clock stands still, so the second and third reports find their name taken and move
        // on two seconds each: L (42), M (44), N (46).
        Text<18> name = OPPRT(WORK_SHEET_REPORT);
        prt_line("report " + std::to_string(i));
        ENDPRT(name);
        names.push_back(name.str());
    }
    at("2027-03-15T09:05:43");  // the odd second shares the name of the even one before it
    // Another report number makes another name, so this one gets L although L28 is taken.
    Text<18> other = OPPRT(HOUR_GRID_REPORT);
    ENDPRT(other);
    EXPECT_EQ(names, (std::vector<std::string>{"2E905L28.PRN", "2E905M28.PRN", "2E905N28.PRN"}));
    EXPECT_EQ(other.str(), "2E905L35.PRN");
    EXPECT_EQ(contents(dir.path() / "2E905L28.PRN"), "report 0\r\n");
    EXPECT_EQ(contents(dir.path() / "2E905N28.PRN"), "report 2\r\n");
}

TEST_F(PrintTest, TheLastNameOfTheYearCarriesIntoTheNextDayWhenTaken) {
    SCRSET.PRTMOD = 2;
    // Second 59 is packed as 58, letter T. The second report adds two seconds to that and reaches
    // 1 January 00:00:00, which packs as zeros in front of report 44.
    at("2026-12-31T23:59:59");
    Text<18> first = OPPRT(44);
    ENDPRT(first);
    Text<18> second = OPPRT(44);
    ENDPRT(second);
    EXPECT_EQ(first.str(), "BUN59T44.PRN");
    EXPECT_EQ(second.str(), "00000044.PRN");
}

TEST_F(PrintTest, OnThePrinterOnlyABlankOrPlusIsCarriageControl) {
    SCRSET.PRTMOD = 1;
    // With PRNNO 0 the printer is not checked before the report starts.
    SCRSET.PRNNO = 0;
    env_set("KADENTRA_PRINTER", (dir.path() / "printer.out").string());
    font(1, 'P', ESC + "E");
    msg_show("before");
    Text<18> name = OPPRT(WORK_SHEET_REPORT);
    // For a device the name is no file name: PRN, a blank, a NUL and 13 blanks fill the 18
    // characters.
    EXPECT_EQ(name.view(), std::string("PRN ") + '\0' + std::string(13, ' '));
    prt_line(" first");
    prt_line("+______");
    prt_line("12/25/26 keeps its first digit");
    prt_line("");
    prt_line("0 is no double space");
    ENDPRT(name);
    EXPECT_EQ(message(), "before");  // no readiness check, so no thanks, and no closing message
    // The line end goes out before a line, not after it, so that a plus can send a bare CR and
    // print over the line before. A first character other than blank or plus is text and stays.
    // The end of the report adds the last CR LF and a form feed.
    EXPECT_EQ(contents(dir.path() / "printer.out"),
              ESC + "E" + "\r\nfirst" + "\r______" + "\r\n12/25/26 keeps its first digit" + "\r\n" +
                  "\r\n0 is no double space" + "\r\n\f");
}

TEST_F(PrintTest, OnTheScreenLinesLoseOnlyTheirCarriageControlAndFontsAreSkipped) {
    SCRSET.PRTMOD = 0;
    font(1, 'P', ESC + "E");
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it must be taken out again before the test returns.
    set_console_sink([&](std::string_view line) { lines.emplace_back(line); });
    msg_show("before");
    Text<18> name = OPPRT(15);
    prt_line(" NOT SCHEDULED");
    // The 1 is text here, not a carriage control for a new page, so it must reach the screen.
    prt_line("1 March");
    FONT('P');
    ENDPRT(name);
    set_console_sink(nullptr);
    EXPECT_EQ(name.view(), std::string("CON ") + '\0' + std::string(13, ' '));
    EXPECT_EQ(lines, (std::vector<std::string>{"NOT SCHEDULED", "1 March"}));
    EXPECT_EQ(message(), "before");
}

TEST_F(PrintTest, RawPrintFilesTakeControlStringsAsBareBytes) {
    SCRSET.PRTMOD = 4;
    // The opening font is looked up by its letter, so P works from the third place as well.
    font(3, 'P', ESC + "&k2S");
    Text<18> name = OPPRT(22);
    prt_line(" LIST");
    EJECT();
    ENDPRT(name);
    EXPECT_EQ(message(), "REPORT SENT TO PRINT FILE MANAGER");
    // Unlike mode 2, the control string has no NUL before it and no CR LF after it, and the form
    // feed stands alone. The blank before LIST is still kept.
    EXPECT_EQ(contents(dir.path() / name.str()), ESC + "&k2S LIST\r\n\f");

    SCRSET.PRTMOD = 7;  // beyond the known modes: a raw file, kept without a word at its end
    // The first half left L22 behind, so this report becomes M22. The message checked is the one
    // from opening, which ENDPRT leaves standing.
    ENDPRT(OPPRT(22));
    EXPECT_EQ(message(), "Print file created 2E905M22");
}

TEST_F(PrintTest, ASpooledPrintFileIsShownAsPrintingOnlyWhenTheSpoolerTookIt) {
    SCRSET.PRTMOD = 3;
    struct Case {
        const char* spooler;  // the script of lp; none: there is no spooler
        const char* shown;
    } cases[] = {
        {nullptr, "NO PRINTER, REPORT KEPT AS PRINT FILE 2E905L34"},
        {"exit 1", "PRINTING FAILED, REPORT KEPT AS PRINT FILE 2E905M34"},
        {"/bin/cat \"$2\" > spooled", "NOW PRINTING FILE 2E905N34"},
    };
    for (const auto& c : cases) {
        // PATH holds just the tools directory, so there is no lp until this puts one there, and
        // the script must call cat by its full path. The print file reaches lp as its second
        // argument.
        if (c.spooler) program(tools() / "lp", c.spooler);
        Text<18> name = OPPRT(34);
        prt_line(" ARTISTS");
        ENDPRT(name);
        EXPECT_EQ(message(), c.shown);
        EXPECT_EQ(contents(dir.path() / name.str()), " ARTISTS\r\n") << "the print file stays";
    }
    EXPECT_EQ(contents(dir.path() / "spooled"), " ARTISTS\r\n");
}

TEST_F(PrintTest, APrinterReportWithoutADeviceGoesToTheSpoolerOrIsKept) {
    SCRSET.PRTMOD = 1;
    // The fixture has unset KADENTRA_PRINTER, so there is no device although PRNNO asks for a
    // check.
    SCRSET.PRNNO = 1;  // no device to check: no wait
    font(1, 'P', ESC + "E");
    msg_show("before");
    Text<18> name = OPPRT(28);
    EXPECT_EQ(name.view(), std::string("PRN ") + '\0' + std::string(13, ' '));
    EXPECT_EQ(message(), "before");
    prt_line(" WORK SHEET");
    ENDPRT(name);
    EXPECT_EQ(message(), "NO PRINTER, REPORT KEPT AS PRINT FILE 2E905L28");
    // The kept file holds printer bytes, not the layout of mode 2: no NUL before the control
    // string, the carriage control blank gone, and a form feed at the end.
    EXPECT_EQ(contents(dir.path() / "2E905L28.PRN"), ESC + "E\r\nWORK SHEET\r\n\f");  // as the printer takes it

    program(tools() / "lp", "/bin/cat \"$2\" > spooled");
    msg_show("before");
    ENDPRT(OPPRT(28));
    EXPECT_EQ(message(), "before");
    EXPECT_EQ(contents(dir.path() / "spooled"), ESC + "E\r\n\f");
    // L28 is still there from the first half, so M28 is the name this report would have left
    // behind.
    EXPECT_FALSE(fs::exists(dir.path() / "2E905M28.PRN")) << "a spooled printer report leaves no print file";
}

TEST_F(PrintTest, ANegativeModePrintsNothing) {
    SCRSET.PRTMOD = -1;
    // The mode is refused quietly: the name comes back blank, and the calls that follow must
    // accept that no report is open.
    Text<18> name = OPPRT(28);
    prt_line("lost");
    EJECT();
    FONT('P');
    ENDPRT(name);
    EXPECT_TRUE(name.blank());
    EXPECT_TRUE(find_files("*.PRN").empty());
}

TEST_F(PrintTest, AFullPrinterEndsTheProgramNamingIt) {
    SCRSET.PRTMOD = 1;
    env_set("KADENTRA_PRINTER", "/dev/full");
    // The device /dev/full can be opened but refuses writes for lack of space. Opening therefore
    // stays outside the try block, and the failure has to come from the line itself, not wait for
    // ENDPRT.
    OPPRT(28);
    try {
        prt_line(" WORK SHEET");
        ADD_FAILURE() << "a write to a full printer went unnoticed";
    } catch (const Fatal& e) {
        EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
    }
}

TEST_F(PrintTest, APrintFileIsWrittenInBlocksAndWholeOnceTheReportEnds) {
    SCRSET.PRTMOD = 2;
    Text<18> name = OPPRT(TITLES_REPORT);
    // The name is padded with blanks to 18 characters, which must go before it can serve as a
    // path.
    const fs::path file = dir.path() / name.trimmed();
    std::string written;
    // The lines come to 94,890 bytes in all: 8 bytes each besides the number, and 30,890 digits.
    // That must be more than the writer holds back, or nothing would be on disk yet.
    for (int i = 0; i < 8000; ++i) {
        const std::string line = " LINE " + std::to_string(i);
        prt_line(line);
        written += line + "\r\n";
    }
    // Measured before ENDPRT, while the tail of the report is still held in memory.
    const auto part = fs::file_size(file);
    EXPECT_GT(part, 0u) << "a long report goes out on its way";
    EXPECT_LT(part, written.size()) << "and not a line at a time";
    ENDPRT(name);
    EXPECT_EQ(contents(file), written);
}

TEST_F(PrintTest, AFullDiskUnderAPrintFileEndsTheReportOrTheProgramNamingTheFile) {
    SCRSET.PRTMOD = 2;
    // The report's last block meets the full disk as the report ends: while failures are held the report
    // stops and the failure is kept; otherwise the program ends naming the file.
    for (bool hold : {true, false}) {
        FullDisk full;
        // Holding is a global switch, so it is set in each round and turned off again below,
        // before the next test can meet it.
        prt_hold_failures(hold);
        Text<18> name = OPPRT(TITLES_REPORT);
        ASSERT_EQ(name.view(), "2E905L33.PRN      ");
        // One short line stays in memory, so the full disk is not met until ENDPRT writes it out.
        // That is why this call can stand outside the try block.
        prt_line(" TITLES");
        std::string failure;
        try {
            ENDPRT(name);
            // Asking for the held failure also clears it, so it is copied here; the check after
            // the try block then finds none.
            if (auto held = prt_held_failure()) failure = *held;
        } catch (const Fatal& e) {
            EXPECT_FALSE(hold) << e.what();
            failure = e.what();
        }
        prt_hold_failures(false);
        EXPECT_NE(failure.find("cannot write 2E905L33.PRN"), std::string::npos) << hold << ": " << failure;
        EXPECT_FALSE(prt_held_failure()) << "a failure is told once";
        // Without this the second round would find L33 taken and be named M33.
        fs::remove("2E905L33.PRN");
    }
}

TEST_F(PrintTest, APrintFileThatCannotBeMadeEndsTheProgramNamingIt) {
    SCRSET.PRTMOD = 2;
    // The directory is not passed over like a print file with a taken name: the report fails on
    // L28 and does not go on to M28.
    fs::create_directory("2E905L28.PRN");  // something that is no file stands in the way
    try {
        OPPRT(28);
        ADD_FAILURE() << "a print file that could not be made went unnoticed";
    } catch (const Fatal& e) {
        EXPECT_NE(std::string(e.what()).find("cannot create print file 2E905L28.PRN"), std::string::npos)
            << e.what();
    }
}

TEST_F(PrintTest, APrintFileInAReadOnlyDirectoryEndsTheProgramNamingIt) {
    SCRSET.PRTMOD = 2;
    fs::create_directory("locked");
    fs::current_path("locked");
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
    // Permissions do not bind an administrator, so a probe decides whether the case can be tested
    // at all.
    bool refused = refuses_writes(".");
    if (refused) {
        try {
            OPPRT(28);
            ADD_FAILURE() << "a print file in a read-only directory went unnoticed";
        } catch (const Fatal& e) {
            EXPECT_NE(std::string(e.what()).find("cannot create print file 2E905L28.PRN"), std::string::npos)
                << e.what();
        }
    }
    // Both are put back before the skip, which returns from the test: the directory must be
    // writable and no longer the current one when the fixture cleans up.
    fs::permissions(".", fs::perms::owner_all);
    fs::current_path(dir.path());
    if (!refused) GTEST_SKIP() << "this user may write into a read-only directory";
}

TEST_F(PrintTest, FontsAreFoundByLetterAndNeedTheirEndMark) {
    font(1, 'N', "n1");
    font(2, 'P', "");
    font(3, 'N', "n3");
    EXPECT_EQ(font_control(PFONT, 'N'), "n1");  // the first font with the letter
    // A font whose string is empty is found and gives an empty string, which differs from the
    // nullopt for a letter no font has.
    EXPECT_EQ(font_control(PFONT, 'P'), "");
    EXPECT_EQ(font_control(PFONT, 'Q'), std::nullopt);
    auto at4 = PRINTER_FONTS::strings_at + 3 * PRINTER_FONTS::string_bytes;
    // Fills the whole place of font 4, leaving no room for the end mark. The search must stop
    // there and not run on into the string of font 5.
    for (std::size_t k = 0; k < PRINTER_FONTS::string_bytes; ++k) PFONT.bytes[at4 + k] = 'x';
    PFONT.bytes[PRINTER_FONTS::letters_at + 3] = 'W';
    EXPECT_EQ(font_control(PFONT, 'W'), std::nullopt);  // no FFh among its 21 bytes
}

TEST_F(PrintTest, TheFontFileIsReadWholeAndWrittenOnlyWhenItExists) {
    font(1, 'P', "p");
    prt_font_file('W');  // no 11FONTS.DAT: none is made
    EXPECT_FALSE(fs::exists(dir.path() / "11FONTS.DAT"));
    // Reading replaces what is in memory even when there is no file, so font 1 set above is gone.
    prt_font_file('R');
    EXPECT_EQ(PFONT.bytes, PRINTER_FONTS{}.bytes);  // a missing file leaves the fonts empty

    // The file is made in lower case to show that it is found whatever its case. It has to exist
    // before the write, which does not create it.
    std::ofstream(dir.path() / "11fonts.dat", std::ios::binary) << std::string(PRINTER_FONTS::size, '\0');
    font(5, 'N', "wide");
    PRINTER_FONTS written = PFONT;
    prt_font_file('W');
    // The fonts are cleared in between, so the match below can come from the file alone.
    PFONT = PRINTER_FONTS{};
    prt_font_file('R');
    EXPECT_EQ(PFONT.bytes, written.bytes);
    EXPECT_EQ(fs::file_size(dir.path() / "11fonts.dat"), PRINTER_FONTS::size);
}

TEST_F(PrintTest, TimeText) {
    EXPECT_EQ(TIMTXT().view(), "09:05:42");
    at("2026-01-02T00:00:07");
    EXPECT_EQ(TIMTXT().view(), "00:00:07");
}

TEST_F(PrintTest, AReadyPrinterOrNoCheckIsNoWait) {
    // There is no device here, but 0 asks for no check, so the answer comes at once.
    EXPECT_EQ(prt_wait_ready("Error on PRN: Please check your printer", 0), PrinterWait::ReadyAtOnce);
    env_set("KADENTRA_PRINTER", (dir.path() / "printer.out").string());
    EXPECT_EQ(prt_wait_ready("Error on PRN: Please check your printer", 1), PrinterWait::ReadyAtOnce);
}

TEST_F(PrintTest, EscEndsTheWaitForAPrinterAndTheReportIsKeptAsAPrintFile) {
    SCRSET.PRTMOD = 1;
    SCRSET.PRNNO = 1;
    fs::path printer = dir.path() / "no such folder" / "printer.out";  // a printer that can never be written
    env_set("KADENTRA_PRINTER", printer.string());
    font(1, 'P', ESC + "E");
    msg_show("before");
    // Both keys are queued first because OPPRT does not return until the wait ends.
    key_push(BiosKey::typed('x'));  // any other key goes on waiting
    key_push(BiosKey::Esc);
    Text<18> name = OPPRT(WORK_SHEET_REPORT);
    // The report still opens under the printer's name; the print file gets its own name at the
    // end.
    EXPECT_EQ(name.view(), std::string("PRN ") + '\0' + std::string(13, ' '));
    EXPECT_FALSE(key_waiting());
    EXPECT_EQ(message(), "before") << "the wait's message is taken back, with no thanks";
    prt_line(" WORK SHEET");
    ENDPRT(name);
    EXPECT_EQ(message(), "PRINTER NOT READY, REPORT KEPT AS PRINT FILE 2E905L28");
    EXPECT_EQ(contents(dir.path() / "2E905L28.PRN"), ESC + "E\r\nWORK SHEET\r\n\f");  // as the printer takes it
    EXPECT_FALSE(fs::exists(printer.parent_path()));
}

TEST_F(PrintTest, APrinterThatWasNotReadyIsThankedOnceItIs) {
    SCRSET.PRTMOD = 1;
    SCRSET.PRNNO = 1;
    fs::path later = dir.path() / "later";
    env_set("KADENTRA_PRINTER", (later / "printer.out").string());
    // OPPRT blocks this thread while it waits, so the folder that makes the printer writable has
    // to come from another one.
    std::thread switch_on([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        fs::create_directory(later);
    });
    Text<18> name = OPPRT(28);
    switch_on.join();
    EXPECT_EQ(message(), "THANK YOU");
    prt_line(" WORK SHEET");
    ENDPRT(name);
    // No font is set, so nothing went out before the first line and it starts without a CR LF. In
    // the tests that set a font, a CR LF parts the control string from the first line.
    EXPECT_EQ(contents(later / "printer.out"), "WORK SHEET\r\n\f");
}

}  // namespace
}  // namespace kad
