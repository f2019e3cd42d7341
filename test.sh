#!/usr/bin/env bash
# Installs what is missing, checks the house format (clang-format), then builds
# and runs every test twice: a normal build, and a build with AddressSanitizer
# and UndefinedBehaviorSanitizer. Warnings are errors in our own code (MG_WERROR).
# Tests that need a window or GL run under Xvfb; audio uses SDL's dummy driver.
# The normal pass also plays the real game from outside (tests/e2e). Then every
# fuzz harness runs for MG_FUZZ_SECONDS (30), at most nproc at once
# (tools/fuzz.sh), and the game runs a 60 s soak under random keys and pads
# (tools/soak.sh).
set -euo pipefail
cd "$(dirname "$0")"
./cmake/install-deps.sh

JOBS=$(nproc)
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"

run_suite() {
    local dir=$1 repeat=$2; shift 2
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$JOBS"
    xvfb-run -a -s "-screen 0 1920x1080x24" \
        ctest --test-dir "$dir" --output-on-failure -j "$JOBS" --timeout 300 $repeat
}

echo "== format =="
# Every source of ours follows .clang-format; third_party/ is kept as it came.
find platform engine game editor tools tests bench -name '*.cpp' -o -name '*.h' | sort |
    xargs clang-format --dry-run --Werror || { echo "Not in the house format: clang-format -i the files above."; exit 1; }
echo "== normal build =="
run_suite build-test "" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build =="
# LeakSanitizer's own tracer now and then crashes at the exit of a test that
# ran Mesa's render threads ("Tracer caught signal 11"), after the test passed:
# such a test gets one more run; a real failure fails twice.
run_suite build-asan "--repeat until-pass:2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMG_SANITIZE=ON -DMG_BUILD_BENCH=OFF
echo "== fuzzing =="
# The soak runs whatever the fuzzers found, so one run reports both.
fuzz_status=0
tools/fuzz.sh "${MG_FUZZ_SECONDS:-30}" || fuzz_status=$?
echo "== soak =="
MG_SOAK_BINARY=build-test/marrowgale tools/soak.sh 60
[ "$fuzz_status" -eq 0 ] || { echo "Fuzzing found something: see its report above."; exit "$fuzz_status"; }
echo "All tests passed."
