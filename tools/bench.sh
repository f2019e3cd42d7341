#!/usr/bin/env bash
# Builds the benchmarks (build-test, as ./test.sh configures it) and runs the
# ones whose counters are the frame-cost ratios, each against its peer in the
# same run, under Xvfb with SDL's dummy audio. Extra arguments go to every
# benchmark program (e.g. --benchmark_repetitions=3).
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-test -j "${MG_BENCH_JOBS:-8}" --target bench_render_bench bench_match_bench bench_script_bench bench_ecs_bench
run() {
    local program=$1 filter=$2; shift 2
    xvfb-run -a -s "-screen 0 1920x1080x24" "build-test/bench/$program" --benchmark_filter="$filter" "$@"
}
run bench_render_bench 'EngineVsSdl|EditorOverGame' "$@"
run bench_match_bench 'ForestMatch4P|ForestFrameDrawn|MatchAt60Hz' "$@"
run bench_script_bench 'SetPosX_BoundVsRaw' "$@"
run bench_ecs_bench 'LoadSceneVsRapidJson' "$@"
