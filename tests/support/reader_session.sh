# shellcheck shell=bash
# A desktop session of the calling test's own for a screen reader: a home,
# runtime, configuration, cache and data folder made before its session
# bus, so that what the bus starts on demand (the accessibility bus's
# launcher, which keeps its socket in the runtime folder, or in the home's
# cache without one) is this test's alone, and two copies of a test
# started together never meet. Sourced after environment.sh; call
# run_in_reader_session "$0" "$@" first: it runs the script again inside
# the session and ends with its status. The script keeps what it logs in
# READER_LOGS; a failing run keeps that folder and says where: under
# EXPENDTIME_KEEP_LOGS (the tests' entries name one in the build folder),
# or, started by hand, in a temporary folder of its own, never in the
# folder it was started from, which may be the source tree.

run_in_reader_session() {
    [ -z "${READER_SESSION:-}" ] || return 0
    local script=$1 name kept status=0
    shift
    name=$(basename "$script" .sh)
    READER_SESSION=$(mktemp -d)
    mkdir -m 700 "$READER_SESSION/runtime"
    mkdir -p "$READER_SESSION/home/.config" "$READER_SESSION/home/.cache" "$READER_SESSION/home/.local/share" \
        "$READER_SESSION/logs"
    export READER_SESSION READER_LOGS=$READER_SESSION/logs HOME=$READER_SESSION/home \
        XDG_RUNTIME_DIR=$READER_SESSION/runtime XDG_CONFIG_HOME=$READER_SESSION/home/.config \
        XDG_CACHE_HOME=$READER_SESSION/home/.cache XDG_DATA_HOME=$READER_SESSION/home/.local/share
    # dbus-daemon's notes on the limits it may not raise are its own.
    dbus-run-session -- "$script" "$@" 2> >(grep -v '^dbus-daemon' >&2) || status=$?
    if [ "$status" -ne 0 ]; then
        if [ -n "${EXPENDTIME_KEEP_LOGS:-}" ]; then
            kept=$EXPENDTIME_KEEP_LOGS/$name.session
            rm -rf "$kept"
            mkdir -p "$EXPENDTIME_KEEP_LOGS"
        else
            kept=$(mktemp -d "${TMPDIR:-/tmp}/$name.XXXXXX")/logs
        fi
        mv "$READER_LOGS" "$kept"
        echo "The logs of this run are kept in $kept"
    fi
    rm -rf "$READER_SESSION"
    exit "$status"
}

# The runtime folder of the session, for what runs on the display too:
# the display's helpers give it one of its own.
use_reader_runtime() {
    export XDG_RUNTIME_DIR=$READER_SESSION/runtime
}
