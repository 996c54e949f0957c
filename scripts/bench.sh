#!/usr/bin/env bash
# Installs what the benchmarks need, builds the project and runs them, the
# start-up benchmark on a private virtual X display. Options are passed on:
# --short runs each slow benchmark once.
set -euo pipefail
PROJECT_DIR=$(cd "$(dirname "$0")/.." && pwd)
source "$PROJECT_DIR/scripts/packages.sh"
source "$PROJECT_DIR/scripts/display.sh"

ensure_packages "${BUILD_PACKAGES[@]}" xvfb
build_project "$PROJECT_DIR/build"
start_virtual_display
"$PROJECT_DIR/build/bench/bench_expendtime" --program "$PROJECT_DIR/build/src/expendtime" "$@"
