#!/usr/bin/env bash
# Installs what the tests need, builds the project and runs every test.
# With --sanitize first, builds and tests with AddressSanitizer and
# UndefinedBehaviorSanitizer instead, in a folder of its own; with --quick,
# runs only the tests of the inner loop, the unit tests and the recording
# backend's, in seconds. Further arguments go to ctest: -L unit runs the
# unit tests, -R tst_program one test.
set -euo pipefail
PROJECT_DIR=$(cd "$(dirname "$0")/.." && pwd)
source "$PROJECT_DIR/scripts/lib/packages.sh"
source "$PROJECT_DIR/scripts/lib/build.sh"

usage() {
    cat <<USAGE
usage: scripts/test.sh [--sanitize] [--quick] [CTEST_OPTION...]

Installs what the tests need, builds into build/ (build-sanitize/ with
--sanitize, with AddressSanitizer and UndefinedBehaviorSanitizer) and runs the
tests with ctest, passing it the options given: -L unit, -R '^tst_program\$',
-j 4 -V, ...

  --quick     only the unit tests, the recording backend's among them: seconds
USAGE
}

# ctest runs whatever it does not understand as if it had not been given,
# so its options are checked here, against its own list, before anything
# is built: a mistyped one ends with the usage instead of a whole run.
check_ctest_arguments() {
    local known argument name
    known=" $(ctest --help | sed -n 's/^ \{1,\}\(-[^=]*\).*/\1/p' |
        grep -oE '(^|[ ,])-{1,2}[A-Za-z][A-Za-z0-9.-]*' | tr -d ' ,' | tr '\n' ' ') "
    for argument in "$@"; do
        case $argument in -?*) ;; *) continue ;; esac
        name=${argument%%=*}
        # A short option with its value attached (-j4, -Lunit).
        [[ $known == *" $name "* || $known == *" ${argument:0:2} "* ]] && continue
        echo "scripts/test.sh: ctest does not know the option $argument" >&2
        usage >&2
        exit 2
    done
}

build_dir=$PROJECT_DIR/build
options=()
quick=()
while [ $# -gt 0 ]; do
    case $1 in
        -h | --help) usage; exit 0 ;;
        --sanitize)
            build_dir=$PROJECT_DIR/build-sanitize
            options=(-DEXPENDTIME_SANITIZE=ON)
            export LSAN_OPTIONS=suppressions=$PROJECT_DIR/tests/lsan.supp
            ;;
        # The recording backend's tests are unit tests: no window system.
        --quick) quick=(-L unit) ;;
        *) break ;;
    esac
    shift
done

# Checked before installing too where ctest is there already.
if command -v ctest >/dev/null; then check_ctest_arguments "$@"; fi
ensure_package_lists program benchmarks debian-build virtual-display demonstration tests
check_ctest_arguments "$@"
build_project "$build_dir" "${options[@]}"
ctest --test-dir "$build_dir" --output-on-failure --timeout 300 --parallel "$(nproc)" "${quick[@]}" "$@"
