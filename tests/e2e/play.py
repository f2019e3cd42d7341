#!/usr/bin/env python3
"""The real game played from outside, start to quit, by two players at one keyboard.

Usage: play.py GAME_BINARY

Logo cards, film, main menu, how to play and back, options and back, start,
control selection with two keyboards, character selection for both, map
selection to an island, a match played for some seconds with both players'
keys, pause and resume, F1 to win, win screen, post-win Play again, a second
match won, post-win Quit then Yes. Follows the state lines, checks a
screenshot of every screen, the exit code, and that no file under Assets/
changed.
"""

import sys
import time

sys.dont_write_bytecode = True  # a test run leaves the checkout as it was
from mgdrive import Session, asset_hashes, compare_hashes

# Player 1 is the first keyboard layout, player 2 the second (README).
P1 = dict(up="w", down="s", left="a", right="d", attack="f", special="g")
P2 = dict(up="Up", down="Down", left="Left", right="Right", attack="slash", special="period")

W, H = 1280, 720
# The middle of the screen: the logo cards, the pause menu and the quit question.
MIDDLE = (W // 4, H // 4, 3 * W // 4, 3 * H // 4)
TOP = (0, 0, W, H // 5)
LOGO = (3 * W // 8, 5 * H // 12, 5 * W // 8, 7 * H // 12)  # the middle of a logo card

# What each kind of screen is made of: its own dominant colours, with about half
# the share they have in the game's pictures.
MENU_SKY = {"sky": (0.35, TOP), "sea": 0.35}  # the main menu and the character selection
PAPER = {"pale": 0.35}  # the how-to-play pages, also the control selection's rules
NAVY = {"navy": 0.4}  # options and the control selection
ARENA = {"green": 0.2, "sky": (0.35, TOP)}  # the Forest
POST_WIN = {"dusk": 0.08, "gold": 0.01}  # evening sky; the chosen button is gold


def play_match(game, seconds):
    """Both players run, jump, attack and use their specials for about `seconds`."""
    end = time.monotonic() + seconds
    moves = [("right", "left"), ("left", "right")]
    turn = 0
    while time.monotonic() < end:
        one, two = moves[turn % 2]
        game.down(P1[one], P2[two])
        time.sleep(0.4)
        game.tap(P1["up"], after=0)
        game.tap(P2["up"], after=0.1)
        game.tap(P1["attack"], after=0)
        game.tap(P2["attack"], after=0.2)
        if turn % 3 == 2:
            game.tap(P1["special"], after=0)
            game.tap(P2["special"], after=0.2)
        game.up(P1[one], P2[two])
        turn += 1
    game.release_all()


def win_and_reach_post_win(s, game, match_shot, label):
    with s.step(f"{label}: F1 gives player 1 the match"):
        game.tap("F1")
        game.wait_state(8, "WinScreen2")
        win = s.look(f"{label}-win-screen", covers={"sea": 0.3, "gold": 0.02}, previous=match_shot, differs=0.5)
    with s.step(f"{label}: post-win selection"):
        game.wait_state(9, "PostWinScreen", timeout=30)
        return s.look(f"{label}-post-win", covers=POST_WIN, previous=win, differs=0.5)


def main():
    before = asset_hashes()
    with Session("play") as s:
        with s.step("start"):
            game = s.start_game()
            game.wait_state(11, "Splash")
        with s.step("logo cards"):
            # Three seconds a card: look soon after each, Enter cuts it short.
            card = s.look("logo-1", settle=0.5, box=LOGO, covers={"black": 0.7})
            for i in (2, 3):
                game.tap("Return", after=0)
                card = s.look(f"logo-{i}", settle=0.5, box=LOGO, covers={"black": 0.7}, previous=card,
                              differs=0.1, differs_in=LOGO)
            game.tap("Return", after=0)
            card = s.look("title-card", settle=0.5, covers={"navy": 0.2, "gold": 0.03}, previous=card, differs=0.5)
            game.tap("Return", after=0)
        with s.step("film"):
            game.wait_state(15, "Cutscene")
            film = s.look("film", covers={"navy": 0.15}, previous=card, differs=0.5)
            game.tap("Escape")
        with s.step("main menu"):
            game.wait_state(0, "MainMenu")
            menu = s.look("main-menu", covers=dict(MENU_SKY, gold=0.01), previous=film, differs=0.5)
        with s.step("how to play and back"):
            game.tap(P1["down"])
            chosen = s.look("main-menu-how-to-play", settle=0.3, covers=MENU_SKY, previous=menu, differs=0.005,
                            differs_in=MIDDLE)
            game.tap("Return")
            game.wait_state(6, "HowToPlay")
            page = s.look("how-to-play", covers=PAPER, previous=chosen, differs=0.5)
            game.tap(P1["right"])
            page = s.look("how-to-play-2", covers=PAPER, previous=page, differs=0.1)
            game.tap("Escape")
            game.wait_state(0, "MainMenu")
            menu = s.look("main-menu-again", covers=MENU_SKY, previous=page, differs=0.5)
        with s.step("options and back"):
            game.tap(P1["down"])
            game.tap(P1["down"])
            game.tap("Return")
            game.wait_state(10, "Options")
            options = s.look("options", covers=NAVY, previous=menu, differs=0.5)
            game.tap("Escape")
            game.wait_state(0, "MainMenu")
            menu = s.look("main-menu-third", covers=MENU_SKY, previous=options, differs=0.5)
        with s.step("start"):
            game.tap("Return")
            game.wait_state(14, "ControlSelection")
            rules = s.look("control-selection-rules", covers=PAPER, previous=menu, differs=0.5)
        with s.step("control selection: two keyboards"):
            # Close the rules; seat 1 a keyboard, down, seat 2 a keyboard; Enter asks, Attack confirms.
            game.tap("Return", after=0.4)
            seats = s.look("control-selection-seats", covers=NAVY, previous=rules, differs=0.5)
            for key in (P1["attack"], P1["down"], P1["attack"]):
                game.tap(key, after=0.4)
            taken = s.look("control-selection-two-keyboards", settle=0.2, covers=NAVY, previous=seats,
                           differs=0.01, differs_in=MIDDLE)
            game.tap("Return", after=0.4)
            s.look("control-selection-confirm", covers=NAVY, previous=taken, differs=0.2, differs_in=MIDDLE)
            game.tap(P1["attack"])
            game.wait_state(12, "CharacterSelection")
            birds = s.look("character-selection", covers=MENU_SKY, previous=taken, differs=0.5)
        with s.step("character selection for both"):
            # Each player steers up onto the bird above their cursor while holding Attack.
            game.down(P1["up"], P1["attack"], P2["up"], P2["attack"])
            game.wait_state(13, "MapSelection", timeout=40)
            game.release_all()
            islands = s.look("map-selection", covers={"sea": 0.6}, previous=birds, differs=0.5)
        with s.step("map selection to an island"):
            # Sail up onto the Forest; Attack until it is taken.
            game.down(P1["up"])
            deadline = time.monotonic() + 40
            while game.no_state_within(0.1) and time.monotonic() < deadline:
                game.tap(P1["attack"], after=0.05)
            game.release_all()
            game.wait_state(1, "Forest4P", timeout=1)
            start = s.look("match-start", covers=ARENA, previous=islands, differs=0.5)
        with s.step("a match with both players' keys"):
            play_match(game, 8)
            match = s.look("match-played", covers=ARENA, previous=start, differs=0.01)
        with s.step("pause"):
            game.tap("Escape")
            paused = s.look("paused", covers={"gold": (0.03, MIDDLE)}, previous=match, differs=0.2,
                            differs_in=MIDDLE)
        with s.step("resume"):
            game.tap("Escape")
            match = s.look("resumed", covers=ARENA, previous=paused, differs=0.2, differs_in=MIDDLE)
            play_match(game, 2)
        post_win = win_and_reach_post_win(s, game, match, "first")
        with s.step("post-win: play again"):
            game.tap(P1["attack"])
            game.wait_state(1, "Forest4P")
            match = s.look("second-match", covers=ARENA, previous=post_win, differs=0.5)
            play_match(game, 3)
        post_win = win_and_reach_post_win(s, game, match, "second")
        with s.step("post-win: quit, then yes"):
            for _ in range(4):
                game.tap(P1["down"])
            game.tap(P1["attack"])
            s.look("quit-question", covers=POST_WIN, previous=post_win, differs=0.1, differs_in=MIDDLE)
            game.tap(P1["attack"], after=0)
            quit_at = time.monotonic()
            game.wait_state(17, "QUIT")
        with s.step("exit code"):
            code = game.wait_exit(10)
            print(f"e2e:   ended with code {code} {time.monotonic() - quit_at:.1f}s after Yes", flush=True)
            s.expect(code == 0, f"the game ended with code {code}")
        with s.step("no file under Assets changed"):
            changes = compare_hashes(before, asset_hashes())
            s.expect(not changes, "the run changed Assets/: " + ", ".join(changes))
    print("e2e: played through")


if __name__ == "__main__":
    main()
