#include "engine/scene/ResourceManager.h"

namespace ENGINE {

ResourceManager* ResourceManager::GetInstance()
{
    static ResourceManager* instance = new ResourceManager();
    return instance;
}

void ResourceManager::LoadFolderTextures(const std::string&) {}
void ResourceManager::UnloadFolderTextures(const std::string&) {}
void ResourceManager::PrintReferences() {}
void ResourceManager::UnloadAll() {}

}  // namespace ENGINE
