# Sourced by the tools that run the real game (screens.sh, soak.sh,
# editor_cost.sh): a scratch working folder for it and the clean-up that ends
# a game still running and removes the folder at exit, so a run leaves the
# repository as it was. Needs ROOT (the repository) set.
#
#   mg_make_scratch NAME   sets WORK: a new folder under ${TMPDIR:-/tmp} with a
#                          copy of Assets and an empty appdata/ for APPDATA
#   GAME_PID=$!            after starting the game, so the clean-up can end it

mg_remove_scratch() {
    if [ -n "${GAME_PID:-}" ] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill "$GAME_PID" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$GAME_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK"
}

mg_make_scratch() {
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/marrowgale-$1.XXXXXX")
    GAME_PID=""
    trap mg_remove_scratch EXIT
    # A copy, not links: the start-up scan follows no folder link out of the
    # asset tree, and the game writes its tag file at exit.
    mkdir -p "$WORK/appdata"
    cp -a "$ROOT/Assets" "$WORK/Assets"
}
