#!/usr/bin/env bash
# Runs the conformance table's Qt program on a private virtual X display,
# through Qt's X platform, with no window manager.
set -euo pipefail
source "$(dirname "$0")/../../scripts/display.sh"
source "$(dirname "$0")/../support/tools.sh"
require_tools "${VIRTUAL_DISPLAY_TOOLS[@]}"
start_virtual_display
QT_QPA_PLATFORM=xcb "$@"
