#!/usr/bin/env bash
# Runs the conformance table's Qt program on a private virtual X display,
# through Qt's X platform, with no window manager.
set -euo pipefail
tests=$(cd "$(dirname "$0")/.." && pwd)
source "$tests/support/environment.sh"
source "$tests/../scripts/lib/display.sh"
source "$tests/support/tools.sh"
require_tools "${VIRTUAL_DISPLAY_TOOLS[@]}"
start_virtual_display
QT_QPA_PLATFORM=xcb "$@"
