#!/usr/bin/env python3
"""The real program with --editor, used from outside with the mouse and the keyboard.

Usage: editor.py GAME_BINARY

Runs in a scratch copy of Assets/ (the editor writes scenes there and its
layout beside it). The seven docks appear in their first layout; the game
reaches its main menu; STOP; a click on "Title" in the hierarchy selects it; a
position typed into the inspector moves the title in the scene view's picture
(and the game view's); File > Save writes Assets/Scene/MainMenu.json with it;
a close request ends the run with code 0. A second --editor run reads the
layout back, reaches the main menu from the saved file and shows the title
where it was put, in both views and in the inspector. The checkout stays as it
was.

Every place clicked is where the first layout puts it on the 1280 x 720 display
(the GUI library's default font and style); each click is checked by what it
changes on the screen.
"""

import json
import os
import sys
import time

sys.dont_write_bytecode = True  # a test run leaves the checkout as it was
from mgdrive import SCREEN_H, SCREEN_W, SOURCE_DIR, Session, asset_hashes, compare_hashes, scratch_tree

W, H = SCREEN_W, SCREEN_H


def edge(share):
    return int(share + 0.5)


# The first layout (README, "The editor"): column edges at a fifth and three
# quarters of the width, the views split in the middle, the lower row at 65 %
# of the height, the profiler under the hierarchy at 60 %.
X1, X2 = edge(0.2 * W), edge(0.75 * W)
XM = edge((0.2 + 0.75) / 2 * W)
XB = edge((0.2 + 0.6 * 0.55) * W)
Y1, Y2 = edge(0.6 * H), edge(0.65 * H)
DOCKS = {  # title: (x0, y0, x1, y1)
    "HIERARCHY": (0, 0, X1, Y1),
    "PROFILER": (0, Y1, X1, H),
    "FRAMEBUFFER": (X1, 0, XM, Y2),
    "GAMESCREEN": (XM, 0, X2, Y2),
    "INSPECTOR": (X2, 0, W, H),
    "FILEMANAGER": (X1, Y2, XB, H),
    "CONSOLE": (XB, Y2, X2, H),
}
TAB_HEIGHT = 19  # a dock's tab bar: the default font (13 pixels) and frame padding


# Inside the views' pictures, which keep the screen's shape: the scene view's
# below its menu and play row (y 190 to 380), the game view's mid-dock (156 to 347).
SCENE_VIEW = (X1 + 20, 200, XM - 20, 370)
GAME_VIEW = (XM + 20, 160, X2 - 20, 340)
INSPECTOR = (X2 + 8, 30, W - 16, 600)  # object information and the panels
# Places in the docks, from their top-left corners.
STOP = (X1 + 173, 77)
FILE_MENU = (X1 + 26, 28)
FILE_SAVE = (X1 + 40, 87)  # "Save", the third entry of the File menu
HIERARCHY_ROW0 = 118  # "Main Camera"; one line is 17 pixels
TITLE_ROW = HIERARCHY_ROW0 + 2 * 17  # "Title", entity 2 of the main menu
POSITION_Y = (X2 + 146, 196)  # the transform panel's "Y###posY"
POSITION_Y_FIELD = (X2 + 108, 188, X2 + 186, 205)
AWAY = (120, 380)  # an empty part of the hierarchy: the pointer hovers nothing there

TITLE_Y = 0.0  # where the title goes: the middle of the screen, which the scene view shows


def tab_colour(r, g, b):
    # The GUI's tab blues (focused or not); the tab's title is white.
    return (b > r + 30 and b > 90) or min(r, g, b) > 200


def dark(r, g, b):
    return max(r, g, b) < 60


def check_docks(s, shot):
    """Each dock's tab at its tile's top-left corner, its window's dark body below."""
    notes, failures = [], []
    for title, (x0, y0, x1, y1) in DOCKS.items():
        tab = shot.share(tab_colour, (x0 + 20, y0 + 3, x0 + 64, y0 + TAB_HEIGHT - 3))
        body = shot.share(dark, (x0 + 4, y0 + TAB_HEIGHT + 4, x1 - 4, y1 - 4))
        notes.append(f"{title} tab {tab:.0%} body {body:.0%}")
        if tab < 0.6:
            failures.append(f"no tab for {title} at ({x0}, {y0}): {tab:.0%} tab colours")
        if body < 0.3:
            failures.append(f"{title}'s window is not there: {body:.0%} of it dark")
    # Between the tiles, the dock space's splitters: nothing of the game's picture.
    for x in (X1, XM, X2):
        column = shot.share(lambda r, g, b: max(r, g, b) < 90, (x - 3, 40, x + 3, Y2 - 10))
        if column < 0.9:
            failures.append(f"no border between the docks at x = {x}")
    print("e2e:   " + ", ".join(notes), flush=True)
    s.expect(not failures, "; ".join(failures))


def region_change(s, label, before, after, box, least=None, most=None):
    # Every pixel: a changed number in a field is a few thin strokes.
    changed = after.difference(before, box, step=1)
    print(f"e2e:   {label}: {changed:.0%} changed", flush=True)
    if least is not None:
        s.expect(changed >= least, f"{label}: only {changed:.0%} changed (at least {least:.0%} expected)")
    if most is not None:
        s.expect(changed <= most, f"{label}: {changed:.0%} changed (at most {most:.0%} expected)")


def to_main_menu(s, game, label):
    """From the logo cards, which Enter cuts short, and the film, which Escape ends, as a player does."""
    for _ in range(4):
        game.tap("Return", after=0.5)
    game.wait_state(15, "Cutscene")
    game.tap("Escape")
    game.wait_state(0, "MainMenu")
    # The menu's sky fills the upper game view whatever the scene view shows.
    return s.look(label, settle=1.5, box=SCENE_VIEW, covers={"sky": (0.2, GAME_VIEW)})


def title_entry(scene_file):
    with open(scene_file) as f:
        scene = json.load(f)
    titles = [e for e in scene.get("ENTITY", []) if e.get("NAME") == "Title"]
    return titles[0] if len(titles) == 1 else None


def click_title(s, game, before, label):
    game.click(60, TITLE_ROW)
    shot = s.look(label, settle=0.5)
    # The line is highlighted across the list, and the inspector shows another entity.
    highlight = shot.share(lambda r, g, b: b > r + 60 and b > 120, (40, TITLE_ROW - 5, X1 - 40, TITLE_ROW + 5))
    print(f"e2e:   Title's line {highlight:.0%} highlighted", flush=True)
    s.expect(highlight > 0.6, f"the line of Title (y = {TITLE_ROW}) is not highlighted after the click")
    region_change(s, "inspector", before, shot, INSPECTOR, least=0.02)
    return shot


def close(s, game):
    s.x.request_close(game.window)
    code = game.wait_exit(10)
    s.expect(code == 0, f"the editor run ended with code {code}")


def main():
    before = asset_hashes()
    layout = os.path.join(SOURCE_DIR, "imgui.ini")
    layout_before = os.path.exists(layout) and open(layout, "rb").read()
    with Session("editor") as s:
        tree = scratch_tree(s.folder)
        saved = os.path.join(tree, "Assets", "Scene", "MainMenu.json")
        tree_before = asset_hashes(tree)
        with open(saved, "rb") as f:
            saved_before = f.read()
        original = title_entry(saved)
        s.expect(original is not None, "Assets/Scene/MainMenu.json holds no single entity named Title")
        s.expect(abs(original["TRANSFORM"]["POSITION"][1] - TITLE_Y) > 1.0, "the title already sits mid-screen")

        with s.step("start with --editor: the docks appear"):
            game = s.start_game("--editor", cwd=tree)
            game.wait_state(11, "Splash")
            docks = s.look("docks", settle=1.5)
            check_docks(s, docks)
        with s.step("the game reaches its main menu under the editor"):
            menu = to_main_menu(s, game, "main-menu")
            s.look("main-menu-game-view", settle=0, box=GAME_VIEW, covers={"sky": (0.2, GAME_VIEW)})
        with s.step("STOP"):
            # Stopped, the menu reads no keys: what is typed below is the editor's alone.
            game.click(*STOP)
            s.expect(game.no_state_within(0.5), f"a state change after STOP: {game.states[-1]}")
            stopped = s.screenshot("stopped")
        with s.step("a click selects Title in the hierarchy"):
            selected = click_title(s, game, stopped, "title-selected")
        with s.step("a position typed in the inspector shows in the scene view"):
            # Ctrl+click makes the drag field a text field with its text selected.
            game.down("Control_L")
            game.click(*POSITION_Y)
            game.up("Control_L")
            game.type_text(f"{TITLE_Y:g}")
            game.tap("Return", after=0.2)
            s.x.move_mouse(*AWAY)
            moved = s.look("title-moved", settle=0.5, box=SCENE_VIEW)
            region_change(s, "scene view", selected, moved, SCENE_VIEW, least=0.1)
            region_change(s, "game view", selected, moved, GAME_VIEW, least=0.05)
            region_change(s, "the position's field", selected, moved, POSITION_Y_FIELD, least=0.05)
        with s.step("File > Save writes the scene"):
            game.click(*FILE_MENU)
            time.sleep(0.3)
            s.screenshot("file-menu")
            game.click(*FILE_SAVE)
            time.sleep(0.5)
            with open(saved, "rb") as f:
                s.expect(f.read() != saved_before, "Assets/Scene/MainMenu.json is unchanged after File > Save")
            title = title_entry(saved)
            s.expect(title is not None, "the saved scene holds no single Title")
            position = title["TRANSFORM"]["POSITION"]
            print(f"e2e:   saved Title at {position}", flush=True)
            s.expect(abs(position[1] - TITLE_Y) < 1e-4 and abs(position[0] - original["TRANSFORM"]["POSITION"][0])
                     < 1e-4, f"the saved Title sits at {position}, not at y = {TITLE_Y}")
            changes = compare_hashes(tree_before, asset_hashes(tree))
            s.expect(changes == ["changed Scene/MainMenu.json"], "the save changed " + ", ".join(changes))
        with s.step("a close request ends the editor run"):
            close(s, game)
            s.expect(os.path.exists(os.path.join(tree, "imgui.ini")), "no imgui.ini written in the working folder")

        with s.step("restart with --editor: the layout comes back"):
            again = s.start_game("--editor", cwd=tree)
            again.wait_state(11, "Splash")
            check_docks(s, s.look("docks-again", settle=1.5))
        with s.step("restart: the saved scene shows the title where it was put"):
            reopened = to_main_menu(s, again, "main-menu-again")
            # The same picture as after the edit in both views (the gizmo of
            # entity 0 sits where Title's sat), not the one before it.
            region_change(s, "scene view against the edit", moved, reopened, SCENE_VIEW, most=0.05)
            region_change(s, "scene view against the first run", menu, reopened, SCENE_VIEW, least=0.1)
            region_change(s, "game view against the edit", moved, reopened, GAME_VIEW, most=0.05)
        with s.step("restart: the inspector shows the saved position"):
            click_title(s, again, reopened, "title-selected-again")
            s.x.move_mouse(*AWAY)
            shot = s.look("title-selected-again-unhovered", settle=0.5)
            region_change(s, "inspector against the edit", moved, shot, INSPECTOR, most=0.002)
            region_change(s, "the position's field against the first run", selected, shot, POSITION_Y_FIELD,
                          least=0.05)
        with s.step("restart: a close request ends it"):
            close(s, again)

        with s.step("the checkout is unchanged"):
            changes = compare_hashes(before, asset_hashes())
            s.expect(not changes, "the runs changed Assets/: " + ", ".join(changes))
            layout_after = os.path.exists(layout) and open(layout, "rb").read()
            s.expect(layout_after == layout_before, "the runs wrote imgui.ini in the repository root")
    print("e2e: edited, saved and reopened")


if __name__ == "__main__":
    main()
