#!/usr/bin/env bash
# The window system going away while the window is up, on a virtual X
# display under a window manager: the program says so in one line on
# standard error and ends with status 2, as its manual page says, instead
# of Qt's status 1 of a failed start or running on with no window. An X
# server that ends or stops answering before the window is shown is a
# failed start: one line and status 1.
set -euo pipefail
source "$(dirname "$0")/support/environment.sh"
program=$1
source "$(dirname "$0")/../scripts/lib/display.sh"
source "$(dirname "$0")/support/tools.sh"
require_tools "${VIRTUAL_DISPLAY_TOOLS[@]}" "${DEMONSTRATION_TOOLS[@]}" python3:python3

fail() { echo "FAIL: $*"; exit 1; }

# Another X client destroys a window it does not own.
destroy_window() {
    python3 - "$1" <<'PYTHON'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(x.XOpenDisplay(None))
x.XDestroyWindow(display, ctypes.c_ulong(int(sys.argv[1])))
x.XSync(display, 0)
PYTHON
}

# "what happens to the window system|what the program says after its name"
while IFS='|' read -r happening message; do
    start_virtual_display
    start_window_manager
    export XDG_RUNTIME_DIR=$VIRTUAL_DISPLAY_DIR
    "$program" 2>"$VIRTUAL_DISPLAY_DIR/errors" &
    pid=$!
    window=$(wait_for_window Form1) || fail "$happening: the window did not open"
    case $happening in
    "the X server ends") kill "$VIRTUAL_DISPLAY_PID" ;;
    "another client destroys the window") destroy_window "$window" ;;
    "the X server drops the program's connection") xdotool windowkill "$window" ;;
    esac
    expect_exit_status "$pid" 2 || fail "$happening: $(cat "$VIRTUAL_DISPLAY_DIR/errors")"
    errors=$(cat "$VIRTUAL_DISPLAY_DIR/errors")
    [ "$errors" = "$program: The window is gone: $message." ] || fail "$happening: the program said: $errors"
    echo "PASS: $happening: status 2, and it says: $errors"
    stop_virtual_display
done <<'ROWS'
the X server ends|the connection to the X server broke
another client destroys the window|another program destroyed it
the X server drops the program's connection|the connection to the X server broke
ROWS

# The X server ends or stops answering (SIGSTOP) while the program
# calibrates its meter, before any window is shown, or was stopped before
# the program started: a failed start, said as one, not a window gone nor
# a wait for as long as the server is stopped.
# "signal to the X server|when|what the program says after its name"
while IFS='|' read -r signal when message; do
    start_virtual_display
    start_window_manager
    export XDG_RUNTIME_DIR=$VIRTUAL_DISPLAY_DIR
    message=${message//@DISPLAY@/$DISPLAY}
    row="SIG$signal to the X server $when"
    [ "$when" = "before the start" ] && kill -"$signal" "$VIRTUAL_DISPLAY_PID"
    "$program" 2>"$VIRTUAL_DISPLAY_DIR/errors" &
    pid=$!
    if [ "$when" = "during calibration" ]; then
        # Qt's first window of its own, made as it connects; the form's
        # comes a second later, after the calibration.
        for _ in $(seq 100); do
            xwininfo -root -tree 2>/dev/null | grep -q '"Qt Selection Owner for ' && break
            sleep 0.05
        done
        ! xdotool search --onlyvisible --name '^Form1$' >/dev/null || fail "$row: the window was up before"
        kill -"$signal" "$VIRTUAL_DISPLAY_PID"
    fi
    errors_file=$VIRTUAL_DISPLAY_DIR/errors
    status=0
    expect_exit_status "$pid" 1 30 || status=1
    kill -CONT "$VIRTUAL_DISPLAY_PID" 2>/dev/null || true
    [ "$status" -eq 0 ] || fail "$row: $(cat "$errors_file")"
    errors=$(cat "$errors_file")
    [ "$errors" = "$program: $message" ] || fail "$row: the program said: $errors"
    echo "PASS: $row: status 1, and it says: $errors"
    stop_virtual_display
done <<'ROWS'
TERM|during calibration|Cannot open a window: the connection to the X server broke.
STOP|during calibration|Cannot open a window: the X display @DISPLAY@ does not answer (nothing in 5 seconds).
STOP|before the start|Cannot open a window: the X display @DISPLAY@ does not answer (nothing in 5 seconds).
ROWS
