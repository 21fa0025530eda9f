#!/usr/bin/env bash
# The window on weston's desktop, drawn into a private X server so that Qt's
# own title bar can be clicked, as a user of a Wayland session sees it:
#   1. the window-state test program (tests/ui/test_fixed_window_size.cpp)
#      under the compositor: maximize and full screen asked by the program
#      and by the native window, as Qt's title bar asks;
#   2. the program itself, driven with the mouse and keyboard: the title bar's
#      maximize button, a double click on the title, the compositor's own
#      maximize (Super+Shift+M), a drag on the frame's lower edge. After each
#      the program must still run, and its frame on the screen must be its one
#      size again (303 x 340 inside Qt's 3/30/3/3-pixel frame).
#
#   window_states.sh IGATE_CONFIG [WINDOW_TEST] [--shot FILE]
#
# --shot saves the screen after the compositor's maximize (for the README).
# Exit status: 0 passed, 1 failed, 77 skipped (weston, Xvfb, xdotool or
# ImageMagick missing, Qt's Wayland plugin missing, or weston not starting).
set -euo pipefail

program=
window_test=
shot=
while [ $# -gt 0 ]; do
    case "$1" in
    --shot) shot=$2; shift 2 ;;
    *) if [ -z "$program" ]; then program=$1; else window_test=$1; fi; shift ;;
    esac
done
[ -n "$program" ] || { echo "usage: $0 IGATE_CONFIG [WINDOW_TEST] [--shot FILE]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "SKIP: $*"; exit 77; }
# On a failure the last screen is kept (the work folder goes away).
fail() {
    echo "FAIL: $*"
    [ -f "$work/app.log" ] && tail -n 20 "$work/app.log"
    if [ -f "$work/screen.png" ]; then
        local kept=${TMPDIR:-/tmp}/igate-wayland-failure.png
        cp "$work/screen.png" "$kept" && echo "the screen: $kept"
    fi
    exit 1
}

for tool in weston Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/deps.sh installs it)"
done

# The frame: the window's client area and Qt's decoration around it.
readonly frame_size=309x373
readonly background='#204060' # weston.ini
readonly output_width=1024 output_height=700
readonly bound=30 # seconds: a bound on each wait, never a delay that must pass

work=$(mktemp -d "${TMPDIR:-/tmp}/igate-wayland.XXXXXX")
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# wait_for SECONDS COMMAND...: until COMMAND succeeds; false after SECONDS.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# A private X server on a free display.
: >"$work/display"
Xvfb -displayfd 3 -screen 0 "$((output_width + 200))x$((output_height + 100))x24" -nolisten tcp \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for "$bound" grep -q '[0-9]' "$work/display" || skip "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"

# weston's desktop shell in a window of that X server.
export XDG_RUNTIME_DIR=$work/run
mkdir -m 0700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=igate-test
weston --backend=x11-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" \
    --width="$output_width" --height="$output_height" --config="$here/weston.ini" \
    >"$work/weston.log" 2>&1 &
pids+=($!)

screen_has_background() {
    import -window root "$work/screen.png" 2>/dev/null \
        && [ "$(convert "$work/screen.png" -format "%[hex:p{10,10}]" info:)" = "${background#\#}" ]
}
wait_for "$bound" test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" \
    && wait_for "$bound" screen_has_background \
    || { tail -n 5 "$work/weston.log"; skip "weston did not start on $DISPLAY"; }

export QT_QPA_PLATFORM=wayland
unset QT_WAYLAND_DISABLE_WINDOWDECORATION QT_WAYLAND_DECORATION QT_WAYLAND_SHELL_INTEGRATION
export XDG_CONFIG_HOME=$work/config # the program's settings stay here

# 1. The state requests a program and the native window make.
if [ -n "$window_test" ]; then
    echo "== window states asked by the program, on weston"
    if ! "$window_test" >"$work/window_test.log" 2>&1; then
        cat "$work/window_test.log"
        grep -q 'Could not load the Qt platform plugin "wayland"' "$work/window_test.log" \
            && skip "Qt's Wayland plugin is not installed (qt6-wayland)"
        fail "the window-state test failed on weston"
    fi
    grep -E '^(PASS|SKIP|Totals)' "$work/window_test.log"
fi

# 2. The program, as a user drives it.
echo "== the program, driven by mouse and keyboard"
QT_LOGGING_RULES='qt.qpa.wayland.debug=true' "$program" >"$work/app.log" 2>&1 &
app=$!
pids+=($app)

# The bounding box of what is not the desktop: the window's frame. weston
# draws the pointer where it last was: first in the corner, which is painted
# over here (a window reaching into it keeps its edges beyond it), then on
# the window itself.
xdotool mousemove 1 1 mousemove 0 0
frame=
find_frame() {
    import -window root "$work/screen.png" 2>/dev/null || return 1
    frame=$(convert "$work/screen.png" -crop "${output_width}x${output_height}+0+0" +repage \
        -fill "$background" -draw 'rectangle 0,0 31,31' \
        -fill black -opaque "$background" -format '%@' info: 2>/dev/null)
    [ "${frame%%+*}" = "$frame_size" ]
}
running() { kill -0 "$app" 2>/dev/null; }
frame_shown() { running && find_frame; }

wait_for "$bound" frame_shown || {
    running || { grep -q 'Could not load the Qt platform plugin "wayland"' "$work/app.log" \
        && skip "Qt's Wayland plugin is not installed (qt6-wayland)"; }
    fail "the window did not appear at $frame_size (frame: ${frame:-none})"
}
IFS='x+' read -r width height left top <<<"$frame"
# Qt's title bar: 30 pixels high, buttons 18 wide, 5 apart, 8 from the right.
maximize_x=$((left + width - 40)) title_x=$((left + 100)) bar_y=$((top + 15))
# The window's heading: a click there only gives the window the focus.
heading_x=$((left + 150)) heading_y=$((top + 50))

# The program applies each configuration the compositor sends and logs it.
imposed_since() { tail -n +"$(($1 + 1))" "$work/app.log" \
    | grep 'Applied pending xdg_toplevel configure event' | grep -qE 'Window(Maximized|FullScreen)'; }
normal_after_imposed() {
    tail -n +"$(($1 + 1))" "$work/app.log" | grep 'Applied pending xdg_toplevel configure event' \
        | awk '/Window(Maximized|FullScreen)/ { imposed = 1; next } imposed { found = 1 } END { exit !found }'
}

# try NAME ACTION...: does the action; the compositor must impose its state,
# the program must take it, ask for its normal state and size back and run on.
try() {
    local name=$1 before
    shift
    before=$(wc -l <"$work/app.log")
    "$@"
    wait_for "$bound" imposed_since "$before" || { running || fail "$name: the program ended"; \
        fail "$name: the compositor never imposed a state"; }
    wait_for "$bound" normal_after_imposed "$before" || { running || fail "$name: the program ended"; \
        fail "$name: the window stayed maximized"; }
    wait_for "$bound" frame_shown || fail "$name: the frame is ${frame:-gone}, not $frame_size"
    echo "ok: $name — still running, frame $frame"
}

click_maximize() { xdotool mousemove "$maximize_x" "$bar_y" click 1 mousemove "$heading_x" "$heading_y"; }
# Qt's title bar does nothing on a double click; the compositor's maximize
# after it shows the program still answers.
double_click_title_then_super_shift_m() {
    xdotool mousemove "$title_x" "$bar_y" click --repeat 2 --delay 80 1
    xdotool mousemove "$heading_x" "$heading_y" click 1 key super+shift+m
}
super_shift_m() { xdotool mousemove "$heading_x" "$heading_y" click 1 key super+shift+m; }

# A drag on the frame's lower edge: the compositor proposes larger sizes.
resized_since() { tail -n +"$(($1 + 1))" "$work/app.log" \
    | grep 'Applied pending xdg_toplevel configure event' | grep -v 'QSize(0, 0)' \
    | grep -vqE 'Window(Maximized|FullScreen)'; }
drag_lower_edge() {
    local before edge_x=$((left + width / 2)) edge_y=$((top + height - 2))
    before=$(wc -l <"$work/app.log")
    xdotool mousemove "$edge_x" "$edge_y" mousedown 1
    for step in 20 40 60 80 100; do xdotool mousemove "$((edge_x + step))" "$((edge_y + step))"; done
    wait_for "$bound" resized_since "$before" || { xdotool mouseup 1; fail "the drag resized nothing"; }
    xdotool mouseup 1 mousemove "$heading_x" "$heading_y"
    wait_for "$bound" frame_shown || fail "after a drag on the frame: ${frame:-gone}, not $frame_size"
    echo "ok: a drag on the frame's lower edge — still running, frame $frame"
}

try "the title bar's maximize button" click_maximize
try "a double click on the title" double_click_title_then_super_shift_m
try "the compositor's maximize (Super+Shift+M)" super_shift_m

drag_lower_edge
try "the compositor's maximize, once more" super_shift_m

if [ -n "$shot" ]; then
    # The screen as the last check saw it: after the compositor's maximize.
    convert "$work/screen.png" -crop "${output_width}x${output_height}+0+0" +repage "$shot"
    echo "screenshot: $shot"
fi

running || fail "the program ended"
echo "PASS: the window kept its size and the program ran on"
