#!/usr/bin/env bash
# Usage: tools/editor_cost.sh [SECONDS] [RUNS]
#
# What the editor costs a frame: the real game started plain and with
# --editor on a 1920 x 1080 screen (a private Xvfb, software GL), each left
# alone on its first screen for a few seconds and then measured for SECONDS
# (default 10), RUNS times each (default 3), alternating. CPU is the whole
# process's (the main thread and Mesa's rasteriser threads, from
# /proc/PID/stat); frames are counted at every buffer swap by a small
# preloaded library. Prints the CPU per frame of each run, the min and median,
# and editor_over_game (the medians' ratio; target at most 1.5).
# The game runs in a scratch folder (a copy of Assets, the per-user folders
# and imgui.ini inside it): the repository is not written. The binary: $MG_BINARY, else build-test/marrowgale (built).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SECONDS_MEASURED=${1:-10}
RUNS=${2:-3}
WARMUP=${MG_WARMUP_SECONDS:-12}

if [ -z "${MG_COST_IN_XVFB:-}" ]; then
    exec env MG_COST_IN_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

BINARY=${MG_BINARY:-}
if [ -z "$BINARY" ]; then
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build-test -j "${MG_BENCH_JOBS:-8}" --target marrowgale >/dev/null
    BINARY=$ROOT/build-test/marrowgale
fi
case $BINARY in /*) ;; *) BINARY=$ROOT/$BINARY ;; esac

. "$ROOT/tools/scratch-game.sh"
mg_make_scratch editor-cost

# Counts buffer swaps into a shared 8-byte file that this script reads.
cat >"$WORK/swapcount.c" <<'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>
static volatile uint64_t* counter;
void SDL_GL_SwapWindow(void* window)
{
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (!counter) {
        const char* path = getenv("MG_SWAP_COUNTER");
        int fd = path ? open(path, O_RDWR) : -1;
        void* map = fd >= 0 ? mmap(0, 8, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
        counter = map == MAP_FAILED ? (uint64_t*)calloc(1, 8) : (volatile uint64_t*)map;
    }
    real(window);
    ++*counter;
}
EOF
cc -O2 -shared -fPIC -o "$WORK/swapcount.so" "$WORK/swapcount.c" -ldl


TICKS=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }
swaps() { od -An -tu8 "$WORK/counter" | tr -d ' '; }

# One run: prints the CPU milliseconds per frame and the frames per second.
measure() {
    head -c 8 /dev/zero >"$WORK/counter"
    rm -f "$WORK/imgui.ini"  # every editor run starts from the first layout
    (cd "$WORK" && exec env APPDATA="$WORK/appdata" SDL_AUDIODRIVER=dummy LD_PRELOAD="$WORK/swapcount.so" \
        MG_SWAP_COUNTER="$WORK/counter" "$BINARY" "$@" >>"$WORK/game.log" 2>&1 </dev/null) &
    GAME_PID=$!
    sleep "$WARMUP"
    kill -0 "$GAME_PID" 2>/dev/null || { echo "the game ended early; its output:" >&2; tail -20 "$WORK/game.log" >&2; exit 1; }
    local cpu0 frames0 cpu1 frames1
    cpu0=$(cpu_ticks)
    frames0=$(swaps)
    sleep "$SECONDS_MEASURED"
    cpu1=$(cpu_ticks)
    frames1=$(swaps)
    kill "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=""
    awk -v c=$((cpu1 - cpu0)) -v f=$((frames1 - frames0)) -v t="$TICKS" -v s="$SECONDS_MEASURED" \
        'BEGIN { printf "%.2f %.1f\n", (f > 0 ? c / t / f * 1000 : 0), f / s }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

GAME=()
EDITOR=()
for run in $(seq "$RUNS"); do
    measure >"$WORK/run"
    read -r ms fps <"$WORK/run"
    GAME+=("$ms")
    echo "run $run game:   $ms ms CPU per frame, $fps fps"
    measure --editor >"$WORK/run"
    read -r ms fps <"$WORK/run"
    EDITOR+=("$ms")
    echo "run $run editor: $ms ms CPU per frame, $fps fps"
done
game_min=$(printf '%s\n' "${GAME[@]}" | sort -g | head -1)
editor_min=$(printf '%s\n' "${EDITOR[@]}" | sort -g | head -1)
game_median=$(printf '%s\n' "${GAME[@]}" | median)
editor_median=$(printf '%s\n' "${EDITOR[@]}" | median)
echo "game:   min $game_min ms, median $game_median ms CPU per frame"
echo "editor: min $editor_min ms, median $editor_median ms CPU per frame"
awk -v e="$editor_median" -v g="$game_median" 'BEGIN { printf "editor_over_game=%.2f (target <= 1.5)\n", e / g }'
