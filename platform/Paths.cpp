/*
 * Converts between engine paths and OS paths, finds the per-user and working folders, and vets
 * names and relative paths. The functions work on strings and keep no state; only the folder
 * lookups ask the system, and the two checks never touch the disk.
 */
#include "platform/Paths.h"

#include <cstdlib>
#include <filesystem>

namespace platform {

std::string ToOsPath(std::string_view enginePath)
{
    // "\\Assets\\..." is the root of the current drive on Windows; here it means
    // the working directory. A leading '/' is a real absolute path and stays.
    const bool driveRoot = !enginePath.empty() && enginePath.front() == '\\';
    std::string out(enginePath);
    for (char& c : out)
        if (c == '\\') c = '/';
    // "\Assets\a.txt" has become "/Assets/a.txt" by now, and the dot makes it "./Assets/a.txt".
    if (driveRoot) out.insert(out.begin(), '.');
    return out;
}

std::string ToEnginePath(std::string_view path)
{
    std::string out(path);
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

std::string UserDataBase()
{
    // A variable that is set but empty counts as unset, so the next one is tried.
    if (const char* appData = std::getenv("APPDATA"); appData && *appData) return appData;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share";
    return {};
}

std::string ExpandAppData(std::string_view path)
{
    constexpr std::string_view token = "%APPDATA%";
    // The token must match exactly, including case, and only at the start; other paths come back
    // unchanged. The remainder keeps its own separators, so the result may mix both kinds until
    // ToOsPath is applied.
    if (path.substr(0, token.size()) != token) return std::string(path);
    return UserDataBase() + std::string(path.substr(token.size()));
}

std::string WorkingDirectory()
{
    std::error_code ec;
    std::string cwd = std::filesystem::current_path(ec).string();
    while (cwd.size() > 1 && cwd.back() == '/') cwd.pop_back();
    return cwd;
}

bool IsPlainName(std::string_view name)
{
    if (name.empty() || name.front() == '.') return false;
    if (name.find("..") != std::string_view::npos) return false;
    // As unsigned char, the bytes of UTF-8 letters are 0x80 and above and pass; as signed values
    // they would fall below 0x20.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F) return false;
    return true;
}

bool IsSafeRelativePath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find(':') != std::string_view::npos) return false;
    size_t start = 0;
    // Compares whole components, so "a..b" passes while "a/../b" fails at its second one. The last
    // component ends at path.size(), which moves start past the end and stops the loop.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    for (unsigned char c : path)
        if (c < 0x20) return false;
    return true;
}

}  // namespace platform
