#include "engine/core/FileSystem.h"

#include "engine/core/EngineLog.h"
#include "platform/Paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace ENGINE {
namespace {

// Deeper than any asset tree.
constexpr int kMaxScanDepth = 32;

// "Assets\Arts\VFX" gives "VFX"; a name without a separator comes back unchanged.
std::string LastPart(const std::string& path)
{
    const auto slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ProcessWide<FileSystem> FileSystem::s_instance;

const std::vector<std::string>& FileSystem::UserFolders()
{
    static const std::vector<std::string> folders = {
        "Torvel_engine",
        "Torvel_engine\\Quillmarsh",
        "Torvel_engine\\Quillmarsh\\Data",
        "Torvel_engine\\Quillmarsh\\Data\\Config",
        "Torvel_engine\\Quillmarsh\\Data\\Game_Data",
    };
    return folders;
}

FileSystem::FileSystem()
{
    // Without a per-user base the folders are skipped (never made at the
    // filesystem root); the assets are still found.
    const std::string base = platform::UserDataBase();
    if (base.empty()) {
        ConsoleLog("value retrive from environment: ");
    } else {
        // With an error code passed in, a folder that cannot be made does not throw, and start-up
        // goes on to the next one.
        std::error_code ec;
        for (const std::string& folder : UserFolders())
            fs::create_directories(platform::ToOsPath(base + "\\" + folder), ec);
    }

    m_currentFolder = GetWorkingDirectory();
    m_assetsPath = m_currentFolder + "\\Assets";
    m_configPath = m_assetsPath + "\\Config";
    ScanDirectory("Assets");
}

FileSystem* FileSystem::GetInstance() { return s_instance.Get(); }

void FileSystem::DestroyInstance() { s_instance.Destroy(); }

std::string FileSystem::GetWorkingDirectory() { return platform::WorkingDirectory(); }

// One scan's walk: the folders already read (by device and inode, so no folder
// is read twice however links lead to it), the tree a link may lead into, and
// the links to folders inside it, which list what their real folder holds.
struct FileSystem::ScanWalk {
    fs::path root;        // canonical; empty when it cannot be resolved
    std::string rootKey;  // its index key
    std::set<std::pair<std::uintmax_t, std::uintmax_t>> seen;
    std::vector<std::pair<std::string, std::string>> links;  // link key, real folder key
};

namespace {

// The index key of a canonical path of the tree ("Assets\\Arts").
std::string KeyOf(const fs::path& canonical, const fs::path& root, const std::string& rootKey)
{
    if (canonical == root) return rootKey;
    return rootKey + "\\" + platform::ToEnginePath(canonical.lexically_relative(root).string());
}

bool Inside(const fs::path& path, const fs::path& root)
{
    if (root.empty()) return false;
    const fs::path relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

bool FileSystem::ScanDirectory(const std::string& folder)
{
    const std::string key = platform::ToEnginePath(folder);
    ScanWalk walk;
    // A link may lead anywhere inside "Assets" (or inside the folder scanned,
    // when that is not under "Assets"), never out of it: one link to "/" would
    // index the whole disk.
    std::error_code ec;
    const bool underAssets = key == "Assets" || key.rfind("Assets\\", 0) == 0;
    walk.rootKey = underAssets ? std::string("Assets") : key;
    walk.root = fs::canonical(platform::ToOsPath(walk.rootKey), ec);
    if (ec) walk.root.clear();
    const bool ok = Scan(key, 0, walk);
    // A link to a folder of the tree lists what that folder holds; its folder
    // is read once, where it really is.
    for (const auto& [link, real] : walk.links)
        if (const auto found = m_index.find(real); found != m_index.end()) m_index[link] = found->second;
    return ok;
}

bool FileSystem::Scan(const std::string& folder, int depth, ScanWalk& walk)
{
    std::error_code ec;
    struct stat info {};
    if (::stat(platform::ToOsPath(folder).c_str(), &info) == 0 &&
        !walk.seen.emplace(std::uintmax_t(info.st_dev), std::uintmax_t(info.st_ino)).second)
        return true;  // read already in this scan (a bind mount, a looped tree)

    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(platform::ToOsPath(folder), ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    if (ec) {
        ConsoleLog("FileSystem::ScanDirectory: cannot read " + folder);
        return false;
    }
    // The same order on every machine, so "the first match" is too.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });

    std::vector<std::string> list;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        const fs::file_status status = entry.status(ec);
        if (fs::is_directory(status)) {
            const std::string sub = folder + "\\" + name;
            if (entry.is_symlink(ec)) {
                // Never followed: a link that leads back up would make the walk
                // endless, one that leads out would index what is not ours.
                const fs::path target = fs::canonical(entry.path(), ec);
                if (ec || (target != walk.root && !Inside(target, walk.root))) {
                    ConsoleLog("FileSystem::ScanDirectory: " + sub + " leads out of the asset tree; not followed.");
                    continue;
                }
                list.push_back(sub);
                walk.links.emplace_back(sub, KeyOf(target, walk.root, walk.rootKey));
                continue;
            }
            list.push_back(sub);
            if (depth < kMaxScanDepth)
                Scan(sub, depth + 1, walk);
            else
                ConsoleLog("FileSystem::ScanDirectory: folders nested too deep at " + sub);
        } else if (fs::is_regular_file(status)) {
            list.push_back(name);
        } else {
            ConsoleLog("Unknown file detected.");
        }
    }
    m_index[folder] = std::move(list);
    return true;
}

bool FileSystem::InIndex(const std::string& name) const
{
    return std::any_of(m_index.begin(), m_index.end(), [&name](const auto& folder) {
        return std::find(folder.second.begin(), folder.second.end(), name) != folder.second.end();
    });
}

bool FileSystem::FindFile(const std::string& name)
{
    ConsoleLog("Searching for file...");
    // A hit comes from the index alone, with no look at the disk; a miss costs a scan of the whole
    // tree.
    if (InIndex(name)) return true;
    ConsoleLog("File not found. Updating directory...");
    ScanDirectory("Assets");
    ConsoleLog("Attempt to find file again...");
    if (InIndex(name)) return true;
    ConsoleLog("File does not exist.");
    return false;
}

std::string FileSystem::_FindDirectory(const std::string& name)
{
    // The map is ordered by key, so of "Assets\Arts\Maps" and "Assets\Data\Maps" the name "Maps"
    // finds the first.
    for (const auto& folder : m_index)
        if (LastPart(folder.first) == name) return folder.first;
    ConsoleLog("FileSystem::_FindDirectory() : no such directory. Returning \" No Such Directory\" string. ");
    return "No Such Directory";
}

void FileSystem::SetCurrentFolder(const std::string& folder)
{
    // The text is compared as given, before any conversion. An unknown folder leaves the current
    // one in place without a log line.
    if (m_index.count(folder)) m_currentFolder = platform::ToEnginePath(folder);
}

std::vector<std::string> FileSystem::ListCurrentFolder()
{
    std::error_code ec;
    if (!fs::is_directory(platform::ToOsPath(m_currentFolder), ec)) {
        ConsoleLog("Directory does not exist");
        return {};
    }
    std::vector<std::string> names;
    // The disk only decides whether the folder exists. One that exists but was not indexed gives
    // an empty list.
    if (const auto it = m_index.find(m_currentFolder); it != m_index.end())
        for (const std::string& item : it->second) names.push_back(LastPart(item));
    return names;
}

std::vector<std::string> FileSystem::GetIndexedFolders() const
{
    std::vector<std::string> keys;
    for (const auto& folder : m_index) keys.push_back(folder.first);
    return keys;
}

bool FileSystem::RemoveFile(const std::string& name)
{
    // An empty path or a bare root has no relative part, and nothing is deleted there.
    if (fs::path(platform::ToOsPath(m_currentFolder)).relative_path().empty()) return false;
    const std::string osPath = platform::ToOsPath(m_currentFolder + "\\" + name);
    std::error_code ec;
    if (!fs::is_regular_file(osPath, ec)) return false;

    const auto folder = m_index.find(m_currentFolder);
    if (folder == m_index.end()) return false;
    std::vector<std::string>& list = folder->second;
    // The name must equal an entry as a whole. A file in a sub-folder is listed under that
    // folder's key, so it can only be removed once that folder is current.
    const auto entry = std::find(list.begin(), list.end(), name);
    if (entry == list.end()) return false;

    // Off the disk first: the index keeps the name when the deletion fails.
    if (!fs::remove(osPath, ec)) {
        // Also reached when the file vanished after the check above, since remove then returns
        // false without an error.
        ConsoleLog("FileSystem::RemoveFile: could not delete " + name);
        return false;
    }
    ConsoleLog("File is deleted.");
    list.erase(entry);
    ConsoleLog("file erased.");
    return true;
}

bool FileSystem::EnsureFile(const std::string& path)
{
    // A leading '\' is the drive root on Windows, the working directory here.
    const std::string relative = !path.empty() && path.front() == '\\' ? path.substr(1) : path;
    const fs::path osPath(platform::ToOsPath(relative));
    // "Config" and ".tags" both count as having no extension, so they are refused here, without a
    // log line.
    if (!osPath.has_relative_path() || !osPath.has_filename() || !osPath.has_extension()) return false;
    if (!platform::IsSafeRelativePath(relative)) {
        ConsoleLog("FileSystem::EnsureFile: path leaves the working directory: " + path);
        return false;
    }

    const std::string full = GetWorkingDirectory() + "/" + osPath.string();
    std::error_code ec;
    if (fs::exists(full, ec)) return true;
    // Appending creates the file without touching one that appeared meanwhile.
    if (std::ofstream(full, std::ios::app)) {
        ConsoleLog("file is created.");
        return true;
    }
    // Parent folders are not created, so a path into a missing folder ends here.
    ConsoleLog("FileSystem::EnsureFile: cannot create " + path);
    return false;
}

// Looks at the folder's direct entries only, files and sub-folders alike, and neither reads nor
// changes the index, so the folder need not have been scanned.
bool FileSystem::FindInDirectory(const std::string& folder, const std::string& name)
{
    if (name.empty()) return false;
    std::error_code ec;
    for (fs::directory_iterator it(platform::ToOsPath(folder), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() == name) return true;
    if (ec) ConsoleLog("FileSystem::FindInDirectory: cannot read " + folder);
    return false;
}

}  // namespace ENGINE
