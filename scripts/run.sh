#!/usr/bin/env bash
# Installs what the program needs, builds the program alone and starts
# it. Without a display to open a window on, it shows what the program does
# on a virtual one instead and saves a picture of it. EXPENDTIME_PROGRAM names a program
# built already: then nothing is installed or built.
set -euo pipefail
PROJECT_DIR=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${EXPENDTIME_BUILD_DIR:-$PROJECT_DIR/build}
source "$PROJECT_DIR/scripts/lib/packages.sh"

usage() {
    cat <<USAGE
usage: scripts/run.sh [QT_OPTION...] [-- PROGRAM_ARGUMENT...]

Installs what the program needs, builds it into build/ (or EXPENDTIME_BUILD_DIR)
and starts it. Qt's options go to the program, for instance -display :1 or
-platform wayland; everything after -- goes to it as it is.
USAGE
}
# Qt's options take one dash; an option of two dashes is a mistyped one
# of this script's, which must not start a build.
program_arguments=()
while [ $# -gt 0 ]; do
    case $1 in
        -h | --help) usage; exit 0 ;;
        --) shift; program_arguments+=("$@"); break ;;
        --*) echo "scripts/run.sh: unknown option: $1" >&2; usage >&2; exit 2 ;;
        *) program_arguments+=("$1") ;;
    esac
    shift
done
set -- ${program_arguments[@]+"${program_arguments[@]}"}

display_here=
lists=(program)
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
    display_here=yes
else
    lists+=(virtual-display demonstration)
fi

program=${EXPENDTIME_PROGRAM:-}
if [ -z "$program" ]; then
    ensure_package_lists "${lists[@]}"
    source "$PROJECT_DIR/scripts/lib/build.sh"
    build_program "$BUILD_DIR"
    program=$BUILD_DIR/src/expendtime
fi

[ -z "$display_here" ] || exec "$program" "$@"

echo "There is no display here to open the window on (DISPLAY is not set)."
echo "Running the program on a virtual display instead, clicking its three buttons..."
source "$PROJECT_DIR/scripts/lib/display.sh"
picture=$BUILD_DIR/screenshot.png
demonstrate_program "$program" "$picture"
echo "Done: the program calibrated, measured the sleep and both loops, and closed"
echo "with status 0. The picture of its window is $picture"
echo "To use it yourself, run this command in a desktop session."
