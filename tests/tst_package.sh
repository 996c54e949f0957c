#!/usr/bin/env bash
# The Debian package as a distribution and a user get it, built by CPack
# and checked as a table: lintian's verdict, the documents Debian asks for,
# the AppStream metainfo, the relations, the hardening, that it installs,
# what it holds, and that the program starts from the desktop entry's
# command and ends with status 0 from its Close button. Every check runs;
# each failure is named.
set -euo pipefail
build_dir=$1
source_dir=$(cd "$(dirname "$0")/.." && pwd)
source "$source_dir/scripts/display.sh"

start_virtual_display
unset QT_QPA_PLATFORM
work=$VIRTUAL_DISPLAY_DIR/package
mkdir "$work"
cpack --config "$build_dir/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; echo "FAIL: cpack failed"; exit 1; }
package=$(ls "$work"/*.deb)
dpkg-deb -x "$package" "$work/root"
root=$work/root
docs=$root/usr/share/doc/expendtime
program=$root/usr/bin/expendtime
desktop_entry=$(ls "$root"/usr/share/applications/*.desktop)
app_id=$(basename "$desktop_entry" .desktop)
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml

# Prints what is wrong and fails when the command does.
run_quietly() {
    local output
    output=$("$@" 2>&1) || { echo "$output"; return 1; }
}

lintian_is_clean() {
    # Errors and warnings fail; lintian's note that it runs as root does not.
    run_quietly lintian --fail-on error,warning --tag-display-limit 0 "$package"
}

copyright_is_machine_readable() {
    local file=$docs/copyright
    [ -f "$file" ] || { echo "no /usr/share/doc/expendtime/copyright"; return 1; }
    [ "$(head -1 "$file")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
        { echo "first line: $(head -1 "$file")"; return 1; }
    # The paragraph for every file, and the licence it names given in full
    # (as in LICENSE, continuation lines indented, "." for empty lines).
    awk -v RS= '/^Files: \*\n/ && /\nCopyright: [0-9]+ The ExpendTime developers\n/ && /\nLicense: Expat$/ {found = 1}
                END {exit !found}' "$file" || { echo "no 'Files: *' paragraph of The ExpendTime developers under Expat"; return 1; }
    local licence_text
    licence_text=$(awk -v RS= '/^License: Expat\n/' "$file" | tail -n +2 | sed 's/^ //; s/^\.$//')
    [ "$licence_text" = "$(sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE")" ] ||
        { echo "the Expat text differs from LICENSE"; return 1; }
}

changelog_is_debian_format() {
    local file=$docs/changelog.gz
    [ -f "$file" ] || { echo "no /usr/share/doc/expendtime/changelog.gz"; return 1; }
    gzip -dc "$file" >"$work/changelog" || return 1
    local version
    version=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1) || { echo "$version"; return 1; }
    [ "$version" = "$(dpkg-deb -f "$package" Version)" ] ||
        { echo "latest entry $version, package $(dpkg-deb -f "$package" Version)"; return 1; }
}

manual_page_renders() {
    local page=$root/usr/share/man/man1/expendtime.1.gz
    [ -f "$page" ] || { echo "no /usr/share/man/man1/expendtime.1.gz"; return 1; }
    local warnings
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >"$work/manual.txt") || true
    [ -z "$warnings" ] || { echo "$warnings"; return 1; }
    local section
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES; do
        grep -qx "$section" "$work/manual.txt" || { echo "no section $section"; return 1; }
    done
    for variable in DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM; do
        grep -qw "$variable" "$work/manual.txt" || { echo "$variable is not described"; return 1; }
    done
}

metainfo_is_valid() {
    [ -f "$metainfo" ] || { echo "no /usr/share/metainfo/$app_id.metainfo.xml for the desktop entry $app_id"; return 1; }
    run_quietly appstreamcli validate --no-net "$metainfo" || return 1
    grep -q "<id>$app_id</id>" "$metainfo" || { echo "its id is not $app_id"; return 1; }
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        { echo "it does not launch $app_id.desktop"; return 1; }
}

relations_are_declared() {
    local depends recommends needed
    depends=$(dpkg-deb -f "$package" Depends)
    recommends=$(dpkg-deb -f "$package" Recommends)
    for needed in libqt6widgets6 libqt6gui6 libqt6core6 "fonts-nanum | fonts-noto-cjk | fonts-unfonts-core"; do
        grep -qF "$needed" <<<"$depends" || { echo "does not depend on $needed: $depends"; return 1; }
    done
    [ "$recommends" = qt6-wayland ] || { echo "Recommends: $recommends"; return 1; }
}

program_is_hardened() {
    readelf -dW "$program" | grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' || { echo "no BIND_NOW"; return 1; }
    readelf -lW "$program" | grep -q GNU_RELRO || { echo "no GNU_RELRO segment"; return 1; }
    readelf -hW "$program" | grep -q 'DYN (Position-Independent Executable' || { echo "not PIE"; return 1; }
    local symbols
    symbols=$(readelf --dyn-syms -W "$program")
    grep -qw __stack_chk_fail <<<"$symbols" || { echo "no stack protector"; return 1; }
    grep -Eq '__[a-z]+printf_chk' <<<"$symbols" || { echo "no fortified calls"; return 1; }
}

installs_on_this_system() {
    run_quietly apt-get install --simulate "$package"
}

holds_program_entry_and_icon() {
    local file
    for file in "$program" "$desktop_entry" "$root/usr/share/icons/hicolor/32x32/apps/expendtime.png"; do
        [ -f "$file" ] || { echo "lacks ${file#"$root"}"; return 1; }
    done
    run_quietly desktop-file-validate "$desktop_entry"
}

desktop_entry_runs_the_program() {
    local command pid window
    command=$(sed -n 's/^Exec=//p' "$desktop_entry")
    PATH="$root/usr/bin:$PATH" $command &
    pid=$!
    window=$(wait_for_window Form1) || { echo "'$command' opened no window"; kill "$pid"; return 1; }
    click_in_window "$window" 355 147
    expect_exit_status "$pid" 0
}

checks=(
    "lintian reports no error and no warning|lintian_is_clean"
    "a machine-readable copyright file with the MIT (Expat) licence|copyright_is_machine_readable"
    "a changelog.gz in Debian's format for this version|changelog_is_debian_format"
    "the manual page renders with man -l without warnings|manual_page_renders"
    "valid AppStream metainfo for the desktop entry's id|metainfo_is_valid"
    "depends on Qt and a Hangul font, recommends qt6-wayland|relations_are_declared"
    "the program has full RELRO, BIND_NOW, PIE, stack protector and fortified calls|program_is_hardened"
    "installs on this system (simulated)|installs_on_this_system"
    "holds the program, a valid desktop entry and the icon|holds_program_entry_and_icon"
    "the desktop entry's command runs the program, Close ends it with 0|desktop_entry_runs_the_program"
)
failed=0
for entry in "${checks[@]}"; do
    name=${entry%|*}
    if output=$("${entry#*|}" 2>&1); then
        echo "PASS: $name"
    else
        echo "FAIL: $name"
        sed 's/^/    /' <<<"$output"
        failed=1
    fi
done
exit "$failed"
