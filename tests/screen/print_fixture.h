#pragma once
// A station directory for printing and the DOS services: a fixed clock, the station settings and fonts
// put back afterwards, and the files a report leaves read back whole.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "screen/printing.h"
#include "screen/settings.h"
#include "tests/screen/forms_fixture.h"

namespace kad {

class PrintTest : public FormsTest {
  protected:
    void SetUp() override {
        FormsTest::SetUp();
        start();
        saved_settings = SCRSET;
        saved_fonts = PFONT;
        at("2027-03-15T09:05:42");
    }
    void TearDown() override {
        SCRSET = saved_settings;
        PFONT = saved_fonts;
        for (const char* name : {"KADENTRA_NOW", "KADENTRA_PRINTER", "KADENTRA_DRIVE_A", "KADENTRA_DRIVE_B"})
            ::unsetenv(name);
        FormsTest::TearDown();
    }

    static void at(const char* moment) { ::setenv("KADENTRA_NOW", moment, 1); }

    /// Gives font i the letter and the control string (ended by FFh).
    static void font(int i, char letter, std::string_view control) {
        auto at_string = PRINTER_FONTS::strings_at + PRINTER_FONTS::string_bytes * static_cast<std::size_t>(i - 1);
        for (std::size_t k = 0; k < control.size(); ++k) PFONT.bytes[at_string + k] = static_cast<Byte>(control[k]);
        PFONT.bytes[at_string + control.size()] = 0xFF;
        PFONT.bytes[PRINTER_FONTS::letters_at + static_cast<std::size_t>(i - 1)] = static_cast<Byte>(letter);
    }

    static std::string contents(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    /// True when the directory really refuses a new file (an administrator may write anywhere).
    static bool refuses_writes(const std::filesystem::path& folder) {
        std::filesystem::path probe = folder / "probe";
        bool written = static_cast<bool>(std::ofstream(probe));
        std::filesystem::remove(probe);
        return !written;
    }

    SCREEN_SETTINGS saved_settings;
    PRINTER_FONTS saved_fonts;
};

}  // namespace kad
