#!/usr/bin/env bash
# The commands a person runs (scripts/*.sh, and CI's own): each rejects an
# option it does not know with its usage and status 2, before it installs
# or builds anything, and shows its usage for --help with status 0. And a
# run whose step fails takes its temporary folder with it: the benchmark
# script, its install of the program made to fail.
set -euo pipefail
source "$(dirname "$0")/support/environment.sh"
project=$(cd "$(dirname "$0")/.." && pwd)
source "$project/tests/support/tools.sh"
require_tools ctest:cmake dpkg-query:dpkg

fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Installing or building goes through these; each leaves a mark and fails.
mkdir "$work/bin"
for tool in apt-get sudo cmake; do
    printf '#!/bin/sh\necho "$0 $*" >>"%s/ran-%s"\nexit 1\n' "$work" "$tool" >"$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done
# A machine with none of the packages installed, so that a script which
# looked at its options only after installing would be seen installing.
mkdir "$work/bare"
printf '#!/bin/sh\nexit 1\n' >"$work/bare/dpkg-query"
chmod +x "$work/bare/dpkg-query"

scripts=("$project"/scripts/*.sh "$project"/.ci/minimal_debian.sh "$project"/.ci/foreign_desktop.sh
         "$project"/.ci/windows.sh "$project"/.ci/run)
for script in "${scripts[@]}"; do
    name=${script#"$project"/}
    for arguments in "--bnech" "-x" "--short --bnech" "--quick --bnech"; do
        # A one-dash option is Qt's for the run command, passed on.
        [ "$name|$arguments" != "scripts/run.sh|-x" ] || continue
        status=0
        # shellcheck disable=SC2086 # the arguments' words
        PATH="$work/bin:$work/bare:$PATH" timeout 20 bash "$script" $arguments >"$work/out" 2>"$work/err" || status=$?
        [ "$status" -eq 2 ] || fail "$name $arguments: status $status, expected 2: $(cat "$work/out" "$work/err")"
        grep -q '^usage: ' "$work/err" || fail "$name $arguments: no usage on standard error: $(cat "$work/err")"
        [ ! -s "$work/out" ] || fail "$name $arguments: wrote to standard output: $(cat "$work/out")"
        if ls "$work"/ran-* >/dev/null 2>&1; then
            fail "$name $arguments: installed or built before rejecting: $(cat "$work"/ran-*)"
        fi
    done
    status=0
    PATH="$work/bin:$PATH" timeout 20 bash "$script" --help >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 0 ] && grep -q '^usage: ' "$work/out" || fail "$name --help: status $status: $(cat "$work/out" "$work/err")"
done
echo "PASS: ${#scripts[@]} commands reject an unknown option with their usage and status 2, and show it for --help"

# test.sh checks ctest's options against ctest's own list: these pass it
# (and reach the build, which fails here), a near miss does not.
for arguments in "-L unit" "-j4 -V" "--output-on-failure -R ^x$" "--no-tests=error" "-LE package"; do
    rm -f "$work"/ran-*
    status=0
    # shellcheck disable=SC2086 # the arguments' words
    PATH="$work/bin:$PATH" EXPENDTIME_INSTALL_ONLY= timeout 60 bash "$project/scripts/test.sh" $arguments \
        >"$work/out" 2>&1 || status=$?
    [ "$status" -ne 2 ] || fail "scripts/test.sh $arguments: rejected: $(cat "$work/out")"
done
echo "PASS: scripts/test.sh passes ctest's own options on"

# The benchmark script with its install step failing: its temporary
# folder must go with it. Its packages must be in, since apt-get fails.
source "$project/scripts/lib/packages.sh"
missing=()
for package in $(package_list program benchmarks debian-build virtual-display); do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    [ -n "${CI:-}" ] && fail "the benchmark script's packages are not installed: ${missing[*]}"
    echo "SKIP: the benchmark script's packages are not installed: ${missing[*]}"
    exit 77
fi
cat >"$work/bin/cmake" <<STUB
#!/bin/sh
# Configuring and building pass; the install fails, as a full disk would make it.
case " \$* " in *" --install "*) echo "\$*" >>"$work/ran-install"; exit 1 ;; esac
exit 0
STUB
mkdir "$work/tmp"
status=0
PATH="$work/bin:$PATH" TMPDIR=$work/tmp EXPENDTIME_INSTALL_ONLY= timeout 60 bash "$project/scripts/bench.sh" --short \
    >"$work/out" 2>&1 || status=$?
[ -s "$work/ran-install" ] || fail "bench.sh did not reach its install step (status $status): $(cat "$work/out")"
[ "$status" -ne 0 ] || fail "bench.sh ended with status 0 though its install failed"
[ -z "$(ls -A "$work/tmp")" ] || fail "bench.sh left in TMPDIR: $(ls -A "$work/tmp")"
echo "PASS: bench.sh with its install failing ends with status $status and leaves no temporary folder"
