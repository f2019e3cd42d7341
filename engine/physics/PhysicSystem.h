#pragma once
// One physics step per frame while the scene plays.

namespace ENGINE {

class PhysicSystem {
public:
    void Update();
};

}  // namespace ENGINE
