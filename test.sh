#!/usr/bin/env bash
# Installs what the build needs, builds the optimised programs into build/bin, and runs every test twice:
# on that build and on one with AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")"

jobs=${KADENTRA_JOBS:-$(nproc 2>/dev/null || echo 4)}  # KADENTRA_JOBS limits a shared machine
./install-needs.sh

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

build() {  # build DIR TYPE SANITIZE
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE="$2" -DKADENTRA_SANITIZE="$3" -DKADENTRA_WERROR="$werror" >/dev/null
    cmake --build "$1" -j "$jobs"
}

build build Release OFF
build build-sanitize Debug ON

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build --output-on-failure -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
