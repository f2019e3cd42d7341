#pragma once
// How to play: two pages, flipped with Left and Right; Special, Enter or
// Escape goes back to the main menu.

namespace GAME {

void HowToPlayLoad();
void HowToPlayInit();
void HowToPlayUpdate();
void HowToPlayFree();
void HowToPlayUnload();

}  // namespace GAME
