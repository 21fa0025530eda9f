#!/usr/bin/env bash
# Checks the Debian package the way Debian's own tools do, then installs it,
# uses it and removes it again. Needs root or sudo: it installs the package
# system-wide for the duration of the checks.
#   scripts/package-check.sh [FILE.deb]   (default: builds it with package.sh)
#
# 1. The files: desktop-file-validate, appstreamcli validate --no-net, the man
#    pages rendered with groff warnings on, lintian (no errors; warnings shown).
# 2. Installed with apt-get: man -w for both pages; the desktop entry's Exec on
#    the PATH and its Icon in the hicolor theme at every size; igate-sim
#    serving a device; the window starting from the installed binary, offscreen
#    and on a private X server.
# 3. The command line: igate-config --version, ports, and read against the
#    installed igate-sim with no display.
# 4. Removed with apt-get: nothing of the package is left.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
igate_install_missing "${IGATE_PACKAGE_PACKAGES[@]}"

deb=${1:-}
[ -n "$deb" ] || deb=$(bash scripts/package.sh)
deb=$(realpath "$deb")
version=$(dpkg-deb -f "$deb" Version)
package=$(dpkg-deb -f "$deb" Package)
app_id=org.example.IgateConfig

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=300)

work=$(mktemp -d)
sim_pid=
installed=
cleanup() {
    if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
    if [ -n "$installed" ]; then "${apt[@]}" purge "$package" >/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

step() { printf '== %s\n' "$*"; }
fail() { printf 'package-check: %s\n' "$*" >&2; exit 1; }

step "package $deb ($(stat -c %s "$deb") bytes)"
dpkg-deb -f "$deb" Version Installed-Size Depends Section

# --- 1. the files -------------------------------------------------------------
dpkg-deb -x "$deb" "$work/root"
step "desktop-file-validate"
desktop-file-validate "$work/root/usr/share/applications/$app_id.desktop"
step "appstreamcli validate --no-net"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$app_id.metainfo.xml"
grep -q "<release version=\"$version\"" "$work/root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo's release is not the package's version $version"

step "man pages (groff warnings are failures)"
for page in igate-config igate-sim; do
    file=$work/root/usr/share/man/man1/$page.1.gz
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page(1): $warnings"
    zcat "$file" | grep -q "^\.TH \"$page\" \"1\" .*\"$package $version\"" ||
        fail "$page(1) does not carry the version $version"
done

step "lintian (errors fail; warnings and notes listed)"
lintian_args=(--fail-on error --display-info --pedantic)
[ "$(id -u)" -eq 0 ] && lintian_args+=(--allow-root)
lintian "${lintian_args[@]}" "$deb" || fail "lintian found errors"

# --- 2. installed -------------------------------------------------------------
step "apt-get install $deb"
installed=yes
"${apt[@]}" install "$deb" >/dev/null 2>"$work/apt.err" || fail "apt-get install: $(cat "$work/apt.err")"

step "man -w"
man -w igate-config
man -w igate-sim

step "desktop entry: Exec and Icon resolve"
desktop=/usr/share/applications/$app_id.desktop
exec_cmd=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
command -v "$exec_cmd" >/dev/null || fail "Exec=$exec_cmd is not on the PATH"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16 24 32 48 64 128 256; do
    png=/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
    file -b "$png" | grep -q "PNG image data, $size x $size" || fail "no ${size}x${size} icon: $png"
done
[ -s "/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"
echo "Exec=$(command -v "$exec_cmd"), Icon=$icon (SVG and 7 PNG sizes)"

step "igate-sim serves a device"
igate-sim --help >/dev/null
link=$work/igate
igate-sim --link "$link" >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
for _ in $(seq 50); do
    grep -q '^Simulated iGate on ' "$work/sim.out" && break
    sleep 0.1
done
grep '^Simulated iGate on ' "$work/sim.out" || fail "igate-sim did not start: $(cat "$work/sim.err")"
[ -e "$link" ] || fail "igate-sim made no link $link"

# The window is up when it is still running after a few seconds.
window_stays_up() {
    local status=0
    timeout 4 "$@" >"$work/window.log" 2>&1 || status=$?
    [ "$status" -eq 124 ] || fail "the window ended with status $status: $(cat "$work/window.log")"
}
step "the window starts from /usr/bin (offscreen)"
QT_QPA_PLATFORM=offscreen window_stays_up igate-config
step "the window starts from /usr/bin (xvfb-run)"
window_stays_up env -u QT_QPA_PLATFORM xvfb-run -a igate-config

# --- 3. the command line ------------------------------------------------------
step "igate-config --version"
out=$(igate-config --version)
echo "$out"
grep -qF "$version" <<<"$out" || fail "--version does not print $version"
step "igate-config ports"
igate-config ports
step "igate-config read against the installed igate-sim, no display"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    igate-config read --port "$link" -o "$work/settings.json"
grep -q '"wifi_ssid"' "$work/settings.json" || fail "read wrote no settings"
[ "$(stat -c %a "$work/settings.json")" = 600 ] || fail "read's file is not mode 0600"

kill "$sim_pid"
wait "$sim_pid" 2>/dev/null || true
sim_pid=

step "igate-config aprs-test loads its network part from the installed folder"
# A server on a port nobody listens on: the test runs and finds no connection
# (rather than saying its network part did not load).
aprs_settings='{"wifi_ssid": "HamShack", "wifi_password": "wifi-secret",
  "aprs_server": "127.0.0.1", "aprs_port": "9", "aprs_login": "N0CALL-10",
  "aprs_passcode": "13023", "aprs_filter": "m/50", "max_packets": "20"}'
printf '%s\n' "$aprs_settings" >"$work/aprs.json"
status=0
igate-config aprs-test "$work/aprs.json" --seconds 1 >"$work/aprs.out" 2>"$work/aprs.err" || status=$?
[ "$status" -eq 1 ] || fail "aprs-test exited with $status: $(cat "$work/aprs.err")"
grep -q "No connection to 127.0.0.1 port 9" "$work/aprs.err" ||
    fail "aprs-test did not try the server: $(cat "$work/aprs.err")"
ls /usr/lib/*/igate-config/igate-config-network.so

# --- 4. removed ---------------------------------------------------------------
step "apt-get purge $package"
files=$(dpkg -L "$package" | while read -r f; do if [ -f "$f" ]; then echo "$f"; fi; done)
"${apt[@]}" purge "$package" >/dev/null
installed=
left=$(for f in $files; do if [ -e "$f" ]; then echo "$f"; fi; done)
[ -z "$left" ] || fail "left after removal: $left"
hash -r # bash remembers where it found the program while installed
! command -v igate-config >/dev/null || fail "igate-config is still on the PATH"
step "package checks passed"
