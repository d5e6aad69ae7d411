/*
 * Checks the form compiler at three levels: the bytes of a compiled image and of the library, the
 * errors given for faulty sources, and the exit codes and files of formc_main. Image tests take a
 * source through compile_one, which calls compile_forms and fed_image, and then through
 * read_image, whose own decoder splits the result into the parts of ReadForm. Sources are string
 * literals; only the README test and the CompilerRun tests touch files, the latter in a fresh
 * directory.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "screen/fms.h"
#include "tests/support/temp_dir.h"
#include "tools/formc/formc.h"

namespace kad::formc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An image read back by the rules of the file format alone, without the compiler's own code.
struct ReadForm {
    int fields = 0, width = 0, height = 0, column = 0, row = 0;
    std::string help; // the 10 header bytes
    // Left column, top row, right column and bottom row of the list region, both ends included.
    int list[4] = {};
    Bytes chars, attrs, records, texts;
};

// Words are stored low byte first: 03h 01h gives 3 + 256 = 259. at() throws when the image is too
// short.
int word_at(const Bytes& b, std::size_t at) {
    return b.at(at) | b.at(at + 1) << 8;
}

// FFh opens a run of three bytes, FFh, count and value, so {FFh, 4, 7} gives four sevens; other
// bytes stand for themselves. A count of 0 is read as 1, and a run cut off at the end makes at()
// throw.
Bytes unpack(const Bytes& packed) {
    Bytes out;
    for (std::size_t i = 0; i < packed.size();) {
        if (packed[i] == 0xFF) {
            out.insert(out.end(), std::max<int>(1, packed.at(i + 1)), packed.at(i + 2));
            i += 3;
        } else {
            out.push_back(packed[i++]);
        }
    }
    return out;
}

// The header is 28 bytes: two fixed bytes, the field count, the sizes of the character, attribute
// and text sections, the help name, the window's size and place, and the list region. The two map
// sizes count packed bytes, so the cell count is checked only after unpacking.
ReadForm read_image(const Bytes& b) {
    EXPECT_EQ(b.at(0), 0x7F);
    EXPECT_EQ(b.at(1), 0x02);
    ReadForm f;
    f.fields = word_at(b, 2);
    std::size_t chars = static_cast<std::size_t>(word_at(b, 4)),
                attrs = static_cast<std::size_t>(word_at(b, 6)),
                texts = static_cast<std::size_t>(word_at(b, 8));
    f.help.assign(b.begin() + 10, b.begin() + 20);
    f.width = b.at(20);
    f.height = b.at(21);
    f.column = b.at(22);
    f.row = b.at(23);
    for (int i = 0; i < 4; ++i) f.list[i] = b.at(24 + static_cast<std::size_t>(i));
    std::size_t at = 28;
    // Sections follow one another without offsets, so they have to be taken in file order.
    auto take = [&](std::size_t n) {
        EXPECT_LE(at + n, b.size());
        Bytes part(b.begin() + static_cast<std::ptrdiff_t>(at),
                   b.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        return part;
    };
    f.chars = unpack(take(chars));
    f.attrs = unpack(take(attrs));
    f.records = take(12 * static_cast<std::size_t>(f.fields));
    f.texts = take(texts);
    EXPECT_EQ(at, b.size()) << "bytes after the text section";
    EXPECT_EQ(f.chars.size(), static_cast<std::size_t>(f.width * f.height));
    EXPECT_EQ(f.attrs.size(), static_cast<std::size_t>(f.width * f.height));
    return f;
}

// The source under test goes in front of the others, and its image is taken from the first form
// returned. With any error the image is empty and forms is not looked at.
Bytes compile_one(const std::string& path, const std::string& source, std::vector<SourceError>& errors,
                  std::vector<SourceFile> others = {}) {
    others.insert(others.begin(), {path, source});
    std::vector<FormDef> forms = compile_forms(others, errors);
    return errors.empty() ? fed_image(forms.front()) : Bytes{};
}

// For sources that must compile: each error becomes a test failure. The image is then empty, and
// read_image throws at its first byte.
Bytes compile_one(const std::string& path, const std::string& source) {
    std::vector<SourceError> errors;
    Bytes image = compile_one(path, source, errors);
    for (const SourceError& e : errors) ADD_FAILURE() << format_error(e);
    return image;
}

std::string record_name(const Bytes& records, std::size_t i) {
    return std::string(records.begin() + static_cast<std::ptrdiff_t>(12 * i),
                       records.begin() + static_cast<std::ptrdiff_t>(12 * i + 6));
}

TEST(FormCompiler, PacksRunsAndNeverLeavesFFhStandingAlone) {
    struct Case {
        Bytes map, packed;
    };
    // A run takes three bytes, so it saves space from four alike on. FFh is the exception, since a
    // bare FFh would be read as the start of a run; 300 blanks need two runs, 255 + 45.
    const std::vector<Case> cases = {
        {{}, {}},
        {{1, 2, 2, 2, 3}, {1, 2, 2, 2, 3}}, // three alike cost no more written out
        {{7, 7, 7, 7}, {0xFF, 4, 7}},       // four alike make a run
        {{0xFF}, {0xFF, 1, 0xFF}},          // FFh is always a run
        {{5, 0xFF, 0xFF, 5}, {5, 0xFF, 2, 0xFF, 5}},
        {Bytes(300, 0x20), {0xFF, 255, 0x20, 0xFF, 45, 0x20}}, // a count is one byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pack_map(c.map), c.packed);
        EXPECT_EQ(unpack(pack_map(c.map)), c.map);
    }
}

// A list form that uses every way of placing a field and of painting, and two texts.
constexpr const char* browser_source = R"(# a list of songs
help  LIST
place 5 2
list  {row}

screen
┌─ Songs é ──────────────┐
│ Cart {c_}  Mark {m}    │
│ {row_________________} │
│ {row_________________} │
│ {row_________________} │
│ Total  9999 {{x}  ►     │
└─ F2 Save ─ Esc Back ───┘
end

colours
 ww

     x
end

paint b over "F2" "Esc"
colour q = 4E
paint q 1 6 2 1

field ZCART  {c}  numeric right-leaves help 3
field MARK   {m}  letters upper full-leaves length 1
field LINE   {row}  display
field ACTION at 3 6 length 2 alnum index 9
field TOTAL  over "9999"
text  "ONLY 8" "Only 8 characters: Ä, É and Ö."
text  REPT1 "Played \"songs\""
)";

TEST(FormCompiler, WritesTheImageByteForByte) {
    std::vector<SourceError> errors;
    // LIST.help answers the form's help line and LIST3.help the help 3 of field ZCART, under the
    // key that help_key forms from name and number.
    Bytes image =
        compile_one("forms/LISTS.form", browser_source, errors,
                    {{"forms/LIST.help", "screen\nhelp\nend\n"}, {"forms/LIST3.help", "screen\nx\nend\n"}});
    for (const SourceError& e : errors) ADD_FAILURE() << format_error(e);
    ReadForm f = read_image(image);

    // The length is given because the name is followed by NULs, at which a plain literal would
    // end.
    EXPECT_EQ(f.help, std::string("LIST\0\0\0\0\0\0", 10));
    EXPECT_EQ(f.width, 26);
    EXPECT_EQ(f.height, 7);
    EXPECT_EQ(f.column, 5);
    EXPECT_EQ(f.row, 2);
    EXPECT_EQ(std::vector<int>(f.list, f.list + 4), (std::vector<int>{2, 3, 23, 5})); // the {row} markers

    // Rows count from 1 and columns from 0, as in the source: row 2, column 7 is cell 1 * 26 + 7 =
    // 33.
    auto cell = [&](const Bytes& map, int row, int col) {
        return map.at(static_cast<std::size_t>((row - 1) * f.width + col));
    };
    EXPECT_EQ(cell(f.chars, 1, 0), 0xDA); // ┌
    EXPECT_EQ(cell(f.chars, 1, 1), 0xC4); // ─
    EXPECT_EQ(cell(f.chars, 1, 9), 0x82); // é
    EXPECT_EQ(cell(f.chars, 2, 7), ' ');  // a marker is drawn as blanks
    EXPECT_EQ(cell(f.chars, 6, 14), '{'); // {{ is a brace
    EXPECT_EQ(cell(f.chars, 6, 15), 'x');
    EXPECT_EQ(cell(f.chars, 6, 19), 0x10); // ►, a glyph of the low bytes

    // The colour map and the paint lines override the colour a cell gets from its kind: the border
    // cell at row 1, column 1 goes from 13h to 1Eh, while the one at row 7, column 1 keeps 13h.
    EXPECT_EQ(cell(f.attrs, 2, 0), 0x13); // frame
    EXPECT_EQ(cell(f.attrs, 1, 3), 0x1F); // title in the top border
    EXPECT_EQ(cell(f.attrs, 2, 2), 0x17); // text
    EXPECT_EQ(cell(f.attrs, 2, 7), 0x70); // input field
    EXPECT_EQ(cell(f.attrs, 3, 2), 0x17); // display field keeps the text colour
    EXPECT_EQ(cell(f.attrs, 1, 1), 0x1E); // colour map, row 1
    EXPECT_EQ(cell(f.attrs, 3, 5), 0x00); // colour map, row 3; the blank row 2 changed nothing
    EXPECT_EQ(cell(f.attrs, 6, 1), 0x4E); // a colour of the form's own, painted as a rectangle
    EXPECT_EQ(cell(f.attrs, 7, 3), 0x1F); // paint over "F2"
    EXPECT_EQ(cell(f.attrs, 7, 1), 0x13);

    // Records sorted by the padded name, then the index: ACTION, LINE 1-3, MARK, TOTAL, ZCART.
    ASSERT_EQ(f.fields, 7);
    // After the name come index, column, row, length less one, flags and type. ZCART's marker {c_}
    // fills 4 cells from column 7 of row 2, hence 7, 2, 3. Its flags 83h are 80h for right-leaves
    // plus help number 3; as help numbers end at 31, they stay clear of the upper three bits,
    // where MARK has 60h for upper and full-leaves.
    const std::vector<Bytes> records = {
        {'A', 'C', 'T', 'I', 'O', 'N', 9, 3, 6, 1, 0x00, 3},
        {'L', 'I', 'N', 'E', ' ', ' ', 1, 2, 3, 21, 0x00, 4},
        {'L', 'I', 'N', 'E', ' ', ' ', 2, 2, 4, 21, 0x00, 4},
        {'L', 'I', 'N', 'E', ' ', ' ', 3, 2, 5, 21, 0x00, 4},
        {'M', 'A', 'R', 'K', ' ', ' ', 1, 18, 2, 0, 0x60, 0},
        {'T', 'O', 'T', 'A', 'L', ' ', 1, 9, 6, 3, 0x00, 1},
        {'Z', 'C', 'A', 'R', 'T', ' ', 1, 7, 2, 3, 0x83, 2},
    };
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(Bytes(f.records.begin() + static_cast<std::ptrdiff_t>(12 * i),
                        f.records.begin() + static_cast<std::ptrdiff_t>(12 * i + 12)),
                  records[i])
            << "record " << i << " " << record_name(f.records, i);

    // A text is its name padded to six, a length byte that counts the closing NUL, the characters
    // in code page 437 and the NUL. Here 30 characters give 31, and the 14 of REPT1 give 0Fh. The
    // limit of 254 characters keeps the length within a byte.
    std::string only8 = "Only 8 characters: \x8E, \x90 and \x99.";
    Bytes texts = {'O', 'N', 'L', 'Y', ' ', '8', static_cast<std::uint8_t>(only8.size() + 1)};
    texts.insert(texts.end(), only8.begin(), only8.end());
    texts.push_back(0);
    for (char c : std::string("REPT1 \x0FPlayed \"songs\"")) texts.push_back(static_cast<std::uint8_t>(c));
    texts.push_back(0);
    texts.push_back(0); // the end of the sequence
    EXPECT_EQ(f.texts, texts);
}

TEST(FormCompiler, RecordsSortByIndexAsAnUnsignedByte) {
    // Taken as a signed byte, 200 would be -56 and sort before 3. The index is byte 6 of each
    // 12-byte record and the row is byte 8, so the third record has them at 30 and 32.
    ReadForm f = read_image(compile_one("forms/rows.form", "screen\n.\n.\n.\nend\n"
                                                           "field R at 0 1 index 200\n"
                                                           "field R at 0 2 index 3\n"
                                                           "field R at 0 3 index 20\n"));
    ASSERT_EQ(f.fields, 3);
    EXPECT_EQ(f.records.at(6), 3);
    EXPECT_EQ(f.records.at(18), 20);
    EXPECT_EQ(f.records.at(30), 200);
    EXPECT_EQ(f.records.at(32), 1); // index 200 is the one on row 1
}

TEST(FormCompiler, DefaultsCentreTheFormAndPaintHelpPagesInTheirOwnColours) {
    ReadForm form = read_image(compile_one("forms/small.form", "screen\n┌──┐\n└──┘\nend\n"));
    // The window is 4 by 2: 80 - 4 leaves 76 columns, 38 on either side, and it covers rows 12 and
    // 13.
    EXPECT_EQ(form.column, 38);
    EXPECT_EQ(form.row, 12);
    EXPECT_EQ(form.help[0], 0);
    EXPECT_EQ(form.attrs[0], 0x13);

    ReadForm page = read_image(compile_one("forms/small.help", "screen\n╔═ Help ═╗\n║ text   ║\nend\n"));
    EXPECT_EQ(page.attrs[0], 0x31);  // frame
    EXPECT_EQ(page.attrs[3], 0x3F);  // title
    // The page is 10 cells wide, so cell 11 is row 2, column 1.
    EXPECT_EQ(page.attrs[11], 0x30); // text
}

TEST(FormCompiler, TheStandardColoursStayApartInMonochrome) {
    // As the screen layer shows them on a monochrome screen: normal, bright, reverse or hidden.
    const std::map<char, std::uint8_t> expected = {{'n', 0x07}, {'f', 0x07}, {'b', 0x0F},
                                                   {'w', 0x0F}, {'i', 0x70}, {'x', 0x00},
                                                   {'N', 0x07}, {'F', 0x07}, {'B', 0x0F}};
    // The sizes must agree and at() throws on an unlisted letter, so a colour added to the palette
    // needs its monochrome look in this table.
    ASSERT_EQ(standard_palette().size(), expected.size());
    for (const PaletteColour& c : standard_palette())
        EXPECT_EQ(mono_attr(c.attribute), expected.at(c.letter)) << c.letter;
}

// The number is appended before the cut to six: SMENU12 becomes SMENU1, the same key as for number
// 1, and PMANAG3 loses its number altogether. Number 0 adds nothing.
TEST(FormCompiler, HelpKeysFollowTheLookupRule) {
    EXPECT_EQ(help_key("PDT", 0), "PDT");
    EXPECT_EQ(help_key("PDT", 12), "PDT12");
    EXPECT_EQ(help_key("SMENU", 12), "SMENU1"); // cut to six
    EXPECT_EQ(help_key("PMANAG", 3), "PMANAG");
    EXPECT_EQ(help_key("jump", 12), "jump12"); // a lower-case name is not cut
}

TEST(FormCompiler, TheLibraryDirectoryIsSortedByNameThenKindAndPointsAtEachImage) {
    std::vector<LibraryItem> items = {
        {"jump", FormKind::Help, {0x7F, 0x02, 1}},       {"PDT3", FormKind::Help, {0x7F, 0x02, 2, 2}},
        {"jump", FormKind::Form, {0x7F, 0x02, 3, 3, 3}}, {"PDT", FormKind::Form, {0x7F, 0x02, 4}},
        {"Zed", FormKind::Form, {0x7F, 0x02, 5, 5}},
    };
    // The library opens with a count, then 14 bytes per entry: nine for the name, one for the kind
    // and four for the position, low byte first. Capitals sort before lower case, so Zed precedes
    // jump. The first image starts at 2 + 14 * 5 = 72, and as PDT's takes 3 bytes, PDT3's starts
    // at 75.
    Bytes lib = form_library(items);
    ASSERT_EQ(word_at(lib, 0), 5);
    const std::vector<std::pair<std::string, int>> order = {
        {"PDT", 0}, {"PDT3", 1}, {"Zed", 0}, {"jump", 0}, {"jump", 1}};
    std::size_t end = 2 + 14 * 5;
    for (std::size_t e = 0; e < order.size(); ++e) {
        const std::uint8_t* entry = lib.data() + 2 + 14 * e;
        std::string name(reinterpret_cast<const char*>(entry));
        EXPECT_EQ(name, order[e].first);
        EXPECT_EQ(Bytes(entry + name.size(), entry + 9), Bytes(9 - name.size(), 0)); // NUL-padded
        EXPECT_EQ(entry[9], order[e].second);
        std::size_t position =
            static_cast<std::size_t>(entry[10] | entry[11] << 8 | entry[12] << 16 | entry[13] << 24);
        EXPECT_EQ(position, end) << name; // images follow one another in directory order
        auto item = std::find_if(items.begin(), items.end(), [&](const LibraryItem& i) {
            return i.name == order[e].first && static_cast<int>(i.kind) == order[e].second;
        });
        EXPECT_TRUE(std::equal(item->image.begin(), item->image.end(),
                               lib.begin() + static_cast<std::ptrdiff_t>(position)));
        end = position + item->image.size();
    }
    EXPECT_EQ(end, lib.size());
}

// One faulty source with the line and wording expected of its first error; later errors are not
// compared.
struct Mistake {
    const char* what;
    std::string source;
    int line;
    const char* message; // a part of the message
};

TEST(FormCompiler, AMistakeNamesItsLine) {
    const std::string box = "screen\n┌────┐\n│{a} │\n└────┘\nend\n"; // lines 1-5, marker on line 3
    // The box is 6 cells wide and 3 rows high, with {a} on columns 1 to 3. So length 3 from column
    // 4 reaches column 6, one past the edge, and a field at column 3 overlaps A. Two {r} markers
    // from index 255 would need 256, which is reported at the second marker.
    const std::vector<Mistake> cases = {
        {"unknown statement", box + "field A {a}\nwidth 4\n", 7, "unknown statement"},
        {"marker with no field", box, 3, "marker {a} belongs to no field"},
        {"field with no marker", box + "field A {a}\nfield B {b}\n", 7, "no marker {b}"},
        {"past the right edge", box + "field A {a}\nfield B at 4 2 length 3\n", 7, "past the right edge"},
        {"overlap", box + "field A {a}\nfield B at 3 2\n", 7, "overlaps field A 1"},
        {"field twice", box + "field A {a}\nfield A at 5 3\n", 7, "declared twice (first on line 6)"},
        {"row outside", box + "field A {a}\nfield B at 1 4\n", 7, "row 4 of a window of 3 rows"},
        {"unknown option", box + "field A {a} wide\n", 6, "unknown field option \"wide\""},
        {"help number too big", box + "field A {a} help 32\n", 6, "from 1 to 31"},
        {"help number, no help page named", box + "field A {a} help 2\n", 6, "names no help page"},
        {"not in code page 437", "screen\n│ ✓ │\nend\n", 2, "U+2713"},
        {"a tab", "screen\n│\t│\nend\n", 2, "tab"},
        {"broken marker", "screen\n│{a │\nend\n", 2, "field marker"},
        {"too wide", "screen\n" + std::string(81, '-') + "\nend\n", 1, "81 columns wide"},
        {"no end", "screen\n--\n", 1, "no \"end\""},
        {"no drawing", "# nothing\n", 1, "no screen drawing"},
        {"unknown colour", box + "field A {a}\ncolours\n\n zz\nend\n", 9, "no colour is called 'z'"},
        {"colour map too wide", box + "field A {a}\ncolours\nnnnnnnn\nend\n", 8, "wider"},
        {"bad colour", box + "field A {a}\ncolour q = 1G\n", 7, "hexadecimal"},
        {"paint outside", box + "field A {a}\npaint b 5 1 2 1\n", 7, "outside the window"},
        {"placed off the screen", box + "field A {a}\nplace 75 1\n", 7, "does not fit"},
        {"list rows with a gap", "screen\n{r}\n\n{r}\nend\nfield R {r}\nlist {r}\n", 4, "on each row"},
        {"a second drawing", box + "field A {a}\nscreen\nx\nend\n", 7, "a second screen drawing"},
        {"a row out of its frame", "screen\n┌──┐\n│ │\n└──┘\nend\n", 3, "3 cells wide, the frame 4"},
        {"list outside", box + "field A {a}\nlist 1 1 6 2\n", 7, "list region"},
        {"text too long", box + "field A {a}\ntext LONG \"" + std::string(255, 'x') + "\"\n", 7,
         "at most 254"},
        {"text twice", box + "field A {a}\ntext T \"1\"\ntext T \"2\"\n", 8, "defined twice"},
        {"unclosed quote", box + "field A {a}\ntext T \"1\n", 7, "closing quote"},
        {"over, drawn twice", "screen\nab ab\nend\nfield A over \"ab\"\n", 4, "drawn 2 times"},
        {"menu without its lines", box + "field A {a}\ntext CHOICE \"112 2\"\n", 7, "no field LINE01"},
        {"menu data malformed", box + "field A {a}\ntext CHOICE \"112  2\"\n", 7, "CHOICE is"},
        {"missing help page", box + "field A {a}\nhelp NOPE\n", 7, "no help page \"NOPE\""},
        {"index past 255", "screen\n{r}\n{r}\nend\nfield R {r} index 255\n", 3, "index"},
    };
    for (const Mistake& m : cases) {
        std::vector<SourceError> errors;
        compile_one("forms/bad.form", m.source, errors);
        ASSERT_FALSE(errors.empty()) << m.what;
        EXPECT_EQ(errors[0].file, "forms/bad.form") << m.what;
        EXPECT_EQ(errors[0].line, m.line) << m.what << ": " << format_error(errors[0]);
        EXPECT_NE(errors[0].message.find(m.message), std::string::npos)
            << m.what << ": " << format_error(errors[0]);
    }
}

TEST(FormCompiler, NamesMustBeUniqueAndFitTheLibrary) {
    std::vector<SourceError> errors;
    // TOOLONG is one letter over the limit of 6 and lowercase one over 8. jump.help may share its
    // name with jump.form, because kinds are kept apart.
    compile_forms({{"a/jump.form", "screen\nx\nend\n"},
                   {"b/jump.form", "screen\ny\nend\n"},
                   {"b/jump.help", "screen\nz\nend\n"},
                   {"c/TOOLONG.form", "screen\nx\nend\n"},
                   {"c/lowercase.form", "screen\nx\nend\n"},
                   {"c/notes.txt", "screen\nx\nend\n"}},
                  errors);
    std::vector<std::string> lines;
    for (const SourceError& e : errors) lines.push_back(format_error(e));
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "c/TOOLONG.form: \"TOOLONG\" is not a form name: letters, digits and '_', at most 6 "
                  "characters, or 8 when the first is a lower-case letter",
                  "c/lowercase.form: \"lowercase\" is not a form name: letters, digits and '_', at most 6 "
                  "characters, or 8 when the first is a lower-case letter",
                  "c/notes.txt: a source is named NAME.form (a form) or NAME.help (a help page)",
                  "b/jump.form: form jump is also defined by a/jump.form",
              }));
}

TEST(FormCompiler, TheExamplesOfTheFormsReadmeCompile) {
    std::ifstream in(std::string(KADENTRA_SOURCE_DIR) + "/forms/README.md");
    std::ostringstream all;
    all << in.rdbuf();
    const std::string readme = all.str();
    std::vector<SourceFile> sources = {{"jump.help", "screen\nhelp\nend\n"}};
    // An example is the text between one bare fence line and the next fence. Skipping past the
    // closing fence keeps it from being taken as the next opening one, which also means that the
    // README's fences have to be bare throughout.
    for (std::size_t at = readme.find("```\n"); at != std::string::npos; at = readme.find("```\n", at)) {
        std::size_t end = readme.find("```", at + 4);
        ASSERT_NE(end, std::string::npos);
        sources.push_back(
            {"example" + std::to_string(sources.size()) + ".form", readme.substr(at + 4, end - at - 4)});
        at = end + 4;
    }
    // The help page and two examples; an unreadable README leaves only the help page and fails
    // here.
    ASSERT_EQ(sources.size(), 3u) << "the jump form and the menu";
    std::vector<SourceError> errors;
    compile_forms(sources, errors);
    for (const SourceError& e : errors) ADD_FAILURE() << format_error(e);
}

// Runs formc_main inside the test process. dir is made before each test body and changes the
// working directory, so the relative paths in the arguments and in write and read refer to the
// same fresh directory.
class CompilerRun : public ::testing::Test {
  protected:
    void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static Bytes read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int run(const std::vector<std::string>& args) {
        // Drops the previous run's output, so messages holds one run only.
        messages.str("");
        return formc_main(args, messages);
    }
    TempDir dir;
    std::ostringstream messages;
};

TEST_F(CompilerRun, WritesTheLibraryAndLooseImages) {
    write("src/PDT.form", "help PDT\nscreen\n{a}\nend\nfield A {a} help 1\n");
    write("src/PDT.help", "screen\nhelp\nend\n");
    write("src/PDT1.help", "screen\nhelp on A\nend\n");
    // The compiler does not make the directory for -o and returns 1, whereas bin/FRM, given with
    // --loose, is made by the run below.
    ASSERT_EQ(
        run({"-o", "bin/forms.lib", "--loose", "bin/FRM", "src/PDT.form", "src/PDT.help", "src/PDT1.help"}),
        1)
        << "bin/ does not exist yet";
    std::filesystem::create_directory("bin");
    ASSERT_EQ(
        run({"-o", "bin/forms.lib", "--loose", "bin/FRM", "src/PDT.form", "src/PDT.help", "src/PDT1.help"}),
        0)
        << messages.str();
    Bytes lib = read("bin/forms.lib");
    ASSERT_EQ(word_at(lib, 0), 3);
    for (auto [entry, file] :
         {std::pair{0, "bin/FRM/PDT.frm"}, {1, "bin/FRM/PDT.hlp"}, {2, "bin/FRM/PDT1.hlp"}}) {
        const std::uint8_t* e = lib.data() + 2 + 14 * entry;
        std::size_t position = static_cast<std::size_t>(e[10] | e[11] << 8);
        Bytes image = read(file);
        ASSERT_FALSE(image.empty()) << file;
        EXPECT_TRUE(
            std::equal(image.begin(), image.end(), lib.begin() + static_cast<std::ptrdiff_t>(position)))
            << file;
    }
    EXPECT_FALSE(std::filesystem::exists("bin/forms.lib.new"));
}

TEST_F(CompilerRun, AMistakeWritesNothing) {
    std::filesystem::create_directory("bin");
    write("bin/forms.lib", "old");
    write("src/good.form", "screen\nfine\nend\n");
    write("src/bad.form", "screen\nfine\nend\n\nfield X at 9 1\n");
    // One faulty source holds back everything: good.form gets no loose image and the old library
    // stays as it was.
    EXPECT_EQ(run({"-o", "bin/forms.lib", "--loose", "bin/FRM", "src/good.form", "src/bad.form"}), 1);
    EXPECT_EQ(messages.str(),
              "src/bad.form:5: field X 1 runs past the right edge: column 9, length 1, window width 4\n"
              "formc: 1 mistake; nothing written\n");
    EXPECT_EQ(read("bin/forms.lib"), Bytes({'o', 'l', 'd'}));
    EXPECT_FALSE(std::filesystem::exists("bin/FRM"));

    EXPECT_EQ(run({"-o", "bin/forms.lib", "src/missing.form"}), 1);
    EXPECT_EQ(messages.str(), "src/missing.form: cannot be read\nformc: 1 mistake; nothing written\n");
    // Without -o the result is 2, apart from the 1 for faulty or unreadable sources.
    EXPECT_EQ(run({"src/good.form"}), 2);
}

} // namespace
} // namespace kad::formc
