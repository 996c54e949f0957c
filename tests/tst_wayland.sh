#!/usr/bin/env bash
# The program on a Wayland desktop with no X server at all (weston,
# headless): it opens natively, titled "Form1" and 430 x 205 with Qt's own
# title bar, and ends at once and by the signal when stopped; and where
# Qt's Wayland plugin is missing it says so in one line and ends with
# status 1; and when the compositor ends under the window, it says so in one
# line and ends with status 2.
set -euo pipefail
source "$(dirname "$0")/support/environment.sh"
program=$1
source "$(dirname "$0")/../scripts/lib/display.sh"
source "$(dirname "$0")/support/tools.sh"
require_tools weston:weston setpriv:util-linux

fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
chmod 700 "$work"
compositor=
stop_compositor() {
    [ -z "$compositor" ] || { kill "$compositor" 2>/dev/null; wait "$compositor" 2>/dev/null; } || true
    rm -rf "$work"
}
trap stop_compositor EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

unset DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$work WAYLAND_DISPLAY=expendtime-test XDG_SESSION_TYPE=wayland
# The debug protocol lets the test read the compositor's scene. Started as
# the display helpers start their servers, so that it ends with this
# script even when the script is killed outright.
start_server weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 --debug \
    >"$work/weston.log" 2>&1
compositor=$SERVER_PID
for _ in $(seq 100); do
    [ -S "$work/$WAYLAND_DISPLAY" ] && weston-debug -l >/dev/null 2>&1 && break
    sleep 0.1
done
weston-debug -l >/dev/null 2>&1 || { cat "$work/weston.log"; fail "weston did not start"; }

# The program's top-level window as the compositor holds it: "x1 y1 x2 y2".
window_in_scene() {
    timeout 5 weston-debug scene-graph 2>/dev/null |
        awk "/top-level window '$1' of / {found = 1; next}
             found && /position:/ {gsub(/[(),>-]/, \" \"); print \$2, \$3, \$4, \$5; exit}"
}

# The application id of the window of that title, as the compositor holds it.
app_id_in_scene() {
    timeout 5 weston-debug scene-graph 2>/dev/null | sed -n "s/.*top-level window '$1' of \([^,]*\),.*/\1/p" | head -n1
}

"$program" 2>"$work/program.log" &
pid=$!
scene=
for _ in $(seq 200); do
    scene=$(window_in_scene Form1)
    [ -n "$scene" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$scene" ] || { kill "$pid" 2>/dev/null; cat "$work/program.log"; fail "no window titled Form1 appeared"; }
read -r left top right bottom <<<"$scene"
size="$((right - left))x$((bottom - top))"
[ "$size" = 430x205 ] || { kill "$pid"; fail "the window is $size, expected 430x205"; }
echo "PASS: the native Wayland window is titled Form1, 430x205 outside"

# A desktop ties the window to its entry, and so to its name and icon, by
# the window's application id: the entry's file name.
desktop_id=$(basename "$(dirname "$0")"/../res/*.desktop .desktop)
app_id=$(app_id_in_scene Form1)
[ "$app_id" = "$desktop_id" ] || { kill "$pid"; fail "the window's application id is '$app_id', not $desktop_id"; }
echo "PASS: the window's application id is its desktop entry's name, $app_id"

kill -TERM "$pid"
expect_exit_status "$pid" 143 5 || exit 1
[ ! -s "$work/program.log" ] || fail "the program wrote: $(cat "$work/program.log")"
[ -z "$(window_in_scene Form1)" ] || fail "the window stayed in the compositor's scene"
kill -0 "$compositor" 2>/dev/null || fail "the compositor ended with the program"
echo "PASS: SIGTERM ends it at once with the signal's status, silently, its window gone"

# The same desktop where Qt was installed without its Wayland plugin: Qt's
# plugins, all but the Wayland ones, found through a qt.conf beside a copy
# of the program.
qt_plugins=$(dirname "$(ldd "$program" | awk '/libQt6Core/ {print $3}')")/qt6/plugins
[ -d "$qt_plugins/platforms" ] || fail "Qt's plugins are not at $qt_plugins"
mkdir -p "$work/plugins/platforms" "$work/bin"
for plugin in "$qt_plugins"/platforms/*.so; do
    case $(basename "$plugin") in *wayland*) ;; *) ln -s "$plugin" "$work/plugins/platforms/" ;; esac
done
cp "$program" "$work/bin/expendtime"
printf '[Paths]\nPlugins = %s\n' "$work/plugins" >"$work/bin/qt.conf"
status=0
errors=$(timeout 20 "$work/bin/expendtime" 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "without the Wayland plugin: exit status $status, expected 1; it said: $errors"
[ "$(wc -l <<<"$errors")" -eq 1 ] || fail "without the Wayland plugin, more than one line: $errors"
grep -q "Wayland plugin is not installed.*qt6-wayland" <<<"$errors" || fail "without the Wayland plugin it said: $errors"
echo "PASS: without Qt's Wayland plugin it ends with status 1 and says: $errors"

# The compositor ends while the window is up.
"$program" 2>"$work/program.log" &
pid=$!
for _ in $(seq 200); do
    [ -n "$(window_in_scene Form1)" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$(window_in_scene Form1)" ] || { kill "$pid" 2>/dev/null; fail "no window titled Form1 appeared again"; }
kill "$compositor"
wait "$compositor" 2>/dev/null || true
compositor=
expect_exit_status "$pid" 2 || fail "after the compositor ended: $(cat "$work/program.log")"
errors=$(cat "$work/program.log")
[ "$errors" = "$program: The window is gone: the connection to the Wayland compositor broke." ] ||
    fail "after the compositor ended it said: $errors"
echo "PASS: the compositor ending gives status 2 and: $errors"
