#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if any are missing.
# Sourced by run.sh and test.sh; takes the package list as arguments.
set -euo pipefail

igate_install_missing() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    # Progress goes to stderr: a script's stdout may be its result (package.sh).
    {
        echo "Installing: ${missing[*]}"
        "${sudo[@]}" apt-get update -qq
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
    } >&2
}

IGATE_BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-serialport-dev qt6-svg-dev libgl-dev qt6-qpa-plugins
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libgtest-dev libgmock-dev nlohmann-json3-dev xdg-utils scdoc gzip)

# The window on weston's desktop (tests/wayland): the compositor, the X
# server it draws into, Qt's Wayland plugin, and the mouse, keyboard and
# screenshots of a user.
IGATE_WAYLAND_TEST_PACKAGES=(weston xvfb qt6-wayland xdotool imagemagick)

# The Debian package (scripts/package.sh) and its checks (scripts/package-check.sh).
IGATE_PACKAGE_PACKAGES=(dpkg-dev fakeroot file desktop-file-utils appstream lintian
    man-db xvfb xauth)

# The benchmarks (scripts/bench.sh): a private X server for their windows,
# and valgrind for instruction counts (its callgrind.h marks the first paint).
IGATE_BENCH_PACKAGES=(xvfb xauth valgrind)

# The libFuzzer targets (scripts/fuzz.sh): clang with its fuzzer and sanitizer
# runtimes, and Qt Core for the settings file parser.
IGATE_FUZZ_PACKAGES=(clang libclang-rt-14-dev cmake ninja-build nlohmann-json3-dev)

# The browser page (scripts/web.sh, scripts/web-test.sh): Emscripten, Node for
# its optimizer and the tests, Chromium and Firefox ESR for the end-to-end
# tests. npm is only installed when no npm is on the PATH (a Node from
# elsewhere brings its own).
IGATE_WEB_PACKAGES=(emscripten nodejs chromium firefox-esr python3 cmake ninja-build
    googletest nlohmann-json3-dev)
