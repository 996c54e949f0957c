#!/usr/bin/env bash
# Configures, builds and installs only the program, benchmarks and tests
# off, with nothing but CMake, a C++ compiler, Qt 6 Widgets and the XCB
# headers as a packager would: the configuration must not even look for Google
# Benchmark, Xlib or Qt Test. And where Google Benchmark is missing, the
# benchmarks are off by default.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build-program

fail() { echo "FAIL: $*"; exit 1; }

cmake -S . -B "$build_dir" -DEXPENDTIME_BENCHMARKS=OFF -DBUILD_TESTING=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
looked_for=$(grep -E '^(benchmark_DIR|X11_[A-Za-z0-9_]*|Qt6Test_DIR)[:-]' "$build_dir/CMakeCache.txt" || true)
[ -z "$looked_for" ] || fail "the program-only configuration looked for what it does not need: $looked_for"
cmake --build "$build_dir" --parallel "$(nproc)"
rm -rf "$build_dir/staged"
DESTDIR=$PWD/$build_dir/staged cmake --install "$build_dir" --prefix /usr >/dev/null
[ -x "$build_dir/staged/usr/bin/expendtime" ] || fail "the install holds no program"
echo "PASS: the program alone configures, builds and installs"

rm -rf "$build_dir/default"
cmake -S . -B "$build_dir/default" -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
grep -qx 'EXPENDTIME_BENCHMARKS:BOOL=OFF' "$build_dir/default/CMakeCache.txt" ||
    fail "without Google Benchmark the benchmarks are not off by default"
echo "PASS: without Google Benchmark the benchmarks are off by default"
