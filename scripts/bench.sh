#!/usr/bin/env bash
# Builds the benchmark programs in build/ and prints their figures, all in one
# run (about two minutes). Nothing is checked: the figures are for reading.
#   scripts/bench.sh [ROUNDS] [WRITES] [FLOOD]
#     start-up rounds (10), writes timed (5), seconds of the serial monitor's
#     flood at pseudo-terminal speed (3; build/bench/bench_monitor 10 for the
#     README's figures)
# Windows are shown on a private Xvfb server; without xvfb-run they are drawn
# offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
igate_install_missing "${IGATE_BUILD_PACKAGES[@]}" "${IGATE_BENCH_PACKAGES[@]}"

rounds=${1:-10}
writes=${2:-5}
flood=${3:-3}
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ && "$writes" =~ ^[1-9][0-9]*$ && "$flood" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [ROUNDS] [WRITES] [FLOOD]" >&2
    exit 2
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel --target benchmarks

# Qt wants a private runtime folder; one that lasts for this run only.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime

# Both programs in one go; run on the display chosen below. The start-up
# probes also run once each under callgrind, for instruction counts.
benchmarks=(bash -c '
    build/bench/bench_startup --instructions valgrind "$1" \
        "bare Qt window=build/bench/bench_bare_window" \
        "one-label window=build/bench/bench_label_window" \
        "same-widgets window=build/bench/bench_widgets_window" \
        "igate-config=build/bench/bench_window_probe"
    echo
    build/bench/bench_exchanges --sim build/igate-sim --writes "$2"
    echo
    build/bench/bench_monitor "$3"
' benchmarks "$rounds" "$writes" "$flood")

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
echo "igate-config benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "Machine: $(nproc) cores${cpu:+ ($cpu)}, $(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo), $(uname -sr)"
if command -v xvfb-run >/dev/null; then
    echo "Display: Xvfb (xcb), build type RelWithDebInfo"
    echo
    export QT_QPA_PLATFORM=xcb
    xvfb-run -a -s "-screen 0 1024x768x24" "${benchmarks[@]}"
else
    echo "Display: offscreen (no xvfb-run), build type RelWithDebInfo"
    echo
    export QT_QPA_PLATFORM=offscreen
    "${benchmarks[@]}"
fi
