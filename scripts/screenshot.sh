#!/usr/bin/env bash
# Makes the README's picture from the real program: all three measurements
# run on a virtual display, saved as docs/screenshot.png.
set -euo pipefail
PROJECT_DIR=$(cd "$(dirname "$0")/.." && pwd)
source "$PROJECT_DIR/scripts/lib/packages.sh"
source "$PROJECT_DIR/scripts/lib/build.sh"
source "$PROJECT_DIR/scripts/lib/display.sh"

case "$#:${1:-}" in
    0:) ;;
    1:-h | 1:--help) echo "usage: scripts/screenshot.sh   (makes docs/screenshot.png)"; exit 0 ;;
    *) echo "usage: scripts/screenshot.sh   (makes docs/screenshot.png; takes no options)" >&2; exit 2 ;;
esac
ensure_package_lists program virtual-display demonstration
build_program "$PROJECT_DIR/build"
demonstrate_program "$PROJECT_DIR/build/src/expendtime" "$PROJECT_DIR/docs/screenshot.png"
echo "Saved docs/screenshot.png"
