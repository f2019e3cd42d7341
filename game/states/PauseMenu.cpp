#include "game/states/PauseMenu.h"

namespace GAME {

// The menu's pieces come with the arena states; until then pausing only stops play.
void ShowPauseMenu() {}
void HidePauseMenu() {}
void UpdatePauseMenu() {}

}  // namespace GAME
