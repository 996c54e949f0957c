#!/usr/bin/env bash
# Installs what the tests need, builds the project and runs every test.
# With --sanitize, builds and tests with AddressSanitizer and
# UndefinedBehaviorSanitizer instead, in a folder of its own.
set -euo pipefail
PROJECT_DIR=$(cd "$(dirname "$0")/.." && pwd)
source "$PROJECT_DIR/scripts/packages.sh"

build_dir=$PROJECT_DIR/build
options=()
if [ "${1:-}" = "--sanitize" ]; then
    build_dir=$PROJECT_DIR/build-sanitize
    options=(-DEXPENDTIME_SANITIZE=ON)
    export LSAN_OPTIONS=suppressions=$PROJECT_DIR/tests/lsan.supp
fi

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_project "$build_dir" "${options[@]}"
ctest --test-dir "$build_dir" --output-on-failure --timeout 300 --parallel "$(nproc)"
