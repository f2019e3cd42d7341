// The editor's tag file: read as the editor reads it at start, then written
// back as shutdown writes it.
#include "FuzzSupport.h"

#include "editor/Editor.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/scene/Serializer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::StartEngine(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ENGINE::CoreEngine* engine = ENGINE::CoreEngine::GetEngine();
    fuzzsupport::WriteTreeFile("Assets\\Editor\\Tags\\EditorTags.json", data, size);
    engine->m_editor->Init();  // from "Assets", the editor's start-up folder
    engine->m_serializer->_SerializeTag();
    ENGINE::ResetTagList();
    fuzzsupport::ResetWorld();
    return 0;
}
