#!/usr/bin/env bash
# The Debian package as a user gets it: built by CPack, it declares the
# libraries and the font the program needs, resolves on this system, holds
# the program, a valid desktop entry and the icon, and the program starts
# from the desktop entry's command and ends with status 0 from its Close
# button.
set -euo pipefail
build_dir=$1
source "$(dirname "$0")/../scripts/display.sh"

fail() { echo "FAIL: $*"; exit 1; }

start_virtual_display
unset QT_QPA_PLATFORM
work=$VIRTUAL_DISPLAY_DIR/package
mkdir "$work"
cpack --config "$build_dir/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
package=$(ls "$work"/*.deb)

depends=$(dpkg-deb -f "$package" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 fonts-nanum; do
    grep -q "$needed" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done
echo "PASS: declares $depends"

apt-get install --simulate "$package" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "the package does not install"; }
echo "PASS: installs on this system (simulated)"

dpkg-deb -x "$package" "$work/root"
for file in usr/bin/expendtime usr/share/applications/expendtime.desktop \
            usr/share/icons/hicolor/32x32/apps/expendtime.png; do
    [ -f "$work/root/$file" ] || fail "the package lacks /$file"
done
desktop-file-validate "$work/root/usr/share/applications/expendtime.desktop" || fail "invalid desktop entry"
echo "PASS: holds the program, a valid desktop entry and the icon"

command=$(sed -n 's/^Exec=//p' "$work/root/usr/share/applications/expendtime.desktop")
PATH="$work/root/usr/bin:$PATH" $command &
pid=$!
window=$(wait_for_window Form1) || fail "the desktop entry's command '$command' opened no window"
click_in_window "$window" 355 147
expect_exit_status "$pid" 0 || exit 1
echo "PASS: the desktop entry's command runs the program"
