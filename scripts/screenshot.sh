#!/usr/bin/env bash
# Makes the README's picture from the real program: all three measurements
# run on a virtual display, saved as docs/screenshot.png.
set -euo pipefail
PROJECT_DIR=$(cd "$(dirname "$0")/.." && pwd)
source "$PROJECT_DIR/scripts/lib/packages.sh"
source "$PROJECT_DIR/scripts/lib/build.sh"
source "$PROJECT_DIR/scripts/lib/display.sh"

ensure_package_lists program virtual-display demonstration
build_program "$PROJECT_DIR/build"
demonstrate_program "$PROJECT_DIR/build/src/expendtime" "$PROJECT_DIR/docs/screenshot.png"
echo "Saved docs/screenshot.png"
