#!/usr/bin/env bash
# A density row killed while it runs, as a test runner kills one on its
# time-out, leaves the Wine prefix it was started from at the density it
# had, so that every later row there still starts at the desktop's own.
#
#   density_killed.sh WINE own_prefix.sh FOLDER [OPTION...] -- COMMAND...
#
# The row is own_prefix.sh's run of COMMAND in FOLDER; it is killed, with
# every process of its group, once COMMAND has written its first check.
set -euo pipefail

if [ $# -lt 5 ]; then
    echo "usage: $0 WINE own_prefix.sh FOLDER [OPTION...] -- COMMAND..." >&2
    exit 2
fi
wine=$1
shift
folder=$2

# The user's LogPixels in the caller's prefix; nothing where it has none.
density() {
    { "$wine" reg query 'HKCU\Control Panel\Desktop' /v LogPixels 2>/dev/null || true; } | tr -d '\r' |
        awk '$1 == "LogPixels" { print $3 }'
}

log=$(mktemp)
row=
clean_up() {
    [ -z "$row" ] || kill -KILL -- "-$row" 2>/dev/null || true
    # What the killed row left: its prefix's server and its folder.
    WINEPREFIX=$folder/prefix TMPDIR=$folder/tmp wineserver -k 2>/dev/null || true
    rm -rf "$folder" "$log"
}
trap clean_up EXIT

before=$(density)
setsid "$@" >"$log" 2>&1 &
row=$!
for _ in $(seq 900); do
    grep -q '^\(PASS\|FAIL\):' "$log" && break
    kill -0 "$row" 2>/dev/null || break
    sleep 0.1
done
if ! grep -q '^\(PASS\|FAIL\):' "$log"; then
    echo "FAIL: the row ended or stalled before its first check:"
    cat "$log"
    exit 1
fi
kill -KILL -- "-$row"
wait "$row" 2>/dev/null || true
row=
after=$(density)
if [ "$after" != "$before" ]; then
    echo "FAIL: the killed row left LogPixels at ${after:-none}, not ${before:-none} as it was"
    exit 1
fi
echo "PASS: the killed row left LogPixels at ${before:-none}, as it was"
