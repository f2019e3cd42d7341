#!/usr/bin/env bash
# Usage: tests/own-display.sh COMMAND [ARGS...]
#
# Runs COMMAND on an X display of its own (a private Xvfb at 1920 x 1080).
# The editor's tests drive the real window with keys and the pointer; on a
# display shared with other tests running at the same time, a window opened
# by another test takes the keyboard focus, and the GUI drops the keys and
# buttons of a window that lost it.
set -euo pipefail
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$number_file" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$number_file"' EXIT
for _ in $(seq 500); do
    [ -s "$number_file" ] && break
    kill -0 "$server" 2>/dev/null || { echo "own-display: Xvfb did not start" >&2; exit 1; }
    sleep 0.02
done
[ -s "$number_file" ] || { echo "own-display: Xvfb gave no display number" >&2; exit 1; }
DISPLAY=:$(head -n 1 "$number_file")
export DISPLAY
"$@"
