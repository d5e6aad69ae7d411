/*
 * Gives a test a working directory of its own by moving the whole process there, so relative file
 * names land in it.
 */
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/files.h"

namespace kad {

TempDir::TempDir() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kadentra-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    // Units are closed first, while their directory still exists.
    file_close_range(1, MaxUnit);
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

}  // namespace kad
