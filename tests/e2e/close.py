#!/usr/bin/env python3
"""The real game ended by a window close request, as a window manager sends it.

Usage: close.py GAME_BINARY

Started without MG_TRACE_STATES, the game prints no state lines; once its
logo cards show, WM_DELETE_WINDOW ends it with code 0 within a few seconds,
and no file under Assets/ changed.
"""

import sys
import time

sys.dont_write_bytecode = True  # a test run leaves the checkout as it was
from mgdrive import Session, asset_hashes, compare_hashes


def main():
    before = asset_hashes()
    with Session("close") as s:
        with s.step("start without state tracing"):
            game = s.start_game(trace=False)
            s.look("logo-card", settle=2.0, box=(480, 300, 800, 420), covers={"black": 0.7})
        with s.step("close request"):
            s.x.request_close(game.window)
            asked = time.monotonic()
            code = game.wait_exit(10)
            print(f"e2e:   ended with code {code} {time.monotonic() - asked:.1f}s after the request", flush=True)
            s.expect(code == 0, f"the game ended with code {code}")
        with s.step("no state lines without MG_TRACE_STATES"):
            game.stop()
            traced = [line for line in game.lines if line.startswith("state ")]
            s.expect(not traced, "state lines printed: " + "; ".join(traced))
        with s.step("no file under Assets changed"):
            changes = compare_hashes(before, asset_hashes())
            s.expect(not changes, "the run changed Assets/: " + ", ".join(changes))
    print("e2e: closed")


if __name__ == "__main__":
    main()
