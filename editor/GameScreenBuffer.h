#pragma once
// The "GAMESCREEN" dock: the game as the players see it, the game-view target
// fitted to the dock with the screen's shape. It shows the game camera's
// picture whatever the scene view's camera does, and accepts no drops.
#include "editor/Dock.h"

namespace ENGINE {

class GameScreenBuffer final : public Dock {
public:
    void Draw() override;
};

}  // namespace ENGINE
