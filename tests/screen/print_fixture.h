#pragma once
// A station directory for printing and the DOS services: a fixed clock, no printer and no spooler unless
// the test puts one there, the station settings and fonts put back afterwards, and the files a report
// leaves read back whole.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "platform/process.h"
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
        for (const char* name :
             {"KADENTRA_NOW", "KADENTRA_PRINTER", "KADENTRA_DRIVE_A", "KADENTRA_DRIVE_B", "PATH"}) {
            saved_environment[name] = env_get(name);
            env_unset(name);
        }
        std::filesystem::create_directory(tools());
        env_set("PATH", tools().string());
        at("2027-03-15T09:05:42");
    }
    void TearDown() override {
        SCRSET = saved_settings;
        PFONT = saved_fonts;
        for (const auto& [name, value] : saved_environment) {
            if (value) env_set(name, *value);
            else env_unset(name);
        }
        FormsTest::TearDown();
    }

    static void at(const char* moment) { env_set("KADENTRA_NOW", moment); }

    /// The directory that PATH holds while the test runs: the spooler is what the test puts there.
    std::filesystem::path tools() const { return dir.path() / "tools"; }
    /// A program that runs the shell script given.
    static void program(const std::filesystem::path& path, const std::string& script) {
        std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << script << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

    /// Gives font i the letter and the control string (ended by FFh).
    static void font(int i, char letter, std::string_view control) {
        auto place = static_cast<std::size_t>(i - 1);
        auto at_string = PRINTER_FONTS::strings_at + PRINTER_FONTS::string_bytes * place;
        for (std::size_t k = 0; k < control.size(); ++k) PFONT.bytes[at_string + k] = static_cast<Byte>(control[k]);
        PFONT.bytes[at_string + control.size()] = 0xFF;
        PFONT.bytes[PRINTER_FONTS::letters_at + place] = static_cast<Byte>(letter);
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
    std::map<std::string, std::optional<std::string>> saved_environment;
};

}  // namespace kad
