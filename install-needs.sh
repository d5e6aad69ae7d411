#!/usr/bin/env bash
# Installs what building and testing the suite needs, when it is missing: the compiler, CMake, Ninja,
# GoogleTest, tmux (the terminal tests run the programs in it), nomarch (the backup tests read archives
# with it too) and time (the benchmark's measure of memory).
set -euo pipefail

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v ninja >/dev/null || need+=(ninja-build)
command -v tmux >/dev/null || need+=(tmux)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
command -v nomarch >/dev/null || need+=(nomarch)  # a second reader of the backup archive
[ -x /usr/bin/time ] || need+=(time)              # bench/run reads peak memory from it
if [ ${#need[@]} -gt 0 ]; then
    echo "installing ${need[*]}"
    if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${need[@]}" >/dev/null
fi
