// The installed suite runs from anywhere: installed into a fresh directory, it makes the sample station
// from its own copy of the text and schedules a day there, with no path into the build tree.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace kad {
namespace {

namespace fs = std::filesystem;

int shell(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const fs::path& path) {
    std::string text(1, '\'');
    text.append(path.string()).push_back('\'');
    return text;
}

TEST(Install, TheInstalledDirectoryMakesAStationAndSchedulesADay) {
    TempDir dir;
    const fs::path build = fs::path(KADENTRA_BIN_DIR).parent_path();
    const fs::path prefix = dir.path() / "kadentra";
    ASSERT_EQ(shell("cmake --install " + quoted(build) + " --prefix " + quoted(prefix) + " >install.log 2>&1"), 0);

    const fs::path bin = prefix / "bin";
    for (const char* name : {"MAIN", "VERANT", "ZANTOR", "PADRIM", "MURZEL", "forms.lib", "SCHD.TRN", "mkstation"})
        EXPECT_TRUE(fs::exists(bin / name)) << name << " is not installed";
    ASSERT_TRUE(fs::exists(prefix / "share/kadentra/sample/station.txt"));

    // A clean environment, but for a fixed today: nothing points back at the build tree or the sources.
    const std::string env = "env -i HOME=" + quoted(dir.path()) + " PATH=/usr/bin:/bin KADENTRA_NOW=2027-03-14T09:00:00 ";
    ASSERT_EQ(shell(env + quoted(bin / "mkstation") + " " + quoted(prefix / "share/kadentra/sample") +
                    " station >make.log 2>&1"),
              0);
    ASSERT_EQ(shell("cd station && " + env + quoted(bin / "ZANTOR") + " --when-empty 2027-03-15 </dev/null >run.log 2>&1"),
              0);

    bool work_sheet = false;
    for (const auto& entry : fs::directory_iterator(dir.path() / "station"))
        work_sheet = work_sheet || entry.path().filename().string().ends_with("28.PRN");
    EXPECT_TRUE(work_sheet) << "the run printed no work sheet";
}

}  // namespace
}  // namespace kad
