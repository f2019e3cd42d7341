#pragma once
// What every screen repeats, in one place: finding its pieces among the active
// entities of its scene, showing and hiding groups of them, marking the
// selected button, reading keys, playing its sounds and rumbling the pads.
//
// The pieces are plain scene entities found by tag every time they are needed,
// so a screen owns none of them and a missing piece is simply not touched.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ControlScheme.h"

namespace ENGINE {
class Entity;
}

namespace GAME {

// ---- showing and hiding ----

// A hidden piece sits this far below its visible spot (larger y). Moving a
// group "up by 10" adds it to y and hides it; "down by 10" subtracts it and
// shows it.
inline constexpr float kMenuShift = 10.0f;

// Adds dy to the transform y of every active entity whose tag is one of the
// tags, in slot order. With stepPhysics, one physics step runs right after
// each entity moved (the pause menus advance the paused scene that way).
void MoveGroup(std::initializer_list<std::string_view> tags, float dy, bool stepPhysics = false);

// Whether the game alone fills the window (the graphics game-view flag): the
// screens animate and take some keys only then, never under the editor.
bool GameViewShown();

// ---- the selected button ----

struct MenuScale {
    float x;
    float y;
};

// One button a cursor can select: its tag, the cursor value that selects it,
// and its transform scale when not selected and when selected.
struct MenuItem {
    std::string_view tag;
    int item;
    MenuScale normal;
    MenuScale selected;
};

// The default colour of a button and the gold of the selected one.
inline constexpr float kMenuWhite[3] = {1.0f, 1.0f, 1.0f};
inline constexpr float kMenuGold[3] = {0.890625f, 0.8515625f, 0.39453f};

// While the game view is shown: every active entity tagged as one of the
// items (with a collider only, when colliderOnly) gets the item's normal scale
// and white, or its selected scale and gold when its item is the cursor.
void ApplyHighlight(std::span<const MenuItem> items, int cursor, bool colliderOnly);

// ---- keys ----

// The three key tests of the key table, by virtual-key code: down now and up
// before; down in both; down before and up now.
bool KeyPressed(int vk);
bool KeyHeld(int vk);
bool KeyReleased(int vk);

// Player numbers as the input maps count them: "player 1" is 0.
inline constexpr int kPlayer1 = 0;

// The key of a player's action in the scheme the player holds; key 0 (never
// down) for a scheme outside 0-3, which also reports Attack and Down.
std::uint8_t PlayerKey(int player, ENGINE::InputAction action);

// ---- sound, pads, requests ----

// A kept channel id before its first play: no channel has it, so it never
// reports as playing (0 is the run's first sound, whatever that was).
inline constexpr int kNoChannel = -1;

// The channels the screens keep across visits, for the whole run: the menu
// music (the main menu and the character selection keep it going) and the
// cutscene's music.
extern int MenuMusicChannel;
extern int CutsceneMusicChannel;

// Plays a sound by name, loading it first (without looping) when asked;
// returns the new channel id.
int PlayMenuSound(const std::string& name, bool loadFirst = false);

// Rumble of one pad, or of all four: strength and seconds as the pads take them.
void Rumble(int pad, float strength, float seconds);
void RumbleAllPads(float strength, float seconds);

// The pads' menu mapping (both special modes off).
void UseMenuPadMapping();

}  // namespace GAME
