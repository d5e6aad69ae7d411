#pragma once
// What the scheduling log and the reports write: the lines of the print files in the working directory
// and the lines that reach the console, with the clock fixed and the print mode set to print files.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/log/log_lines.h"
#include "platform/files.h"
#include "platform/process.h"
#include "screen/settings.h"
#include "tests/support/temp_dir.h"

namespace kad {

class LogCapture {
  public:
    explicit LogCapture(const char* moment = "2026-06-15T10:00:00") {
        saved_now = env_get("KADENTRA_NOW");
        env_set("KADENTRA_NOW", moment);
        saved_screen = SCRSET;
        saved_setup = SETUP;
        SCRSET.PRTMOD = SETUP.PRTMOD = 2;
        set_console_sink([this](std::string_view line) { console.emplace_back(line); });
        reset_log_texts();
    }
    ~LogCapture() {
        set_console_sink(nullptr);
        SCRSET = saved_screen;
        SETUP = saved_setup;
        reset_log_texts();
        if (saved_now) env_set("KADENTRA_NOW", *saved_now);
        else env_unset("KADENTRA_NOW");
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Lines that reached the console.
    std::vector<std::string> console;

    /// The end of the name of a print file of that report number.
    static std::string suffix_of(int number) {
        std::string suffix = std::to_string(number % 100);
        if (suffix.size() < 2) suffix.insert(suffix.begin(), '0');
        suffix.append(".PRN");
        return suffix;
    }

    /// The lines of the print file of that report number (the last two digits of its name).
    static std::vector<std::string> report(int number) {
        const std::string suffix = suffix_of(number);
        std::vector<std::string> lines;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            const std::string name = entry.path().filename().string();
            if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            std::size_t at = 0;
            while (at < all.size()) {
                std::size_t end = all.find("\r\n", at);
                if (end == std::string::npos) end = all.size();
                lines.push_back(all.substr(at, end - at));
                at = end + 2;
            }
        }
        return lines;
    }

    /// True when the directory holds a print file of that report number.
    static bool has_report(int number) {
        const std::string suffix = suffix_of(number);
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            const std::string name = entry.path().filename().string();
            if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                return true;
        }
        return false;
    }

  private:
    std::optional<std::string> saved_now;
    SCREEN_SETTINGS saved_screen;
    SETUP_RECORD saved_setup;
};

/// A line of blanks with TEXT from column COL.
inline std::string from(int col, std::string_view text) {
    return std::string(static_cast<std::size_t>(col - 1), ' ') + std::string(text);
}

/// TEXT over LINE from column COL; the line grows as far as the text reaches.
inline std::string over(std::string line, int col, std::string_view text) {
    const auto at = static_cast<std::size_t>(col - 1);
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
    return line;
}

/// LINE padded with blanks to WIDTH columns.
inline std::string padded(std::string line, std::size_t width = 80) {
    if (line.size() < width) line.resize(width, ' ');
    return line;
}

} // namespace kad
