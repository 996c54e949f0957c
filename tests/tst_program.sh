#!/usr/bin/env bash
# Runs the built program as its own process on a virtual X display, the
# way a person meets it: the window opens and the Close button ends the
# process with status 0; a build that lacks its window description shows
# the error, opens no window, and ends with status 1 once the box is
# answered. Where no window system can be reached it says so in one line
# and ends with status 1, never by a signal (a platform without a screen
# included), naming the display only where it is what failed, also under
# limits too tight for Qt to start; a held Return is one press; the window
# is drawn at twice its size from 192 dpi; Qt's own ways to name a
# display are taken; closed standard descriptors change nothing; what
# the toolkit writes during a good start reaches standard error; resource
# limits and X screens it cannot draw on are said in one line, status 1;
# Qt's scaling variables, set by the user, win, and one Qt cannot draw at
# is said in one line, status 1; and the window, and the error box, are
# never drawn larger than the screen holds, whatever the density.
set -euo pipefail
source "$(dirname "$0")/support/environment.sh"
program=$1
undescribed_program=$2

source "$(dirname "$0")/../scripts/lib/display.sh"
source "$(dirname "$0")/support/tools.sh"
require_tools "${VIRTUAL_DISPLAY_TOOLS[@]}" "${DEMONSTRATION_TOOLS[@]}" xrdb:x11-xserver-utils
start_virtual_display
unset QT_QPA_PLATFORM

fail() { echo "FAIL: $*"; exit 1; }


"$program" &
pid=$!
window=$(wait_for_window Form1) || fail "the window did not open"
click_control "$window" Button4
expect_exit_status "$pid" 0 || exit 1
echo "PASS: the Close button ends the program with status 0"

# A good start whose toolkit writes while the application object is made:
# Qt's plugin loader, asked to say what it looks at, names the folder of
# the platform plugins, which it reads only then. What is written there
# is held back during the start, and must reach standard error once the
# window stands.
QT_DEBUG_PLUGINS=1 "$program" 2>"$VIRTUAL_DISPLAY_DIR/started.log" &
pid=$!
window=$(wait_for_window Form1) || fail "the window did not open with QT_DEBUG_PLUGINS=1"
click_control "$window" Button4
expect_exit_status "$pid" 0 || exit 1
grep -q 'checking directory path ".*/platforms"' "$VIRTUAL_DISPLAY_DIR/started.log" ||
    fail "what Qt wrote while starting did not reach standard error: $(head -c 600 "$VIRTUAL_DISPLAY_DIR/started.log")"
echo "PASS: what the toolkit writes during a good start reaches standard error"

"$undescribed_program" &
pid=$!
box=$(wait_for_window "$(basename "$undescribed_program")") || fail "no error box opened"
read -r _ _ width height <<<"$(settled_window_geometry "$box")"
box_at_96_dpi=${width}x${height}
if xdotool search --onlyvisible --name '^Form1$' >/dev/null; then
    fail "a window opened although its description is missing"
fi
xdotool windowfocus --sync "$box" key Return
expect_exit_status "$pid" 1 || exit 1
echo "PASS: a missing description ends the program with status 1"

# Start-up environments where no window can open: "variables|arguments".
while IFS='|' read -r variables arguments; do
    status=0
    # XDG_RUNTIME_DIR set, as in any desktop session.
    errors=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$VIRTUAL_DISPLAY_DIR" $variables \
        timeout 20 "$program" $arguments 2>&1 >/dev/null) || status=$?
    row="'$variables $arguments'"
    [ "$status" -eq 1 ] || fail "$row: exit status $status, expected 1; it said: $errors"
    [ "$(wc -l <<<"$errors")" -eq 1 ] || fail "$row: more than one line on standard error: $errors"
    grep -q "^$program: Cannot open a window: " <<<"$errors" || fail "$row: the program said: $errors"
    echo "PASS: $row ends with status 1 and says: $errors"
done <<'ROWS'
|
DISPLAY=:64999|
DISPLAY=|
WAYLAND_DISPLAY=missing-socket|
XDG_RUNTIME_DIR= WAYLAND_DISPLAY=missing-socket|
QT_QPA_PLATFORM=bogus|
QT_QPA_PLATFORM=linuxfb:fb=/dev/null|
|-platform linuxfb:fb=/nonexistent/fb0
|-platform bogus
|--platform bogus
ROWS

# An empty -display option is not an empty DISPLAY.
status=0
errors=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$program" -display '' 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] && [ "$errors" = "$program: Cannot open a window: no X display was found (-display is empty and DISPLAY is not set)." ] ||
    fail "-display '' with DISPLAY unset: status $status, and it said: $errors"
echo "PASS: -display '' with DISPLAY unset says so: $errors"

# Resource limits too tight for the window to come up: each ends in one
# line naming the limit and status 1, never a hang, an abort or a signal,
# and does not blame the display. "limit|what it says after the name".
# Address space: a toolkit thread that cannot start and is waited on
# (96000-102000), std::bad_alloc (104000); stack: a crash in the first
# paint (at 16 KiB or so the loader itself runs out before the program's
# first instruction, which is past saying anything); descriptors: the
# limit's own, or taken up by inherited ones (a GLib abort). The sanitizers' own start-up does not fit under them.
if ldd "$program" | grep -q libasan; then
    echo "SKIP: the start-up under tight limits, in a sanitized build"
else
    while IFS='|' read -r limit said; do
        status=0
        # Only the standard descriptors, whatever the test runner left open.
        errors=$(bash -c 'for fd in /proc/$$/fd/*; do fd=${fd##*/}; [ "$fd" -gt 2 ] && eval "exec $fd>&-"; done
                          '"$limit"'; exec timeout 20 "$0"' "$program" 2>&1 >/dev/null) || status=$?
        [ "$status" -eq 1 ] || fail "under '$limit': exit status $status, expected 1; it said: $errors"
        [ "$(wc -l <<<"$errors")" -eq 1 ] || fail "under '$limit', more than one line: $errors"
        grep -qF "$program: $said" <<<"$errors" || fail "under '$limit' it said: $errors"
        ! grep -qi display <<<"$errors" || fail "under '$limit' it blames the display: $errors"
        echo "PASS: under '$limit' it ends with status 1 and says: $errors"
    done <<'ROWS'
ulimit -v 90000|Cannot start: the address space is limited to 90000 KiB (ulimit -v); the program needs 262144 KiB.
ulimit -v 96000|Cannot start: the address space is limited to 96000 KiB (ulimit -v)
ulimit -v 100000|Cannot start: the address space is limited to 100000 KiB (ulimit -v)
ulimit -v 102000|Cannot start: the address space is limited to 102000 KiB (ulimit -v)
ulimit -v 104000|Cannot start: the address space is limited to 104000 KiB (ulimit -v)
ulimit -s 32|Cannot start: the stack is limited to 32 KiB (ulimit -s); the program needs 512 KiB.
ulimit -s 64|Cannot start: the stack is limited to 64 KiB (ulimit -s)
ulimit -n 5|Cannot start: the open-file limit (ulimit -n) is 5 and 3 files are open: 2 more can be opened, the program needs 29.
ulimit -n 31|Cannot start: the open-file limit (ulimit -n) is 31 and 3 files are open: 28 more
ulimit -n 40; for fd in $(seq 3 37); do eval "exec $fd</dev/null"; done|Cannot start: the open-file limit (ulimit -n) is 40 and 38 files are open: 2 more
ROWS
    # The least address space it says it needs is enough for the window,
    # a thread of the layer's own (the fonts' head start) included.
    bash -c 'ulimit -v 262144; exec "$0"' "$program" &
    pid=$!
    window=$(wait_for_window Form1) || { kill "$pid"; fail "under 'ulimit -v 262144' the window did not open"; }
    click_control "$window" Button4
    expect_exit_status "$pid" 0 || exit 1
    echo "PASS: under 'ulimit -v 262144', the least it says it needs, the window opens and Close ends it with status 0"
    # A thread Qt starts only once the window is being made (the bus
    # connection's, for readers) and cannot: Qt would wait for it for good.
    # The process limit holds only for a user other than root, and counts
    # the user's processes on the whole machine: a user of its own.
    if [ "$(id -u)" -eq 0 ] && [ -z "$(find /proc -mindepth 1 -maxdepth 1 -name "[0-9]*" -user 65534)" ]; then
        status=0
        # A runtime folder of the user's, so that Qt has nothing to warn of.
        runtime=$(mktemp -d)
        chown 65534:65534 "$runtime"
        errors=$(XDG_RUNTIME_DIR=$runtime timeout -s KILL 20 \
            bash -c 'ulimit -u 2; exec setpriv --reuid=65534 --regid=65534 --clear-groups "$0"' \
            "$program" 2>&1 >/dev/null) || status=$?
        rm -rf "$runtime"
        [ "$status" -eq 1 ] && [ "$errors" = "$program: Cannot open a window: Qt could not start a thread (Resource temporarily unavailable)." ] ||
            fail "with threads limited to two: status $status, and it said: $errors"
        echo "PASS: a thread that cannot start as the window is made ends with status 1 and says: $errors"
        # Room for the threads the window needs (the program's own, the
        # X server's watch, Qt's event reader and its bus connection), and
        # none for the layer's thread for the fonts, which costs only the
        # fonts' head start.
        runtime=$(mktemp -d)
        chown 65534:65534 "$runtime"
        XDG_RUNTIME_DIR=$runtime bash -c 'ulimit -u 4; exec setpriv --reuid=65534 --regid=65534 --clear-groups "$0"' \
            "$program" &
        pid=$!
        window=$(wait_for_window Form1) || { kill "$pid"; fail "with threads limited to four, the window did not open"; }
        click_control "$window" Button4
        expect_exit_status "$pid" 0 || exit 1
        rm -rf "$runtime"
        echo "PASS: with no thread for the fonts' head start, the window opens and Close ends it with status 0"
    else
        echo "SKIP: a thread that cannot start as the window is made (needs root and a user with no processes)"
    fi
fi

# A file-size limit of 0, in a fresh home where the libraries under Qt
# write caches: what is held back at start-up is in no file, and what the
# toolkit writes then still reaches standard error, through a pipe to a
# reader outside the limit.
mkdir "$VIRTUAL_DISPLAY_DIR/fresh-home"
(ulimit -f 0; exec env HOME="$VIRTUAL_DISPLAY_DIR/fresh-home" QT_DEBUG_PLUGINS=1 "$program") \
    2> >(cat >"$VIRTUAL_DISPLAY_DIR/no-files.log") &
pid=$!
window=$(wait_for_window Form1) || fail "the window did not open under 'ulimit -f 0'"
click_control "$window" Button4
expect_exit_status "$pid" 0 || exit 1
sleep 0.5
grep -q 'checking directory path ".*/platforms"' "$VIRTUAL_DISPLAY_DIR/no-files.log" ||
    fail "under 'ulimit -f 0' what Qt wrote while starting was lost: $(head -c 600 "$VIRTUAL_DISPLAY_DIR/no-files.log")"
echo "PASS: under 'ulimit -f 0' the program runs, ends with status 0 and what Qt wrote at start-up reaches standard error"

# Qt's own options name a display with nothing in the environment.
env -u DISPLAY -u WAYLAND_DISPLAY "$program" -display "$DISPLAY" &
pid=$!
window=$(wait_for_window Form1) || fail "the window did not open with -display $DISPLAY"
click_control "$window" Button4
expect_exit_status "$pid" 0 || exit 1
echo "PASS: -display $DISPLAY opens the window with DISPLAY unset"
for option in -platform --platform; do
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$option" offscreen 2>"$VIRTUAL_DISPLAY_DIR/offscreen.log" &
    pid=$!
    sleep 2
    kill -0 "$pid" 2>/dev/null || fail "$option offscreen did not start: $(cat "$VIRTUAL_DISPLAY_DIR/offscreen.log")"
    kill -TERM "$pid"
    expect_exit_status "$pid" 143 || exit 1
    echo "PASS: $option offscreen starts with DISPLAY unset"
done

# Closed standard descriptors, and no XDG_RUNTIME_DIR, so that Qt has a
# warning to write at start-up.
for closing in "2>&-" ">&-" "<&- >&- 2>&-"; do
    eval "env -u XDG_RUNTIME_DIR \"\$program\" $closing &"
    pid=$!
    window=$(wait_for_window Form1) || { kill "$pid"; fail "the window did not open with $closing"; }
    click_control "$window" Button4
    expect_exit_status "$pid" 0 || exit 1
    echo "PASS: started with $closing, the program runs and ends with status 0"
done

# The screen's density as X desktops set it (Xft.dpi): the window's outer
# size, frame included. The window manager also keeps the X server from
# resetting, which would drop the setting, once xrdb has left. Qt's own
# scaling variables, as the user sets them, win over the program's whole
# factor: switched off, nothing is scaled; a font density of the user's
# is Qt's to scale by, by halves too. Where three times the window would
# not fit on the screen (1024 x 768), nor any density past it, twice does.
# "dots per inch|variables|width x height", "~" before it for about.
start_window_manager

# Return held for a second and a half on "sleep 1000", with the X server's
# own key repeat: one press, one sleep, so that Close is answered within
# seconds instead of after the twenty-odd sleeps each repeat would queue
# (20 s with the repeats taken as presses). Twelve seconds leave a busy
# machine its delays and still see those sleeps.
"$program" &
pid=$!
window=$(wait_for_window Form1) || fail "the window did not open for the held key"
xdotool windowfocus --sync "$window" keydown Return sleep 1.5 keyup Return
click_control "$window" Button4
expect_exit_status "$pid" 0 12 || fail "a held Return queued more than one measurement"
echo "PASS: Return held on a button is one press"

while IFS='|' read -r density variables size; do
    echo "Xft.dpi: $density" | xrdb -nocpp -merge
    env $variables "$program" &
    pid=$!
    window=$(wait_for_window Form1) || fail "the window did not open at $density dpi"
    settled_window_geometry "$window" >/dev/null
    read -r _ _ outer_width outer_height <<<"$(window_outer_geometry "$window")"
    outer=${outer_width}x${outer_height}
    # The Close button's centre, at the window's scale (by halves too).
    read -r _ _ form_width _ < <(control_box Form1)
    read -r close_left close_top close_width close_height < <(control_box Button4)
    click_in_window "$window" $(awk -v s="$outer_width/$form_width" -v x="$close_left" -v y="$close_top" \
        -v w="$close_width" -v h="$close_height" 'BEGIN { split(s, r, "/"); f = r[1] / r[2]
                                                   printf "%d %d", (x + w / 2) * f, (y + h / 2) * f }')
    expect_exit_status "$pid" 0 || exit 1
    if [ "${size#\~}" != "$size" ]; then
        # Scaled by a fraction, the frame's share rounds each time anew:
        # the width alone, to a few pixels.
        expected=${size#\~}
        [ $((outer_width - ${expected%x*})) -le 4 ] && [ $((${expected%x*} - outer_width)) -le 4 ] ||
            fail "at $density dpi $variables the window is $outer outside, expected about $expected"
    else
        [ "$outer" = "$size" ] || fail "at $density dpi $variables the window is $outer outside, expected $size"
    fi
    echo "PASS: at $density dpi $variables the window is $size outside"
done <<'ROWS'
96||430x205
144||430x205
192||860x410
192|QT_ENABLE_HIGHDPI_SCALING=0|430x205
192|QT_FONT_DPI=96|430x205
96|QT_FONT_DPI=144|~645x308
288||860x410
10000||860x410
100000||860x410
2147483647||860x410
ROWS

# The error box at a density no screen has, where Qt's own would be
# 1024 x 8743 pixels: on the screen (1024 x 768), as large as at 96 dpi,
# and answered.
"$undescribed_program" &
pid=$!
box=$(wait_for_window "$(basename "$undescribed_program")") || fail "no error box opened at 2147483647 dpi"
read -r _ _ width height <<<"$(settled_window_geometry "$box")"
[ "${width}x${height}" = "$box_at_96_dpi" ] ||
    fail "at 2147483647 dpi the error box is ${width}x${height} inside, at 96 dpi $box_at_96_dpi"
read -r left top width height <<<"$(window_outer_geometry "$box")"
[ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $((left + width)) -le 1024 ] && [ $((top + height)) -le 768 ] ||
    fail "at 2147483647 dpi the error box is ${width}x${height} outside, at $left,$top"
xdotool windowfocus --sync "$box" key Return
expect_exit_status "$pid" 1 || exit 1
echo "PASS: at 2147483647 dpi the error box is on the screen, as large as at 96 dpi ($box_at_96_dpi inside)"
echo "Xft.dpi: 96" | xrdb -nocpp -merge

# Qt's scaling variables at what no screen can be drawn at, under the
# window manager: one line naming the variable, status 1, never a crash
# (a negative factor), a silent run (0), a window off the screen or one
# too small to read.
# "variable|what it says after 'Cannot open a window: '"
while IFS='|' read -r variable said; do
    status=0
    errors=$(env "$variable" timeout 20 "$program" 2>&1 >/dev/null) || status=$?
    [ "$status" -eq 1 ] && [ "$errors" = "$program: Cannot open a window: $said" ] ||
        fail "with $variable: status $status, and it said: $errors"
    echo "PASS: with $variable it ends with status 1 and says: $errors"
done <<'ROWS'
QT_SCALE_FACTOR=-2|QT_SCALE_FACTOR is "-2", not a number above 0.
QT_SCALE_FACTOR=0|QT_SCALE_FACTOR is "0", not a number above 0.
QT_SCALE_FACTOR=1e9|Qt's scaling (QT_SCALE_FACTOR=1e9) makes the window 430000000000 x 205000000000 pixels, larger than the screen's work area.
QT_SCALE_FACTOR=0.01|Qt's scaling (QT_SCALE_FACTOR=0.01) makes the window 4 x 2 pixels, smaller than at 1x, where Qt draws only part of each control.
QT_FONT_DPI=10000|Qt's scaling (QT_FONT_DPI=10000) makes the window 44792 x 21354 pixels, larger than the screen's work area.
ROWS

# X screens Qt cannot draw on, where the window would stay black: said
# in one line, status 1; a 16-bit TrueColor screen is drawn on. Xvfb's -cc
# gives the root window the visual class of that number (4 TrueColor, 5
# DirectColor).
# "screen and Xvfb's options|what it says after the name, or nothing where it opens".
while IFS='|' read -r screen said; do
    start_virtual_display $screen
    status=0
    if [ -n "$said" ]; then
        errors=$(timeout 20 "$program" 2>&1 >/dev/null) || status=$?
        [ "$status" -eq 1 ] && [ "$errors" = "$program: $said" ] ||
            fail "on a $screen screen: status $status, and it said: $errors"
        echo "PASS: on a $screen screen it ends with status 1 and says: $errors"
    else
        "$program" &
        pid=$!
        window=$(wait_for_window Form1) || fail "the window did not open on a $screen screen"
        click_control "$window" Button4
        expect_exit_status "$pid" 0 || exit 1
        echo "PASS: on a $screen screen the window opens and Close ends it with status 0"
    fi
done <<'ROWS'
1024x768x8|Cannot open a window: the X screen's colour is 8-bit PseudoColor; the window needs TrueColor of 15 bits or more.
1024x768x8 -cc 4|Cannot open a window: the X screen's colour is 8-bit TrueColor; the window needs TrueColor of 15 bits or more.
1024x768x24 -cc 5|Cannot open a window: the X screen's colour is 24-bit DirectColor; the window needs TrueColor of 15 bits or more.
1024x768x16|
ROWS
