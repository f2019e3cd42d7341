#include "engine/core/AISystem.h"

namespace ENGINE {

void AISystem::Update() {}

}  // namespace ENGINE
