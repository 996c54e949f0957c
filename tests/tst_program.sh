#!/usr/bin/env bash
# Runs the built program as its own process on a virtual X display, the
# way a person meets it: the window opens and the Close button ends the
# process with status 0; a build that lacks its window description shows
# the error, opens no window, and ends with status 1 once the box is
# answered.
set -euo pipefail
program=$1
undescribed_program=$2

source "$(dirname "$0")/../scripts/display.sh"
start_virtual_display
unset QT_QPA_PLATFORM

fail() { echo "FAIL: $*"; exit 1; }


"$program" &
pid=$!
window=$(wait_for_window Form1) || fail "the window did not open"
# The Close button's centre, in the window's own pixels.
click_in_window "$window" 355 147
expect_exit_status "$pid" 0 || exit 1
echo "PASS: the Close button ends the program with status 0"

"$undescribed_program" &
pid=$!
box=$(wait_for_window "$(basename "$undescribed_program")") || fail "no error box opened"
if xdotool search --onlyvisible --name '^Form1$' >/dev/null; then
    fail "a window opened although its description is missing"
fi
xdotool windowfocus --sync "$box" key Return
expect_exit_status "$pid" 1 || exit 1
echo "PASS: a missing description ends the program with status 1"

status=0
errors=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "without a display: exit status $status, expected 1"
grep -q "no display was found" <<<"$errors" || fail "without a display, the program said: $errors"
echo "PASS: without a display the program says so and ends with status 1"
