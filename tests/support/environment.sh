# shellcheck shell=bash
# Sourced first by every test that starts the program as its own process:
# it pins the test's window system and session to the ones the test makes
# itself. A developer's terminal on a desktop hands down the desktop's
# display, Wayland socket, session bus, runtime folder and Qt's platform
# choice; a test that took them would open its windows on that desktop,
# talk to its bus, leave files in its runtime folder, or run on another
# platform than the one it checks. Each test then sets what it means:
# display.sh exports DISPLAY and a runtime folder of the display's own,
# the Wayland test its compositor's socket, the screen-reader test its
# own bus.
#
# Sourced again in a process the test started itself (a test re-run under
# a bus of its own), it changes nothing, so that what the test set stays.

if [ -z "${EXPENDTIME_TEST_ENVIRONMENT:-}" ]; then
    export EXPENDTIME_TEST_ENVIRONMENT=pinned
    # The display and compositor to draw on, and how to reach them.
    unset DISPLAY XAUTHORITY WAYLAND_DISPLAY WAYLAND_SOCKET
    # What tells toolkits which desktop this is and which platform, theme,
    # input method and scale to take. Every QT_ variable goes: the caller's
    # platform, scale, style, font density or accessibility switch would
    # change what the tests see.
    unset XDG_SESSION_TYPE XDG_SESSION_DESKTOP XDG_CURRENT_DESKTOP XDG_SESSION_ID XDG_SEAT XDG_VTNR \
        DESKTOP_SESSION SESSION_MANAGER KDE_FULL_SESSION KDE_SESSION_VERSION GNOME_DESKTOP_SESSION_ID \
        MATE_DESKTOP_SESSION_ID GDK_BACKEND XMODIFIERS GTK_MODULES AT_SPI_BUS_ADDRESS
    while read -r variable; do
        unset "$variable"
    done < <(compgen -e | grep '^QT_' || true)
    # The session's runtime folder; display.sh gives each display one of
    # its own.
    unset XDG_RUNTIME_DIR
    # A session bus that cannot be reached: left unset, the bus library
    # would look for one in the runtime folder or start one for the X
    # display, a process no test would stop.
    export DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null
fi
