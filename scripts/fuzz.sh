#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in fuzz-build/ and runs each of them.
#   scripts/fuzz.sh [seconds] [target...]   every target (or the named ones), 60 s each
#   FUZZ_JOBS=2 scripts/fuzz.sh 600         two targets at a time
#   scripts/fuzz.sh --list                  the targets, as fuzz/CMakeLists.txt declares them
# The seeds of fuzz/corpus/<target>/
# are copied into the scratch corpus fuzz-build/corpus/<target>/, which keeps
# what the fuzzer learns from run to run; the repository is never written.
# Inputs that crash, leak, hang or break an invariant are stored in
# fuzz-build/findings/<target>/ (emptied at the start of each run of that
# target), and the script then exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
igate_install_missing "${IGATE_FUZZ_PACKAGES[@]}"

out=fuzz-build
configure() {
    CC=clang CXX=clang++ cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DIGATE_FUZZ=ON -DIGATE_BUILD_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
}

# "name longest-input" per line, written by fuzz/CMakeLists.txt when configured.
list_file=$out/fuzz/targets.txt
if [ "${1:-}" = --list ]; then
    configure
    cut -d' ' -f1 "$list_file"
    exit 0
fi

seconds=${1:-60}
[ $# -gt 0 ] && shift
jobs=${FUZZ_JOBS:-1}

if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
    echo "usage: $0 [seconds] [target...] | $0 --list" >&2
    exit 2
fi

configure
cmake --build "$out" --parallel
mapfile -t all_targets < <(cut -d' ' -f1 "$list_file")
if [ $# -gt 0 ]; then targets=("$@"); else targets=("${all_targets[@]}"); fi

# Longest input per target (receive buffers can grow to several KB).
max_len_of() {
    awk -v name="$1" '$1 == name { print $2; found = 1 } END { if (!found) print 1024 }' \
        "$list_file"
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_target() {
    local target=$1
    local exe="$out/fuzz/fuzz_$target"
    local corpus="$out/corpus/$target"
    local findings="$out/findings/$target"
    local log="$out/logs/$target.log"
    if [ ! -x "$exe" ]; then
        echo "$target: no such fuzz target" >&2
        echo "$target - 1 127" >"$out/logs/$target.result"
        return
    fi
    mkdir -p "$corpus" "$findings" "$out/logs"
    rm -f "$findings"/*
    local seed
    for seed in fuzz/corpus/"$target"/*; do
        [ -e "$corpus/$(basename "$seed")" ] || cp "$seed" "$corpus/"
    done

    local rc=0
    "$exe" -max_total_time="$seconds" -max_len="$(max_len_of "$target")" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
        "$corpus" >"$log" 2>&1 || rc=$?

    local execs count
    execs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log" | tail -n 1)
    count=$(find "$findings" -type f | wc -l)
    # A fuzzer that stopped with an error but stored nothing still counts.
    if [ "$rc" -ne 0 ] && [ "$count" -eq 0 ]; then count=1; fi
    echo "$target ${execs:--} $count $rc" >"$out/logs/$target.result"
}

mkdir -p "$out/logs"
for target in "${targets[@]}"; do
    rm -f "$out/logs/$target.result"
done
echo "Fuzzing ${targets[*]} for ${seconds} s each, ${jobs} at a time"
running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    run_target "$target" &
    running=$((running + 1))
done
wait

failed=0
printf '%-10s %14s %9s\n' target executions findings
for target in "${targets[@]}"; do
    read -r name execs count rc <"$out/logs/$target.result"
    printf '%-10s %14s %9s\n' "$name" "$execs" "$count"
    if [ "$count" -ne 0 ]; then
        failed=1
        echo "  exit code $rc; log: $out/logs/$target.log" >&2
        find "$out/findings/$target" -type f -printf '  %p\n' >&2
        grep -m 3 -E 'invariant failed|ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)|runtime error' \
            "$out/logs/$target.log" | sed 's/^/  /' >&2 || true
    fi
done
exit "$failed"
