/*
 * Puts a scene's life cycle on top of the engine's systems: saving and loading go to the
 * Serializer, updates to the scripts and then physics, and unloading to the entity manager, which
 * holds the entities.
 */
#include "engine/scene/Scene.h"

#include <utility>

#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/ecs/EntityManager.h"
#include "engine/physics/PhysicSystem.h"
#include "engine/script/ScriptSystem.h"
#include "engine/scene/Serializer.h"

namespace ENGINE {

Scene::Scene(std::string name, std::string path, std::string file, int id)
    : m_name(std::move(name)), m_path(std::move(path)), m_file(std::move(file)), m_id(id)
{
}

bool Scene::_Save() { return Serializer::GetInstance()->_SaveScene(*this); }

void Scene::_SaveEntities() { Serializer::GetInstance()->_SerializeEntity(*this); }

void Scene::_Init() {}

bool Scene::_Load() { return Serializer::GetInstance()->_LoadScene(*this); }

void Scene::_Update(unsigned steps)
{
    CoreEngine* engine = CoreEngine::GetEngine();
    for (unsigned i = 0; i < steps; ++i) engine->m_scriptSystem->Update();
    engine->m_physicSystem->Update();
}

void Scene::_Free() {}

void Scene::_Unload()
{
    EntityManager* entities = CoreEngine::GetEngine()->m_entityManager.get();
    // Active entities may have inactive slots between them, so the whole index range is walked
    // instead of stopping at the first inactive one.
    for (int id = 0; id < kMaxEntities; ++id) {
        Entity* entity = entities->GetEntity(id);
        if (entity->IsActive()) entities->DeleteEntity(entity);
    }
    ConsoleLog("Scene::_Unload: Scene Unloaded.");
}

}  // namespace ENGINE
