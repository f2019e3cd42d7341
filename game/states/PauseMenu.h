#pragma once
// The arenas' pause menu: its pieces are entities of the arena scene, shown and
// hidden by moving them 10 units in y.

namespace GAME {

void ShowPauseMenu();
void HidePauseMenu();
void UpdatePauseMenu();

}  // namespace GAME
