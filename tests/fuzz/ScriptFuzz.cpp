// A Lua script attached to an entity that has every component, beside a second
// entity it can collide with: loaded as a scene load loads it (its Main runs),
// then three frames run its Update, physics and drawing, as in the game.
#include "FuzzSupport.h"

#include "engine/core/CoreEngine.h"
#include "engine/script/ECSScript.h"
#include "engine/ecs/EntityManager.h"
#include "engine/script/ScriptSystem.h"

namespace {

using ENGINE::ComponentType;

ENGINE::Entity* MakeEntity(std::initializer_list<ComponentType> components)
{
    ENGINE::EntityManager* entities = ENGINE::CoreEngine::GetEngine()->m_entityManager.get();
    ENGINE::Entity* entity = entities->CreateEntity();
    for (const ComponentType type : components) entities->_CreateComponent(entity, type);
    return entity;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::StartEngine(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::WriteTreeFile("Assets\\Script\\Input.lua", data, size);
    MakeEntity({ComponentType::TRANSFORM, ComponentType::CAMERA});
    ENGINE::Entity* scripted = MakeEntity({ComponentType::TRANSFORM, ComponentType::GRAPHICS, ComponentType::RIGID_BODY,
                                           ComponentType::COLLIDER, ComponentType::CAMERA, ComponentType::SCRIPTS,
                                           ComponentType::ANIMATION, ComponentType::TEXTING});
    MakeEntity({ComponentType::TRANSFORM, ComponentType::GRAPHICS, ComponentType::RIGID_BODY, ComponentType::COLLIDER});

    ENGINE::ScriptInstance script;
    script.m_name = "Input.lua";
    script.m_entityId = scripted->GetId();
    script.m_path = ENGINE::ScriptFolder() + script.m_name;
    scripted->GetScript()->GetScripts().push_back(std::move(script));

    ENGINE::CoreEngine::GetEngine()->m_scriptSystem->ReloadAllScripts();
    fuzzsupport::RunFrames(3);
    fuzzsupport::ResetWorld();
    return 0;
}
