#!/usr/bin/env bash
# The program under a screen reader's eyes: on a session bus of its own,
# with the accessibility bus the at-spi2-core package starts on demand, on
# a virtual X display under a window manager; accessibility.py beside this
# script starts the program, reads its window over AT-SPI and presses its
# buttons.
set -euo pipefail
source "$(dirname "$0")/support/environment.sh"
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib/display.sh"
source "$here/support/tools.sh"
require_tools "${VIRTUAL_DISPLAY_TOOLS[@]}" "${DEMONSTRATION_TOOLS[@]}" dbus-run-session:dbus-daemon python3:python3 \
    /usr/libexec/at-spi-bus-launcher:at-spi2-core /usr/lib/python3/dist-packages/pyatspi:python3-pyatspi
if [ -z "${TST_ACCESSIBILITY_ON_BUS:-}" ]; then
    # dbus-daemon's notes on the limits it may not raise are its own.
    TST_ACCESSIBILITY_ON_BUS=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v '^dbus-daemon' >&2)
fi
start_virtual_display
start_window_manager
export XDG_RUNTIME_DIR=$VIRTUAL_DISPLAY_DIR QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Debian's Python, which the pyatspi package is for.
/usr/bin/python3 "$here/accessibility.py" "$program"
