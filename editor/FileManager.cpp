/*
 * Constructing the dock sets the shared FileSystem's folder, which Editor::Init's later tag
 * loading needs.
 */
#include "editor/FileManager.h"

#include "engine/core/FileSystem.h"

namespace ENGINE {

FileManager::FileManager() { FileSystem::GetInstance()->SetCurrentFolder("Assets"); }

}  // namespace ENGINE
