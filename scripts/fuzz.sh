#!/usr/bin/env bash
# Builds the fuzz targets of the window description parser and the CP949
# conversion with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, into build-fuzz/; runs each on its seeds and
# kept corpus, then fuzzes each for a while (60 seconds, 10 with --short),
# starting from them. What it finds new is left in build-fuzz/found/NAME
# and a failing input in build-fuzz/crashes/: add one worth keeping to
# fuzz/corpus/NAME, where every test run tries it again. Ends non-zero
# when a target fails.
set -euo pipefail
PROJECT_DIR=$(cd "$(dirname "$0")/.." && pwd)
source "$PROJECT_DIR/scripts/lib/packages.sh"
source "$PROJECT_DIR/scripts/lib/build.sh"

seconds=60
case "$#:${1:-}" in
    0:) ;;
    1:--short) seconds=10 ;;
    1:-h | 1:--help) echo "usage: scripts/fuzz.sh [--short]   (fuzzes each target 60 seconds, 10 with --short)"; exit 0 ;;
    *) echo "usage: scripts/fuzz.sh [--short]" >&2; exit 2 ;;
esac
build_dir=$PROJECT_DIR/build-fuzz

ensure_package_lists program fuzz
configure_project "$build_dir" -DCMAKE_CXX_COMPILER=clang++ -DEXPENDTIME_LIBFUZZER=ON -DEXPENDTIME_SANITIZE=ON \
                  -DEXPENDTIME_BENCHMARKS=OFF
cmake --build "$build_dir" --target fuzz_description fuzz_codepage --parallel "$(nproc)"
ctest --test-dir "$build_dir" --output-on-failure -R '^fuzz_'

mkdir -p "$build_dir/crashes"
for name in description codepage; do
    found=$build_dir/found/$name
    mkdir -p "$found"
    echo "== fuzzing the $name target for $seconds seconds"
    status=0
    "$build_dir/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build_dir/crashes/$name-" "$found" "$build_dir/fuzz/seeds" \
        "$PROJECT_DIR/fuzz/corpus/$name" >"$build_dir/fuzz_$name.log" 2>&1 || status=$?
    grep -E '^(stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY)' "$build_dir/fuzz_$name.log" || true
    [ "$status" -eq 0 ] || { echo "FAIL: the $name target failed (see $build_dir/fuzz_$name.log); the input is in $build_dir/crashes"; exit 1; }
done
echo "PASS: both fuzz targets ran for $seconds seconds each and found no failure"
