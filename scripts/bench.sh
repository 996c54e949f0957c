#!/usr/bin/env bash
# Installs what the benchmarks need, builds the project and runs them: the
# meter, its calibration in fresh processes (idle and with every core
# busy), the workloads as the program's own build places them, and the
# start-up of the program as installed (stripped, as the package ships
# it) beside a bare Qt window, on a private virtual X display. Options are
# passed on: --short runs each slow benchmark once or twice. Fails when
# any benchmark fails.
set -euo pipefail
PROJECT_DIR=$(cd "$(dirname "$0")/.." && pwd)
source "$PROJECT_DIR/scripts/lib/packages.sh"
source "$PROJECT_DIR/scripts/lib/build.sh"
source "$PROJECT_DIR/scripts/lib/display.sh"

ensure_package_lists program benchmarks debian-build virtual-display
build_project "$PROJECT_DIR/build"
installed=$(mktemp -d)
cmake --install "$PROJECT_DIR/build" --prefix "$installed" --strip >/dev/null
start_virtual_display
status=0
"$PROJECT_DIR/build/bench/bench_expendtime" --program "$installed/bin/expendtime" "$@" || status=$?
rm -rf "$installed"
exit "$status"
