// A prefab file read into a fresh entity, as the game and the editor read one,
// then played for a frame and written back out.
#include "FuzzSupport.h"

#include "engine/core/CoreEngine.h"
#include "engine/ecs/EntityManager.h"
#include "engine/scene/Serializer.h"
#include "engine/script/ScriptSystem.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::StartEngine(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ENGINE::CoreEngine* engine = ENGINE::CoreEngine::GetEngine();
    fuzzsupport::WriteTreeFile("Assets\\Prefab\\Fuzz.prefab", data, size);
    ENGINE::Entity* entity = engine->m_entityManager->CreateEntity();
    engine->m_serializer->DeserializePrefab("Fuzz", entity);
    engine->m_scriptSystem->ReloadAllScripts();
    fuzzsupport::RunFrames(1);

    ENGINE::JsonWriter writer;
    writer.StartObject();
    engine->m_entityManager->SerializeArchetype(*entity, writer);
    writer.EndObject();

    fuzzsupport::ResetWorld();
    return 0;
}
