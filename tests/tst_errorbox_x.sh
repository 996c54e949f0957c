#!/usr/bin/env bash
# The error box's tests on a virtual X display of their own, on Qt's X
# platform: at 192 dpi, where Qt's own box fits the screen and must be
# the one shown, and at a density no screen has (Xft.dpi: 10000), where
# Qt sizes the box in points and the box must still fit on the screen. No
# window manager, which would place the box itself: the box's own place
# is seen. The server is told not to reset once xrdb, its only client,
# has left, which would drop the setting. The test program is told it is
# started by its entry, this script, even where the script is started by
# hand: else it would take Qt's offscreen platform.
set -euo pipefail
source "$(dirname "$0")/support/environment.sh"
test_program=$1
source "$(dirname "$0")/../scripts/lib/display.sh"
source "$(dirname "$0")/support/tools.sh"
require_tools "${VIRTUAL_DISPLAY_TOOLS[@]}" xrdb:x11-xserver-utils
start_virtual_display 1024x768x24 -noreset
for density in 192 10000; do
    echo "At Xft.dpi $density:"
    echo "Xft.dpi: $density" | xrdb -nocpp -merge
    EXPENDTIME_TEST_ENTRY=${EXPENDTIME_TEST_ENTRY:-$0} QT_QPA_PLATFORM=xcb "$test_program"
done
