#!/usr/bin/env bash
# Usage: tools/soak.sh SECONDS
#
# Runs the real game for SECONDS under a private Xvfb while random keys of the
# four keyboard schemes (and Return) go to its window and virtual pads plug in,
# press random buttons and pull out again (MG_SOAK_VIRTUAL_PADS=1, see
# platform/VirtualPads.cpp). It exercises whatever screens the game has. Fails
# when the game dies, stops answering, or its memory grows by more than 10 %:
#   - dies: the process ends with a signal or a non-zero code. Ending with 0 by
#     itself (a menu's Quit) is no fault: the game is started again.
#   - stops answering: for 10 s its main thread neither sleeps nor waits (its
#     voluntary context switches stand still: frames wait for the 60 Hz tick,
#     and an inactive window waits for events), or its window can no longer be
#     reached (xprop).
#   - memory: the resident set (VmRSS) at the end against the one at the end of
#     the first minute; runs shorter than two minutes compare against the value
#     at half time, since a shorter first stretch would still be loading.
# The game runs in a scratch copy of the working tree (a copy of Assets and
# per-user folders inside it), so the repository is not written.
# The binary: $MG_SOAK_BINARY, else build-test/marrowgale, else build/marrowgale
# (built here as run.sh builds it when neither exists).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

DURATION=${1:?usage: tools/soak.sh SECONDS}
[ "$DURATION" -ge 10 ] || { echo "soak: at least 10 seconds" >&2; exit 2; }

# A display of our own, whatever DISPLAY says.
if [ -z "${MG_SOAK_IN_XVFB:-}" ]; then
    ./cmake/install-deps.sh
    exec env MG_SOAK_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi

BINARY=${MG_SOAK_BINARY:-}
if [ -z "$BINARY" ]; then
    for candidate in build-test/marrowgale build/marrowgale; do
        [ -x "$candidate" ] && { BINARY=$ROOT/$candidate; break; }
    done
fi
if [ -z "$BINARY" ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DMG_BUILD_TESTS=OFF -DMG_BUILD_BENCH=OFF >/dev/null
    cmake --build build --target marrowgale
    BINARY=$ROOT/build/marrowgale
fi
case $BINARY in /*) ;; *) BINARY=$ROOT/$BINARY ;; esac

. "$ROOT/tools/scratch-game.sh"
mg_make_scratch soak


# The schemes' keys (engine/input/ControlScheme.h) as X key names, and Return.
KEYS=(f g w s a d e
      slash period Up Down Left Right Control_R
      b n z x c v m
      KP_7 KP_9 KP_8 KP_5 KP_4 KP_6 KP_3
      Return)

fail() {
    echo "SOAK FAILED after $(( $(date +%s) - START ))s: $*"
    echo "-- last lines of the game's output --"
    tail -20 "$WORK/game.log" 2>/dev/null || true
    exit 1
}

WINDOW=""
start_game() {
    (cd "$WORK" && exec env APPDATA="$WORK/appdata" SDL_AUDIODRIVER=dummy MG_SOAK_VIRTUAL_PADS=1 \
        "$BINARY" >>"$WORK/game.log" 2>&1 </dev/null) &
    GAME_PID=$!
    WINDOW=""
    for _ in $(seq 300); do
        WINDOW=$(xdotool search --all --pid "$GAME_PID" --name '^Marrowgale$' 2>/dev/null | head -1 || true)
        [ -n "$WINDOW" ] && break
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before it showed its window"
        sleep 0.1
    done
    [ -n "$WINDOW" ] || fail "no window titled Marrowgale within 30 s"
    # No window manager here: point at the window and give it the focus.
    xdotool mousemove 640 360 windowfocus "$WINDOW" 2>/dev/null || true
}

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$GAME_PID/status" 2>/dev/null || echo 0; }
switches() { awk '/^voluntary_ctxt_switches:/ {print $2}' "/proc/$GAME_PID/task/$GAME_PID/status" 2>/dev/null || echo 0; }

START=$(date +%s)
END=$((START + DURATION))
if [ "$DURATION" -ge 120 ]; then BASE_AT=$((START + 60)); else BASE_AT=$((START + DURATION / 2)); fi
BASE_RSS=""
PEAK_RSS=0
RESTARTS=0
KEYS_SENT=0
start_game
LAST_SWITCHES=$(switches)
LAST_PROGRESS=$(date +%s)
LAST_CHECK=0
HELD=()

while [ "$(date +%s)" -lt "$END" ]; do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
        status=0
        wait "$GAME_PID" || status=$?
        [ "$status" -eq 0 ] || fail "the game died (exit status $status)"
        echo "soak: the game quit by itself; starting it again"
        RESTARTS=$((RESTARTS + 1))
        BASE_RSS=""
        [ "$BASE_AT" -lt "$(date +%s)" ] && BASE_AT=$(( $(date +%s) + (END - $(date +%s)) / 2 ))
        start_game
        LAST_SWITCHES=$(switches)
        LAST_PROGRESS=$(date +%s)
        HELD=()
        continue
    fi

    # A few keys go down, the oldest come up again: presses, holds and releases.
    key=${KEYS[RANDOM % ${#KEYS[@]}]}
    xdotool keydown "$key" 2>/dev/null || true
    HELD+=("$key")
    KEYS_SENT=$((KEYS_SENT + 1))
    if [ ${#HELD[@]} -gt $((RANDOM % 3)) ]; then
        xdotool keyup "${HELD[0]}" 2>/dev/null || true
        HELD=("${HELD[@]:1}")
    fi
    sleep "0.0$((RANDOM % 9 + 1))"

    now=$(date +%s)
    [ "$now" -eq "$LAST_CHECK" ] && continue
    LAST_CHECK=$now
    current=$(switches)
    if [ "$current" != "$LAST_SWITCHES" ]; then
        LAST_SWITCHES=$current
        LAST_PROGRESS=$now
    elif [ $((now - LAST_PROGRESS)) -ge 10 ]; then
        fail "the game stopped answering (its main thread has not waited for 10 s)"
    fi
    if ! xprop -id "$WINDOW" WM_NAME >/dev/null 2>&1; then
        kill -0 "$GAME_PID" 2>/dev/null && fail "its window can no longer be reached"
        continue  # it ended: the top of the loop tells how
    fi
    rss=$(rss_kb)
    [ "$rss" -gt "$PEAK_RSS" ] && PEAK_RSS=$rss
    if [ -z "$BASE_RSS" ] && [ "$now" -ge "$BASE_AT" ]; then
        BASE_RSS=$rss
        echo "soak: resident memory at $((now - START))s: ${rss} kB (the baseline)"
    fi
done

for key in "${HELD[@]}"; do xdotool keyup "$key" 2>/dev/null || true; done
kill -0 "$GAME_PID" 2>/dev/null || fail "the game died at the end of the run"
FINAL_RSS=$(rss_kb)
echo "soak: ${DURATION}s, ${KEYS_SENT} keys, ${RESTARTS} restarts; resident memory ${FINAL_RSS} kB at the end," \
     "baseline ${BASE_RSS:-none} kB, peak ${PEAK_RSS} kB"
if [ -n "$BASE_RSS" ] && [ "$FINAL_RSS" -gt $((BASE_RSS + BASE_RSS / 10)) ]; then
    fail "resident memory grew by more than 10 % (${BASE_RSS} kB -> ${FINAL_RSS} kB)"
fi
echo "Soak passed."
