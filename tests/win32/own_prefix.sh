#!/usr/bin/env bash
# Runs a Windows test under Wine in a prefix of its own, made for the run
# from the caller's (WINEPREFIX) and removed after it. What the test sets
# there, a density or a face standing in for Tahoma, is gone with it
# however the test ends, even killed on its time-out, and no other test
# ever sees it. The prefix shares the caller's drive, its windows and
# programs, through links; its registry, fonts folder, Wine server and
# temporary folder are its own.
#
#   own_prefix.sh FOLDER [--density DPI] [--face FACE] -- WINE PROGRAM.exe [ARGUMENT...]
#
# FOLDER is made afresh (one left by a killed run is removed first). With
# --face, Wine's own Tahoma is left out of the fonts folder and FACE, a
# face of the system's, stands in for it.
set -euo pipefail

usage() {
    echo "usage: $0 FOLDER [--density DPI] [--face FACE] -- WINE PROGRAM.exe [ARGUMENT...]" >&2
    exit 2
}

[ $# -ge 1 ] || usage
folder=$1
shift
density=
face=
while [ $# -gt 0 ]; do
    case $1 in
        --density) [ $# -ge 2 ] || usage; density=$2; shift 2 ;;
        --face) [ $# -ge 2 ] || usage; face=$2; shift 2 ;;
        --) shift; break ;;
        *) usage ;;
    esac
done
[ $# -ge 2 ] || usage
case $density in
    '' | *[!0-9]*) [ -z "$density" ] || { echo "$0: the density $density is not a number" >&2; exit 2; } ;;
esac
shared=${WINEPREFIX:-}
if [ -z "$shared" ] || [ ! -f "$shared/system.reg" ]; then
    echo "$0: WINEPREFIX names no Wine prefix to make this test's from; run it through scripts/windows.sh" >&2
    exit 2
fi
wine=$1
shift

export WINEPREFIX=$folder/prefix
# Wine's server keeps its socket in a folder of TMPDIR: here, the run's own.
export TMPDIR=$folder/tmp
stop_prefix() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$folder"
}
# A run killed before its end leaves its folder and, for a few seconds,
# its server, which this stops as well.
[ ! -e "$folder" ] || stop_prefix
trap stop_prefix EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -p "$WINEPREFIX/dosdevices" "$TMPDIR"
# The registry is the prefix's own; the stamp of its last update keeps
# Wine from updating it again, through the links, on its first start.
cp -p "$shared"/*.reg "$WINEPREFIX/"
[ ! -e "$shared/.update-timestamp" ] || cp -p "$shared/.update-timestamp" "$WINEPREFIX/"
ln -s / "$WINEPREFIX/dosdevices/z:"
ln -s ../drive_c "$WINEPREFIX/dosdevices/c:"
# The drive through links, but for the fonts folder, which is this
# prefix's own.
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
for entry in "$shared"/drive_c/* "$shared"/drive_c/windows/*; do
    case $entry in
        "$shared/drive_c/windows" | "$shared/drive_c/windows/Fonts") ;;
        *) ln -s "$entry" "$WINEPREFIX/${entry#"$shared"/}" ;;
    esac
done
for font in "$shared"/drive_c/windows/Fonts/*; do
    case ${font##*/} in
        tahoma*.ttf) [ -n "$face" ] && continue ;;
    esac
    ln -s "$(readlink -f "$font")" "$WINEPREFIX/drive_c/windows/Fonts/"
done

{
    echo REGEDIT4
    if [ -n "$density" ]; then
        echo
        echo '[HKEY_CURRENT_USER\Control Panel\Desktop]'
        printf '"LogPixels"=dword:%08x\n' "$density"
    fi
    if [ -n "$face" ]; then
        echo
        echo '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]'
        echo "\"Tahoma\"=\"$face\""
    fi
} >"$folder/settings.reg"
# Wine's background processes, and its server, hold the output of the
# first program of a session: a first program whose output goes nowhere,
# so that the test's output ends with the test.
"$wine" regedit /S "Z:${folder//\//\\}\\settings.reg" >/dev/null 2>&1
"$wine" "$@"
