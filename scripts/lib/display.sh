# shellcheck shell=bash
# A private virtual X display for the calling script, with helpers to run
# the program on it as a person would. Sourced by the scripts that need one;
# everything started here is stopped when the script exits, however it
# ends: by its EXIT trap, and, where the script is killed outright (a
# test runner's timeout), by the kernel, which signals the servers when
# the script that started them is gone. Needs the virtual-display package
# list, and the demonstration list for the window manager, clicks and
# pictures.

# What the helpers call, "tool:package" each, for the tests to require
# (tests/support/tools.sh): the virtual display, and running the program
# on it as a person would.
VIRTUAL_DISPLAY_TOOLS=(Xvfb:xvfb xprop:x11-utils setpriv:util-linux)
DEMONSTRATION_TOOLS=(openbox:openbox xdotool:xdotool xwininfo:x11-utils import:imagemagick)

# Makes the script's exit stop the display: stop_virtual_display runs
# first in the EXIT trap, then what the caller had there. A signal with no
# trap of the caller's ends the script through its EXIT trap, taking the
# servers with it; a caller's own trap for it stays. A caller that sets
# its EXIT trap later calls keep_logs_of_failure and stop_virtual_display
# in it itself.
own_exit_trap() {
    [ -z "${VIRTUAL_DISPLAY_TRAPPED:-}" ] || return 0
    VIRTUAL_DISPLAY_TRAPPED=yes
    local previous
    previous=$(trap -p EXIT)
    # trap -p prints "trap -- 'command' EXIT", quoted for the shell.
    eval "set -- $previous"
    # shellcheck disable=SC2064 # what the caller had is taken now
    trap "keep_logs_of_failure \$?; stop_virtual_display${3:+; $3}" EXIT
    local signal status
    for signal in HUP:129 INT:130 TERM:143; do
        status=${signal#*:}
        signal=${signal%:*}
        [ -n "$(trap -p "$signal")" ] || trap "exit $status" "$signal"
    done
}

# Runs the command in the background as a server of this script's: it is
# sent SIGTERM when the script's process ends, even by SIGKILL, which runs
# no trap. Sets SERVER_PID.
start_server() {
    setpriv --pdeathsig TERM "$@" &
    SERVER_PID=$!
}

# Starts Xvfb, with the screen given (WIDTHxHEIGHTxDEPTH) and any Xvfb
# options after it, on a display number it picks free itself, waits until it
# accepts a connection, and exports DISPLAY. A display this script started
# before is stopped first, so that starting again replaces it instead of
# losing it. A failed start is shown and tried once more on a fresh
# display.
start_virtual_display() {
    own_exit_trap
    stop_virtual_display
    VIRTUAL_DISPLAY_SCREEN=${1:-1024x768x24}
    VIRTUAL_DISPLAY_OPTIONS=("${@:2}")
    start_x_server && return 0
    echo "Trying once more on a fresh display." >&2
    stop_virtual_display
    start_x_server
}

start_x_server() {
    VIRTUAL_DISPLAY_DIR=$(mktemp -d)
    start_server Xvfb -displayfd 3 -screen 0 "$VIRTUAL_DISPLAY_SCREEN" "${VIRTUAL_DISPLAY_OPTIONS[@]}" -nolisten tcp \
        3>"$VIRTUAL_DISPLAY_DIR/display" >"$VIRTUAL_DISPLAY_DIR/xvfb.log" 2>&1
    VIRTUAL_DISPLAY_PID=$SERVER_PID
    local _
    for _ in $(seq 100); do
        if [ -s "$VIRTUAL_DISPLAY_DIR/display" ] &&
            xprop -display ":$(head -n1 "$VIRTUAL_DISPLAY_DIR/display")" -root >/dev/null 2>&1; then
            export DISPLAY=:$(head -n1 "$VIRTUAL_DISPLAY_DIR/display")
            # A session's runtime folder of the display's own, so that
            # what the programs on it keep there (sockets, locks) is
            # neither the caller's session's nor left behind.
            mkdir -m 700 "$VIRTUAL_DISPLAY_DIR/runtime"
            export XDG_RUNTIME_DIR=$VIRTUAL_DISPLAY_DIR/runtime
            return 0
        fi
        kill -0 "$VIRTUAL_DISPLAY_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "Xvfb did not start:" >&2
    cat "$VIRTUAL_DISPLAY_DIR/xvfb.log" >&2
    return 1
}

# Starts openbox on the virtual display, with a home of its own, and waits
# until it has finished starting. A failed start is shown and tried once
# more, with a fresh display under it.
start_window_manager() {
    start_openbox && return 0
    echo "Trying once more on a fresh display." >&2
    stop_virtual_display
    start_x_server && start_openbox
}

start_openbox() {
    mkdir -p "$VIRTUAL_DISPLAY_DIR/home"
    # openbox claims the screen (_NET_SUPPORTING_WM_CHECK) long before its
    # event loop runs, and events that reach it in between can wait unread
    # until some later event arrives: a window mapped then stays unmapped.
    # The command given with --startup runs just before that loop.
    local ready=$VIRTUAL_DISPLAY_DIR/openbox-ready
    HOME=$VIRTUAL_DISPLAY_DIR/home XDG_CONFIG_HOME=$VIRTUAL_DISPLAY_DIR/home/.config \
        start_server openbox --startup "touch \"$ready\"" >"$VIRTUAL_DISPLAY_DIR/openbox.log" 2>&1
    WINDOW_MANAGER_PID=$SERVER_PID
    local _
    for _ in $(seq 100); do
        [ -e "$ready" ] && return 0
        kill -0 "$WINDOW_MANAGER_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "openbox did not start:" >&2
    cat "$VIRTUAL_DISPLAY_DIR/openbox.log" >&2
    return 1
}

# A failing run's logs, the servers' and those the script wrote into the
# display's folder: with EXPENDTIME_KEEP_LOGS naming a folder (the tests'
# entries name one in the build folder), they are copied there, into a
# folder named for the script that replaces its last failure's, before the
# display's folder goes, when the script ends with the status given other
# than 0.
keep_logs_of_failure() {
    [ "$1" -ne 0 ] && [ -n "${EXPENDTIME_KEEP_LOGS:-}" ] && [ -n "${VIRTUAL_DISPLAY_DIR:-}" ] || return 0
    local kept
    kept=$EXPENDTIME_KEEP_LOGS/$(basename "$0" .sh)
    rm -rf "$kept"
    mkdir -p "$kept" &&
        (cd "$VIRTUAL_DISPLAY_DIR" && find . -name '*.log' -exec cp --parents {} "$kept/" \;) &&
        echo "The logs of this failed run are kept in $kept" >&2
    return 0
}

# Stops the window manager and the display, whatever their state or exit
# status, and removes the display's folder; safe under set -e and when
# nothing runs.
stop_virtual_display() {
    local pid
    for pid in "${WINDOW_MANAGER_PID:-}" "${VIRTUAL_DISPLAY_PID:-}"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    WINDOW_MANAGER_PID=
    VIRTUAL_DISPLAY_PID=
    [ -z "${VIRTUAL_DISPLAY_DIR:-}" ] || rm -rf "$VIRTUAL_DISPLAY_DIR"
    VIRTUAL_DISPLAY_DIR=
    return 0
}

# The id of the visible window with exactly this title, waiting for it up
# to 20 seconds.
wait_for_window() {
    timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n1
}

# The window's inside on the screen: "x y width height".
window_client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                            /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# The window manager's frame around it: "left right top bottom".
window_frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ','
}

# The window with its frame on the screen: "x y width height".
window_outer_geometry() {
    local x y width height left right top bottom
    read -r x y width height < <(window_client_geometry "$1")
    read -r left right top bottom < <(window_frame_extents "$1")
    echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}

# The window's inside on the screen, as window_client_geometry gives it,
# once the window manager has framed it and it has stopped moving (up to 5
# seconds).
settled_window_geometry() {
    local previous="" current _
    for _ in $(seq 50); do
        current="$(window_client_geometry "$1") $(window_frame_extents "$1")"
        [ "$current" = "$previous" ] && break
        previous=$current
        sleep 0.1
    done
    window_client_geometry "$1"
}

# Waits up to 10 seconds (or the seconds given) for the process to end, and
# checks its exit status.
expect_exit_status() {
    local pid=$1 expected=$2 tenths=$((${3:-10} * 10)) status=0 _
    for _ in $(seq "$tenths"); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        echo "FAIL: the program did not end"
        return 1
    fi
    wait "$pid" || status=$?
    [ "$status" -eq "$expected" ] || { echo "FAIL: exit status $status, expected $expected"; return 1; }
}

# Clicks at a point of the window, in the window's own pixels.
click_in_window() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# The window description the layout is read from, the one the program
# carries.
WINDOW_DESCRIPTION=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../src" && pwd)/unitAppMain.dfm

# A control's place in the window, in the window's own pixels, as the
# window description gives it: "left top width height". Fails, saying so,
# for a name the description does not hold.
control_box() {
    awk -v name="$1" '
        $1 == "object" { inside = ($2 == name ":"); next }
        inside && $1 == "end" { exit }
        inside && $2 == "=" && $1 ~ /^(Left|Top|Width|Height)$/ { place[$1] = $3 }
        END {
            if (!("Left" in place && "Top" in place && "Width" in place && "Height" in place)) exit 1
            print place["Left"], place["Top"], place["Width"], place["Height"]
        }' "$WINDOW_DESCRIPTION" ||
        { echo "the window description has no control $1 with a place" >&2; return 1; }
}

# Clicks the middle of the control of this name, in a window drawn at the
# whole scale given (1 unless said).
click_control() {
    local left top width height scale=${3:-1}
    read -r left top width height < <(control_box "$2") || return 1
    click_in_window "$1" $(((left + width / 2) * scale)) $(((top + height / 2) * scale))
}

# How dark a strip of the screen is, on a scale of 0 (white) to 1 (black).
screen_darkness() {
    import -window root -crop "$3x$4+$1+$2" +repage -colorspace Gray -format "%[fx:1-mean]" info:
}

# Clicks the three measurement buttons at their places and waits, up to 20
# seconds, until each result label's strip (right of the "..." it shows
# before its first result) has changed.
click_through_measurements() {
    local window=$1 x y _
    read -r x y _ < <(settled_window_geometry "$window")
    local strips=() before=() index left top width height
    for index in 1 2 3; do
        read -r left top width height < <(control_box "Label$index") || return 1
        strips+=("$((x + left + width + 14)) $((y + top)) 200 $height")
    done
    for index in 0 1 2; do
        # shellcheck disable=SC2086 # the strip's four numbers
        before+=("$(screen_darkness ${strips[index]})")
    done
    for index in 1 2 3; do
        click_control "$window" "Button$index" || return 1
    done
    local changed
    for _ in $(seq 100); do
        changed=0
        for index in 0 1 2; do
            # shellcheck disable=SC2086 # the strip's four numbers
            [ "$(screen_darkness ${strips[index]})" != "${before[index]}" ] &&
                changed=$((changed + 1))
        done
        [ "$changed" -eq 3 ] && return 0
        sleep 0.2
    done
    echo "the result labels did not change after the clicks" >&2
    return 1
}

# Saves the window with its frame as a PNG.
save_window_picture() {
    import -frame -window "$1" "$2"
}

# Stops the demonstrated program and says why.
abandon_demonstration() {
    kill "$1" 2>/dev/null || true
    echo "$2" >&2
}

# Runs the program on a fresh virtual display under a window manager, clicks
# through the three measurements, saves a picture of the window, and closes
# it with its Close button. Fails, saying why, unless all of it happened and
# the program ended with status 0.
demonstrate_program() {
    local program=$1 picture=$2
    start_virtual_display
    start_window_manager
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$program" &
    local pid=$! window
    window=$(wait_for_window Form1) || {
        if kill -0 "$pid" 2>/dev/null; then
            abandon_demonstration "$pid" "the window did not open within 20 seconds"
        else
            local status=0
            wait "$pid" || status=$?
            echo "the program ended with status $status before its window opened" >&2
        fi
        return 1
    }
    click_through_measurements "$window" || { abandon_demonstration "$pid" "the measurements did not show"; return 1; }
    mkdir -p "$(dirname "$picture")"
    rm -f "$picture"
    { save_window_picture "$window" "$picture" && [ -s "$picture" ]; } ||
        { abandon_demonstration "$pid" "no picture of the window was saved"; return 1; }
    click_control "$window" Button4
    expect_exit_status "$pid" 0 >&2 || return 1
    stop_virtual_display
}
