# Installs the Debian packages named as arguments that are not installed
# yet, with sudo when not run as root. Sourced by the other scripts.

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
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# What building the program and its benchmarks and running the program
# need.
BUILD_PACKAGES=(cmake g++ make qt6-base-dev fonts-nanum libbenchmark-dev libx11-dev)

# What the tests need on top: a virtual X display, a window manager, X
# input and screen reading for the tests that run the program as a person
# would; locale data for the test of a locale that writes decimals with a
# comma; objdump for the check of the compiled loops; and what building and
# checking the Debian package takes.
TEST_PACKAGES=(xvfb xdotool x11-utils openbox wmctrl imagemagick locales binutils dpkg-dev desktop-file-utils)

# Configures and builds into the folder given, with any further CMake
# options after it.
build_project() {
    local build_dir=$1
    shift
    cmake -S "$PROJECT_DIR" -B "$build_dir" "$@" >/dev/null
    cmake --build "$build_dir" --parallel "$(nproc)"
}
