/*
 * Opens, finds, redraws and closes forms on the emulated screen and checks the cells they leave.
 * The windows form a stack in _fms, whose top is the index of the last one opened, or -1 when none
 * is. Opening places a form and may save the cells below it; closing puts saved cells back. The
 * forms are made so that a cell's character tells its row and column, which shows at once when one
 * is drawn in the wrong place.
 */
#include <filesystem>

#include "platform/fatal.h"
#include "tests/screen/forms_fixture.h"

namespace kad {
namespace {

using WindowStack = FormsTest;

/// A form whose every cell shows where it is: row letter and column digit, attribute by row.
FedForm box(const std::string& name, int width, int height, int col = 3, int row = 4) {
    // Column 0 holds the row letter and the others their column's last digit, so a form 5 wide
    // reads A1234, then B1234.
    FedForm f;
    f.name = name;
    f.width = width;
    f.height = height;
    for (int r = 0; r < height; ++r) {
        std::string line;
        for (int c = 0; c < width; ++c) line += static_cast<char>(c == 0 ? 'A' + r : '0' + c % 10);
        f.lines.push_back(line);
    }
    f.attr = 0x1F;
    f.default_col = col;
    f.default_row = row;
    return f;
}

// Gives the exit code of the Fatal that fn throws, or 0 when it returns normally.
int thrown_code(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const Fatal& f) {
        return static_cast<int>(f.code);
    }
    return 0;
}

TEST_F(WindowStack, AFormOpensAtItsDefaultPlaceAndClosingPutsTheScreenBack) {
    install({box("PDT", 10, 3)});
    // This cell lies under the form, at its second row and second column, so it shows both that
    // the form covers it and that closing restores character and attribute.
    video_cell(5, 4) = Cell{'#', 0x07};
    // A negative row and column ask for the form's default place, here row 4, column 3.
    win_open("PDT", -1, -1, 1);
    EXPECT_EQ(_fms.top, 0);
    EXPECT_EQ(screen_text(4, 3, 10), "A123456789");  // window row 1 lies on screen row 4
    EXPECT_EQ(screen_text(6, 3, 3), "C12");
    EXPECT_EQ(screen_attr(5, 4), 0x1F);
    win_close();
    EXPECT_EQ(_fms.top, -1);
    EXPECT_EQ(video_cell(5, 4), (Cell{'#', 0x07}));
    EXPECT_EQ(screen_text(4, 3, 3), "   ");
    win_close();  // nothing open: nothing happens
}

TEST_F(WindowStack, PlacesAreKeptOnTheScreenInOrder) {
    struct Case {
        int width, height, row, col;
        int want_row, want_col;
    } cases[] = {
        {10, 3, 1, 80, 1, 70},     // a column of 80 lies flush with the right edge
        {10, 3, 0, -5, 1, 3},      // negative column: the default; row 0 is raised to 1
        {10, 3, 30, 0, 22, 0},     // below the screen: moved up to fit
        {10, 25, 3, 0, 0, 0},      // taller than the rows below the message line: row 0
        {90, 26, 3, 0, -1, -10},   // wider and taller than the screen: drawn clipped
    };
    // The screen is 25 by 80, and a form that would pass the bottom or right edge is moved until
    // it ends there: 3 rows at 30 go to 22, and 10 columns at 80 go to 70. For a larger form the
    // same sum goes negative: 25 - 26 is row -1 and 80 - 90 is column -10.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        install({box("BIG", c.width, c.height)});
        win_open("BIG", c.row, c.col, 1);
        EXPECT_EQ(top_window().rows_at, c.want_row);
        EXPECT_EQ(top_window().col_at, c.want_col);
        win_close();
    }
    EXPECT_EQ(screen_text(1, 0, 5), "     ");  // the clipped window put everything back
}

TEST_F(WindowStack, WithoutALibraryFormsComeFromTheirOwnFilesWhateverTheCase) {
    std::filesystem::create_directory(dir.path() / "frm");
    write_bytes(dir.path() / "frm" / "PDT.FRM", fed_image(box("PDT", 5, 2)));
    FedForm help = box("PDTH", 6, 2);
    help.lines = {"Help!"};
    write_bytes(dir.path() / "frm" / "pdth.hlp", fed_image(help));
    start();
    // The blanks that pad the name must not become part of the file name.
    win_open("PDT   ", -1, -1, 0);
    EXPECT_EQ(screen_text(4, 3, 5), "A1234");
    // While this flag is set, the name is looked up as a help file. It is global, so it is cleared
    // right after the open.
    _fms.help_loading = 1;
    win_open("PDTH", 1, 1, 1);
    _fms.help_loading = 0;
    EXPECT_EQ(screen_text(1, 1, 5), "Help!");

    keys({BiosKey::Enter});
    try {
        win_open("NOFORM", -1, -1, 0);
        FAIL() << "a missing form must end the program";
    } catch (const Fatal& f) {
        EXPECT_EQ(f.code, ExitCode::FormFailed);
        EXPECT_NE(std::string(f.what()).find("Can't open file "), std::string::npos);
        EXPECT_NE(std::string(f.what()).find("/NOFORM; DOS err=2: "), std::string::npos);
    }
}

TEST_F(WindowStack, AFormMissingFromADottedDirectoryIsNamedInFull) {
    // The dot in the directory's name must not be taken for the start of a file extension, which
    // would cut the path in the message short.
    const std::filesystem::path programs = dir.path() / "suite.1";
    std::filesystem::create_directory(programs);
    set_program_directory(programs.string());
    fms_init('C', 'N');
    keys({BiosKey::Enter});
    try {
        win_open("NOFORM", -1, -1, 0);
        FAIL() << "a missing form must end the program";
    } catch (const Fatal& f) {
        EXPECT_NE(std::string(f.what()).find("suite.1/"), std::string::npos) << f.what();
        EXPECT_NE(std::string(f.what()).find("/NOFORM; DOS err=2: "), std::string::npos) << f.what();
    }
}

TEST_F(WindowStack, TheTwentiethWindowOpensAndTheTwentyFirstEndsTheProgram) {
    install({box("W", 4, 2)});
    for (int i = 0; i < 20; ++i) win_open("W", 1, i, 1);
    EXPECT_EQ(_fms.top, 19);
    // The message asks for Esc, so the Enter ahead of it must be taken and passed over. With both
    // queued, the empty queue below shows that the wait went on to the Esc.
    keys({BiosKey::Enter, BiosKey::Esc});
    EXPECT_EQ(thrown_code([] { win_open("W", 1, 1, 1); }), 100);
    EXPECT_EQ(message(), "Too many windows open - Press Escape (Esc)");
    EXPECT_FALSE(key_waiting());  // it waited for the Esc
}

TEST_F(WindowStack, ClosingWhileOutputIsOffDropsTheSavedScreen) {
    install({box("W", 4, 2)});
    win_open("W", 2, 2, 1);
    // With output off, closing has nothing to draw, so the saved cells are dropped and not put
    // back later: the form is still on the screen once output is on again.
    win_output(0);
    win_close();
    win_output(1);
    EXPECT_EQ(screen_text(2, 2, 4), "A123");
}

TEST_F(WindowStack, OnlyFormDiscardsTheStackWithoutPuttingTheScreenBack) {
    install({box("W", 4, 2), box("MAIN", 6, 2, 0, 10)});
    win_open("W", 2, 2, 1);
    win_open("W", 3, 3, 1);
    fms_only_form("MAIN");
    // Both W windows are gone from the stack though their cells remain. MAIN becomes the bottom
    // window and has no saved cells to put back.
    EXPECT_EQ(_fms.top, 0);
    EXPECT_EQ(screen_text(3, 3, 4), "A123");
    EXPECT_EQ(screen_text(10, 0, 6), "A12345");
    EXPECT_FALSE(top_window().saved.has_value());
}

TEST_F(WindowStack, WindowsAreFoundByTheirFirstSixCharactersFromTheTop) {
    install({box("SONGQ", 4, 2), box("jump", 4, 2)});
    win_open("SONGQ", 1, 1, 1);
    win_open("jump", 1, 10, 1);
    win_open("SONGQ", 1, 20, 1);
    // SONGQ is open at places 0 and 2, and the search from the top finds 2. The blank at the end
    // makes no difference.
    EXPECT_EQ(win_find("SONGQ "), 2);
    EXPECT_EQ(win_find("jump"), 1);
    // A name that is not found waits for a key before returning -1, so the Esc is queued first.
    key_push(BiosKey::Esc);
    EXPECT_EQ(win_find("OTHER"), -1);
    EXPECT_FALSE(key_waiting());

    // Redrawing by name draws that window over the others and leaves the top alone.
    key_push(BiosKey::Esc);
    EXPECT_EQ(win_redraw("NOSUCH"), 2);
    // Spoils a cell of jump, which starts at column 10: column 11 is its second cell and should
    // read 1 again.
    video_cell(1, 11) = Cell{'?', 0};
    EXPECT_EQ(win_redraw("jump"), 2);
    EXPECT_EQ(video_cell(1, 11).ch, '1');
}

TEST_F(WindowStack, RedrawAllDrawsBottomUpAndPartialDrawsKeepTheOtherHalf) {
    install({box("W", 6, 3)});
    win_open("W", 1, 0, 1);
    for (int c = 0; c < 6; ++c) video_cell(2, c) = Cell{'.', 0x00};
    // The arguments are column from 0, row from 1, width and height. The window starts on screen
    // row 1, so its row 2 is screen row 2, and columns 1 and 2 get their characters back but not
    // their attributes.
    win_draw_chars(1, 2, 2, 1);
    EXPECT_EQ(screen_text(2, 0, 6), ".12...");
    EXPECT_EQ(screen_attr(2, 1), 0x00);
    win_draw_attrs(0, 2, 6, 1);
    EXPECT_EQ(screen_attr(2, 5), 0x1F);
    EXPECT_EQ(screen_text(2, 0, 6), ".12...");
    win_output(0);
    win_redraw_all();  // switches output back on
    EXPECT_EQ(screen_text(2, 0, 6), "B12345");
}

TEST_F(WindowStack, MonochromeKeepsBlinkAndIntensityOnWhite) {
    // A background of 7 stays white with black text, or F when the colour was intense: 7C gives
    // 7F. Other backgrounds turn dark with white text and keep intensity and blink: 9A gives 8F.
    // 00 stays 00, so hidden text stays hidden.
    struct Case {
        Byte in, out;
    } cases[] = {{0x00, 0x00}, {0x1E, 0x0F}, {0x17, 0x07}, {0x70, 0x70}, {0x7C, 0x7F}, {0xF4, 0x70}, {0x9A, 0x8F},
                 {0x41, 0x07}};
    for (const Case& c : cases) EXPECT_EQ(mono_attr(c.in), c.out) << int(c.in);
    std::vector<Byte> attrs = {0x1E, 0x70};
    win_mono(attrs.data(), 2);
    EXPECT_EQ(attrs, (std::vector<Byte>{0x0F, 0x70}));

    install({box("W", 4, 2)}, 'M');
    win_open("W", 1, 0, 1);
    EXPECT_EQ(screen_attr(1, 0), 0x0F);
}

TEST_F(WindowStack, PackedRunsExpandAndACountOfZeroGivesOneCopy) {
    // FFh starts a run of a count and a byte. Here that makes a, three b, one c for the count of
    // 0, and one FFh, which needs a run to stand for itself: 6 bytes.
    const Byte packed[] = {'a', 0xFF, 3, 'b', 0xFF, 0, 'c', 0xFF, 1, 0xFF};
    Byte out[8] = {};
    EXPECT_EQ(fms_unpack(packed, sizeof packed, out, sizeof out), 6u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 6), "abbbc\xFF");
    // A run cut off at the end, or one longer than the map, is never taken for the right size.
    EXPECT_NE(fms_unpack(packed, 2, out, 1), 1u);
    const Byte long_run[] = {0xFF, 200, 'x'};
    // The result is the length the run asks for, 200, not the 8 bytes that fit, so comparing it
    // with the map's size shows that the data is wrong.
    EXPECT_EQ(fms_unpack(long_run, 3, out, sizeof out), 200u);
}

}  // namespace
}  // namespace kad
