#!/usr/bin/env bash
# The program heard through a real screen reader: Orca, in a session of
# its own (home, runtime folder, session and accessibility buses), on a
# virtual X display under a window manager, speaking through
# speech-dispatcher and espeak-ng into libao's null driver; screen_reader.py
# beside this script starts Orca and the program, presses the buttons from
# the keyboard and reads what Orca said from its debug log.
set -euo pipefail
source "$(dirname "$0")/support/environment.sh"
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib/display.sh"
source "$here/support/tools.sh"
source "$here/support/reader_session.sh"
require_tools "${VIRTUAL_DISPLAY_TOOLS[@]}" "${DEMONSTRATION_TOOLS[@]}" dbus-run-session:dbus-daemon python3:python3 \
    /usr/libexec/at-spi-bus-launcher:at-spi2-core /usr/lib/python3/dist-packages/pyatspi:python3-pyatspi \
    orca:orca speech-dispatcher:speech-dispatcher /usr/lib/speech-dispatcher-modules/sd_espeak-ng:speech-dispatcher-espeak-ng
# Orca allows one copy per user on the whole machine, so the test runs it
# in a process namespace of its own. Root makes one itself; anyone else
# needs a user namespace for it, which the kernel refuses in a chroot.
orca_namespace=(unshare --pid --mount-proc --kill-child)
[ "$(id -u)" -eq 0 ] || orca_namespace+=(--map-current-user)
if ! "${orca_namespace[@]}" true 2>/dev/null; then
    why="this system does not let $(id -un) make a process namespace (${orca_namespace[*]})"
    [ -n "${CI:-}" ] && { echo "FAIL: $why, for Orca's own; CI is set, so that fails the test"; exit 1; }
    echo "SKIP: $why, for Orca's own"
    exit 77
fi
export ORCA_NAMESPACE="${orca_namespace[*]}"
run_in_reader_session "$0" "$@"
start_virtual_display
start_window_manager
use_reader_runtime
# No switch forces Qt's bridge on: it comes on as in a user's session,
# when Orca says a screen reader runs.

# Speech that goes nowhere: espeak-ng through libao, whose null driver
# plays nothing. The server is the test's own, on the socket the readers'
# speech library looks for first, so that none is started on demand and
# left running.
speech_config=$XDG_CONFIG_HOME/speech-dispatcher
mkdir -p "$speech_config" "$XDG_RUNTIME_DIR/speech-dispatcher"
cat >"$speech_config/speechd.conf" <<'CONF'
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "/etc/speech-dispatcher/modules/espeak-ng.conf"
DefaultModule espeak-ng
CONF
echo "default_driver=null" >"$HOME/.libao"
socket=$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock
start_server speech-dispatcher --run-single --timeout 0 --communication-method unix_socket --socket-path "$socket" \
    --config-dir "$speech_config" --log-dir "$READER_LOGS" >"$READER_LOGS/speech-dispatcher.out" 2>&1
for _ in $(seq 100); do
    [ -S "$socket" ] && break
    sleep 0.1
done
[ -S "$socket" ] || { echo "FAIL: speech-dispatcher did not start"; cat "$READER_LOGS/speech-dispatcher.out"; exit 1; }
# Debian's Python, which the pyatspi package is for.
/usr/bin/python3 "$here/screen_reader.py" "$program" "$READER_LOGS" 2>&1 | tee "$READER_LOGS/screen_reader.log"
