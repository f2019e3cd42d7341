#!/usr/bin/env bash
# Usage: tools/fuzz.sh [SECONDS] [HARNESS...]
#
# Builds the libFuzzer harnesses of tests/fuzz (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-fuzz) and runs each one for SECONDS
# (default 30), as many at the same time as the machine has cores (nproc, or
# MG_FUZZ_JOBS), each next one starting when one ends. Fails when any harness finds something: a
# crash, a sanitizer report, a leak, an input that runs longer than 5 s, or one
# that needs more than 2 GB. The input that did it is kept in
# build-fuzz/findings/<harness>/ and the harness's whole output in
# build-fuzz/logs/<harness>.log; replay it with
#     build-fuzz/fuzz/fuzz_<harness> build-fuzz/findings/<harness>/<file>
# Harnesses: scene prefab config tags texture cursor script (default: all).
#
# Each harness starts from its checked-in seeds (tests/fuzz/corpus/<harness>)
# and the matching files of Assets/, and keeps what it learns in
# build-fuzz/corpus/<harness>, so a later run goes on from there. It works in
# an asset tree of its own under build-fuzz/tmp/<harness>, left there after a
# finding and cleared by the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
./cmake/install-deps.sh

SECONDS_EACH=${1:-30}
shift || true
HARNESSES=("$@")
[ ${#HARNESSES[@]} -eq 0 ] && HARNESSES=(scene prefab config tags texture cursor script)

# Per harness: its dictionary (or none) and the Assets folders that seed it.
declare -A DICT=([scene]=json [prefab]=json [config]=json [tags]=json [script]=lua)
declare -A ASSET_SEEDS=(
    [scene]=Assets/Scene [prefab]=Assets/Prefab [config]=Assets/Config [tags]=Assets/Editor/Tags
    [cursor]=Assets/Arts/Game_UI/Cursor [script]=Assets/Script
)

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/tests/lsan.supp:print_suppressions=0}
# clang 14's leak checker misreads glibc 2.36's records of dynamic TLS (Mesa's,
# loaded at run time) and crashes in its own leak check; without the records
# it still scans every thread's static TLS and stack.
export ASAN_OPTIONS="$ASAN_OPTIONS:intercept_tls_get_addr=0"

BUILD=$ROOT/build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMG_FUZZ=ON >/dev/null
cmake --build "$BUILD" --target mg_fuzzers -j "$(nproc)"

mkdir -p "$BUILD/logs"
rm -rf "$BUILD/tmp"
run_harness() {
    local name=$1
    mkdir -p "$BUILD/corpus/$name" "$BUILD/findings/$name" "$BUILD/tmp/$name"
    # A fixed seed: a run from the same corpus tries the same inputs in the same
    # order, so what a clean checkout finds can be found again (MG_FUZZ_SEED=0
    # lets libFuzzer pick).
    local args=(-seed="${MG_FUZZ_SEED:-1}" -max_total_time="$SECONDS_EACH" -timeout=5 -rss_limit_mb=2048
                -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$BUILD/findings/$name/")
    [ -n "${DICT[$name]:-}" ] && args+=(-dict="$ROOT/tests/fuzz/${DICT[$name]}.dict")
    local seeds=("$BUILD/corpus/$name" "$ROOT/tests/fuzz/corpus/$name")
    [ -n "${ASSET_SEEDS[$name]:-}" ] && [ -d "${ASSET_SEEDS[$name]}" ] && seeds+=("$ROOT/${ASSET_SEEDS[$name]}")
    # The outer limit only catches a harness that hangs outside an input.
    TMPDIR=$BUILD/tmp/$name exec timeout -k 10 $((SECONDS_EACH + 120)) "$BUILD/fuzz/fuzz_$name" "${args[@]}" \
        "${seeds[@]}" </dev/null >"$BUILD/logs/$name.log" 2>&1
}

# Each harness keeps one core busy: no more of them at once than there are cores.
MAX_RUNNING=${MG_FUZZ_JOBS:-$(nproc)}
declare -A RUNNING=()  # pid -> harness
declare -A STATUS=()   # harness -> exit status
reap_one() {
    local pid="" status=0
    wait -n -p pid "${!RUNNING[@]}" || status=$?
    STATUS[${RUNNING[$pid]}]=$status
    unset "RUNNING[$pid]"
}
for name in "${HARNESSES[@]}"; do
    [ -x "$BUILD/fuzz/fuzz_$name" ] || { echo "no harness fuzz_$name" >&2; exit 2; }
done
for name in "${HARNESSES[@]}"; do
    while [ ${#RUNNING[@]} -ge "$MAX_RUNNING" ]; do reap_one; done
    run_harness "$name" &
    RUNNING[$!]=$name
done
while [ ${#RUNNING[@]} -gt 0 ]; do reap_one; done

failed=()
for name in "${HARNESSES[@]}"; do
    if [ "${STATUS[$name]}" -eq 0 ]; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD/logs/$name.log" | grep -o '[0-9]*$' || true)
        echo "fuzz_$name: no finding in ${SECONDS_EACH}s (${runs:-?} inputs)"
    else
        failed+=("$name")
    fi
done

for name in "${failed[@]}"; do
    echo "== fuzz_$name FOUND SOMETHING (whole output: build-fuzz/logs/$name.log) =="
    # The report: from the sanitizer's or libFuzzer's first line of it to the end.
    sed -n '/^==[0-9]*==\|runtime error\|^ALARM\|out-of-memory\|^SUMMARY/,$p' "$BUILD/logs/$name.log" | head -80
done
[ ${#failed[@]} -eq 0 ] || { echo "Fuzzing failed: ${failed[*]}"; exit 1; }
echo "Fuzzing found nothing."
