#pragma once
// A full disk for the files this process writes, while it lives: every write to a file fails with EFBIG
// (a limit of no bytes on the size of files, SIGXFSZ ignored), as a write that finds no room does.

#include <sys/resource.h>

#include <csignal>

namespace kad {

class FullDisk {
  public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        signal_before_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit none = before_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_before_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    struct rlimit before_ {};
    void (*signal_before_)(int) = SIG_DFL;
};

}  // namespace kad
