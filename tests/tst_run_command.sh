#!/usr/bin/env bash
# The run command (scripts/run.sh) where there is no display, with the program
# built already: it shows the program on a virtual display, clicks its
# three measurements, saves a picture of them and ends with status 0; it
# installs and builds nothing; and it fails, saying so, when the program
# does not end with status 0.
set -euo pipefail
source "$(dirname "$0")/support/environment.sh"
source "$(dirname "$0")/../scripts/lib/display.sh"
source "$(dirname "$0")/support/tools.sh"
require_tools "${VIRTUAL_DISPLAY_TOOLS[@]}" "${DEMONSTRATION_TOOLS[@]}" convert:imagemagick file:file
run_command=$1
program=$2

fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Installing or building would go through these; each leaves a mark.
mkdir "$work/bin"
for tool in apt-get sudo cmake; do
    printf '#!/bin/sh\ntouch "%s/ran-%s"\nexit 1\n' "$work" "$tool" >"$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done

run_without_display() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$work/bin:$PATH" \
        EXPENDTIME_PROGRAM="$1" EXPENDTIME_BUILD_DIR="$work/build" "$run_command"
}

status=0
output=$(run_without_display "$program" 2>&1) || status=$?
echo "$output"
[ "$status" -eq 0 ] || fail "the run command ended with status $status"
grep -qx "with status 0. The picture of its window is $work/build/screenshot.png" <<<"$output" ||
    fail "the run command did not name its picture"
picture=$work/build/screenshot.png
file "$picture" | grep -q "PNG image data, 430 x 205" || fail "the picture is not the 430x205 window: $(file "$picture")"
# The strip right of the buttons: three sentences of text, not three "...".
contrast=$(convert "$picture" -crop 280x100+140+25 +repage -colorspace Gray -format "%[fx:standard_deviation]" info:)
awk -v c="$contrast" 'BEGIN {exit !(c > 0.06)}' || fail "the picture shows no results (contrast $contrast)"
ls "$work"/ran-* 2>/dev/null && fail "the run command installed or built"
echo "PASS: the program is shown on a virtual display, measured, pictured and closed with status 0"

# A program that ends with status 3 once its window is closed.
printf '#!/bin/sh\n"%s"\nexit 3\n' "$program" >"$work/failing"
chmod +x "$work/failing"
status=0
output=$(run_without_display "$work/failing" 2>&1) || status=$?
echo "$output"
[ "$status" -ne 0 ] || fail "the run command ended with status 0 though the program ended with 3"
grep -q "exit status 3" <<<"$output" || fail "the run command did not say what the program ended with"
grep -q "^Done" <<<"$output" && fail "the run command said it was done"
echo "PASS: a program that ends with status 3 makes the run command fail and say so"
