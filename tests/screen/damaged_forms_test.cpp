// A damaged form or library ends the program with exit code 100; it never reads or draws outside its bytes.

#include <random>

#include "platform/fatal.h"
#include "tests/screen/forms_fixture.h"

namespace kad {
namespace {

using DamagedForms = FormsTest;

// Each case of the damage table spoils one place in this form. The table's offsets depend on its
// shape: with four fields, the texts begin four records after the first field.
FedForm sample_form() {
    FedForm f;
    f.name = "PMANAG";
    f.width = 30;
    f.height = 8;
    f.lines = {"Print files", "", "  file one", "  file two", "  file three", "", "Action:", "=============="};
    f.fields = {{"ROW", 1, 2, 3, 20, 0, 1}, {"ROW", 2, 2, 4, 20, 0, 1}, {"ROW", 3, 2, 5, 20, 0, 1},
                {"ACTION", 1, 8, 7, 1, 0x60, 1}};
    f.texts = {{"TITLE", "Print-file manager"}, {"NOFILE", "No print files. Aucun fichier."}};
    // The list region is left, top, right, bottom: columns 2 to 21 and rows 3 to 5, which is the
    // area of the three ROW fields.
    f.list[0] = 2;
    f.list[1] = 3;
    f.list[2] = 21;
    f.list[3] = 5;
    f.help = "PMHELP";
    f.default_col = 40;
    f.default_row = 2;
    return f;
}

FedForm sample_help() {
    FedForm h;
    // Must equal the help name in sample_form, so that F1 loads a second form from the same
    // library.
    h.name = "PMHELP";
    h.kind = 1;
    h.width = 20;
    h.height = 3;
    h.lines = {"Help on the list"};
    return h;
}

/// Offsets inside a one-form library: the image starts after the count and one directory entry.
constexpr std::size_t Image = 2 + 14;

void put16(std::vector<Byte>& b, std::size_t at, int v) {
    // Low byte first: 900 is 0x0384 and is stored as 0x84, 0x03. Nothing is checked or extended,
    // so both bytes must already exist in b.
    b[at] = static_cast<Byte>(v & 0xFF);
    b[at + 1] = static_cast<Byte>((v >> 8) & 0xFF);
}

/// The offset of the first field record in the one-form library.
std::size_t first_field(const std::vector<Byte>& lib) {
    // Skips the 28-byte header and the two maps, whose lengths stand at offsets 4 and 6, low byte
    // first. The lengths are read as they are at the time of the call, so damage to them would
    // move the result. A field record has 12 bytes, with the row in byte 8 and the column in byte
    // 9.
    return Image + 28 + static_cast<std::size_t>(lib[Image + 4] | lib[Image + 5] << 8) +
           static_cast<std::size_t>(lib[Image + 6] | lib[Image + 7] << 8);
}

// Rows count from 1 and columns from 0, so on this form of 30 by 8 the values row 0, row 9 and
// column 30 are the nearest ones outside.
TEST_F(DamagedForms, EachKindOfDamageEndsTheProgramWithExitCode100) {
    struct Case {
        const char* what;
        std::function<void(std::vector<Byte>&)> damage;
        const char* message;
    } cases[] = {
        {"more entries than the file holds", [](auto& b) { put16(b, 0, 900); }, "Library EOF on "},
        {"an entry past the end", [](auto& b) { b[2 + 10] = 0xF0; }, "Header EOF on "},
        {"no FED magic", [](auto& b) { b[Image] = 0x7E; }, "Not a FED file "},
        {"a character map that unpacks short", [](auto& b) { put16(b, Image + 4, b[Image + 4] - 3); },
         "Character map does not fit the form in "},
        {"a form wider than its maps", [](auto& b) { b[Image + 20] = 31; }, "does not fit the form in "},
        {"more fields than the file holds", [](auto& b) { put16(b, Image + 2, 4000); }, "Field EOF on"},
        {"a field past the right edge", [](auto& b) { b[first_field(b) + 9] = 40; }, "Field outside the form in "},
        {"a field on row 0", [](auto& b) { b[first_field(b) + 8] = 0; }, "Field outside the form in "},
        {"a field below the form", [](auto& b) { b[first_field(b) + 8] = 9; }, "Field outside the form in "},
        {"a list region below the form", [](auto& b) { b[Image + 27] = 9; }, "List region outside the form in "},
        {"a list region right of the form", [](auto& b) { b[Image + 26] = 30; }, "List region outside the form in "},
        {"a text running past its section", [](auto& b) { b[first_field(b) + 4 * 12 + 6] = 250; },
         "Texts run past their section in "},
        {"a text section past the end", [](auto& b) { put16(b, Image + 8, 3000); }, "Data EOF on "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Byte> lib = forms_library({sample_form()});
        c.damage(lib);
        write_bytes(dir.path() / "forms.lib", lib);
        key_clear_queue();
        try {
            // The table does not say which of the two calls must notice the damage; a Fatal from
            // either one counts.
            start();
            win_open("PMANAG", -1, -1, 1);
            ADD_FAILURE() << "the damaged form was taken";
        } catch (const Fatal& f) {
            EXPECT_EQ(f.code, ExitCode::FormFailed);
            EXPECT_NE(std::string(f.what()).find(c.message), std::string::npos) << f.what();
        }
        // Closed after each case, so that the next start reads the newly written file.
        fms_close_lib();
    }
}

TEST_F(DamagedForms, HundredsOfDamagedLibrariesEndCleanlyOrWork) {
    const std::vector<Byte> good = forms_library({sample_form(), sample_help()});
    // The fixed seed gives the same damage on each run, so a round number in a failure message is
    // enough to find the case again.
    std::mt19937 random(20270315);
    int ended = 0, worked = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<Byte> lib = good;
        // Every third round also cuts the file short. The new length can be 0, and the test for an
        // empty library below then prevents a division by zero in the remainder.
        if (round % 3 == 0) lib.resize(random() % lib.size());
        int changes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes && !lib.empty(); ++i) lib[random() % lib.size()] = static_cast<Byte>(random());
        write_bytes(dir.path() / "forms.lib", lib);
        key_clear_queue();
        // The pattern is F1, Esc, Esc: open the help, close it, and give the read a key to return.
        // Two reads on a good library use six keys; the rest are spare, as an empty queue would
        // raise a Fatal of its own.
        for (int i = 0; i < 12; ++i) key_push(i % 3 == 0 ? BiosKey::F1 : BiosKey::Esc);
        win_cls();
        try {
            start();
            win_open("PMANAG", -1, -1, 1);
            std::string text;
            fms_get_text("NOFILE", text);
            fms_msg("TITLE");
            fms_put("printed.prn", "ROW", 2);
            win_redraw_all();
            fms_get_key();  // F1: the help form, from the same library
            fms_get_key();
            win_close();
            ++worked;
        } catch (const Fatal& f) {
            ASSERT_EQ(f.code, ExitCode::FormFailed)
                << "round " << round << ": " << f.what();
            ++ended;
        }
        fms_close_lib();
    }
    // Both outcomes must occur often enough; otherwise the rounds would be testing just one path.
    EXPECT_GT(ended, 100);
    EXPECT_GT(worked, 10);
}

}  // namespace
}  // namespace kad
