#pragma once
// A fresh working directory with an empty Assets tree (Scene, Prefab, Config,
// Editor/Tags, Script), made current while it lives (for the whole test process
// when it is a static), so tests that save files never touch the repository.
// Build one before the engine exists when the engine's file index should see it.
#include <filesystem>
#include <string>

namespace testsupport {

class TempAssetTree {
public:
    TempAssetTree();
    ~TempAssetTree();
    TempAssetTree(const TempAssetTree&) = delete;
    TempAssetTree& operator=(const TempAssetTree&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    // Writes a file below the root (engine separators allowed) and returns its OS path.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const;
    std::string Read(const std::string& relative) const;

private:
    std::filesystem::path m_root;
    std::filesystem::path m_previous;
};

}  // namespace testsupport
