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

usage() {
    cat <<USAGE
usage: scripts/bench.sh [--short] [--benchmark_OPTION...]

Builds the project and runs its benchmarks. --short runs each slow benchmark
once or twice; Google Benchmark's own options (--benchmark_filter=REGEX, ...)
are passed on.
USAGE
}
for argument in "$@"; do
    case $argument in
        --short | --benchmark_*) ;;
        -h | --help) usage; exit 0 ;;
        *) echo "scripts/bench.sh: unknown argument: $argument" >&2; usage >&2; exit 2 ;;
    esac
done

# The installed copy goes however the script ends; display.sh stops the
# display before it.
installed=
trap '[ -z "$installed" ] || rm -rf "$installed"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
ensure_package_lists program benchmarks debian-build virtual-display
build_project "$PROJECT_DIR/build"
installed=$(mktemp -d)
cmake --install "$PROJECT_DIR/build" --prefix "$installed" --strip >/dev/null
start_virtual_display
"$PROJECT_DIR/build/bench/bench_expendtime" --program "$installed/bin/expendtime" "$@"
