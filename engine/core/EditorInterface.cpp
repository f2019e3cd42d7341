#include "engine/core/EditorInterface.h"

#include "engine/core/FileSystem.h"
#include "engine/scene/Serializer.h"

namespace ENGINE {

int SelectedEntityId = 0;
int GizmoMode = 0;

void EditorInterface::Init()
{
    // The tag file's path is built from the current folder.
    FileSystem::GetInstance()->SetCurrentFolder("Assets");
    Serializer::GetInstance()->DeserializeTag();
}

}  // namespace ENGINE
