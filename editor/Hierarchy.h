#pragma once
// The "HIERARCHY" dock: the scene's entities, their selection and the gizmo's mode.
#include "editor/Dock.h"

namespace ENGINE {

class Hierarchy final : public Dock {
public:
    void Draw() override {}
};

}  // namespace ENGINE
