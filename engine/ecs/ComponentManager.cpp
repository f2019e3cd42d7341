#include "engine/ecs/ComponentManager.h"

namespace ENGINE {

// Value-initialising the block zero-fills it before the members are built.
ComponentManager::ComponentManager() : m_block(new Block()) {}

ComponentManager::~ComponentManager() = default;

Component* ComponentManager::GetComponent(ComponentType type, int id)
{
    if (id < 0 || id >= kMaxEntities) return nullptr;
    Block& b = *m_block;
    switch (type) {
    case ComponentType::TRANSFORM: return &b.transform[id];
    case ComponentType::GRAPHICS: return &b.graphics[id];
    case ComponentType::RIGID_BODY: return &b.rigidBody[id];
    case ComponentType::COLLIDER: return &b.collider[id];
    case ComponentType::CAMERA: return &b.camera[id];
    case ComponentType::SCRIPTS: return &b.script[id];
    case ComponentType::ANIMATION: return &b.animator[id];
    case ComponentType::TEXTING: return &b.text[id];
    case ComponentType::AI: return &b.ai[id];
    }
    return nullptr;
}

}  // namespace ENGINE
