#!/usr/bin/env bash
# The native Windows program: installs Debian's mingw-w64 compilers, Wine
# and NSIS, builds the program for 32- and 64-bit x86, runs its tests
# under Wine on a private virtual display, and makes what a Windows user
# downloads, in build-windows/dist: a zip per architecture (the program,
# LICENSE and a read-me) and one installer with a Start-menu entry and an
# uninstaller. The same commit gives the same bytes, whatever the build
# folder and the files' times. With --bench, the benchmarks of the Windows
# program run in full (their figures in docs/windows.md), not only briefly.
# EXPENDTIME_WINDOWS_BUILD_DIR names another build folder than
# build-windows/. It needs no repository: the second build for the
# reproducibility check is made from the project's source package.
set -euo pipefail
PROJECT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$PROJECT_DIR/scripts/lib/packages.sh"
source "$PROJECT_DIR/scripts/lib/build.sh"
source "$PROJECT_DIR/scripts/lib/display.sh"

ARCHITECTURES=(i686 x86_64)

root=${EXPENDTIME_WINDOWS_BUILD_DIR:-$PROJECT_DIR/build-windows}

usage() {
    cat <<USAGE
usage: scripts/windows.sh [--bench]

Builds the Windows program for i686 and x86_64 with mingw-w64, runs its tests,
its installer and briefly its benchmarks under Wine, and makes the downloads in
${root#"$PROJECT_DIR"/}/dist, checking that a second build from the source package
gives the same bytes.

  --bench     run the Windows benchmarks in full
  -h, --help  show this and end
USAGE
}

# What a run leaves on its way out, however it ends: the temporary folders
# it made and every process of its Wine prefix. Wine's server outlives the
# script otherwise, and with it the programs it started.
TEMPORARY_FOLDERS=()
OWN_WINE_PREFIX=
clean_up_windows_run() {
    # Only the prefix this run set up: a WINEPREFIX the caller had is the
    # caller's own.
    if [ -n "$OWN_WINE_PREFIX" ] && command -v wineserver >/dev/null 2>&1; then
        WINEPREFIX=$OWN_WINE_PREFIX wineserver -k 2>/dev/null || true
        WINEPREFIX=$OWN_WINE_PREFIX wineserver -w 2>/dev/null || true
        # Debian's Wine keeps its server's socket and lock in a folder of
        # TMPDIR named by the prefix's device and inode, and leaves it.
        local id folder
        if id=$(stat -c '%d %i' "$OWN_WINE_PREFIX" 2>/dev/null); then
            # shellcheck disable=SC2086 # the two numbers
            id=$(printf '%x-%x' $id)
            for folder in "${TMPDIR:-/tmp}"/wine-*/server-"$id"; do
                [ -d "$folder" ] || continue
                rm -rf "$folder"
                rmdir "${folder%/*}" 2>/dev/null || true
            done
        fi
    fi
    [ ${#TEMPORARY_FOLDERS[@]} -eq 0 ] || rm -rf "${TEMPORARY_FOLDERS[@]}"
}
# Runs the clean-up on every exit; display.sh puts the display's stop
# before it when the display starts. A signal ends the script through it.
own_windows_exit_trap() {
    trap clean_up_windows_run EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

install_windows_packages() {
    # Wine's 32-bit half comes from Debian's i386 packages.
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        if [ "$(id -u)" -eq 0 ]; then dpkg --add-architecture i386; else sudo dpkg --add-architecture i386; fi
    fi
    # The Linux program's lists build the check of the loops' machine code
    # and the benchmark that runs the Windows programs; a caller's further
    # lists go in the same call, its only one.
    ensure_package_lists program benchmarks windows "$@"
}

# The check of the loops' machine code and the benchmark are Linux
# programs; only they are built of the Linux project.
build_host_tools() {
    configure_project "$root/host" -DEXPENDTIME_BENCHMARKS=ON
    cmake --build "$root/host" --target tst_workloads bench_expendtime --parallel "$(nproc)" >/dev/null
}

# Both architectures, everything or only the targets given.
build_windows() {
    local arch targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    for arch in "${ARCHITECTURES[@]}"; do
        echo "== building for Windows on $arch"
        configure_project "$root/$arch" -DCMAKE_TOOLCHAIN_FILE="$PROJECT_DIR/cmake/mingw-$arch.cmake" \
                          -DEXPENDTIME_BENCHMARKS=ON -DEXPENDTIME_WORKLOADS_CHECK="$root/host/tests/tst_workloads"
        cmake --build "$root/$arch" --parallel "$(nproc)" "${targets[@]}"
    done
}

# A Wine prefix of our own, made on the virtual display (a Wine session
# keeps the display of its first process), with what Debian's Wine leaves
# out: its own fonts, and a Hangul face linked behind Tahoma so that the
# result sentence shows as text, not boxes. Wine writes Tahoma's links anew
# with its own list whenever its locale changes. Its Chinese lists name
# Batang, its others Gulim: both replaced by the Hangul face, the sentence
# stays readable whatever the locale. Without a window manager, Wine manages
# its windows itself, so closing one takes no wait.
setup_wine_prefix() {
    export WINEPREFIX=$root/wine
    OWN_WINE_PREFIX=$WINEPREFIX
    export WINEDEBUG=-all
    # No offer to install Mono or Gecko, which nothing here needs; and no
    # menu builder, which would put the installer's Start-menu entry and
    # file types into the invoking user's own desktop menu, icons and MIME
    # database, pointing at this prefix.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    # No session bus, the caller's included: with none named, Wine's
    # processes ask the X display for one, and where dbus-x11 is installed
    # dbus-launch starts a bus for them and notes it in the home's .dbus.
    export DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null
    if [ ! -e "$WINEPREFIX/system.reg" ]; then
        wineboot --init >/dev/null 2>&1 || return 1
        wineserver -w
    fi
    local fonts=$WINEPREFIX/drive_c/windows/Fonts
    mkdir -p "$fonts" || return 1
    ln -sf /usr/share/wine/fonts/*.ttf "$fonts/" || return 1
    ln -sf /usr/share/fonts/truetype/nanum/NanumGothic.ttf "$fonts/" || return 1
    # REG_MULTI_SZ in a REGEDIT4 file: hex(7), the strings' bytes each
    # ended by a zero, and a zero after the last.
    local link
    link=$(printf 'NanumGothic.ttf,NanumGothic\0\0' | od -An -tx1 -v | tr -s ' \n' ',' | sed 's/^,//; s/,$//') || return 1
    cat >"$root/wine-settings.reg" <<REG || return 1
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]
"Tahoma"=hex(7):$link

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
"Gulim"="NanumGothic"
"Batang"="NanumGothic"

[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\\Software\\Wine\\DllOverrides]
"winemenubuilder.exe"=""
REG
    wine regedit /S "$root/wine-settings.reg" || return 1
    wineserver -w
}

# ctest and the benchmarks under Wine: Wine's background processes hold
# the output pipes of whatever started them, so a persistent server and one
# first process are started before and stopped after, else ctest waits on
# them. The benchmarks run briefly, so that they keep working, or in full
# with --bench.
run_under_wine() {
    # Called as "run_under_wine || status=1", where errexit does not act:
    # each step that must stop the run says so itself.
    start_virtual_display || return 1
    setup_wine_prefix || return 1
    wineserver -p || return 1
    wine cmd /c exit || return 1
    local arch failed=0
    for arch in "${ARCHITECTURES[@]}"; do
        echo "== the tests on Windows, $arch, under Wine"
        ctest --test-dir "$root/$arch" --output-on-failure --timeout 300 || failed=1
    done
    test_installer || failed=1
    for arch in "${ARCHITECTURES[@]}"; do
        echo "== the benchmarks of the Windows program, $arch, under Wine"
        "$root/host/bench/bench_expendtime" --windows "$root/$arch" --benchmark_filter=windows \
            "${bench_options[@]}" || failed=1
    done
    wineserver -k
    return "$failed"
}

# The installer, silent, on the 64-bit Wine prefix: the 64-bit program in
# Program Files, the Start-menu entry, the uninstaller's entry; then the
# uninstaller takes all of it away again. It runs a copy of itself and
# returns at once, so its work is waited for.
test_installer() {
    echo "== the installer under Wine"
    local folder="$WINEPREFIX/drive_c/Program Files/ExpendTime"
    local entry="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/ExpendTime.lnk"
    local key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ExpendTime'
    local setup _ failed=0
    setup=$(echo "$root"/dist/*-setup.exe)
    wine "$setup" /S
    cmp "$folder/expendtime.exe" "$root/stage/installer/x86_64/expendtime.exe" || failed=1
    [ -f "$folder/LICENSE" ] && [ -f "$folder/README.txt" ] && [ -f "$folder/uninstall.exe" ] || failed=1
    [ -f "$entry" ] || { echo "FAILED: no Start-menu entry" >&2; failed=1; }
    wine reg query "$key" /v UninstallString /reg:64 >/dev/null 2>&1 || { echo "FAILED: no uninstall entry" >&2; failed=1; }
    wine "$folder/uninstall.exe" /S
    for _ in $(seq 100); do
        [ -e "$folder" ] || [ -e "$entry" ] || break
        sleep 0.2
    done
    if [ -e "$folder" ] || [ -e "$entry" ] || wine reg query "$key" /reg:64 >/dev/null 2>&1; then
        echo "FAILED: the uninstaller left the program, its entry or its key behind" >&2
        failed=1
    fi
    [ "$failed" -eq 0 ] && echo "Installed, found and uninstalled."
    return "$failed"
}

# What a Windows user downloads: fixed file times and modes, and sorted
# entries.
make_downloads() {
    local version epoch arch stage=$root/stage dist=$root/dist
    # The build's version and date (SOURCE_DATE_EPOCH, else the
    # changelog's newest entry's), as the Debian package takes them.
    # shellcheck disable=SC1091 # written by the build
    source "$root/x86_64/packaging/windows/download.env"
    rm -rf "$stage" "$dist"
    mkdir -p "$dist"
    for arch in "${ARCHITECTURES[@]}"; do
        local folder=$stage/$arch/ExpendTime-$version-$arch
        # strip stamps the program's header with the time it is given.
        SOURCE_DATE_EPOCH=$epoch cmake --install "$root/$arch" --prefix "$folder" --strip >/dev/null
        chmod -R u=rwX,go=rX "$stage/$arch"
        find "$stage/$arch" -exec touch -h -d "@$epoch" {} +
        # zip writes local times: UTC, so that the zone of the build
        # machine does not show; no extra fields (owners, exact times).
        (cd "$stage/$arch" && find . -type f | LC_ALL=C sort | sed 's|^\./||' |
            TZ=UTC zip -q -X -D -@ "$dist/ExpendTime-$version-windows-$arch.zip")
    done
    # The installer takes the files of both architectures.
    local installer=$stage/installer
    for arch in "${ARCHITECTURES[@]}"; do
        mkdir -p "$installer"
        cp -a "$stage/$arch/ExpendTime-$version-$arch" "$installer/$arch"
    done
    SOURCE_DATE_EPOCH=$epoch makensis -V2 -DVERSION="$version" -DSTAGE="$installer" \
        -DOUTFILE="$dist/ExpendTime-$version-windows-setup.exe" "$PROJECT_DIR/packaging/windows/installer.nsi"
    (cd "$dist" && sha256sum -- *)
}

# The same downloads from a second build of the same sources in another
# folder, their files dated otherwise and made under another umask. The
# sources are the project's source package, as a release hands them out:
# what CMake's source package names, so that neither a repository nor git
# is needed.
check_reproducible() {
    local temporary elsewhere
    temporary=$(mktemp -d)
    TEMPORARY_FOLDERS+=("$temporary")
    elsewhere=$temporary/another-folder
    cpack --config "$root/host/CPackSourceConfig.cmake" -B "$temporary/source-package" >/dev/null
    mkdir "$elsewhere"
    tar -xzf "$temporary"/source-package/*.tar.gz -C "$elsewhere" --strip-components=1
    find "$elsewhere" -type f -exec touch -d "2001-02-03 04:05:06" {} +
    echo "== the downloads again, built in $elsewhere"
    (umask 077 && env -u EXPENDTIME_WINDOWS_BUILD_DIR bash "$elsewhere/scripts/windows.sh" --downloads-only >/dev/null)
    local file failed=0
    for file in "$root"/dist/*; do
        if ! cmp "$file" "$elsewhere/build-windows/dist/${file##*/}"; then
            echo "FAILED: ${file##*/} is not the same from another folder" >&2
            failed=1
        fi
    done
    rm -rf "$temporary"
    [ "$failed" -eq 0 ] && echo "The downloads came out the same bytes."
    return "$failed"
}

# The invoking user's own desktop: menus, applications, icons, MIME types
# and the desktop folder, each entry with its kind, mode and digest. Wine
# writes there for what it installs unless its menu builder is off.
desktop_listing() {
    local data=${XDG_DATA_HOME:-$HOME/.local/share} config=${XDG_CONFIG_HOME:-$HOME/.config} place
    for place in "$data/applications" "$data/icons" "$data/mime" "$data/desktop-directories" \
        "$config/menus" "$config/mimeapps.list" "$HOME/Desktop"; do
        if [ -e "$place" ]; then
            find "$place" -printf '%p %y %m %s\n' | LC_ALL=C sort
            find "$place" -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum
        else
            echo "no $place"
        fi
    done
}

check_desktop_untouched() {
    if [ "$(desktop_listing)" != "$1" ]; then
        echo "FAILED: the run changed the desktop in $HOME:" >&2
        diff <(echo "$1") <(desktop_listing) >&2 || true
        return 1
    fi
    echo "The desktop in $HOME is as it was."
}

# Sourced (by scripts/screenshot-windows.sh), it only defines its steps.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    bench_options=(--short)
    case "$#:${1:-}" in
        0:) ;;
        1:--bench) bench_options=() ;;
        1:-h | 1:--help) usage; exit 0 ;;
        # The build and the downloads only, for check_reproducible.
        1:--downloads-only)
            build_windows expendtime
            make_downloads
            exit 0
            ;;
        *) usage >&2; exit 2 ;;
    esac
    own_windows_exit_trap
    install_windows_packages
    desktop_before=$(desktop_listing)
    build_host_tools
    build_windows
    make_downloads
    check_reproducible
    # The desktop is checked however the tests under Wine went.
    status=0
    run_under_wine || status=1
    check_desktop_untouched "$desktop_before" || status=1
    exit "$status"
fi
