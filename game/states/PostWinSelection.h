#pragma once
// The post-win selection: after the win screen, play the same arena again,
// choose another map or other birds, go back to the main menu, or quit after
// a Yes or No question. Player 1 steers it, on key releases.

namespace GAME {

void PostWinSelectionLoad();
void PostWinSelectionInit();
void PostWinSelectionUpdate();
void PostWinSelectionFree();
void PostWinSelectionUnload();

}  // namespace GAME
