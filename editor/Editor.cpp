#include "editor/Editor.h"

#include "engine/scene/Serializer.h"

namespace ENGINE {

// The editor's start-up reads the tag file; its docks join later.
void Editor::Init() { Serializer::GetInstance()->DeserializeTag(); }
void Editor::Update() {}
void Editor::DestroyDocks() {}

}  // namespace ENGINE
