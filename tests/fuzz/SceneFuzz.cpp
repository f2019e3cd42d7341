// A scene file as the scene loop meets it: the scene manager loads it (its
// entities, components, textures and scripts), two frames play it, and its
// entities are written back out as a save would write them.
#include "FuzzSupport.h"

#include "engine/core/CoreEngine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Serializer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::StartEngine(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ENGINE::CoreEngine* engine = ENGINE::CoreEngine::GetEngine();
    ENGINE::SceneManager* scenes = engine->m_sceneManager;
    fuzzsupport::WriteTreeFile("Assets\\Scene\\Fuzz.json", data, size);
    scenes->_AddScene("Fuzz");  // name, path and file back to the defaults the file may have changed
    scenes->_Update();
    fuzzsupport::RunFrames(2);

    ENGINE::JsonWriter writer;
    writer.StartObject();
    ENGINE::SerializeEntities(*engine->m_entityManager, writer);
    writer.EndObject();

    scenes->_UnloadScene();
    fuzzsupport::ResetWorld();
    return 0;
}
