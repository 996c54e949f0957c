#!/usr/bin/env bash
# The Debian package as a distribution and a user get it, built by CPack
# and checked as a table: lintian's verdict, the documents Debian asks for,
# the AppStream metainfo, the relations, the hardening, that it installs,
# what it holds, that the program starts from the desktop entry's command
# and ends with status 0 from its Close button, and that it builds the same
# bytes from another folder at another time. Every check runs; each
# failure is named.
set -euo pipefail
source "$(dirname "$0")/support/environment.sh"
build_dir=$1
source_dir=$(cd "$(dirname "$0")/.." && pwd)
source "$source_dir/scripts/lib/display.sh"
source "$source_dir/tests/support/tools.sh"
require_tools "${VIRTUAL_DISPLAY_TOOLS[@]}" "${DEMONSTRATION_TOOLS[@]}" cpack:cmake dpkg-shlibdeps:dpkg-dev dpkg-parsechangelog:dpkg-dev lintian:lintian \
    desktop-file-validate:desktop-file-utils appstreamcli:appstream man:man-db readelf:binutils file:file python3:python3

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
    # Beside the English summary and description, Korean ones.
    /usr/bin/python3 - "$metainfo" <<'PYTHON'
import re
import sys
import xml.etree.ElementTree as ET
language = "{http://www.w3.org/XML/1998/namespace}lang"
component = ET.parse(sys.argv[1]).getroot()
for path in ("summary", "description/p"):
    for wanted in (None, "ko"):
        texts = [e.text for e in component.findall(path) if e.get(language) == wanted]
        if not texts or any(bool(re.search("[\uac00-\ud7a3]", t)) != (wanted == "ko") for t in texts):
            sys.exit(f"no {path} in {'Korean' if wanted else 'English'} alone: {texts}")
PYTHON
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

holds_program_and_entry() {
    local file
    for file in "$program" "$desktop_entry"; do
        [ -f "$file" ] || { echo "lacks ${file#"$root"}"; return 1; }
    done
    run_quietly desktop-file-validate "$desktop_entry"
}

# The entry's icon in the hicolor theme at each size a shell asks for, each
# PNG of its size, and a scalable SVG that is the icon's own pixels.
holds_icon_at_every_size() {
    local icon size file
    icon=$(sed -n 's/^Icon=//p' "$desktop_entry")
    for size in 16 22 24 32 48 64 128 256; do
        file=$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
        [ -f "$file" ] || { echo "lacks ${file#"$root"}"; return 1; }
        [ "$(identify -format '%m %wx%h' "$file")" = "PNG ${size}x$size" ] ||
            { echo "${file#"$root"} is $(identify -format '%m %wx%h' "$file")"; return 1; }
    done
    file=$root/usr/share/icons/hicolor/scalable/apps/$icon.svg
    [ -f "$file" ] || { echo "lacks ${file#"$root"}"; return 1; }
    convert "$source_dir/res/MAINICON.xpm" txt:"$work/icon-pixels.txt"
    /usr/bin/python3 - "$file" "$work/icon-pixels.txt" <<'PYTHON'
import re, sys, xml.etree.ElementTree as ET
svg = ET.parse(sys.argv[1]).getroot()
ns = "{http://www.w3.org/2000/svg}"
width, height = int(svg.get("width")), int(svg.get("height"))
drawn = {}
for rect in svg.iter(ns + "rect"):
    x, y, w = int(rect.get("x")), int(rect.get("y")), int(rect.get("width"))
    for column in range(x, x + w):
        drawn[(column, y)] = rect.get("fill").lower()
wanted = {}
for line in open(sys.argv[2]):
    match = re.match(r"(\d+),(\d+):.*#([0-9A-Fa-f]{6})([0-9A-Fa-f]{2})?", line)
    if match and (match.group(4) or "ff").lower() != "00":
        wanted[(int(match.group(1)), int(match.group(2)))] = "#" + match.group(3).lower()
if (width, height) != (32, 32) or drawn != wanted:
    sys.exit(f"the SVG ({width}x{height}, {len(drawn)} pixels) is not the icon's {len(wanted)} pixels")
PYTHON
}

desktop_entry_runs_the_program() {
    local command pid window
    command=$(sed -n 's/^Exec=//p' "$desktop_entry")
    PATH="$root/usr/bin:$PATH" $command &
    pid=$!
    window=$(wait_for_window Form1) || { echo "'$command' opened no window"; kill "$pid"; return 1; }
    click_control "$window" Button4
    expect_exit_status "$pid" 0
}

# The desktop entry's name, generic name, comment and keywords as a desktop
# menu reads them (GLib's reader, which GNOME's menu and others use), one
# "field<tab>text" line each, in the language LANGUAGE asks for. The
# reader takes only an entry whose program is on PATH.
menu_reading() {
    PATH="$root/usr/bin:$PATH" LC_ALL=C.UTF-8 LANGUAGE=$1 /usr/bin/python3 - "$desktop_entry" <<'PYTHON'
import sys
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio
entry = Gio.DesktopAppInfo.new_from_filename(sys.argv[1])
if entry is None:
    sys.exit("GLib does not read " + sys.argv[1] + " as an application")
print("Name\t" + entry.get_name())
print("GenericName\t" + (entry.get_generic_name() or ""))
print("Comment\t" + (entry.get_description() or ""))
print("Keywords\t" + ";".join(entry.get_keywords()))
PYTHON
}

# A Korean desktop shows the entry in Korean, any other in English.
desktop_entry_reads_in_korean() {
    local language reading field text
    for language in ko en; do
        reading=$(menu_reading "$language") || { echo "$reading"; return 1; }
        while IFS=$'\t' read -r field text; do
            if LC_ALL=C.UTF-8 grep -qP '\p{Hangul}' <<<"$text"; then
                [ "$language" = ko ] || { echo "LANGUAGE=$language: $field is Korean: $text"; return 1; }
            else
                [ "$language" = en ] || { echo "LANGUAGE=$language: $field is not Korean: $text"; return 1; }
            fi
        done <<<"$reading"
    done
}

# Builds the package from a copy of the sources in the folder given, with
# the build under test's compiler and linker flags (Debian's hardening).
package_from_copy() {
    local copy=$1 folder=$2 setting
    local -a settings=()
    for setting in CMAKE_BUILD_TYPE CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS; do
        settings+=("-D$setting=$(sed -n "s/^$setting:[A-Z]*=//p" "$build_dir/CMakeCache.txt")")
    done
    {
        cmake -S "$copy" -B "$folder" -DBUILD_TESTING=OFF -DEXPENDTIME_BENCHMARKS=OFF "${settings[@]}" &&
            cmake --build "$folder" --parallel "$(nproc)" &&
            cpack --config "$folder/CPackConfig.cmake" -B "$folder/package"
    } >"$folder.log" 2>&1 || { tail -n 20 "$folder.log"; echo "the build in $folder failed"; return 1; }
}

# The sources without the version control's folder and build folders.
copy_sources() {
    local entry
    mkdir -p "$1"
    for entry in "$source_dir"/* "$source_dir"/.[!.]*; do
        [ -e "$entry" ] || continue
        case ${entry##*/} in .git | build*) continue ;; esac
        [ "$entry" -ef "$build_dir" ] || cp -R "$entry" "$1/"
    done
}

# What differs between two packages: the ar members, the files' times,
# modes and sizes, and the files' contents.
package_differences() {
    diff <(ar tv "$1") <(ar tv "$2")
    diff <(dpkg-deb -c "$1") <(dpkg-deb -c "$2")
    diff <(dpkg-deb -I "$1" md5sums) <(dpkg-deb -I "$2" md5sums)
}

# Two copies of the sources, one with every file dated 2000-01-01 and one
# dated now, built one after the other, one inside its copy and one in a
# folder elsewhere at another depth and in another time zone: the two
# packages are the same bytes, and every file in them carries the date of
# the changelog's newest entry.
builds_reproducibly() {
    local first=$work/reproducible/one second=$work/reproducible/two/three/four
    copy_sources "$first"
    find "$first" -exec touch -h -d @946684800 {} +
    copy_sources "$second"
    package_from_copy "$first" "$first/build" || return 1
    mkdir -p "${second}-build"
    TZ=KST-9 package_from_copy "$second" "${second}-build/out" || return 1
    local one two
    one=$(ls "$first"/build/package/*.deb)
    two=$(ls "${second}-build"/out/package/*.deb)
    if ! cmp -s "$one" "$two"; then
        sha256sum "$one" "$two"
        package_differences "$one" "$two"
        return 1
    fi
    local epoch stamp
    epoch=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -S Timestamp)}
    stamp=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M')
    dpkg-deb -c "$one" | awk -v stamp="$stamp" '$4 " " $5 != stamp {print "not dated " stamp ": " $0; bad = 1}
                                               END {exit bad}'
}

checks=(
    "lintian reports no error and no warning|lintian_is_clean"
    "a machine-readable copyright file with the MIT (Expat) licence|copyright_is_machine_readable"
    "a changelog.gz in Debian's format for this version|changelog_is_debian_format"
    "the manual page renders with man -l without warnings|manual_page_renders"
    "valid AppStream metainfo for the desktop entry's id, in English and Korean|metainfo_is_valid"
    "depends on Qt and a Hangul font, recommends qt6-wayland|relations_are_declared"
    "the program has full RELRO, BIND_NOW, PIE, stack protector and fortified calls|program_is_hardened"
    "installs on this system (simulated)|installs_on_this_system"
    "holds the program and a valid desktop entry|holds_program_and_entry"
    "holds the entry's icon at 16 to 256 pixels and scalable|holds_icon_at_every_size"
    "a desktop menu shows the entry in Korean under LANGUAGE=ko, in English otherwise|desktop_entry_reads_in_korean"
    "the desktop entry's command runs the program, Close ends it with 0|desktop_entry_runs_the_program"
    "two builds in other folders from copies with other file times give the same bytes|builds_reproducibly"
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
