#!/usr/bin/env bash
# Installs what the tests need, builds the project and runs every test.
# With --sanitize first, builds and tests with AddressSanitizer and
# UndefinedBehaviorSanitizer instead, in a folder of its own. Further
# arguments go to ctest: -L unit runs the unit tests, -R tst_program one
# test.
set -euo pipefail
PROJECT_DIR=$(cd "$(dirname "$0")/.." && pwd)
source "$PROJECT_DIR/scripts/lib/packages.sh"
source "$PROJECT_DIR/scripts/lib/build.sh"

build_dir=$PROJECT_DIR/build
options=()
if [ "${1:-}" = "--sanitize" ]; then
    shift
    build_dir=$PROJECT_DIR/build-sanitize
    options=(-DEXPENDTIME_SANITIZE=ON)
    export LSAN_OPTIONS=suppressions=$PROJECT_DIR/tests/lsan.supp
fi

ensure_package_lists program benchmarks debian-build virtual-display demonstration tests
build_project "$build_dir" "${options[@]}"
ctest --test-dir "$build_dir" --output-on-failure --timeout 300 --parallel "$(nproc)" "$@"
