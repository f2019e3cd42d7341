/*
 * Looks up a system in the running core engine afresh on every call and lends out a raw pointer to
 * it. The engine's unique_ptr keeps ownership, so callers must not delete the result.
 */
#include "game/common/EngineServices.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/CoreEngine.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/physics/PhysicSystem.h"

namespace GAME {

namespace {

template <class System>
System* Of(std::unique_ptr<System> ENGINE::CoreEngine::*member)
{
    ENGINE::CoreEngine* engine = ENGINE::CoreEngine::Existing();
    // A system the engine holds empty also comes back as null.
    return engine ? (engine->*member).get() : nullptr;
}

}  // namespace

ENGINE::AudioSystem* Audio() { return Of(&ENGINE::CoreEngine::m_audioSystem); }
ENGINE::GraphicManager* Graphics() { return Of(&ENGINE::CoreEngine::m_graphicManager); }
ENGINE::PhysicSystem* Physics() { return Of(&ENGINE::CoreEngine::m_physicSystem); }
ENGINE::EntityManager* Entities() { return Of(&ENGINE::CoreEngine::m_entityManager); }
ENGINE::ComponentManager* Components() { return Of(&ENGINE::CoreEngine::m_componentManager); }

}  // namespace GAME
