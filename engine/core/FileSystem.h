#pragma once
// Where the game's files are: the per-user folders, the Assets and config paths,
// and an index of the asset tree (every folder under "Assets" with what it
// holds). Paths here keep the '\' separator ("Assets\Arts\VFX"); only the OS
// calls see '/'. Folder listings are sorted by name.
#include <map>
#include <string>
#include <vector>

#include "engine/core/ProcessWide.h"

namespace ENGINE {

class FileSystem {
public:
    // Folder key ("Assets\Arts") -> its sub-folders as full keys and its files by
    // bare name, in name order.
    using Index = std::map<std::string, std::vector<std::string>>;

    // Made under the per-user base folder at start; nothing reads them yet.
    static const std::vector<std::string>& UserFolders();

    // Creates the per-user folders, records the paths and scans "Assets", all
    // relative to the working directory of this moment.
    FileSystem();

    static FileSystem* GetInstance();
    static void DestroyInstance();

    // Scans a folder (a path relative to the working directory) into the index,
    // sub-folders first as they come. False when the folder cannot be read.
    bool ScanDirectory(const std::string& folder);

    // Whether some indexed folder holds exactly this name (a file's bare name or
    // a sub-folder's full key); rescans "Assets" once on a miss.
    bool FindFile(const std::string& name);

    // The first index key whose last part is the name, else "No Such Directory".
    std::string _FindDirectory(const std::string& name);

    // Moves the current folder, only to an exact index key.
    void SetCurrentFolder(const std::string& folder);
    std::string GetCurrentFolder() const { return m_currentFolder; }
    std::string GetConfigFolder() const { return m_configPath; }
    std::string GetAssetsFolder() const { return m_assetsPath; }
    static std::string GetWorkingDirectory();

    // The names (last parts) of what the current folder holds, from the index.
    std::vector<std::string> ListCurrentFolder();
    std::vector<std::string> GetIndexedFolders() const;
    const Index& GetIndex() const { return m_index; }

    // Deletes a file of the current folder; only names its index lists, which is
    // what keeps a typed name inside the tree.
    bool RemoveFile(const std::string& name);

    // Makes sure a file (a path with an extension, inside the working directory)
    // exists, creating it empty; an existing file is left as it is.
    static bool EnsureFile(const std::string& path);

    // Whether the folder, read from disk, holds an entry of that name.
    static bool FindInDirectory(const std::string& folder, const std::string& name);

private:
    struct ScanWalk;
    bool Scan(const std::string& folder, int depth, ScanWalk& walk);
    bool InIndex(const std::string& name) const;

    Index m_index;
    std::string m_assetsPath;
    std::string m_configPath;
    std::string m_currentFolder;

    static ProcessWide<FileSystem> s_instance;
};

}  // namespace ENGINE
