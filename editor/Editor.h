#pragma once
// The in-game editor: its docks are drawn only while the game view flag is off.

namespace ENGINE {

class Editor {
public:
    void Init();
    void Update();
    void DestroyDocks();
};

}  // namespace ENGINE
