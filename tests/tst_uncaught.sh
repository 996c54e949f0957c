#!/usr/bin/env bash
# An exception that no handler can catch ends the process with one line
# naming it and status 1, never an abort: "kind|what it says after the
# program's name".
set -euo pipefail
program=$1
fail() { echo "FAIL: $*"; exit 1; }
while IFS='|' read -r kind said; do
    status=0
    errors=$("$program" "$kind" 2>&1 >/dev/null) || status=$?
    [ "$status" -eq 1 ] && [ "$errors" = "$program: $said" ] ||
        fail "$kind: status $status, and it said: $errors"
    echo "PASS: $kind escaping ends with status 1 and says: $errors"
done <<'ROWS'
bad_alloc|Ended by out of memory.
other|Ended by an error that could not be shown.
ROWS
