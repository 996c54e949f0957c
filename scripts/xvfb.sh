# Starts a private virtual X display for the calling script, on a display
# number Xvfb picks free itself, exports DISPLAY for it, and stops it when
# the script exits. Sourced by the scripts that need one.

start_virtual_display() {
    VIRTUAL_DISPLAY_DIR=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp \
        3>"$VIRTUAL_DISPLAY_DIR/display" >"$VIRTUAL_DISPLAY_DIR/xvfb.log" 2>&1 &
    VIRTUAL_DISPLAY_PID=$!
    trap stop_virtual_display EXIT
    local _
    for _ in $(seq 100); do
        [ -s "$VIRTUAL_DISPLAY_DIR/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$VIRTUAL_DISPLAY_DIR/display" ]; then
        echo "Xvfb did not start:" >&2
        cat "$VIRTUAL_DISPLAY_DIR/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=:$(head -n1 "$VIRTUAL_DISPLAY_DIR/display")
}

stop_virtual_display() {
    if [ -n "${VIRTUAL_DISPLAY_PID:-}" ]; then
        kill "$VIRTUAL_DISPLAY_PID" 2>/dev/null && wait "$VIRTUAL_DISPLAY_PID" 2>/dev/null
        VIRTUAL_DISPLAY_PID=
    fi
    rm -rf "${VIRTUAL_DISPLAY_DIR:-}"
}
