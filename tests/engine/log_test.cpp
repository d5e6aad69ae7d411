// The message table and SCHD.TRN, the log's switches and gates, and the event lines' columns.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "data/run_work_file.h"
#include "data/station_files.h"
#include "engine/log/log_lines.h"
#include "engine/log/reports.h"
#include "engine/pass.h"
#include "platform/fatal.h"
#include "platform/terminal.h"
#include "screen/printing.h"
#include "tests/engine/engine_station.h"
#include "tests/engine/log_capture.h"

namespace kad {
namespace {

/// Row 0 of the screen, where the message line stands, without its trailing blanks.
std::string message_line() {
    // A cell holding 0 is read as a space, so cells that hold no character trim away with the
    // blanks and leave no NUL characters in the string.
    std::string s;
    for (int c = 0; c < ScreenCols; ++c) s += static_cast<char>(video_cell(0, c).ch ? video_cell(0, c).ch : ' ');
    return std::string(Text<80>(s).trimmed());
}

/// Writes SCHD.TRN into DIR with the given lines.
void write_trn(const std::filesystem::path& dir, const std::vector<std::string>& lines) {
    // Opened as binary so that each line ends in exactly CR LF on every platform. The stream
    // closes when the function returns, so the file is complete before LDTRN reads it.
    std::ofstream out(dir / "SCHD.TRN", std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
}

// ------------------------------------------------------------------------------------------ the table

TEST(MessageTable, BuiltInTextsTakeTheirValueAtTheirFirstPlaceholder) {
    // The table is shared by the whole process, so a translation loaded by an earlier test would
    // otherwise still be in it.
    reset_log_texts();
    // Columns count from 1 and 0 means that the text takes no value. "MOOD INTENSITY X", for
    // example, has its X in column 16.
    struct Case {
        int n;
        int column;
    };
    // The first X that does not follow a letter, or none; POS. and the two dotted texts are set apart.
    for (const Case c : {Case{1, 8}, {11, 11}, {20, 13}, {41, 13}, {47, 15}, {56, 10}, {59, 6}, {60, 4},
                         {62, 15}, {63, 15}, {64, 0}, {69, 18}, {112, 11}, {129, 16}, {130, 21}, {134, 21},
                         {142, 26}, {143, 26}, {144, 10}, {168, 8}, {170, 20}, {173, 0}})
        EXPECT_EQ(LOGMSG[c.n].MSGLEN, c.column) << "text " << c.n;
    EXPECT_EQ(LOGMSG[25].MSGTXT.str(), "SAME QUARTER HOUR Y\"DAY");
    EXPECT_EQ(LOGMSG[153].MSGTXT.str(), "SPECIAL SCHEDULING\t");
    EXPECT_EQ(LOGMSG[51].MSGTXT.str(), " THE CLOCK REQUESTS X");
    // Entries past the last built-in text hold 26 NUL characters, not blanks, and no value column.
    // The raw view is compared here because that difference is the point.
    for (int n = 174; n <= LOG_TEXTS; ++n) {
        EXPECT_EQ(LOGMSG[n].MSGLEN, 0) << n;
        EXPECT_EQ(LOGMSG[n].MSGTXT.view(), std::string(26, '\0')) << n;
    }
}

// Gives each test an empty program directory, which is where LDTRN looks for SCHD.TRN. The
// directory is a process-wide setting, so it is cleared again afterwards, and the station files
// are closed before the temporary directory goes away.
class Translation : public ::testing::Test {
  protected:
    TempDir dir;
    LogCapture log;
    void SetUp() override { set_program_directory(dir.path().string()); }
    void TearDown() override {
        set_program_directory("");
        close_station();
    }
};

TEST_F(Translation, LinesReplaceTextsByTheirNumberAndTheRestStayBuiltIn) {
    // The line's place in the file is the text's number. Columns 1-2 hold the value column, column
    // 3 is skipped and the text starts at column 4, so " 4POSITION X" loses its P.
    write_trn(dir.path(), {" 8 ECHEC XX", "", "99 RELACHE TEMPO", " 4POSITION X"});
    LDTRN();
    EXPECT_EQ(LOGMSG[1].MSGTXT.str(), "ECHEC XX");
    EXPECT_EQ(LOGMSG[1].MSGLEN, 8);
    // An empty line still counts as the line of text 2: it replaces the text with blanks and sets
    // column 0, and does not keep the built-in one.
    EXPECT_TRUE(LOGMSG[2].MSGTXT.blank());
    EXPECT_EQ(LOGMSG[2].MSGLEN, 0);
    // 99 lies beyond the 26 characters of a text, so it is cut to 26.
    EXPECT_EQ(LOGMSG[3].MSGLEN, 26) << "a column past the text is held to it";
    EXPECT_EQ(LOGMSG[4].MSGTXT.str(), "OSITION X") << "column 3 is not read";
    // The file ends after four lines, so text 5 is the first one that keeps its built-in words.
    EXPECT_EQ(LOGMSG[5].MSGTXT.str(), "MOOD INTENSITY X");
    EXPECT_EQ(LOGMSG[5].MSGLEN, 16);
}

TEST_F(Translation, TheBuildsFileHoldsTheBuiltInTable) {
    reset_log_texts();
    // The expected table is set aside before the live one is emptied below.
    const auto built_in = LOGMSG;
    set_program_directory(KADENTRA_BIN_DIR);
    // Emptied so that texts still standing in the table cannot pass for ones that LDTRN put there.
    for (int n = 1; n <= LOG_TEXTS; ++n) LOGMSG[n] = LogText{};
    LDTRN();
    for (int n = 1; n <= built_in_log_texts(); ++n) {
        EXPECT_EQ(LOGMSG[n].MSGTXT, built_in[n].MSGTXT) << n;
        EXPECT_EQ(LOGMSG[n].MSGLEN, built_in[n].MSGLEN) << n;
    }
}

/// A station whose language is not English, logging to a print file.
void foreign_station(const EngineRun& run) {
    // The run is written first, because the station record must exist before it can be read,
    // changed and written back. IOSTN works on the global SETUP here, and reading it first keeps
    // the record's other fields as they were. The files are closed at the end, so the pass under
    // test opens them itself.
    write_engine_run(run);
    OPLP();
    IOSTN('R', SETUP);
    SETUP.LANG = 2;
    SETUP.PRTMOD = 2;
    IOSTN('W', SETUP);
    set_log_switches(101);  // lines to a print file, none to the console
    close_station();
}

std::string bytes_of(const std::filesystem::path& file) {
    // Reads the file byte for byte, with no line-end translation. A file that cannot be opened
    // gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(Translation, AStationOfAnotherLanguageWithoutTheFileStopsBeforeWritingAnything) {
    // No SCHD.TRN is written in this test, so the program directory has none to load when the pass
    // asks for it.
    EngineRun run;
    run.station.songs = {TinySong{1, 'A', 1, 0, 1, 0}, TinySong{2, 'A', 1, 0, 2, 0}};
    run.station.maxcrt = 2;
    run.quota = {{'A', 1}};
    foreign_station(run);
    // Taken once foreign_station has closed the files, so these bytes include all of its changes.
    const std::string station = bytes_of("11LP.DAT"), work = bytes_of("11QTEST.DAT"), songs = bytes_of("11TUNE.DAT");
    auto e = std::make_unique<Engine>();
    try {
        SCHPAS(*e);
        // Reached only when SCHPAS returns normally. FAIL records the failure and leaves the test
        // at once.
        FAIL() << "the pass ran without its log texts";
    } catch (const Fatal& failure) {
        EXPECT_NE(std::string(failure.what()).find("SCHD.TRN"), std::string::npos) << failure.what();
    }
    // Closed before comparing, so that a write still held in a buffer would show up in the bytes.
    close_station();
    // The print file must not have been started either: the texts are needed before the first log
    // line.
    EXPECT_FALSE(LogCapture::has_report(1));
    EXPECT_EQ(bytes_of("11LP.DAT"), station);
    EXPECT_EQ(bytes_of("11QTEST.DAT"), work);
    EXPECT_EQ(bytes_of("11TUNE.DAT"), songs);
}

TEST_F(Translation, ATranslatedTextMovesItsValueToItsOwnColumn) {
    EngineRun run;
    run.station.songs = {TinySong{1, 'A', 1, 0, 1, 0}};
    run.station.maxcrt = 1;
    run.quota = {{'A', 1}};
    foreign_station(run);
    reset_log_texts();
    std::vector<std::string> lines;
    // Texts are numbered from 1 and the vector from 0, so text 134 is lines[133]. The file must
    // reach that line, since a text's number is only its place in the file.
    for (int n = 1; n <= 134; ++n) lines.push_back(trn_line(n));
    // In "DEBUT PLANIFIE X" the X is character 16, while the built-in text 134 has its value in
    // column 21. The value must follow the column in the file.
    lines[133] = "16 DEBUT PLANIFIE X";
    write_trn(dir.path(), lines);
    auto e = std::make_unique<Engine>();
    SCHPAS(*e);
    close_station();
    const auto printed = LogCapture::report(1);
    ASSERT_FALSE(printed.empty());
    // The line starts with a blank, so column 16 of the text is printed in column 17. The value's
    // first character overwrites the X and the rest runs on past the end of the text.
    EXPECT_EQ(printed[0], " DEBUT PLANIFIE 10:00:00");
}

// --------------------------------------------------------------------------------------- event lines

/// An engine in the middle of a pass, its log open on a print file.
class Lines : public ::testing::Test {
  protected:
    TempDir dir;
    LogCapture log;
    std::unique_ptr<Engine> e = std::make_unique<Engine>();
    // The name OPPRT returned for the open print file; ENDPRT needs it to end that file.
    Text<18> name;

    void SetUp() override {
        // Opens the print file and then sets up the song, pass and hour that the expected lines
        // are built from: album XY34-05, category B, level 2.
        name = OPPRT(1);
        CurrentSong& s = e->song;
        s.cart = 12;
        s.letter = 'B';
        s.category = 2;
        s.level = 2;
        s.ALBCOD = Text<4>("XY34");
        s.ALBSUB = Text<2>("05");
        e->pass.letter = 'B';
        e->pass.sequence = 3;
        // Hours count from 1, so hour 14 begins at 13:00 and is printed as " 1P". HR12L must run
        // after the hour is set, because it works out the 12-hour form from it.
        e->hour.hour = 14;
        HR12L(e->hour);
        // A is the console's switch and B the print file's. The pass_ pair holds the setting for
        // the whole pass, while A and B can differ from it for the current category.
        e->log.A = e->log.pass_A = 'Y';
        e->log.B = e->log.pass_B = 'Y';
    }
    // Sets the category's and the pass's switches alike, for tests where the two do not need to
    // differ.
    void switches(char a, char b) {
        e->log.A = e->log.pass_A = a;
        e->log.B = e->log.pass_B = b;
    }
    /// Ends the print file and gives its lines.
    std::vector<std::string> printed() {
        // The file has to be ended before its lines can be read, so a test calls this after its
        // last line has been written.
        ENDPRT(name);
        return LogCapture::report(1);
    }
};

TEST_F(Lines, ALineIsWrittenUpToItsLastValueWhereverThatEnds) {
    // Ends on each side of the eight-column steps of the trailing blanks, in both widths of line.
    std::vector<std::string> want;
    for (int last : {1, 7, 8, 9, 16, 17, 79, 80}) {
        LogLine line;
        line.at(1, "A");
        // For column 1 this overwrites the A, so the expected line is just "Z". Otherwise the
        // blanks between the two letters must be kept.
        line.at(last, "Z");
        OUTLIN(e->log, line);
        want.push_back(std::string(line.text.view().substr(0, static_cast<std::size_t>(last))));
    }
    for (int last : {81, 136, 137, 143, 144}) {
        WideLogLine line;
        line.at(2, "B C");
        line.at(last, "Z");
        OUTLIN(e->log, line);
        want.push_back(std::string(line.text.view().substr(0, static_cast<std::size_t>(last))));
    }
    // A line with no values at all is still written, as an empty line.
    OUTLIN(e->log, WideLogLine{});
    want.emplace_back();
    // Both switches are on in this fixture, so console and print file must receive the same lines
    // in the same order.
    EXPECT_EQ(log.console, want);
    EXPECT_EQ(printed(), want);
}

TEST_F(Lines, ConsoleOnlyForNoMusicLeavesOrdinaryLinesUnwrittenAndTheForcedOnesReachThePrintUnit) {
    // B on the console switch means that only the no-music report goes there, and the print file
    // is off. The three calls that follow must therefore leave no trace in either output.
    switches('B', 'N');
    LNPLCD(*e, 4);
    HRHEAD(*e, 1, 6, 0, Text<2>("CL"));
    LNTSTP(*e, 4);
    e->search.TSTLVL = 3;
    // The start line goes to the screen's message row even though neither log output takes it.
    LNSTRT(*e, Text<8>("09:15:00"));
    EXPECT_EQ(message_line(), " START SCHEDULING AT 09:15:00");
    EXPECT_TRUE(log.console.empty());
    // These two reach the print file although its switch is N, but not the console. LNNOMU reaches
    // both.
    LNPDRP(*e, 4);
    LNPNTS(*e, 4);
    LNNOMU(*e, 4);
    // The forced lines may change the switches only while they are being written. Afterwards the
    // category's and the pass's settings must be what they were.
    EXPECT_EQ(e->log.A, 'B');
    EXPECT_EQ(e->log.B, 'N');
    EXPECT_EQ(e->log.pass_A, 'B');

    const std::string no_music = " NO MUSIC SCHEDULED, HOUR  1P, CATEGORY B, POSITION  4, ALL PRIORITIES DROPPED.";
    EXPECT_EQ(log.console, (std::vector<std::string>{" ", no_music, " "}));
    // The text is filled up to 80 columns and follows one leading blank, so this line keeps its
    // trailing blanks, unlike the others.
    const std::string not_tested =
        padded("XY34-05 B 2 HOUR  1P POS. 4 MAXIMUM SEPARATION: PRIORITIES 1 - 3 NOT TESTED");
    EXPECT_EQ(printed(), (std::vector<std::string>{" HOUR  1P POS. 4 PRIORITIES 1 - 3  DROPPED", " " + not_tested,
                                                   " ", no_music, " "}));
}

TEST_F(Lines, NoMusicInACategoryWithoutLinesLeavesThePassesSwitchesForTheNextCategory) {
    // The category's log is off; the pass's console and print log stay on for the categories after it.
    e->log.A = e->log.B = 'N';
    LNNOMU(*e, 2);
    EXPECT_EQ(e->log.A, 'N');
    EXPECT_EQ(e->log.B, 'N');
    EXPECT_EQ(e->log.pass_A, 'Y');
    EXPECT_EQ(e->log.pass_B, 'Y');
    // Blank, message, blank: the print file gets the report although its switch is N. The console
    // stays empty, since it takes the report at B but not at N.
    EXPECT_EQ(printed().size(), 3u);
    EXPECT_TRUE(log.console.empty());
}

TEST_F(Lines, APlacementAtADroppedPriorityNamesTheLevelOnlyAboveOne) {
    switches('N', 'N');
    // Level 1 uses the singular wording and level 4 gives the range "1 - 4". The position fills
    // two columns, so 7 is printed as " 7" and 17 leaves no gap after "POS.".
    e->search.TSTLVL = 1;
    LNPDRP(*e, 7);
    e->search.TSTLVL = 4;
    LNPDRP(*e, 17);
    EXPECT_EQ(printed(), (std::vector<std::string>{" HOUR  1P POS. 7 PRIORITY 1 DROPPED",
                                                   " HOUR  1P POS.17 PRIORITIES 1 - 4  DROPPED"}));
}

TEST_F(Lines, TheNotTestedLineIsWrittenWholeWithItsAlbumInColumnTwo) {
    switches('N', 'N');
    // Without a sub-code the dash goes too, but its columns stay blank, so the category letter
    // does not move left.
    e->song.ALBSUB = Text<2>();
    // Level 0 is printed with the singular wording, as priority 1.
    e->search.TSTLVL = 0;
    LNPNTS(*e, 9);
    const auto lines = printed();
    ASSERT_EQ(lines.size(), 1u);
    // One leading blank plus 80 columns of text.
    EXPECT_EQ(lines[0].size(), 81u);
    EXPECT_EQ(lines[0], " " + padded("XY34    B 2 HOUR  1P POS. 9 MAXIMUM SEPARATION: PRIORITY 1 NOT TESTED    ."));
}

TEST_F(Lines, TheRaisedTestLevelLeavesOutAnUnknownPositionAndNamesTheTwoferPass) {
    // The line names the level after the dropped one: with TSTLVL at 2, testing goes on at
    // priority 3.
    e->search.TSTLVL = 2;
    // Position 0 stands for an unknown position, so the line goes straight from the hour to the
    // comma.
    LNTSTP(*e, 0);
    // The sequence number alone decides the wording: the letter is still B, yet the line now says
    // TWOFER PASS and names no category.
    e->pass.sequence = SEQUENCE_SPECIAL;
    LNTSTP(*e, 11);
    LNMAXC(*e);
    LNSAMH(*e);
    LNPOSN(*e, 6, 125, 126);
    LNRCYC(*e, 3);
    // LNRCYC also puts its text on the screen's message row, besides logging it between two blank
    // lines.
    EXPECT_EQ(message_line(), " RECYCLING CATEGORY B 3");
    EXPECT_EQ(printed(),
              (std::vector<std::string>{
                  " ", " CATEGORY B HOUR  1P , TESTING AT PRIORITY 3", " ",
                  " ", " TWOFER PASS AT HOUR  1P POSITION 11, TESTING AT PRIORITY 3", " ",
                  " ", " AT MAXIMUM FOR CATEGORY B 2", " ",
                  " XY34 05 SONG NOT ALLOWED SAME HOUR",
                  " POS  6 HOUR  1P CATEGORY B NOT SCHEDULED FOR LACK OF TIME IN THE CLOCK",
                  " ", " RECYCLING CATEGORY B 3", " "}));
}

TEST_F(Lines, TheSpecialArtistLineFollowsTheSongPrefixOfTheAlbumMode) {
    e->search.RULEPR = 8;
    // SETUP is shared by all tests, so the album mode is put back before anything is checked.
    const Word kept = SETUP.ALBMOD;
    SETUP.ALBMOD = 3;
    LNSPAR(*e, 9, 35);
    SETUP.ALBMOD = 1;
    // The number has five columns. 35 is set to the right in them, and 123456 does not fit and is
    // printed as 99999.
    LNSPAR(*e, 12, 123456);
    SETUP.ALBMOD = kept;
    EXPECT_EQ(printed(), (std::vector<std::string>{" XY34-05 B 2 FAILED 8 POSITION  9 SPECIAL ARTIST    35",
                                                   " XY34 B 2 FAILED 8 POSITION 12 SPECIAL ARTIST 99999"}));
}

TEST_F(Lines, TheInterruptionReachesBothOutputsWhateverTheSwitches) {
    // With both switches off the two lines must still appear on both outputs, and the switches
    // must still be off afterwards.
    switches('N', 'N');
    LNINTR(*e);
    EXPECT_EQ(e->log.A, 'N');
    EXPECT_EQ(e->log.B, 'N');
    const std::vector<std::string> both = {" ", " PROGRAM INTERRUPTED AT YOUR REQUEST"};
    EXPECT_EQ(log.console, both);
    EXPECT_EQ(printed(), both);
}

TEST_F(Lines, ThePositionGateFollowsThePolicy) {
    struct Case {
        const char* what;
        char a, b;
        Word traced;
        Byte minimum;
        int priority;
        char flag;
        bool written;
    };
    // The fixture's song is cart 12, so tracing 13 holds the line back and tracing 12 lets it
    // through, while 0 traces no cart. A rule passes when its priority is at least the minimum: 4
    // fails against 5, and 5 passes.
    for (const Case c : {Case{"both outputs off", 'N', 'N', 0, 0, 0, ' ', false},
                         Case{"console for no music only, which gets none of these", 'B', 'N', 0, 0, 0, ' ', false},
                         Case{"print unit only", 'N', 'Y', 0, 0, 0, ' ', true},
                         Case{"console only", 'Y', 'N', 0, 0, 0, ' ', true},
                         Case{"another cart traced", 'Y', 'Y', 13, 0, 0, ' ', false},
                         Case{"this cart traced", 'Y', 'Y', 12, 0, 0, ' ', true},
                         Case{"rule below the minimum", 'Y', 'Y', 0, 5, 4, ' ', false},
                         Case{"rule at the minimum", 'Y', 'Y', 0, 5, 5, ' ', true},
                         Case{"category and level not logged", 'Y', 'Y', 0, 0, 0, 'N', false}}) {
        switches(c.a, c.b);
        // A fresh policy for each case, so that no trace, minimum or flag carries over from the
        // case before.
        e->log.policy = QPOL{};
        e->log.policy.traced_cart = c.traced;
        e->log.policy.min_priority = c.minimum;
        // Category 2 and level 2 are those of the fixture's song, so this is the flag the gate
        // looks up. A blank lets the line through and N stops it.
        e->log.policy.log_flags[log_flag_index(2, 2)] = c.flag;
        e->search.RULEPR = c.priority;
        EXPECT_EQ(position_gate(*e), c.written) << c.what;
    }
}

} // namespace
} // namespace kad
