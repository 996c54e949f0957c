# shellcheck shell=bash
# Installs Debian packages that are not installed yet, with sudo when not
# run as root. Sourced by the scripts that install what they call.

# The folder of the package lists: one file NAME.list for each list, one
# package a line, "#" starting a comment.
PACKAGE_LISTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../packages" && pwd)

# Installs the packages named as arguments that are missing.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    # sudo clears the environment, so the variable goes through env. Another
    # install running at the same time holds dpkg's lock: wait for it
    # rather than fail.
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900)
    "${apt[@]}" update -qq
    "${apt[@]}" install -y -qq "${missing[@]}"
}

# The packages of the lists named as arguments (scripts/packages/NAME.list),
# one a line.
package_list() {
    local name
    for name in "$@"; do
        [ -f "$PACKAGE_LISTS_DIR/$name.list" ] || { echo "no package list $name" >&2; return 1; }
        sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$PACKAGE_LISTS_DIR/$name.list"
    done
}

# Installs what is missing of the lists named as arguments: each script
# calls it once, with every list it needs. With EXPENDTIME_INSTALL_ONLY
# set, the script ends there, so that a machine can be made ready while it
# is online and the script run later without a network.
ensure_package_lists() {
    local packages
    packages=$(package_list "$@") || return 1
    # shellcheck disable=SC2086 # one package a word
    ensure_packages $packages
    if [ -n "${EXPENDTIME_INSTALL_ONLY:-}" ]; then
        echo "Installed what $(basename "$0") needs (lists: $*); EXPENDTIME_INSTALL_ONLY is set, so it ends here."
        exit 0
    fi
}
