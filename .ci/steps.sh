# shellcheck shell=bash
# CI's steps, sourced by .ci/run: each named, its output kept in its own
# log in the folder $logs, its verdict and time noted beside it; steps of
# separate lanes run side by side, and the end lists every step.

# Runs the command as the step NAME, its output into $logs/NAME.log, and
# notes "STATUS SECONDS" in $logs/NAME.status.
step() {
    local name=$1 started=$SECONDS status=0
    shift
    echo "$name" >>"$logs/order"
    echo "== $(date -u +%H:%M:%S) $name: started"
    "$@" >"$logs/$name.log" 2>&1 </dev/null || status=$?
    echo "$status $((SECONDS - started))" >"$logs/$name.status"
    if [ "$status" -eq 0 ]; then
        echo "== $(date -u +%H:%M:%S) $name: passed in $((SECONDS - started)) s"
    else
        echo "== $(date -u +%H:%M:%S) $name: FAILED with status $status after $((SECONDS - started)) s"
    fi
    return "$status"
}

# Waits for the step of another lane to end; fails when it failed.
await_step() {
    until [ -e "$logs/$1.status" ]; do sleep 5; done
    local status _
    read -r status _ <"$logs/$1.status"
    [ "$status" -eq 0 ] || echo "== $1 failed, which the steps after it in this lane need"
    return "$status"
}

# Two steps at once, "NAME COMMAND" each, the command's words in one
# argument; fails when either failed, after both have ended.
side_by_side() {
    # shellcheck disable=SC2086 # the command's words
    step "$1" $2 &
    local first=$! status=0
    # shellcheck disable=SC2086 # the command's words
    step "$3" $4 || status=1
    wait "$first" || status=1
    return "$status"
}

# Runs the functions given side by side, each a lane of steps, then lists
# every step that ran with its verdict and time, the end of each failed
# step's log, and fails naming them.
LANES=()
lanes() {
    local lane started=$SECONDS
    # Each lane in a process group of its own, so that a run stopped
    # part-way stops every step's processes, lane by lane.
    trap 'for lane in "${LANES[@]}"; do kill -- "-$lane" 2>/dev/null || true; done' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    set -m
    for lane in "$@"; do
        "$lane" &
        LANES+=($!)
    done
    set +m
    local index failed=()
    for index in "${!LANES[@]}"; do
        wait "${LANES[index]}" || echo "== $(date -u +%H:%M:%S) the lane ${*:index+1:1} failed"
    done
    trap - EXIT
    echo
    echo "Steps, in the order they started ($((SECONDS - started)) s in all, on $(nproc) cores):"
    local name status seconds
    while read -r name; do
        if [ -e "$logs/$name.status" ]; then
            read -r status seconds <"$logs/$name.status"
        else
            status=unfinished seconds=?
        fi
        if [ "$status" = 0 ]; then
            printf '  passed  %-28s %6s s\n' "$name" "$seconds"
        else
            printf '  FAILED  %-28s %6s s  (status %s)\n' "$name" "$seconds" "$status"
            failed+=("$name")
        fi
    done <"$logs/order"
    [ ${#failed[@]} -eq 0 ] && { echo "PASS: every step passed"; return 0; }
    for name in "${failed[@]}"; do
        echo
        echo "== the end of $name's log ($logs/$name.log):"
        tail -n 60 "$logs/$name.log"
    done
    echo
    echo "FAIL: ${failed[*]}"
    return 1
}
