#!/usr/bin/env bash
# The key tests on a virtual X display of their own under a window
# manager, with the X server's keyboard: the test program given, on Qt's X
# platform.
set -euo pipefail
source "$(dirname "$0")/support/environment.sh"
test_program=$1
source "$(dirname "$0")/../scripts/lib/display.sh"
source "$(dirname "$0")/support/tools.sh"
require_tools "${VIRTUAL_DISPLAY_TOOLS[@]}" "${DEMONSTRATION_TOOLS[@]}"
start_virtual_display
start_window_manager
export XDG_RUNTIME_DIR=$VIRTUAL_DISPLAY_DIR
QT_QPA_PLATFORM=xcb "$test_program"
