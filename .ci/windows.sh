#!/usr/bin/env bash
# scripts/windows.sh as CI runs it. First in full, for a user whose home
# holds a desktop's menus, applications, icons, MIME types and desktop
# folder: the run must leave that home exactly as it found it, and leave
# no temporary folder and no process behind. Then twice with one step made
# to fail, Wine writing its settings and the unpacking of the source
# package for the reproducibility check: each must fail and still leave
# the home, and no folder and no process. Every process a run starts carries the run's
# own TMPDIR, by which what it leaves is found.
set -euo pipefail
PROJECT_DIR=$(cd "$(dirname "$0")/.." && pwd)
case "$#:${1:-}" in
    0:) ;;
    1:-h | 1:--help) echo "usage: .ci/windows.sh   (runs scripts/windows.sh and checks what it leaves)"; exit 0 ;;
    *) echo "usage: .ci/windows.sh   (takes no options)" >&2; exit 2 ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

home=$work/home
mkdir -p "$home/.local/share/applications" "$home/.local/share/icons/hicolor/32x32/apps" \
    "$home/.local/share/mime/packages" "$home/.local/share/desktop-directories" \
    "$home/.config/menus/applications-merged" "$home/Desktop"
printf '[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\n' >"$home/.local/share/applications/editor.desktop"
printf 'not really a picture\n' >"$home/.local/share/icons/hicolor/32x32/apps/editor.png"
printf '<?xml version="1.0"?>\n<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info"/>\n' \
    >"$home/.local/share/mime/packages/editor.xml"
printf '[Default Applications]\ntext/plain=editor.desktop\n' >"$home/.config/mimeapps.list"
printf 'notes\n' >"$home/Desktop/notes.txt"

# Every entry of the home with its kind, mode, size and time, and every
# file's digest.
home_listing() {
    (cd "$home" && find . -printf '%p %y %m %s %T@\n' | LC_ALL=C sort &&
        find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
}

# Fails, showing what changed, when the home is not as listed before.
home_unchanged() {
    local now
    now=$(home_listing)
    [ "$now" = "$1" ] && return 0
    diff <(echo "$1") <(echo "$now") || true
    return 1
}

# The check itself, before it is trusted: the listing holds what the home
# holds, and a file added deep in a hidden folder, where a session bus
# started for the run would note itself, is seen.
listing=$(home_listing) || fail "the home could not be listed"
grep -qx "$(sha256sum <"$home/Desktop/notes.txt" | cut -d' ' -f1)  ./Desktop/notes.txt" <<<"$listing" ||
    fail "the home's listing does not hold its files: $listing"
mkdir -p "$home/.dbus/session-bus"
touch "$home/.dbus/session-bus/added"
! home_unchanged "$listing" >/dev/null || fail "the home check did not see a file added to the home"
rm -r "$home/.dbus"
home_before=$(home_listing)

# The processes still running with the run's TMPDIR, waiting a few seconds
# for them to end.
left_running() {
    local mark=TMPDIR=$1 file pids _
    for _ in $(seq 50); do
        pids=()
        for file in $(grep -lzxF "$mark" /proc/[0-9]*/environ 2>/dev/null); do
            file=${file#/proc/}
            pids+=("${file%/environ}")
        done
        [ ${#pids[@]} -eq 0 ] && return 0
        sleep 0.2
    done
    local pid
    for pid in "${pids[@]}"; do
        echo "  $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
        kill "$pid" 2>/dev/null || true
    done
    return 1
}

# Runs scripts/windows.sh with the home above, a TMPDIR of its own and the
# folder of commands given first on PATH, its output into the log given or
# shown; sets status. Fails when the run left a temporary folder or a
# process.
run_windows() {
    local name=$1 bin=$2 temporary=$work/tmp-$1 out
    # Shown on this script's own output, as a copy of it: opening
    # /dev/stdout afresh would truncate the file a caller sends it to.
    if [ -n "${3:-}" ]; then exec {out}>"$3"; else exec {out}>&1; fi
    mkdir "$temporary"
    status=0
    HOME=$home TMPDIR=$temporary PATH="$bin:$PATH" bash "$PROJECT_DIR/scripts/windows.sh" >&"$out" 2>&1 {out}>&- || status=$?
    exec {out}>&-
    local left
    left=$(left_running "$temporary") || fail "$name: the run left processes running:"$'\n'"$left"
    [ -z "$(ls -A "$temporary")" ] || fail "$name: the run left in TMPDIR: $(ls -A "$temporary")"
    rmdir "$temporary"
    home_unchanged "$home_before" || fail "$name: scripts/windows.sh changed the home it ran in"
}

mkdir "$work/no-change"
run_windows whole "$work/no-change"
[ "$status" -eq 0 ] || fail "scripts/windows.sh ended with status $status"
echo "PASS: scripts/windows.sh left the home as it found it, and no folder or process behind"

# wine, failing once it has written the prefix's settings: Wine's server
# and its first processes are running by then.
mkdir "$work/failing-wine"
cat >"$work/failing-wine/wine" <<WINE
#!/bin/sh
if [ "\$1" = regedit ]; then $(command -v wine) "\$@"; echo "wine made to fail, at regedit" >&2; exit 1; fi
exec $(command -v wine) "\$@"
WINE
# tar, failing to unpack the source package of the second build.
mkdir "$work/failing-tar"
printf '#!/bin/sh\necho "tar made to fail" >&2\nexit 1\n' >"$work/failing-tar/tar"
chmod +x "$work/failing-wine/wine" "$work/failing-tar/tar"
for step in wine tar; do
    run_windows "$step" "$work/failing-$step" "$work/$step.log"
    [ "$status" -ne 0 ] || { cat "$work/$step.log"; fail "with $step failing, scripts/windows.sh ended with status 0"; }
    grep -q "$step made to fail" "$work/$step.log" || { cat "$work/$step.log"; fail "the run did not reach the failing $step"; }
    echo "PASS: with $step failing, scripts/windows.sh failed (status $status) and left the home, and no folder or process behind"
done
