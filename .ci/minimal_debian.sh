#!/usr/bin/env bash
# Each entry script on a fresh minimal Debian 12 of its own (a copy of one
# debootstrap minbase root, from this machine's package sources), with
# nothing installed beforehand: the script itself installs what it calls
# (EXPENDTIME_INSTALL_ONLY, with the network), then runs as a user would
# run it, in a network of its own with no way out, so that nothing it
# forgot can be fetched on the way. The roots run side by side. Needs root.
set -euo pipefail
PROJECT_DIR=$(cd "$(dirname "$0")/.." && pwd)

# "name|the script and its arguments"
checks=(
    "run|scripts/run.sh"
    "test|scripts/test.sh"
    "bench|scripts/bench.sh --short"
    "cross-test|scripts/cross-test.sh"
    "fuzz|scripts/fuzz.sh --short"
    "windows|scripts/windows.sh"
)
usage() {
    echo "usage: .ci/minimal_debian.sh [CHECK...]   (checks: ${checks[*]%%|*}; all when none is named)"
}
# Only the checks named, when some are.
if [ $# -gt 0 ]; then
    case $1 in -h | --help) usage; exit 0 ;; esac
    chosen=()
    for name in "$@"; do
        found=
        for check in "${checks[@]}"; do
            [ "${check%%|*}" = "$name" ] && { chosen+=("$check"); found=yes; }
        done
        [ -n "$found" ] || { echo ".ci/minimal_debian.sh: no check $name" >&2; usage >&2; exit 2; }
    done
    checks=("${chosen[@]}")
fi
[ "$(id -u)" -eq 0 ] || exec sudo "$0" "$@"
source "$PROJECT_DIR/scripts/lib/packages.sh"
ensure_packages debootstrap

work=$(mktemp -d /var/tmp/expendtime-minimal.XXXXXX)
unmount_root() {
    local mount
    for mount in dev sys proc; do
        if mountpoint -q "$1/$mount"; then umount -R -l "$1/$mount"; fi
    done
    if mountpoint -q "$1"; then umount -l "$1"; fi
}
cleanup() {
    local pid root
    for pid in $(jobs -p); do kill "$pid" 2>/dev/null || true; done
    wait || true
    for root in "$work"/roots/*; do
        [ -d "$root" ] && unmount_root "$root"
    done
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

started=$SECONDS
sources=$(ls /etc/apt/sources.list /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
# shellcheck disable=SC2086 # one file a word
mirror=$(cat $sources | awk '/^URIs:/ || /^deb / {print $2; exit}')
[ -n "$mirror" ] || { echo "no Debian package source found in /etc/apt"; exit 1; }
base=$work/base
debootstrap --variant=minbase bookworm "$base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 20 "$work/debootstrap.log"; exit 1; }
rm -f "$base/etc/apt/sources.list"
for file in $sources; do
    cp "$file" "$base$file"
done
mkdir "$base/expendtime"
git -C "$PROJECT_DIR" archive HEAD | tar -x -C "$base/expendtime"
echo "minimal root made in $((SECONDS - started)) s"

# Runs one check in a fresh copy of the root; its output goes to its log.
check_in_fresh_root() {
    local name=$1 command=$2 root=$work/roots/$1 mount
    cp -a "$base" "$root"
    # Its own root a mount, as on a real system: a mount namespace made in
    # it (a test's own /proc) must be able to make its mounts private.
    mount --bind "$root" "$root"
    for mount in proc sys dev; do
        mount --rbind "/$mount" "$root/$mount"
    done
    local in_root=(chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8
                   CI=true EXPENDTIME_WARNINGS_AS_ERRORS=ON)
    local before=$SECONDS packages
    packages=$("${in_root[@]}" dpkg-query -W -f='.\n' | wc -l)
    # shellcheck disable=SC2086 # the command's words
    "${in_root[@]}" EXPENDTIME_INSTALL_ONLY=1 bash /expendtime/$command
    local installed=$(($("${in_root[@]}" dpkg-query -W -f='.\n' | wc -l) - packages))
    echo "== installed $installed packages with their dependencies in $((SECONDS - before)) s"
    local ran=$SECONDS status=0
    # X servers share abstract socket names across a network, and the
    # root's Xvfb cannot see this machine's lock files to pick a display
    # number no other server here uses: a network of its own keeps them
    # apart, and has no way out.
    # shellcheck disable=SC2086 # the command's words
    unshare --net "${in_root[@]}" bash /expendtime/$command || status=$?
    echo "== ran in $((SECONDS - ran)) s, status $status"
    unmount_root "$root"
    rm -rf --one-file-system "$root"
    return "$status"
}

mkdir "$work/roots"
pids=()
for check in "${checks[@]}"; do
    IFS='|' read -r name command <<<"$check"
    check_in_fresh_root "$name" "$command" >"$work/$name.log" 2>&1 &
    pids+=($!)
done
failed=0
for index in "${!checks[@]}"; do
    IFS='|' read -r name command <<<"${checks[index]}"
    if wait "${pids[index]}"; then
        verdict=PASS
    else
        verdict=FAIL
        failed=1
        # The failing lines first: the log's end is often the steps that
        # ran on after them.
        grep -E 'FAIL|\*\*\*Failed|tests FAILED|Timeout' "$work/$name.log" | head -n 40 || true
        tail -n 40 "$work/$name.log"
    fi
    echo "$verdict: $command on a fresh minimal Debian 12 ($(grep -m1 '^Installing:' "$work/$name.log" | cut -c1-2000 || echo 'installed nothing'))"
    grep '^== ' "$work/$name.log"
done
echo "all in $((SECONDS - started)) s"
exit "$failed"
