// The configuration file, read as at start-up, and the same text as the
// fallback file read on its own.
#include "FuzzSupport.h"

#include "engine/core/Application.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/FileSystem.h"
#include "engine/scene/Serializer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::StartEngine(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ENGINE::CoreEngine* engine = ENGINE::CoreEngine::GetEngine();
    fuzzsupport::WriteTreeFile(engine->m_fileSystem->GetConfigFolder() + "\\Config.json", data, size);
    fuzzsupport::WriteTreeFile("Assets\\Config\\DefaultConfig.json", data, size);
    engine->m_serializer->LoadConfig();
    engine->m_serializer->LoadDefaultConfig();
    ENGINE::WindowWidth = 320;
    ENGINE::WindowHeight = 180;
    fuzzsupport::ResetWorld();
    return 0;
}
