#!/usr/bin/env bash
# The program under a screen reader's eyes: in a session of its own (home,
# runtime folder, session bus, and the accessibility bus the at-spi2-core
# package starts on demand), on a virtual X display under a window
# manager; accessibility.py beside this script starts the program, reads
# its window over AT-SPI, sends it what a hostile client might, and presses
# its buttons.
set -euo pipefail
source "$(dirname "$0")/support/environment.sh"
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib/display.sh"
source "$here/support/tools.sh"
source "$here/support/reader_session.sh"
require_tools "${VIRTUAL_DISPLAY_TOOLS[@]}" "${DEMONSTRATION_TOOLS[@]}" dbus-run-session:dbus-daemon python3:python3 \
    /usr/libexec/at-spi-bus-launcher:at-spi2-core /usr/lib/python3/dist-packages/pyatspi:python3-pyatspi
run_in_reader_session "$0" "$@"
start_virtual_display
start_window_manager
use_reader_runtime
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Debian's Python, which the pyatspi package is for.
/usr/bin/python3 "$here/accessibility.py" "$program" 2>&1 | tee "$READER_LOGS/accessibility.log"
