# shellcheck shell=bash
# Configures and builds the project with CMake. Sourced by the scripts that
# build it; the project is the one this file belongs to.

EXPENDTIME_SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Debian's build flags of the kind given, with every hardening feature on
# (full RELRO needs bindnow), file names relative to the project. Needs
# dpkg-dev (the debian-build list).
debian_flags() {
    (cd "$EXPENDTIME_SOURCE_DIR" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1")
}

# Configures into the folder given, with any further CMake options after
# it. CI sets EXPENDTIME_WARNINGS_AS_ERRORS=ON.
configure_project() {
    local build_dir=$1
    shift
    cmake -S "$EXPENDTIME_SOURCE_DIR" -B "$build_dir" \
          -DCMAKE_COMPILE_WARNING_AS_ERROR="${EXPENDTIME_WARNINGS_AS_ERRORS:-OFF}" "$@" >/dev/null
}

# Configures and builds everything into the folder given, with any further
# CMake options after it, with the flags Debian builds its own packages
# with, since the package is made from this build.
build_project() {
    local build_dir=$1
    shift
    configure_project "$build_dir" \
          -DCMAKE_CXX_FLAGS="$(debian_flags CPPFLAGS) $(debian_flags CXXFLAGS)" \
          -DCMAKE_EXE_LINKER_FLAGS="$(debian_flags LDFLAGS)" "$@"
    cmake --build "$build_dir" --parallel "$(nproc)"
}

# Configures into the folder given, with any further CMake options after
# it, and builds only the program, for those who want to run it.
build_program() {
    configure_project "$@"
    cmake --build "$1" --target expendtime --parallel "$(nproc)"
}
