#!/usr/bin/env bash
# The native Windows program: installs Debian's mingw-w64 compilers, Wine
# and NSIS, builds the program for 32- and 64-bit x86, runs its tests
# under Wine on a private virtual display, and makes what a Windows user
# downloads, in build-windows/dist: a zip per architecture (the program,
# LICENSE and a read-me) and one installer with a Start-menu entry and an
# uninstaller. The same commit gives the same bytes, whatever the build
# folder and the files' times.
set -euo pipefail
PROJECT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$PROJECT_DIR/scripts/lib/packages.sh"
source "$PROJECT_DIR/scripts/lib/build.sh"
source "$PROJECT_DIR/scripts/display.sh"

ARCHITECTURES=(i686 x86_64)

root=$PROJECT_DIR/build-windows

install_windows_packages() {
    # Wine's 32-bit half comes from Debian's i386 packages.
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        if [ "$(id -u)" -eq 0 ]; then dpkg --add-architecture i386; else sudo dpkg --add-architecture i386; fi
    fi
    # The Linux program's list builds the check of the loops' machine code;
    # a caller's further lists go in the same call, its only one.
    ensure_package_lists program windows "$@"
}

# The check of the loops' machine code is a Linux program; only it is
# built of the Linux project.
build_workloads_check() {
    configure_project "$root/host" -DEXPENDTIME_BENCHMARKS=OFF
    cmake --build "$root/host" --target tst_workloads --parallel "$(nproc)" >/dev/null
}

build_windows() {
    local arch
    for arch in "${ARCHITECTURES[@]}"; do
        echo "== building for Windows on $arch"
        configure_project "$root/$arch" -DCMAKE_TOOLCHAIN_FILE="$PROJECT_DIR/cmake/mingw-$arch.cmake" \
                          -DEXPENDTIME_WORKLOADS_CHECK="$root/host/tests/tst_workloads"
        cmake --build "$root/$arch" --parallel "$(nproc)"
    done
}

# A Wine prefix of our own, made on the virtual display (a Wine session
# keeps the display of its first process), with what Debian's Wine leaves
# out: its own fonts, and a Hangul face linked behind Tahoma so that the
# result sentence shows as text, not boxes. Without a window manager, Wine
# manages its windows itself, so closing one takes no wait.
setup_wine_prefix() {
    export WINEPREFIX=$root/wine
    export WINEDEBUG=-all
    # No offer to install Mono or Gecko, which nothing here needs.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    if [ ! -e "$WINEPREFIX/system.reg" ]; then
        wineboot --init >/dev/null 2>&1
        wineserver -w
    fi
    local fonts=$WINEPREFIX/drive_c/windows/Fonts
    mkdir -p "$fonts"
    ln -sf /usr/share/wine/fonts/*.ttf "$fonts/"
    ln -sf /usr/share/fonts/truetype/nanum/NanumGothic.ttf "$fonts/"
    # REG_MULTI_SZ in a REGEDIT4 file: hex(7), the strings' bytes each
    # ended by a zero, and a zero after the last.
    local link
    link=$(printf 'NanumGothic.ttf,NanumGothic\0\0' | od -An -tx1 -v | tr -s ' \n' ',' | sed 's/^,//; s/,$//')
    cat >"$root/wine-settings.reg" <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]
"Tahoma"=hex(7):$link

[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Managed"="N"
REG
    wine regedit /S "$root/wine-settings.reg"
    wineserver -w
}

# ctest under Wine: Wine's background processes hold the output pipes of
# whatever started them, so a persistent server and one first process are
# started before the tests and stopped after, else ctest waits on them.
run_windows_tests() {
    start_virtual_display
    setup_wine_prefix
    wineserver -p
    wine cmd /c exit
    local arch failed=0
    for arch in "${ARCHITECTURES[@]}"; do
        echo "== the tests on Windows, $arch, under Wine"
        ctest --test-dir "$root/$arch" --output-on-failure --timeout 300 || failed=1
    done
    wineserver -k
    return "$failed"
}

# Fixed file times, from the changelog's latest entry, and sorted entries.
make_downloads() {
    local version epoch arch stage=$root/stage dist=$root/dist
    version=$(dpkg-parsechangelog -l "$PROJECT_DIR/packaging/changelog" -S Version)
    epoch=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$PROJECT_DIR/packaging/changelog" -S Timestamp)}
    rm -rf "$stage" "$dist"
    mkdir -p "$dist"
    for arch in "${ARCHITECTURES[@]}"; do
        local folder=$stage/$arch/ExpendTime-$version-$arch
        cmake --install "$root/$arch" --prefix "$folder" --strip >/dev/null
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

# Sourced (by scripts/screenshot-windows.sh), it only defines its steps.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    install_windows_packages
    build_workloads_check
    build_windows
    run_windows_tests
    make_downloads
fi
