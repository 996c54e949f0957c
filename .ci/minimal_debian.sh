#!/usr/bin/env bash
# The README's test command on a fresh minimal Debian 12 (debootstrap's
# minbase, from this machine's own package sources): the project's scripts
# must install everything they and the tests call. Needs root.
set -euo pipefail
PROJECT_DIR=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || exec sudo "$0" "$@"
source "$PROJECT_DIR/scripts/lib/packages.sh"
ensure_packages debootstrap

root=$(mktemp -d)
cleanup() {
    local mount
    for mount in dev sys proc; do
        mountpoint -q "$root/$mount" && umount -l "$root/$mount"
    done
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

sources=$(ls /etc/apt/sources.list /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
mirror=$(cat $sources | awk '/^URIs:/ || /^deb / {print $2; exit}')
[ -n "$mirror" ] || { echo "no Debian package source found in /etc/apt"; exit 1; }
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -n 20 "$root.debootstrap.log"; exit 1; }
rm -f "$root.debootstrap.log"
rm -f "$root/etc/apt/sources.list"
for file in $sources; do
    cp "$file" "$root$file"
done
for mount in proc sys dev; do
    mkdir -p "$root/$mount"
    mount --rbind "/$mount" "$root/$mount"
done
mkdir "$root/expendtime"
git -C "$PROJECT_DIR" archive HEAD | tar -x -C "$root/expendtime"
in_root=(chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8)
# What the test command installs, installed first; then the test command
# itself, in a network of its own: X servers share abstract socket names
# across a network, and the root's Xvfb cannot see this machine's lock
# files to pick a display number no other server here uses.
"${in_root[@]}" bash -c 'source /expendtime/scripts/lib/packages.sh && ensure_package_lists program benchmarks debian-build virtual-display demonstration tests'
unshare --net "${in_root[@]}" bash /expendtime/scripts/test.sh
