#!/usr/bin/env bash
# The virtual display helpers the process tests stand on: the exit-status
# oracle tells a wrong status, a signal and a hang from the status
# expected; a virtual display or window manager that fails to start is
# shown and started once more; the window manager is waited for until it
# has finished starting; the stop works under set -e whatever the server's
# exit status and leaves no folder; the caller's traps are kept; a second
# start stops the first display; and a script stopped by a signal, SIGKILL
# included, takes its servers with it.
set -euo pipefail
source "$(dirname "$0")/support/environment.sh"
display_helpers=$(cd "$(dirname "$0")/../scripts/lib" && pwd)/display.sh
source "$display_helpers"
source "$(dirname "$0")/support/tools.sh"
require_tools "${VIRTUAL_DISPLAY_TOOLS[@]}" "${DEMONSTRATION_TOOLS[@]}"

fail() { echo "FAIL: $*"; exit 1; }

# "what the process does|status expected|whether the oracle passes it"
while IFS='|' read -r process expected verdict; do
    bash -c "$process" &
    pid=$!
    if expect_exit_status "$pid" "$expected" 1 >/dev/null; then result=passes; else result=fails; fi
    [ "$result" = "$verdict" ] || fail "'$process' expecting $expected: the oracle $result"
    kill -0 "$pid" 2>/dev/null && fail "'$process' still runs after the oracle"
done <<'ROWS'
exit 3|3|passes
exit 3|0|fails
exit 0|3|fails
kill -TERM $$|143|passes
kill -TERM $$|0|fails
sleep 30|0|fails
ROWS
echo "PASS: expect_exit_status passes the status expected only, and stops what does not end"

# Stand-ins that fail on their first start, then run the real thing.
work=$(mktemp -d)
mkdir "$work/bin"
for server in Xvfb openbox; do
    printf '#!/bin/sh\n[ -e "%s/%s-failed" ] || { touch "%s/%s-failed"; echo "%s stand-in fails once"; exit 1; }\nexec %s "$@"\n' \
        "$work" "$server" "$work" "$server" "$server" "$(command -v "$server")" >"$work/bin/$server"
    chmod +x "$work/bin/$server"
done
output=$(PATH="$work/bin:$PATH" bash -c "source '$display_helpers'
    start_virtual_display && start_window_manager &&
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' && echo managed" 2>&1) ||
    fail "the display did not come up after failed starts: $output"
for server in Xvfb openbox; do
    grep -q "$server did not start" <<<"$output" && grep -q "$server stand-in fails once" <<<"$output" ||
        fail "the failed start of $server was not shown: $output"
done
grep -qx managed <<<"$output" || fail "no window manager after the retry: $output"
rm -rf "$work"
echo "PASS: a failed start of Xvfb or openbox is shown and tried once more on a fresh display"

# openbox as on a loaded machine: it claims the screen at once but ends
# its start a second later (its startup command, if given, runs then).
work=$(mktemp -d)
mkdir "$work/bin"
cat >"$work/bin/openbox" <<STAND_IN
#!/usr/bin/env bash
then_run=
[ "\${1:-}" = --startup ] && { then_run="; \$2"; shift 2; }
exec $(command -v openbox) --startup "sh -c 'sleep 1; touch \"$work/started\"\$then_run'" "\$@"
STAND_IN
chmod +x "$work/bin/openbox"
output=$(PATH="$work/bin:$PATH" bash -c "source '$display_helpers'
    start_virtual_display && start_window_manager && ls '$work'" 2>&1) ||
    fail "the display did not come up under a slowly starting openbox: $output"
grep -qx started <<<"$output" || fail "start_window_manager returned while openbox was still starting"
rm -rf "$work"
echo "PASS: the window manager is waited for until it has finished starting"

# A display server as it may end when stopped, stood in for by a shell:
# "what it does on SIGTERM".
while IFS= read -r server; do
    folder=$(mktemp -d)
    cat >"$folder/server" <<SERVER
$server
SERVER
    output=$(bash -euo pipefail -c "source '$display_helpers'
        bash '$folder/server' >/dev/null 2>&1 &
        VIRTUAL_DISPLAY_PID=\$! VIRTUAL_DISPLAY_DIR='$folder'
        sleep 0.3
        stop_virtual_display
        echo stopped" 2>&1) || true
    [ "$output" = stopped ] || { rm -rf "$folder"; fail "with a server that does '$server', set -e ended the stop: $output"; }
    [ ! -e "$folder" ] || { rm -rf "$folder"; fail "with a server that does '$server', the folder stayed"; }
done <<'ROWS'
trap 'kill $!; exit 1' TERM; sleep 30 & wait
trap 'kill $!; exit 0' TERM; sleep 30 & wait
exit 3
exec sleep 30
ROWS
echo "PASS: the stop goes on under set -e and removes the folder, whatever the server's status"

# The caller's own traps, set before the display starts; and a second
# start, which must stop the first display instead of losing it.
output=$(bash -euo pipefail -c "source '$display_helpers'
    trap 'echo caller-exit' EXIT
    trap 'echo caller-int' INT
    start_virtual_display
    first_folder=\$VIRTUAL_DISPLAY_DIR first_server=\$VIRTUAL_DISPLAY_PID
    start_virtual_display
    echo \$VIRTUAL_DISPLAY_DIR
    kill -0 \$first_server 2>/dev/null && echo 'the first server runs on' && kill \$first_server
    [ ! -e \$first_folder ] || echo 'the first folder stays'
    trap -p INT" 2>&1) || fail "the display did not start: $output"
folder=$(sed -n 1p <<<"$output")
! grep -q "^the first" <<<"$output" || fail "after a second start $(grep "^the first" <<<"$output")"
[ -n "$folder" ] && [ ! -e "$folder" ] || fail "the display's folder $folder stayed with the caller's EXIT trap"
grep -qx caller-exit <<<"$output" || fail "the caller's EXIT trap did not run: $output"
grep -q "echo caller-int" <<<"$output" || fail "the caller's INT trap was replaced: $output"
echo "PASS: a second start stops the first display; the caller's EXIT and INT traps are kept, the display stopped before the caller's EXIT trap"

# The layout's one source: a name the window description lacks is an
# error, not a click at some default place.
if output=$(control_box Button9 2>&1); then fail "control_box gave a place for a control the description lacks: $output"; fi
grep -q "has no control Button9" <<<"$output" || fail "control_box said: $output"
echo "PASS: a control the window description lacks has no place"

for signal in TERM INT HUP KILL; do
    servers=$(mktemp)
    # A background job of a script starts with SIGINT ignored; a command
    # started from a terminal does not.
    env --default-signal=INT bash -c "source '$display_helpers'
        start_virtual_display && start_window_manager
        sleep 60 >/dev/null 2>&1 &
        echo \$VIRTUAL_DISPLAY_DIR \$VIRTUAL_DISPLAY_PID \$WINDOW_MANAGER_PID \$! >'$servers'
        wait \$!" &
    script=$!
    # Waits that end when the thing happens, long enough for a busy machine.
    for _ in $(seq 300); do [ -s "$servers" ] && break; sleep 0.1; done
    read -r folder x_server window_manager sleeper <"$servers"
    rm -f "$servers"
    kill -"$signal" "$script"
    wait "$script" || true
    kill "$sleeper"
    for pid in $x_server $window_manager; do
        for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "SIG$signal left process $pid running"; }
    done
    # SIGKILL runs no trap: the servers end with the script, their folder
    # stays in the temporary folder.
    if [ "$signal" = KILL ]; then rm -rf "$folder"; continue; fi
    [ ! -e "$folder" ] || { rm -rf "$folder"; fail "SIG$signal left the display's folder $folder"; }
done
echo "PASS: a script stopped by SIGTERM, SIGINT, SIGHUP or SIGKILL stops its Xvfb and openbox"
