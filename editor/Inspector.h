#pragma once
// The "INSPECTOR" dock: shows and edits the selected entity's information and
// components. It also shows the GUI library's demonstration window until the
// user closes it.
#include "editor/Dock.h"

namespace ENGINE {

class Inspector final : public Dock {
public:
    void Draw() override {}

    // Passed to the demonstration window, whose close button clears it.
    bool demoWindowOpen = true;
};

}  // namespace ENGINE
