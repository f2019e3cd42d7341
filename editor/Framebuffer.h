#pragma once
// The "FRAMEBUFFER" dock: the scene view, with the scene menu, play, stop and
// step, the "FULLSCREEN" box and the gizmo.
#include "editor/Dock.h"

namespace ENGINE {

class Framebuffer final : public Dock {
public:
    void Draw() override {}
};

}  // namespace ENGINE
