#include "engine/physics/PhysicSystem.h"

namespace ENGINE {

void PhysicSystem::Update() {}

}  // namespace ENGINE
