#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, headless.
#   scripts/test.sh              the normal build in build/, then the browser
#                                page's tests (scripts/web-test.sh)
#   scripts/test.sh --sanitize   the desktop suite under ASan + UBSan in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
igate_install_missing "${IGATE_BUILD_PACKAGES[@]}" "${IGATE_WAYLAND_TEST_PACKAGES[@]}"

builddir=build
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
    builddir=build-sanitize
    cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DIGATE_SANITIZE=ON)
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
fi

# ccache, where installed, shares compiled objects between checkouts of the tree.
if command -v ccache >/dev/null; then
    cmake_args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi

cmake -S . -B "$builddir" -G Ninja "${cmake_args[@]}"
cmake --build "$builddir" --parallel

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$builddir" --output-on-failure --parallel 2

# The browser page: the same libraries built with Emscripten, and the page in
# headless Chromium against igate-sim.
if [ "$builddir" = build ]; then
    bash scripts/web-test.sh
fi
