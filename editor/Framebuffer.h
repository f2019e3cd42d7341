#pragma once
// The "FRAMEBUFFER" dock: the scene view. For now it shows the scene-view
// target fitted to the dock, as the game view does; the scene menu, the play
// row with "FULLSCREEN" and the gizmo go above and over that picture.
#include "editor/Dock.h"

namespace ENGINE {

class Framebuffer final : public Dock {
public:
    void Draw() override;
};

}  // namespace ENGINE
