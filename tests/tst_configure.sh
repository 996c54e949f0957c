#!/usr/bin/env bash
# The build's one choice of backend, made at configuration: a backend the
# target cannot build, or one there is none of, is refused there with a
# message that says what to do, not later by the compiler; and the
# Windows tool chain configures without Wine when no tests are built.
#     tst_configure.sh SOURCE_DIR host
#     tst_configure.sh SOURCE_DIR windows TOOLCHAIN_FILE
set -euo pipefail
source_dir=$1
kind=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# Configures into a folder of its own with the options given; the output in $work/output.
configure() {
    local folder
    folder=$(mktemp -d "$work/build.XXXX")
    echo "$folder" >"$work/folder"
    cmake -S "$source_dir" -B "$folder" -DEXPENDTIME_BENCHMARKS=OFF "$@" >"$work/output" 2>&1
}

# A configuration that must fail, saying the text given.
refused() {
    local name=$1 text=$2
    shift 2
    if configure "$@"; then
        echo "FAIL: $name: configured"
        failed=1
    elif ! tr -s ' \n' ' ' <"$work/output" | grep -qF "$text"; then
        echo "FAIL: $name: not said \"$text\":"
        cat "$work/output"
        failed=1
    else
        echo "PASS: $name"
    fi
}

case $kind in
host)
    refused "the Win32 backend for Linux" "EXPENDTIME_BACKEND=win32 builds only for Windows" -DEXPENDTIME_BACKEND=win32
    refused "a backend there is none of" "EXPENDTIME_BACKEND is 'gtk'; it must be qt or win32" -DEXPENDTIME_BACKEND=gtk
    ;;
windows)
    toolchain=$3
    refused "the Qt backend for Windows" "EXPENDTIME_BACKEND=qt builds for Linux, not for Windows" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DEXPENDTIME_BACKEND=qt
    if ! configure -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBUILD_TESTING=OFF; then
        echo "FAIL: the Windows tool chain without tests did not configure:"
        cat "$work/output"
        failed=1
    elif grep -E '^(EXPENDTIME_WINE|CMAKE_CROSSCOMPILING_EMULATOR)' "$(cat "$work/folder")/CMakeCache.txt"; then
        echo "FAIL: the Windows tool chain without tests looked for Wine"
        failed=1
    else
        echo "PASS: the Windows tool chain without tests configures, and looks for no Wine"
    fi
    ;;
*)
    echo "usage: $0 SOURCE_DIR host|windows [TOOLCHAIN_FILE]" >&2
    exit 2
    ;;
esac
exit "$failed"
