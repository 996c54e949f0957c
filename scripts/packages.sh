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
    # sudo clears the environment, so the variable goes through env. Another
    # install running at the same time holds dpkg's lock: wait for it
    # rather than fail.
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900)
    "${apt[@]}" update -qq
    "${apt[@]}" install -y -qq "${missing[@]}"
}

# What building the program and its benchmarks and running the program
# need, on X and on Wayland; dpkg-dev gives Debian's hardening flags;
# libxcb1-dev the X events the Qt backend watches for a destroyed window.
BUILD_PACKAGES=(cmake g++ make qt6-base-dev libxcb1-dev qt6-wayland fonts-nanum libbenchmark-dev libx11-dev dpkg-dev)

# What the tests need on top: a virtual X display, a window manager, X
# input and screen reading for the tests that run the program as a person
# would; locale data for the test of a locale that writes decimals with a
# comma; objdump for the check of the compiled loops; a Wayland compositor
# for the native Wayland test; and what building and checking the Debian
# package takes (readelf, lintian, its manual page and AppStream checks,
# and GLib's reader of desktop entries, from Python).
TEST_PACKAGES=(xvfb xdotool x11-utils openbox wmctrl imagemagick locales binutils weston dpkg-dev
               desktop-file-utils lintian appstream man-db groff-base file python3 python3-gi)

# Debian's build flags of the kind given, with every hardening feature on
# (full RELRO needs bindnow), file names relative to the project.
debian_flags() {
    (cd "$PROJECT_DIR" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1")
}

# What building the meter's test for 32-bit x86 and AArch64 and running it
# take (scripts/cross-test.sh). Debian's g++-multilib conflicts with its
# AArch64 cross compiler, so 32-bit x86 has its own cross compiler too.
CROSS_TEST_PACKAGES=(g++ g++-i686-linux-gnu g++-aarch64-linux-gnu qemu-user-static)

# Configures and builds into the folder given, with any further CMake
# options after it. The build is hardened with the flags Debian builds its
# own packages with, since the package is made from it. CI sets
# EXPENDTIME_WARNINGS_AS_ERRORS=ON.
build_project() {
    local build_dir=$1
    shift
    cmake -S "$PROJECT_DIR" -B "$build_dir" \
          -DCMAKE_CXX_FLAGS="$(debian_flags CPPFLAGS) $(debian_flags CXXFLAGS)" \
          -DCMAKE_EXE_LINKER_FLAGS="$(debian_flags LDFLAGS)" \
          -DCMAKE_COMPILE_WARNING_AS_ERROR="${EXPENDTIME_WARNINGS_AS_ERRORS:-OFF}" "$@" >/dev/null
    cmake --build "$build_dir" --parallel "$(nproc)"
}
