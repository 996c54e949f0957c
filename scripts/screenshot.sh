#!/usr/bin/env bash
# Makes the README's picture from the real program: all three measurements
# run on a virtual display, saved as docs/screenshot.png.
set -euo pipefail
PROJECT_DIR=$(cd "$(dirname "$0")/.." && pwd)
source "$PROJECT_DIR/scripts/packages.sh"
source "$PROJECT_DIR/scripts/display.sh"

ensure_packages "${BUILD_PACKAGES[@]}" xvfb openbox xdotool x11-utils imagemagick
build_project "$PROJECT_DIR/build"
demonstrate_program "$PROJECT_DIR/build/src/expendtime" "$PROJECT_DIR/docs/screenshot.png"
echo "Saved docs/screenshot.png"
