#pragma once
// What the script tests share: one temporary asset tree as the working
// directory (scripts go to its Assets/Script), the engine with its Lua API
// registered once, and helpers to attach scripts to entities and to read the
// engine log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/EntityManager.h"
#include "engine/script/ECSScript.h"
#include "engine/script/ScriptSystem.h"
#include "platform/Paths.h"
#include "support/TempAssetTree.h"

namespace scripttest {

inline testsupport::TempAssetTree& AssetTree()
{
    static testsupport::TempAssetTree tree;
    return tree;
}

// The asset tree first (the engine's file index reads the working directory
// when it is built), then the engine and the Lua API, once per test program.
inline ENGINE::CoreEngine* StartScripting()
{
    static ENGINE::CoreEngine* engine = [] {
        AssetTree();
        ENGINE::CoreEngine* e = ENGINE::CoreEngine::GetEngine();
        e->m_scriptSystem->Init();
        return e;
    }();
    return engine;
}

// The path the scene readers build for a script name: working directory +
// "\Assets\Script\" + name.
inline std::string ScriptPath(const std::string& name)
{
    return platform::WorkingDirectory() + "\\Assets\\Script\\" + name;
}

inline std::string WriteScript(const std::string& name, const std::string& text)
{
    AssetTree().Write("Assets\\Script\\" + name, text);
    return ScriptPath(name);
}

// An active entity with the given components and, when `scripts` is not empty,
// a script component holding those scripts (not loaded yet).
inline ENGINE::Entity* MakeEntity(const std::vector<ENGINE::ComponentType>& components,
                                  const std::vector<std::string>& scripts = {})
{
    ENGINE::EntityManager* entities = StartScripting()->m_entityManager.get();
    ENGINE::Entity* entity = entities->CreateEntity();
    for (ENGINE::ComponentType type : components) entities->_CreateComponent(entity, type);
    if (!scripts.empty()) {
        entities->_CreateComponent(entity, ENGINE::ComponentType::SCRIPTS);
        for (const std::string& name : scripts) {
            ENGINE::ScriptInstance instance;
            instance.m_name = name;
            instance.m_entityId = entity->GetId();
            instance.m_path = ScriptPath(name);
            entity->GetScript()->GetScripts().push_back(std::move(instance));
        }
    }
    return entity;
}

// Every entity back to free, without components or scripts.
inline void ClearEntities()
{
    ENGINE::EntityManager* entities = StartScripting()->m_entityManager.get();
    for (ENGINE::Entity& entity : entities->GetEntities()) {
        if (ENGINE::ECSScript* scripts = entity.GetScript()) scripts->GetScripts().clear();
        if (entity.IsActive()) entities->DeleteEntity(&entity);
        for (int type = 0; type < ENGINE::kComponentTypeCount; ++type)
            entity.RemoveComponent(static_cast<ENGINE::ComponentType>(type));
    }
}

// Lines of the engine log that contain `text`.
inline int CountLog(const std::string& text)
{
    int count = 0;
    for (const std::string& line : ENGINE::EngineLog)
        if (line.find(text) != std::string::npos) ++count;
    return count;
}

inline bool LogHas(const std::string& line)
{
    for (const std::string& entry : ENGINE::EngineLog)
        if (entry == line) return true;
    return false;
}

inline std::string LogText()
{
    std::string all;
    for (const std::string& line : ENGINE::EngineLog) all += line + "\n";
    return all;
}

}  // namespace scripttest
