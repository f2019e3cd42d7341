#pragma once
// Scripts written to a temporary Assets/Script folder and loaded on the
// engine's one Lua state, with the engine log cleared for each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/EngineLog.h"
#include "engine/script/ScriptSystem.h"

namespace ENGINE::testing {

class ScriptFolder {
public:
    ScriptFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mg-script-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_root = pattern;
        std::filesystem::create_directories(m_root / "Assets" / "Script");
    }
    ~ScriptFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    ScriptFolder(const ScriptFolder&) = delete;
    ScriptFolder& operator=(const ScriptFolder&) = delete;

    // Writes Assets/Script/<name> and returns its engine path: the folder's
    // root + "\Assets\Script\" + name, as the readers build it.
    std::string Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_root / "Assets" / "Script" / name, std::ios::binary) << text;
        return PathOf(name);
    }
    std::string PathOf(const std::string& name) const { return m_root.string() + "\\Assets\\Script\\" + name; }
    std::filesystem::path Root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

// Lines of the engine log that contain `text`.
inline int CountLog(const std::string& text)
{
    int count = 0;
    for (const std::string& line : EngineLog)
        if (line.find(text) != std::string::npos) ++count;
    return count;
}

inline bool LogHas(const std::string& line)
{
    for (const std::string& entry : EngineLog)
        if (entry == line) return true;
    return false;
}

inline std::string LogText()
{
    std::string all;
    for (const std::string& line : EngineLog) all += line + "\n";
    return all;
}

}  // namespace ENGINE::testing
