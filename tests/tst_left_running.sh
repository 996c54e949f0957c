#!/usr/bin/env bash
# Run after the tests that start servers of their own (displays, window
# managers, compositors) and the program on them: none of their processes
# may still run, however those tests ended. Each such test carries the mark
# given in its environment, and so does every process it starts; one still
# running a few seconds after them all is named, stopped and fails this
# test.
set -euo pipefail
mark=EXPENDTIME_TEST_PROCESSES=$1

# The processes whose environment holds the mark, under this root: a
# suite in another root (a fresh Debian root of CI's, whose /proc is this
# machine's) has the same build folder's name, and its processes are not
# these tests'.
own_root=$(stat -L -c '%d %i' /)
marked_processes() {
    local file pid
    for file in $(grep -lzxF "$mark" /proc/[0-9]*/environ 2>/dev/null); do
        pid=${file#/proc/}
        pid=${pid%/environ}
        [ "$(stat -L -c '%d %i' "/proc/$pid/root/" 2>/dev/null)" = "$own_root" ] && echo "$pid"
    done
}

left=()
for _ in $(seq 50); do
    mapfile -t left < <(marked_processes)
    [ ${#left[@]} -eq 0 ] && { echo "PASS: no process of the tests is left running"; exit 0; }
    sleep 0.2
done
echo "FAIL: processes left running by the tests:"
for pid in "${left[@]}"; do
    echo "  $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    kill "$pid" 2>/dev/null || true
done
exit 1
