#include "editor/Editor.h"

#include "engine/core/FileSystem.h"
#include "engine/scene/Serializer.h"

namespace ENGINE {

// The file manager dock makes "Assets" the current folder when it is created;
// the tag file is then found under it.
void Editor::Init()
{
    FileSystem::GetInstance()->SetCurrentFolder("Assets");
    Serializer::GetInstance()->DeserializeTag();
}

void Editor::Update() {}
void Editor::DestroyDocks() {}

}  // namespace ENGINE
