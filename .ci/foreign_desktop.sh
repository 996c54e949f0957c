#!/usr/bin/env bash
# The whole test suite started from a desktop's terminal, as a developer
# starts it: once with each of QT_QPA_PLATFORM=wayland, offscreen and xcb,
# and each time with DISPLAY, WAYLAND_DISPLAY, DBUS_SESSION_BUS_ADDRESS and
# XDG_RUNTIME_DIR naming a desktop this script makes: an X server that
# logs every client, and a Wayland socket and a session bus that log every
# connection. Every test must pass, and the desktop must be untouched: no
# client connected to any of its servers, all of them still running, and
# its runtime folder as it was. Runs on the build folder given, or build/.
set -euo pipefail
PROJECT_DIR=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$PROJECT_DIR/build}
source "$PROJECT_DIR/scripts/lib/packages.sh"

usage() { echo "usage: .ci/foreign_desktop.sh [BUILD_DIR]   (runs the tests built there, build/ when none is named)"; }
case "$#:${1:-}" in
    0: | 1:[!-]*) ;;
    1:-h | 1:--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
esac
[ -f "$build_dir/CTestTestfile.cmake" ] || { echo "no test build in $build_dir: run scripts/test.sh first" >&2; exit 1; }
ensure_package_lists virtual-display tests

work=$(mktemp -d)
servers=()
cleanup() {
    local pid
    for pid in "${servers[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

runtime=$work/runtime
mkdir -m 700 "$runtime"

# The desktop's X server, logging each client that connects.
Xvfb -displayfd 3 -audit 4 -nolisten tcp 3>"$work/display" >"$work/x.log" 2>&1 &
servers+=($!)
# A Wayland compositor's socket and a session bus: any connection to either
# is logged and dropped.
python3 - "$runtime/wayland-0" "$work/bus" "$work/connections.log" <<'PYTHON' &
import os, selectors, socket, sys
*paths, log = sys.argv[1:]
selector = selectors.DefaultSelector()
for path in paths:
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(path)
    listener.listen(16)
    selector.register(listener, selectors.EVENT_READ, path)
open(log + ".ready", "w").close()
while True:
    for key, _ in selector.select():
        connection, _ = key.fileobj.accept()
        with open(log, "a") as out:
            out.write(f"a client connected to {key.data}\n")
        connection.close()
PYTHON
servers+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && [ -e "$work/connections.log.ready" ] && break
    sleep 0.1
done
[ -s "$work/display" ] && [ -e "$work/connections.log.ready" ] || { cat "$work/x.log"; echo "FAIL: the desktop did not start"; exit 1; }
desktop_display=:$(head -n1 "$work/display")
touch "$work/connections.log"

# Each connection the X server has logged so far.
x_connections() { grep -c ' connected from ' "$work/x.log" || true; }
# The runtime folder's entries, with their kinds and modes.
runtime_listing() { (cd "$runtime" && find . -printf '%p %y %m\n' | LC_ALL=C sort); }
runtime_before=$(runtime_listing)

failed=0
for platform in wayland offscreen xcb; do
    echo "== the tests with QT_QPA_PLATFORM=$platform on a desktop ($desktop_display, wayland-0, a session bus)"
    x_before=$(x_connections)
    status=0
    env QT_QPA_PLATFORM="$platform" DISPLAY="$desktop_display" WAYLAND_DISPLAY=wayland-0 \
        XDG_RUNTIME_DIR="$runtime" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus" XDG_SESSION_TYPE=wayland \
        ctest --test-dir "$build_dir" --output-on-failure --timeout 300 --parallel "$(nproc)" || status=$?
    [ "$status" -eq 0 ] || { echo "FAIL: the tests failed with QT_QPA_PLATFORM=$platform"; failed=1; }
    x_after=$(x_connections)
    if [ "$x_after" -ne "$x_before" ]; then
        echo "FAIL: with QT_QPA_PLATFORM=$platform, $((x_after - x_before)) clients connected to the desktop's X server"
        failed=1
    fi
    if [ -s "$work/connections.log" ]; then
        echo "FAIL: with QT_QPA_PLATFORM=$platform:"
        sed 's/^/  /' "$work/connections.log"
        : >"$work/connections.log"
        failed=1
    fi
    if [ "$(runtime_listing)" != "$runtime_before" ]; then
        echo "FAIL: with QT_QPA_PLATFORM=$platform the desktop's runtime folder changed:"
        diff <(echo "$runtime_before") <(runtime_listing) | sed 's/^/  /' || true
        runtime_before=$(runtime_listing)
        failed=1
    fi
    for pid in "${servers[@]}"; do
        kill -0 "$pid" 2>/dev/null || { echo "FAIL: a server of the desktop ended during the tests"; failed=1; }
    done
done
[ "$failed" -eq 0 ] && echo "PASS: the suite passed under each platform and left the desktop untouched"
exit "$failed"
