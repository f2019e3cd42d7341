#pragma once
// Equips every active entity tagged "Enemy", every frame.

namespace ENGINE {

class AISystem {
public:
    void Update();
};

}  // namespace ENGINE
