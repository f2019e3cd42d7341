#!/usr/bin/env bash
# Usage: tools/screens.sh [OUT_DIR]
#
# Plays through every screen of the real game under a private Xvfb, pressing
# keys as a player does (xdotool), takes a screenshot of each (ImageMagick
# `import`) and puts them on one contact sheet (`montage`). Everything goes to
# OUT_DIR, by default a new folder under ${TMPDIR:-/tmp}; the game runs in a
# scratch copy of the working tree (a copy of Assets and
# per-user folders inside it), so the repository is not written.
# The binary: $MG_SCREENS_BINARY, else build-test/marrowgale, else build/marrowgale.
# Needs imagemagick (for import and montage) besides the test tools.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

if [ -z "${MG_SCREENS_IN_XVFB:-}" ]; then
    for tool in import montage xdotool xvfb-run; do
        command -v "$tool" >/dev/null || { echo "screens: $tool is missing (apt install imagemagick xdotool xvfb)" >&2; exit 2; }
    done
    exec env MG_SCREENS_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi

OUT=${1:-$(mktemp -d "${TMPDIR:-/tmp}/marrowgale-screens.XXXXXX")}
mkdir -p "$OUT"
BINARY=${MG_SCREENS_BINARY:-}
if [ -z "$BINARY" ]; then
    for candidate in build-test/marrowgale build/marrowgale; do
        [ -x "$candidate" ] && { BINARY=$ROOT/$candidate; break; }
    done
fi
[ -n "$BINARY" ] || { echo "screens: build the game first (./run.sh or ./test.sh)" >&2; exit 2; }
case $BINARY in /*) ;; *) BINARY=$ROOT/$BINARY ;; esac

. "$ROOT/tools/scratch-game.sh"
mg_make_scratch screens-run


(cd "$WORK" && exec env APPDATA="$WORK/appdata" SDL_AUDIODRIVER=dummy "$BINARY" >"$OUT/game.log" 2>&1 </dev/null) &
GAME_PID=$!
WINDOW=""
for _ in $(seq 300); do
    WINDOW=$(xdotool search --all --pid "$GAME_PID" --name '^Marrowgale$' 2>/dev/null | head -1 || true)
    [ -n "$WINDOW" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || { echo "screens: the game ended before it showed its window" >&2; exit 1; }
    sleep 0.1
done
[ -n "$WINDOW" ] || { echo "screens: no window titled Marrowgale within 30 s" >&2; exit 1; }
xdotool mousemove 1279 719 windowfocus "$WINDOW" 2>/dev/null || true

alive() { kill -0 "$GAME_PID" 2>/dev/null || { echo "screens: the game ended early; see $OUT/game.log" >&2; exit 1; }; }
# A key pressed as a player presses it: down for a few frames, then up.
press() {
    for key in "$@"; do
        alive
        xdotool keydown "$key"
        sleep 0.12
        xdotool keyup "$key"
        sleep 0.25
    done
}
# Keys held together for SECONDS (the first ones go down first).
hold() {
    local seconds=$1
    shift
    alive
    for key in "$@"; do xdotool keydown "$key"; done
    sleep "$seconds"
    for key in "$@"; do xdotool keyup "$key"; done
    sleep 0.2
}
SHOTS=()
shot() {
    alive
    sleep "${2:-1}"
    import -window root "$OUT/$1.png"
    SHOTS+=("$OUT/$1.png")
}

# Splash cards, then the film.
shot 01-splash-1 1.5
press f; shot 02-splash-2 0.5
press f; shot 03-splash-3 0.5
press f; shot 04-splash-4 0.5
press f; shot 05-film-start 1.5
shot 06-film-5s 3.5
shot 07-film-10s 5
shot 08-film-20s 10
shot 09-film-32s 12
press f; shot 10-main-menu 1.5

# How to play, options (both sides and the confirm pop-up), credits, the quit question.
press s f; shot 11-how-to-play-1
press d; shot 12-how-to-play-2
press g; sleep 1
press s s f; shot 13-options-settings
press d; shot 14-options-seats
press f s f Return; shot 15-options-confirm
press Escape; sleep 1
press s s s f; shot 16-credits
press f f f f f; sleep 1
press s s s s f; shot 17-main-menu-quit
press s f; sleep 0.5

# Control selection: the rules pop-up, the seats, the confirm pop-up.
press f; shot 18-control-rules-1 1.5
press d; shot 19-control-rules-2
press f; shot 20-control-seats
press f s f Return; shot 21-control-confirm
press f; shot 22-character-selection 1.5

# Character selection: the two info pages, then both players pick (player 1
# walks up to the Teal, player 2 to the Cassowary, each holding Attack).
press e; shot 23-character-info-1
press d; shot 24-character-info-2
press g; sleep 0.5
hold 0.9 f slash w Up
shot 25-character-picked 0.3
shot 26-map-selection 4.5

# Map selection: sail up to the Forest (the map scrolls) and land.
hold 1.2 w; shot 27-map-forest 0.3
press f; shot 28-arena 4

# The pause menu and its how-to-play page, then the match won at once (F1),
# the win screen and the choices after it.
press Escape; shot 29-pause 0.5
press s s f; shot 30-pause-how-to-play 0.5
press f; sleep 0.3
press Escape; sleep 0.5
press F1; shot 31-win-start 1.5
shot 32-win-medal 4
shot 33-win-end 1.2
shot 34-post-win 6

# Another map: sail backwards until the map has scrolled to its end.
press s f; shot 35-map-again 3
hold 4 s; shot 36-map-scrolled 0.3

FONT=/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
[ -f "$FONT" ] || FONT=""
montage ${FONT:+-font "$FONT"} -label '%t' "${SHOTS[@]}" -tile 6x -geometry 384x216+4+4 "$OUT/contact-sheet.png"
echo "screens: ${#SHOTS[@]} screenshots and the contact sheet in $OUT (contact-sheet.png)"
