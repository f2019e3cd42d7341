/*
 * Keeps GPU resources in two linked containers: a multimap by name that owns them, and a hash map
 * from a resource's address to its multimap entry. _Add fills both and Destroy empties both, and
 * each of the two moves the generation on, so a change to the registry must go through them.
 * Lookups for use raise the count in Acquire, while _Release lowers it by address and _Remove by
 * name. The folder functions turn listed files into LoadTexture or _Remove calls, and steer the
 * listing by moving the FileSystem's shared current folder.
 */
#include "engine/scene/ResourceManager.h"

#include <array>
#include <filesystem>
#include <new>
#include <vector>

#include "engine/core/EngineLog.h"
#include "engine/core/FileSystem.h"
#include "engine/graphics/ResShader.h"
#include "engine/graphics/ResTexture.h"
#include "platform/Paths.h"

namespace ENGINE {

namespace {

// Split once on first use: the shader programs' names by their old slot numbers.
const std::vector<std::string>& ShaderNames()
{
    static const std::vector<std::string> names = [] {
        const std::string list = "BASICSHADER,ADVANCESHADER,ANIMATION,FONTSYSTEM,FRAMEBUFFER";
        std::vector<std::string> out;
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = list.find(',', start);
            // The push comes before the end test so that the last name is kept. At first comma is
            // 11, giving "BASICSHADER", and start becomes 12; for the last name comma is npos, and
            // npos - start exceeds what is left, so substr stops at the end of the list.
            out.push_back(list.substr(start, comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return out;
    }();
    return names;
}

// nameIndex is a position in ShaderNames, so reordering that list would register a program under
// another name: 2 gives "ANIMATION", 3 "FONTSYSTEM" and 0 "BASICSHADER".
struct ShaderFiles {
    int nameIndex;
    const char* vertex;
    const char* fragment;
};

// The three programs, in the order they are built.
constexpr std::array<ShaderFiles, 3> kShaderPrograms{{
    {2, "Assets/GraphicsSystem/Shader/VertexShader.shader", "Assets/GraphicsSystem/Shader/FragmentShader.shader"},
    {3, "Assets/GraphicsSystem/Shader/FontSystemVertex.shader",
     "Assets/GraphicsSystem/Shader/FontSystemFragment.shader"},
    {0, "Assets/GraphicsSystem/Shader/BasicVertex.shader", "Assets/GraphicsSystem/Shader/BasicFragment.shader"},
}};

// With the error_code overload, a failed file system query gives false instead of throwing, so a
// path that cannot be examined counts as missing.
bool PathExists(const std::string& enginePath)
{
    std::error_code ec;
    return std::filesystem::exists(platform::ToOsPath(enginePath), ec);
}

}  // namespace

ProcessWide<ResourceManager> ResourceManager::s_instance;

ResourceManager* ResourceManager::GetInstance() { return s_instance.Get(); }

void ResourceManager::DestroyInstance()
{
    // Unloading through Destroy, rather than leaving it to the map's destructor, moves the
    // generation on for each resource, so results cached by name go stale at once.
    if (ResourceManager* resources = s_instance.Peek()) resources->UnloadAll();
    s_instance.Destroy();
}

// lower_bound gives the oldest entry among equal keys, which multimap::find does not promise. When
// the name is absent it lands on the next greater key or the end, hence the key comparison: asking
// for "a" when only "b" is held lands on "b" and returns end().
ResourceManager::Registry::iterator ResourceManager::First(const std::string& name)
{
    const auto it = m_resources.lower_bound(name);
    return (it != m_resources.end() && it->first == name) ? it : m_resources.end();
}

ResourceManager::Registry::const_iterator ResourceManager::First(const std::string& name) const
{
    const auto it = m_resources.lower_bound(name);
    return (it != m_resources.end() && it->first == name) ? it : m_resources.end();
}

bool ResourceManager::_Add(std::unique_ptr<Resource> resource)
{
    if (!resource) {
        ConsoleLog("ResourceManager::_Add(resource): adding a nullptr resource.");
        return false;
    }
    if (!PathExists(resource->GetPath())) {
        ConsoleLog("ResourceManager::_Add(resource): path of resource does not exist.");
        return false;
    }
    // This reference points into the resource itself. It outlives the move of the unique_ptr
    // below, which hands over the pointer and leaves the object where it is.
    const std::string& name = resource->Name();
    if (const auto existing = First(name);
        existing != m_resources.end() && existing->second->m_path == resource->m_path) {
        ConsoleLog("ResourceManager::_Add: resource already exist.");
        ConsoleLog(name);
        ConsoleLog("ResourceManager::_Add: Reference increased");
        ++existing->second->m_refCount;
        return false;
    }
    // A multimap puts an equal key after the ones already there: the oldest
    // entry of a name stays the one lookups find.
    const Resource* key = resource.get();
    const auto entry = m_resources.emplace(name, std::move(resource));
    // Multimap iterators survive inserts and erases of other entries, so the stored one stays
    // usable until Destroy erases this very entry.
    m_entries.emplace(key, entry);
    NextGeneration();
    return true;
}

// The type is compared before the count is raised, so a mismatch leaves no reference behind. The
// callers' static_casts depend on this comparison: each must pass the type name that belongs to
// the class it casts to.
Resource* ResourceManager::Acquire(const std::string& name, const char* typeName)
{
    const auto entry = First(name);
    if (entry == m_resources.end() || !entry->second) return nullptr;
    Resource* resource = entry->second.get();
    if (resource->GetTypeName() != typeName) {
        ConsoleLog("ResourceMgr::_Get: casting error.");
        return nullptr;
    }
    ++resource->m_refCount;
    return resource;
}

ResTexture* ResourceManager::_Get(const std::string& name)
{
    return static_cast<ResTexture*>(Acquire(name, "ResTexture"));
}

ResShader* ResourceManager::_GetShader(const std::string& name)
{
    return static_cast<ResShader*>(Acquire(name, "ResShader"));
}

// _Get has already raised the count and the handle takes that reference over, so nothing is added
// here. A failed lookup gives an empty handle.
ResourceHandle<ResTexture> ResourceManager::HoldTexture(const std::string& name)
{
    return ResourceHandle<ResTexture>(_Get(name));
}

ResourceHandle<ResShader> ResourceManager::HoldShader(const std::string& name)
{
    return ResourceHandle<ResShader>(_GetShader(name));
}

bool ResourceManager::_Find(const std::string& name)
{
    const bool found = First(name) != m_resources.end();
    // Only the logged text is cut; the lookup used the full name. Without a dot, find returns npos
    // and substr keeps the whole name.
    ConsoleLog("ResourceMgr::_Find(name) : " + name.substr(0, name.find('.')) + (found ? " found." : " not found."));
    return found;
}

void ResourceManager::Destroy(Registry::iterator entry)
{
    // The address entry goes first because its key is read from the resource, which the next line
    // destroys. Left behind, it would hold a dead iterator under an address that a later resource
    // may be given.
    m_entries.erase(entry->second.get());
    m_resources.erase(entry);  // the resource's destructor frees its GL object
    NextGeneration();
}

void ResourceManager::_Release(const Resource* resource)
{
    const auto found = m_entries.find(resource);
    if (found == m_entries.end()) return;
    const Registry::iterator entry = found->second;
    // The count is lowered on exactly this resource, even when an older entry shares its name. A
    // count of 2 becomes 1 and the entry stays; a count of 1 becomes 0 and it is destroyed.
    if (--entry->second->m_refCount <= 0) Destroy(entry);
}

// Lets ResourceHandle.h work with Resource only declared, without including the registry's header.
void ReleaseResource(const Resource* resource) { ResourceManager::GetInstance()->_Release(resource); }

void ResourceManager::_Remove(const std::string& name)
{
    const auto entry = First(name);
    if (entry == m_resources.end()) return;
    if (--entry->second->m_refCount <= 0) {
        // Logged before Destroy, because name may refer to a string inside the resource about to
        // be freed.
        ConsoleLog("Removing Asset: " + name + ".");
        Destroy(entry);
    }
}

// References still held elsewhere do not delay this: pointers fetched earlier must not be used
// afterwards.
void ResourceManager::_Erase(const std::string& name)
{
    if (const auto entry = First(name); entry != m_resources.end()) Destroy(entry);
}

// begin() is fetched anew each round, since Destroy invalidates the iterator it was given.
void ResourceManager::UnloadAll()
{
    while (!m_resources.empty()) Destroy(m_resources.begin());
}

void ResourceManager::PrintReferences()
{
    ConsoleLog("Resource Reference");
    for (const auto& [name, resource] : m_resources)
        ConsoleLog("name: " + name + ", ref: " + std::to_string(resource->m_refCount));
    ConsoleLog("Resource Reference End");
}

const Resource* ResourceManager::Peek(const std::string& name) const
{
    const auto entry = First(name);
    return entry == m_resources.end() ? nullptr : entry->second.get();
}

const std::string& ResourceManager::GetShaderName(int index)
{
    // The function returns a reference, so the empty result needs an object that outlives the
    // call.
    static const std::string none;
    const auto& names = ShaderNames();
    return (index >= 0 && index < int(names.size())) ? names[std::size_t(index)] : none;
}

bool ResourceManager::PreGameLoadShader()
{
    try {
        for (const ShaderFiles& files : kShaderPrograms) {
            auto shader = std::make_unique<ResShader>(GetShaderName(files.nameIndex), files.vertex, files.fragment);
            // Loading runs while the local unique_ptr still owns the shader: if it throws, the
            // shader is freed and never registered.
            loadShader(*shader, files.vertex, files.fragment);
            _Add(std::move(shader));
        }
    } catch (const std::exception&) {
        // The first exception ends the loop. Programs registered before it stay registered, and
        // the later ones are not built.
        ConsoleLog("ResourceManager::PreGameLoadShader went wrong");
        return false;
    }
    ConsoleLog("ResourceMAnager::PreGameShader Loaded!");
    return true;
}

void ResourceManager::SerializeResource(JsonWriter& writer, const Resource& resource) const
{
    writer.Key("TEXTURE_NAME").String(resource.Name());
    writer.Key("PATH").String(resource.m_path);
    // LoadTextureRecord reads these keys back and accepts only "ResTexture" here, so key names and
    // type text must change in both places together.
    writer.Key("TYPE").String(resource.GetTypeName());
    if (resource.GetTypeName() == "ResTexture")
        writer.Key("ALPHA").Bool(static_cast<const ResTexture&>(resource).HasAlpha());
    else if (resource.GetTypeName() == "ResShader")
        writer.Key("FRAGMENT_PATH").String(static_cast<const ResShader&>(resource).GetFragmentPath());
}

ResTexture* ResourceManager::LoadTextureRecord(const Json::Value& graphics)
{
    std::string name;
    std::string path;
    std::string type;
    Json::Read(graphics, "TEXTURE_NAME", name);
    Json::Read(graphics, "PATH", path);
    Json::Read(graphics, "TYPE", type);
    if (type != "ResTexture") return nullptr;
    // Kept when "ALPHA" is missing or not a boolean, because Read then leaves its target alone.
    bool alpha = true;
    Json::Read(graphics, "ALPHA", alpha);

    // A registered name wins: the record's "PATH" and "ALPHA" are then ignored, and the path is
    // not checked.
    if (ResTexture* registered = _Get(name)) return registered;
    // The path comes from a scene or prefab file: it may only name a file
    // below the working directory.
    if (!platform::IsSafeRelativePath(path)) {
        ConsoleLog("ResourceManager::LoadTextureRecord: texture path is not inside the working directory: " + path);
        return nullptr;
    }
    try {
        std::unique_ptr<ResTexture> texture = MakeTexture(path, alpha, name);
        // Taken before the move empties texture. It may be used only when _Add returns true, as a
        // refused texture is already destroyed.
        ResTexture* added = texture.get();
        if (!_Add(std::move(texture))) {
            ConsoleLog("texture already exist. adding reference count");
            return nullptr;
        }
        return added;
    } catch (const std::bad_alloc&) {
        // Only a failed allocation becomes null here; other exceptions pass on to the caller.
        ConsoleLog("Bad_Alloc at prefab_deserialize");
        return nullptr;
    }
}

std::string ResourceManager::TextureNameOf(const std::string& fileName)
{
    // The search is case-sensitive, so "HERO.PNG" gives an empty name, while "hero.png" gives
    // "hero". The folder functions skip files whose name comes back empty.
    if (fileName.find(".png") == std::string::npos && fileName.find(".jpg") == std::string::npos) return {};
    return fileName.substr(0, fileName.size() - 4);  // both markers are 4 long, so this is safe
}

void ResourceManager::LoadTexture(const std::string& folder, const std::string& fileName)
{
    const std::string name = TextureNameOf(fileName);
    // Paths are compared as text here and in _Add, so the join must stay the same: another
    // separator or spelling of the folder would make the same file look new.
    const std::string path = folder + "\\" + fileName;
    // A texture that is registered from this very file only gains a reference:
    // _Add would say the same after a pointless decode.
    if (const auto existing = First(name); existing != m_resources.end() && existing->second->m_path == path) {
        ConsoleLog("ResourceManager::_Add: resource already exist.");
        ConsoleLog(name);
        ConsoleLog("ResourceManager::_Add: Reference increased");
        ++existing->second->m_refCount;
        return;
    }
    _Add(MakeTexture(path, true, name));
}

std::unique_ptr<ResTexture> ResourceManager::MakeTexture(const std::string& path, bool alpha,
                                                         const std::string& name) const
{
    return m_nameOnly ? ResTexture::NameOnly(path, alpha, name) : std::make_unique<ResTexture>(path, alpha, name);
}

template <class Visit>
void ResourceManager::WalkFolderTextures(const std::string& folder, bool restoreCurrent, Visit&& visit)
{
    FileSystem* files = FileSystem::GetInstance();
    // A copy, because the loop below changes the current folder. ListCurrentFolder takes no
    // argument, so moving that folder is what selects the files listed.
    const std::string remembered = files->GetCurrentFolder();
    for (const std::string& indexed : files->GetIndexedFolders()) {
        // The match is a plain substring test, so an empty folder text matches every indexed
        // folder.
        if (indexed.find(folder) == std::string::npos) continue;
        files->SetCurrentFolder(indexed);
        for (const std::string& listed : files->ListCurrentFolder())
            if (!TextureNameOf(listed).empty()) visit(indexed, listed);
    }
    if (restoreCurrent) files->SetCurrentFolder(remembered);
}

bool ResourceManager::LoadFolderTextures(const std::string& folder)
{
    WalkFolderTextures(folder, true, [this](const std::string& in, const std::string& file) { LoadTexture(in, file); });
    return true;
}

bool ResourceManager::UnloadFolderTextures(const std::string& folder)
{
    // Undoes one load per call: a texture with a count of 2 drops to 1 and stays registered.
    WalkFolderTextures(folder, true,
                       [this](const std::string&, const std::string& file) { _Remove(TextureNameOf(file)); });
    return true;
}

bool ResourceManager::PreGameLoadTextures(const std::string& folder)
{
    // With false, the current folder stays at the last matching folder, or where it was when none
    // matches.
    WalkFolderTextures(folder, false,
                       [this](const std::string& in, const std::string& file) { LoadTexture(in, file); });
    return true;
}

// Does not use WalkFolderTextures, whose substring match would take in the sub-folders as well.
bool ResourceManager::LoadVFXTextures()
{
    static const std::string vfx = "Assets\\Arts\\VFX";
    FileSystem* files = FileSystem::GetInstance();
    const std::string remembered = files->GetCurrentFolder();
    files->SetCurrentFolder(vfx);
    // Only an exact index key moves the current folder; otherwise there is nothing to list.
    if (files->GetCurrentFolder() == vfx)
        for (const std::string& listed : files->ListCurrentFolder())
            if (!TextureNameOf(listed).empty()) LoadTexture(vfx, listed);
    files->SetCurrentFolder(remembered);
    return true;
}

}  // namespace ENGINE
