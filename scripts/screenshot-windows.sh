#!/usr/bin/env bash
# Makes the README's picture of the Windows program: its 64-bit build run
# under Wine on a virtual display, the three measurements made by the
# project's Win32 probe, saved as docs/screenshot-windows.png with the
# frame Wine draws as Windows does.
set -euo pipefail
PROJECT_DIR=$(cd "$(dirname "$0")/.." && pwd)
source "$PROJECT_DIR/scripts/windows.sh"

case "$#:${1:-}" in
    0:) ;;
    1:-h | 1:--help) echo "usage: scripts/screenshot-windows.sh   (makes docs/screenshot-windows.png)"; exit 0 ;;
    *) echo "usage: scripts/screenshot-windows.sh   (makes docs/screenshot-windows.png; takes no options)" >&2; exit 2 ;;
esac
# Wine's processes and the folder the probe talks through go on any exit.
own_windows_exit_trap
install_windows_packages demonstration
build=$root/x86_64
configure_project "$build" -DCMAKE_TOOLCHAIN_FILE="$PROJECT_DIR/cmake/mingw-x86_64.cmake"
cmake --build "$build" --target expendtime win32_probe --parallel "$(nproc)"

start_virtual_display
setup_wine_prefix
picture=$PROJECT_DIR/docs/screenshot-windows.png
# The probe says "shown" once the results are in, then waits for a line
# before it presses Close and checks that the program ended with status 0.
talk=$(mktemp -d)
TEMPORARY_FOLDERS+=("$talk")
mkfifo "$talk/to-probe"
wine "$build/tests/win32/win32_probe.exe" demonstrate "$build/src/expendtime.exe" \
    <"$talk/to-probe" >"$talk/from-probe" &
probe=$!
exec 3>"$talk/to-probe"
for _ in $(seq 600); do
    grep -q '^shown' "$talk/from-probe" && break
    kill -0 "$probe" 2>/dev/null || break
    sleep 0.1
done
if ! grep -q '^shown' "$talk/from-probe"; then
    echo "The window did not show its results: $(cat "$talk/from-probe")" >&2
    exit 1
fi
# A moment for the last repaint.
sleep 0.5
window=$(xwininfo -name Form1 | awk '/Window id:/ {print $4}')
import -window "$window" "$picture"
echo >&3
exec 3>&-
status=0
wait "$probe" || status=$?
grep -v '^shown' "$talk/from-probe"
[ "$status" -eq 0 ] || { echo "The probe ended with status $status." >&2; exit 1; }
echo "Saved docs/screenshot-windows.png"
