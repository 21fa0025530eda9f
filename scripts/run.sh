#!/usr/bin/env bash
# Installs what is missing, builds the program in build/ and starts it.
# Beside it runs igate-sim, a simulated iGate on a pseudo-terminal, for trying
# the program without a device; the program starts with its Serial: box naming
# it (--port), and the simulator stops when the program exits. Only these two
# programs are built: the tests are scripts/test.sh's.
#   scripts/run.sh            program and simulated iGate
#   scripts/run.sh --no-sim   the program alone
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
igate_install_missing "${IGATE_BUILD_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel --target igate-config igate-sim

if [ "${1:-}" = "--no-sim" ] || [ ! -x build/igate-sim ]; then
    exec build/igate-config
fi

# The link gives the simulated device a name of this run's own (two runs by one
# user each get their own simulator); what is written to it lasts while it runs.
link_dir=$(mktemp -d "${TMPDIR:-/tmp}/igate-sim.XXXXXX")
link=$link_dir/igate
sim_out=$(mktemp)
build/igate-sim --link "$link" >"$sim_out" &
sim_pid=$!
app_pid=
stop_all() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
    kill "$sim_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -f "$sim_out"
    rm -rf "$link_dir"
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

device=
for _ in $(seq 50); do
    device=$(sed -n 's/^Simulated iGate on //p' "$sim_out")
    [ -n "$device" ] && break
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
done
port_args=()
if [ -n "$device" ]; then
    echo "No device? A simulated iGate is listening on $device (also $link)" \
        "— Serial: already names it; press Read Config."
    port_args=(--port "$link")
else
    echo "The simulated iGate did not start; starting the program alone." >&2
fi

# Waited for in the background, so that a signal to this script reaches the
# traps at once (bash runs them only after a foreground program has ended).
build/igate-config "${port_args[@]}" &
app_pid=$!
status=0
wait "$app_pid" || status=$?
app_pid=
exit "$status"
