#include "engine/graphics/GraphicManager.h"

namespace ENGINE {

// Sprites, cameras and the off-screen targets are drawn here once the renderer exists.
void GraphicManager::Init() {}
void GraphicManager::Draw(EntityManager*) {}
void GraphicManager::Destroy() {}

}  // namespace ENGINE
