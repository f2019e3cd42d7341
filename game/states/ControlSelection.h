#pragma once
// The control selection: a two-page how-to-play pop-up first, then the seat
// editor; confirming the seats hands them to the input system and goes on to
// the character selection. There is no way back to the main menu from here.
#include <memory>

#include "game/states/SeatEditor.h"

namespace ENGINE {
class Entity;
}

namespace GAME {

// The screen from Load to Free; the pop-up from Init to Free (null when the
// entity pool was full).
extern std::unique_ptr<ControlSelectionScreen> CurrentControlScreen;
extern ENGINE::Entity* HowToPlayPopup;
extern bool HowToPlayPopupOpen;

void ControlSelectionLoad();
void ControlSelectionInit();
void ControlSelectionUpdate();
void ControlSelectionFree();
void ControlSelectionUnload();

}  // namespace GAME
