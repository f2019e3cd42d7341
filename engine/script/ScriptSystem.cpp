#include "engine/script/ScriptSystem.h"

namespace ENGINE {

void ScriptSystem::Init() {}
void ScriptSystem::Update() {}
void ScriptSystem::ReloadAllScripts() {}

}  // namespace ENGINE
