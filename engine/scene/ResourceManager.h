#pragma once
// The registry of textures and shader programs, keyed by name with reference counts.
#include <string>

namespace ENGINE {

class ResourceManager {
public:
    static ResourceManager* GetInstance();

    void LoadFolderTextures(const std::string& folder);
    void UnloadFolderTextures(const std::string& folder);
    void PrintReferences();
    void UnloadAll();
};

}  // namespace ENGINE
