#!/usr/bin/env bash
# What a test calls from outside the project, "tool:package" each: a
# command, or a file where the tool starts with "/". Sourced, require_tools
# ends the test with status 77, a skip to CTest (SKIP_RETURN_CODE), naming
# each missing tool and the Debian package that brings it; with CI set it
# ends it with status 1 instead, since there every tool must be installed.
# Run as
#     tools.sh TOOL:PACKAGE... -- COMMAND [ARGUMENTS...]
# it checks the same, then runs the command.

require_tools() {
    local pair tool missing=()
    for pair in "$@"; do
        tool=${pair%%:*}
        if [ "${tool#/}" != "$tool" ]; then
            [ -e "$tool" ] && continue
        else
            command -v "$tool" >/dev/null 2>&1 && continue
        fi
        missing+=("$tool (package ${pair#*:})")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local list
    list=$(printf '%s, ' "${missing[@]}")
    if [ -n "${CI:-}" ]; then
        echo "FAIL: missing ${list%, }; CI is set, so a missing tool fails the test"
        exit 1
    fi
    echo "SKIP: missing ${list%, }"
    exit 77
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    tools=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        tools+=("$1")
        shift
    done
    [ $# -gt 1 ] || { echo "usage: $0 TOOL:PACKAGE... -- COMMAND [ARGUMENTS...]" >&2; exit 2; }
    shift
    require_tools "${tools[@]}"
    exec "$@"
fi
