#pragma once
// A fresh directory that a test works in and that is removed afterwards.

#include <filesystem>
#include <string>

namespace kad {

/// Makes a fresh directory, changes into it, and on destruction changes back and removes it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace kad
