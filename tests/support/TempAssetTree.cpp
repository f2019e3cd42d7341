/*
 * Gives a test its own working directory, so relative asset paths resolve inside it, and restores
 * the old one at the end.
 */
#include "support/TempAssetTree.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/Paths.h"

namespace testsupport {

namespace fs = std::filesystem;

TempAssetTree::TempAssetTree()
{
    // One root per tree: a test may make its own while a process-wide one exists.
    static int trees = 0;
    m_previous = fs::current_path();
    m_root =
        fs::temp_directory_path() / ("marrowgale-tree-" + std::to_string(getpid()) + "-" + std::to_string(trees++));
    fs::remove_all(m_root);
    for (const char* folder : {"Assets/Scene", "Assets/Prefab", "Assets/Config", "Assets/Editor/Tags", "Assets/Script"})
        fs::create_directories(m_root / folder);
    fs::current_path(m_root);
}

TempAssetTree::~TempAssetTree()
{
    std::error_code ec;
    // Leaves the folder before removing it; the error codes keep a failure from throwing out of
    // the destructor.
    fs::current_path(m_previous, ec);
    fs::remove_all(m_root, ec);
}

fs::path TempAssetTree::Write(const std::string& relative, const std::string& text) const
{
    const fs::path path = m_root / platform::ToOsPath(relative);
    fs::create_directories(path.parent_path());
    // The temporary stream closes with this statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A file that cannot be opened reads as an empty string.
std::string TempAssetTree::Read(const std::string& relative) const
{
    std::ifstream in(m_root / platform::ToOsPath(relative), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testsupport
