#!/usr/bin/env bash
# The program on a real X server under a real window manager, driven by
# real X input: its window maps after the calibration, titled "Form1",
# 430 x 205 outside its frame and centred on the screen; the three
# measurement buttons, clicked at their places, fill their labels; and it
# ends with status 0 both by its Close button and by the window manager's
# close request. Leaves a screenshot in the folder given.
set -euo pipefail
source "$(dirname "$0")/support/environment.sh"
program=$1
screenshots=$2
source "$(dirname "$0")/../scripts/lib/display.sh"
source "$(dirname "$0")/support/tools.sh"
require_tools "${VIRTUAL_DISPLAY_TOOLS[@]}" "${DEMONSTRATION_TOOLS[@]}" wmctrl:wmctrl

fail() { echo "FAIL: $*"; exit 1; }

outer_size() {
    local width height
    read -r _ _ width height < <(window_outer_geometry "$1")
    echo "${width}x${height}"
}

# Waits up to 5 seconds for the window's outer size to become the one given.
expect_outer_size() {
    local _
    for _ in $(seq 50); do
        [ "$(outer_size "$1")" = "$2" ] && return 0
        sleep 0.1
    done
    fail "outer size $(outer_size "$1"), expected $2"
}

start_virtual_display 1024x768x24
start_window_manager
unset QT_QPA_PLATFORM
mkdir -p "$screenshots"

started=$(date +%s.%N)
"$program" &
pid=$!
window=$(wait_for_window Form1) || fail "no window titled Form1 appeared"
mapped_after=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN {printf "%.3f", b - a}')
echo "the window mapped after $mapped_after s"
# The calibration sleeps a second before the window is shown.
awk -v t="$mapped_after" 'BEGIN {exit !(t >= 1.0)}' || fail "the window appeared before the calibration could end"

expect_outer_size "$window" 430x205
settled_window_geometry "$window" >/dev/null
read -r x y _ _ < <(window_outer_geometry "$window")
corner="$x,$y"
[ "$corner" = "297,281" ] || fail "outer corner at $corner, expected 297,281 (centred on 1024x768)"
echo "PASS: Form1 maps after the calibration, 430x205 with its frame, centred"

# An X desktop ties the window to its entry, and so to its name and icon,
# by the window's class, which the entry names.
entry=$(ls "$(dirname "$0")"/../res/*.desktop)
entry_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
window_class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= ".*", "\(.*\)"$/\1/p')
[ -n "$window_class" ] && [ "$window_class" = "$entry_class" ] ||
    fail "the window's class is '$window_class', the desktop entry's StartupWMClass '$entry_class'"
echo "PASS: the window's class is the one its desktop entry names, $window_class"

click_through_measurements "$window" || fail "the measurements did not show"
save_window_picture "$window" "$screenshots/desktop.png"
echo "PASS: the three measurements show (screenshot: $screenshots/desktop.png)"
click_control "$window" Button4
expect_exit_status "$pid" 0 || exit 1
echo "PASS: the Close button ends the program with status 0"

"$program" &
pid=$!
window=$(wait_for_window Form1) || fail "the window did not open again"
wmctrl -r Form1 -b add,maximized_vert,maximized_horz
expect_outer_size "$window" 1024x768
wmctrl -r Form1 -b remove,maximized_vert,maximized_horz
expect_outer_size "$window" 430x205
echo "PASS: the window maximises to the screen and comes back to 430x205"
wmctrl -c Form1
expect_exit_status "$pid" 0 || exit 1
echo "PASS: the window manager's close request ends the program with status 0"

# Qt's own command-line options still apply to the window.
"$program" -qwindowgeometry 600x300+10+10 -qwindowtitle Asked &
pid=$!
window=$(wait_for_window Asked) || fail "the window did not take the title asked for"
read -r _ _ width height < <(settled_window_geometry "$window")
[ "${width}x$height" = "600x300" ] || fail "size ${width}x$height, expected the 600x300 asked for"
click_control "$window" Button4
expect_exit_status "$pid" 0 || exit 1
echo "PASS: Qt's -qwindowgeometry and -qwindowtitle are honoured"
