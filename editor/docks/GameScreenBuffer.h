#pragma once
// The "GAMESCREEN" dock: the game as the players see it, the game-view target
// fitted to the dock with the screen's shape. It shows the game camera's
// picture whatever the scene view's camera does, and accepts no drops.
#include "editor/Dock.h"
#include "editor/docks/SceneImage.h"

namespace ENGINE {

class GameScreenBuffer final : public Dock {
public:
    void Draw() override;

    // The picture's rectangle in the last frame that drew the dock
    // (window-relative; empty when the dock is too small).
    const SceneImageRect& ImageRect() const { return m_image; }

private:
    SceneImageRect m_image;
};

}  // namespace ENGINE
