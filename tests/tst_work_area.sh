#!/usr/bin/env bash
# The window on an X screen of two monitors side by side, under a window
# manager, with a panel reserving the top 40 pixels of the primary one (a
# dock window's strut, from which the window manager computes the
# desktop's work area): it opens centred on the primary monitor's work
# area, below the panel, not on the whole monitor partly under it. Xvfb
# has a single monitor, so the screen is the X server's own with its
# dummy driver.
set -euo pipefail
source "$(dirname "$0")/support/environment.sh"
program=$1
source "$(dirname "$0")/../scripts/lib/display.sh"
source "$(dirname "$0")/support/tools.sh"
require_tools "${VIRTUAL_DISPLAY_TOOLS[@]}" "${DEMONSTRATION_TOOLS[@]}" Xorg:xserver-xorg-core \
    /usr/lib/xorg/modules/drivers/dummy_drv.so:xserver-xorg-video-dummy xrandr:x11-xserver-utils python3:python3
unset QT_QPA_PLATFORM

fail() { echo "FAIL: $*"; exit 1; }

own_exit_trap
VIRTUAL_DISPLAY_DIR=$(mktemp -d)
start_server Xorg -config "$(cd "$(dirname "$0")" && pwd)/fixtures/two_monitors.xorg.conf" -displayfd 3 \
    -noreset -nolisten tcp -novtswitch -sharevts -logfile "$VIRTUAL_DISPLAY_DIR/xorg.log" \
    3>"$VIRTUAL_DISPLAY_DIR/display" >"$VIRTUAL_DISPLAY_DIR/xorg.out" 2>&1
VIRTUAL_DISPLAY_PID=$SERVER_PID
for _ in $(seq 100); do
    [ -s "$VIRTUAL_DISPLAY_DIR/display" ] &&
        xprop -display ":$(head -n1 "$VIRTUAL_DISPLAY_DIR/display")" -root >/dev/null 2>&1 && break
    kill -0 "$VIRTUAL_DISPLAY_PID" 2>/dev/null || break
    sleep 0.1
done
[ -s "$VIRTUAL_DISPLAY_DIR/display" ] || fail "the X server did not start: $(tail -n 20 "$VIRTUAL_DISPLAY_DIR/xorg.log")"
export DISPLAY=:$(head -n1 "$VIRTUAL_DISPLAY_DIR/display")

# The second monitor, right of the primary.
xrandr --addmode DUMMY1 1024x768
xrandr --output DUMMY0 --primary --output DUMMY1 --mode 1024x768 --right-of DUMMY0
[ "$(xrandr --listmonitors | head -n1)" = "Monitors: 2" ] || fail "no two monitors: $(xrandr --listmonitors)"
start_openbox || fail "the window manager did not start"

# The panel: a dock window across the top of the primary monitor, with
# its strut, kept open by its own process.
python3 - <<'PYTHON' &
import ctypes, time
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XInternAtom.restype = ctypes.c_ulong
display = ctypes.c_void_p(x.XOpenDisplay(None))
panel = ctypes.c_ulong(x.XCreateSimpleWindow(display, ctypes.c_ulong(x.XDefaultRootWindow(display)),
                                             0, 0, 1024, 40, 0, 0, 0))
def atom(name):
    return ctypes.c_ulong(x.XInternAtom(display, name.encode(), 0))
def set_property(name, kind, values):
    data = (ctypes.c_long * len(values))(*values)
    x.XChangeProperty(display, panel, atom(name), atom(kind), 32, 0, data, len(values))
set_property("_NET_WM_WINDOW_TYPE", "ATOM", [atom("_NET_WM_WINDOW_TYPE_DOCK").value])
set_property("_NET_WM_STRUT", "CARDINAL", [0, 0, 40, 0])
# left, right, top, bottom, then where along its edge each holds: the top
# one from x 0 to 1023.
set_property("_NET_WM_STRUT_PARTIAL", "CARDINAL", [0, 0, 40, 0, 0, 0, 0, 0, 0, 1023, 0, 0])
x.XMapWindow(display, panel)
x.XSync(display, 0)
while True:
    time.sleep(60)
PYTHON
panel=$!
trap 'status=$?; kill "$panel" 2>/dev/null || true; keep_logs_of_failure "$status"; stop_virtual_display' EXIT
for _ in $(seq 50); do
    [ "$(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | cut -d, -f1-4)" = "0, 40, 2048, 728" ] && break
    sleep 0.1
done
work_area=$(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | cut -d, -f1-4)
[ "$work_area" = "0, 40, 2048, 728" ] || fail "the window manager's work area is '$work_area', not below the panel"

"$program" &
pid=$!
window=$(wait_for_window Form1) || fail "the window did not open"
settled_window_geometry "$window" >/dev/null
read -r x y _ _ < <(window_outer_geometry "$window")
corner="$x,$y"
click_control "$window" Button4
expect_exit_status "$pid" 0 || exit 1
# 430 x 205 centred on 1024 x 728 from y 40.
[ "$corner" = "297,301" ] || fail "outer corner at $corner, expected 297,301 (centred below the panel on the primary monitor)"
echo "PASS: on two monitors the window is centred on the primary one's work area, below its panel, at $corner"
