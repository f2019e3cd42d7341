#pragma once
// The engine's world for the editor's dock tests, headless: the engine built
// afresh in a temporary asset tree (so saved files land there), every entity
// inactive, no selection, textures by name only (no GL).
#include <algorithm>
#include <string>

#include "engine/core/CoreEngine.h"
#include "engine/core/EditorInterface.h"
#include "engine/core/EngineLog.h"
#include "engine/core/FileSystem.h"
#include "engine/ecs/EntityManager.h"
#include "engine/scene/ResourceManager.h"
#include "support/TempAssetTree.h"

namespace testsupport {

class EditorWorld {
public:
    EditorWorld()
    {
        // The file index is built where the engine starts: start it in the tree.
        ENGINE::CoreEngine::DestroyEngine();
        ENGINE::FileSystem::DestroyInstance();
        ENGINE::ResourceManager::DestroyInstance();
        ENGINE::ResourceManager::GetInstance()->SetNameOnly(true);
        engine = ENGINE::CoreEngine::GetEngine();
        entities = engine->m_entityManager.get();
        for (ENGINE::Entity& entity : entities->GetEntities())
            if (entity.IsActive()) entities->DeleteEntity(&entity);
        ENGINE::SelectedEntityId = 0;
        ENGINE::GizmoMode = 0;
        ENGINE::EngineLog.clear();
    }
    ~EditorWorld()
    {
        ENGINE::CoreEngine::DestroyEngine();
        ENGINE::FileSystem::DestroyInstance();
        ENGINE::ResourceManager::DestroyInstance();
    }
    EditorWorld(const EditorWorld&) = delete;
    EditorWorld& operator=(const EditorWorld&) = delete;

    static bool Logged(const std::string& line)
    {
        return std::find(ENGINE::EngineLog.begin(), ENGINE::EngineLog.end(), line) != ENGINE::EngineLog.end();
    }

    TempAssetTree tree;  // first: the engine starts inside it
    ENGINE::CoreEngine* engine = nullptr;
    ENGINE::EntityManager* entities = nullptr;
};

}  // namespace testsupport
