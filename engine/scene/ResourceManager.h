#pragma once
// The registry of GPU resources (textures and shader programs) by name, with
// reference counts. A resource lives while its count is above 0; the entry that
// brings it to 0 destroys it, GL object included. Several entries may share a
// name (two folders with a file of the same name): lookups by name find the
// oldest. Its log lines call it "ResourceMgr" or "ResourceManager".
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/ProcessWide.h"
#include "engine/graphics/Resource.h"
#include "engine/scene/Json.h"
#include "engine/scene/ResourceHandle.h"

namespace ENGINE {

class ResTexture;
class ResShader;

class ResourceManager {
public:
    // The process-wide instance, created on first use; DestroyInstance destroys
    // every resource and frees it (the next GetInstance makes a new one).
    static ResourceManager* GetInstance();
    static void DestroyInstance();

    // Registers a resource. False when it is null, its path does not exist, or
    // an entry of that name has the same path (that entry gains a reference);
    // the refused resource is destroyed.
    bool _Add(std::unique_ptr<Resource> resource);

    // The first texture / shader of that name with its count raised by 1, or
    // null. A resource of the other kind logs "ResourceMgr::_Get: casting error.".
    ResTexture* _Get(const std::string& name);
    ResShader* _GetShader(const std::string& name);
    // The same, with the reference held by a handle that drops it when it goes.
    ResourceHandle<ResTexture> HoldTexture(const std::string& name);
    ResourceHandle<ResShader> HoldShader(const std::string& name);

    // Whether the name is registered; logs the name cut at its first '.'.
    bool _Find(const std::string& name);

    // Drops the reference the caller holds on this very resource; at 0 the
    // resource is destroyed. A resource the registry does not hold is ignored.
    void _Release(const Resource* resource);
    // Drops one reference of the first entry of that name; at 0 logs
    // "Removing Asset: <name>." and destroys it.
    void _Remove(const std::string& name);
    // Destroys the first entry of that name whatever its count.
    void _Erase(const std::string& name);
    // Destroys every entry, in name order.
    void UnloadAll();

    // The F10 dump: "Resource Reference", "name: N, ref: C" per entry, "Resource Reference End".
    void PrintReferences();

    // Writes "TEXTURE_NAME", "PATH" and "TYPE" into the open JSON object, then
    // "ALPHA" for a texture or "FRAGMENT_PATH" for a shader.
    void SerializeResource(JsonWriter& writer, const Resource& resource) const;

    // The texture a graphics JSON object names ("TEXTURE_NAME", "PATH", "TYPE"
    // "ResTexture", "ALPHA"), with one reference for the caller: the registered
    // one, else loaded from "PATH" and registered. Null when "TYPE" is not
    // "ResTexture", when the path is not a relative path inside the working
    // directory, or when the registry refuses the texture.
    ResTexture* LoadTextureRecord(const Json::Value& graphics);

    // Changes whenever any registry adds or destroys a resource (never 0): what
    // was looked up by name under one generation holds while it lasts.
    static unsigned Generation() { return s_generation; }

    // The first entry of that name without touching its count, or null.
    const Resource* Peek(const std::string& name) const;
    std::size_t Size() const { return m_resources.size(); }

    // Entry i of "BASICSHADER,ADVANCESHADER,ANIMATION,FONTSYSTEM,FRAMEBUFFER";
    // an empty name outside 0-4.
    static const std::string& GetShaderName(int index);

    // Builds and registers "ANIMATION", "FONTSYSTEM" and "BASICSHADER".
    bool PreGameLoadShader();

    // Folder textures, by the FileSystem's index: every indexed folder whose key
    // contains the text (so sub-folders too, and "Option" also matches
    // "Options"); every listed name containing ".png" or ".jpg" is a texture
    // named after the file without its last four characters. Loading a texture
    // that is registered already (same name and path) only adds a reference.
    // All return true.
    bool LoadFolderTextures(const std::string& folder);
    // One reference less for each texture the same walk names.
    bool UnloadFolderTextures(const std::string& folder);
    // As LoadFolderTextures, leaving the current folder where the walk ended.
    bool PreGameLoadTextures(const std::string& folder);
    // The textures directly in "Assets\Arts\VFX".
    bool LoadVFXTextures();

    // Textures made from here on are registered by name and path only, with no
    // GL object and nothing decoded: folder walks, lookups, releases and counts
    // stay as they are, for a run without a window (the match tests). A new
    // registry starts with real textures.
    void SetNameOnly(bool nameOnly) { m_nameOnly = nameOnly; }

    // A new, unregistered texture as this registry makes them: name-only while
    // SetNameOnly holds, else decoded and uploaded.
    std::unique_ptr<ResTexture> MakeTexture(const std::string& path, bool alpha, const std::string& name) const;

    // The name a listed file is registered under, or empty when it is no texture.
    static std::string TextureNameOf(const std::string& fileName);

    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

private:
    using Registry = std::multimap<std::string, std::unique_ptr<Resource>>;

    ResourceManager() { NextGeneration(); }
    static void NextGeneration() { s_generation = s_generation + 1 == 0 ? 1 : s_generation + 1; }
    friend class ProcessWide<ResourceManager>;

    Registry::iterator First(const std::string& name);
    Registry::const_iterator First(const std::string& name) const;
    Resource* Acquire(const std::string& name, const char* typeName);
    // Registers one listed file of folder (decoding it only when new).
    void LoadTexture(const std::string& folder, const std::string& fileName);
    // Walks the matching folders, calling visit(folder, file name) for each texture file.
    template <class Visit>
    void WalkFolderTextures(const std::string& folder, bool restoreCurrent, Visit&& visit);
    void Destroy(Registry::iterator entry);

    Registry m_resources;
    bool m_nameOnly = false;
    // Entry of each live resource, so a release never has to read the resource
    // it is given (it may be gone already).
    std::unordered_map<const Resource*, Registry::iterator> m_entries;

    static ProcessWide<ResourceManager> s_instance;
    static inline unsigned s_generation = 1;
};

}  // namespace ENGINE
