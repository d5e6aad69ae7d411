#pragma once
// The sample station built into a temporary directory, its run work file open, the programs beside it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/run_work_file.h"
#include "data/station_files.h"
#include "platform/files.h"
#include "tests/screen/print_fixture.h"

namespace kad {

class SampleRunTest : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        std::string command = std::string(KADENTRA_BIN_DIR) + "/mkstation " + KADENTRA_SOURCE_DIR + "/sample station";
        ASSERT_EQ(std::system((command + " > build.log 2>&1").c_str()), 0) << "the sample station could not be built";
        std::filesystem::current_path(dir.path() / "station");
        OPLP();
        IOSTN('R', SETUP);
        Word failed = 1;
        OPQTST('N', failed);
        ASSERT_EQ(failed, 0);
    }

    /// The lines of the one print file of a report number, without its carriage returns.
    static std::vector<std::string> report(int number) {
        auto files = find_files("??????" + std::to_string(number) + ".PRN");
        if (files.size() != 1) return {"(" + std::to_string(files.size()) + " print files)"};
        std::ifstream in(files.front(), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    /// The first line that holds `text`, or a note that none does.
    static std::string line_with(const std::vector<std::string>& lines, std::string_view text) {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return l;
        return "(no line with " + std::string(text) + ")";
    }
};

}  // namespace kad
