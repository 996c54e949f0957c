#!/usr/bin/env bash
# Builds the meter's test (a plain program: the meter and the Qt-free part
# of the form layer) for every processor the counter reads, and runs it:
# 32-bit x86 on this machine's own kernel, AArch64 under qemu's user-mode
# emulation, and the steady-clock stand-in natively. Linked statically, so
# that no library of the other processor need be installed.
set -euo pipefail
PROJECT_DIR=$(cd "$(dirname "$0")/.." && pwd)
source "$PROJECT_DIR/scripts/lib/packages.sh"

case "$#:${1:-}" in
    0:) ;;
    1:-h | 1:--help) echo "usage: scripts/cross-test.sh   (builds and runs the meter's test for i686, AArch64 and the steady clock)"; exit 0 ;;
    *) echo "usage: scripts/cross-test.sh   (takes no options)" >&2; exit 2 ;;
esac
ensure_package_lists cross-test
build_dir=$PROJECT_DIR/build-cross
mkdir -p "$build_dir"
sources=("$PROJECT_DIR/tests/tst_expendtime.cpp" "$PROJECT_DIR/tests/support/posix/Disturbance.cpp"
         "$PROJECT_DIR/src/Unitzexpendtime.cpp"
         "$PROJECT_DIR/vcl/AnsiString.cpp" "$PROJECT_DIR/vcl/CodePage.cpp" "$PROJECT_DIR/vcl/CodePageCharacter.cpp"
         "$PROJECT_DIR"/vcl/system/posix/*.cpp)
flags=(-std=c++20 -O2 -Wall -Wextra -Werror -static -I"$PROJECT_DIR" -I"$PROJECT_DIR/src"
       -I"$PROJECT_DIR/vcl/system/posix")

# name, compiler, extra flags, how to run it
variants=(
    "i686|i686-linux-gnu-g++||"
    "aarch64|aarch64-linux-gnu-g++||qemu-aarch64-static"
    "steady-clock|g++|-DEXPENDTIME_STEADY_COUNTER|"
)
failed=0
for variant in "${variants[@]}"; do
    IFS='|' read -r name compiler extra runner <<<"$variant"
    echo "== the meter's test on $name"
    # shellcheck disable=SC2086 # extra holds zero or more flags
    "$compiler" "${flags[@]}" $extra "${sources[@]}" -o "$build_dir/tst_expendtime-$name"
    if ! ${runner:+"$runner"} "$build_dir/tst_expendtime-$name"; then
        echo "FAILED on $name"
        failed=1
    fi
done
exit "$failed"
