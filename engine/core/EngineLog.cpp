#include "engine/core/EngineLog.h"

#include <cctype>
#include <functional>
#include <iostream>
#include <unordered_set>

namespace ENGINE {

std::vector<std::string> EngineLog = {"Welcome to Torvel Engine!"};

const std::vector<std::string> ErrorMessageTable = {
    "[Error 0] Default Error Message.", "[Error 1] 1 Error Message.", "[Error 2] 2 Error Message.",
    "[Error 3] 3 Error Message.",       "[Error 4] 4 Error Message.",
};

namespace {

// Together with std::equal_to<> this lets find take a string_view without building a std::string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

const std::vector<std::string> kStartTags = {"", "Player"};
// Must stay above g_tagNames, whose initialiser copies from it.
std::vector<std::string> g_tags = kStartTags;
// The names of g_tags, for AddTag's lookups.
std::unordered_set<std::string, NameHash, std::equal_to<>> g_tagNames(g_tags.begin(), g_tags.end());

}  // namespace

const std::vector<std::string>& TagList = g_tags;

namespace {

// Lines that begin with a class and method name but report progress, not a failure.
constexpr std::string_view kProgressLines[] = {
    "ResourceManager::_Add: Reference increased",
    "ResourceMgr::_Find(name) : ",
    "ResourceMAnager::PreGameShader Loaded!",
    "Scene::_Unload: Scene Unloaded.",
};

// "Name::" at the start: the failure lines of the engine's operations.
bool StartsWithClassName(std::string_view line)
{
    const size_t colons = line.find("::");
    if (colons == 0 || colons == std::string_view::npos || colons > 64) return false;
    for (size_t i = 0; i < colons; ++i) {
        const char c = line[i];
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    }
    return true;
}

}  // namespace

bool IsErrorLine(std::string_view line)
{
    if (line.find("[Error") != std::string_view::npos) return true;
    // Script errors ("Error: runtime ..."), failed loads and parses.
    for (const std::string_view word : {"Error", "ERROR", "error", "fail", "Fail"})
        if (line.find(word) != std::string_view::npos) return true;
    if (!StartsWithClassName(line)) return false;
    for (const std::string_view progress : kProgressLines)
        if (line.substr(0, progress.size()) == progress) return false;
    return true;
}

namespace {

// Each error line goes to standard error once; the lines said are remembered
// up to a bound, past which one more line says the rest stay in the log.
void SayOnce(std::string_view line)
{
    constexpr size_t kMaxRemembered = 1000;
    constexpr size_t kMaxRememberedBytes = size_t(1) << 20;
    static std::unordered_set<std::string, NameHash, std::equal_to<>> said;
    static size_t bytes = 0;
    static bool full = false;
    if (full || said.find(line) != said.end()) return;
    if (said.size() >= kMaxRemembered || bytes + line.size() > kMaxRememberedBytes) {
        full = true;
        StderrLine("(further error lines are in the engine log only)");
        return;
    }
    said.emplace(line);
    bytes += line.size();
    while (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    StderrLine(line);
}

}  // namespace

// A player never sees the log without the editor: its error lines are said on
// standard error as well.
void ConsoleLog(std::string_view line)
{
    EngineLog.emplace_back(line);
    if (IsErrorLine(line)) SayOnce(line);
}

void ResetTagList()
{
    g_tags = kStartTags;
    g_tagNames = {g_tags.begin(), g_tags.end()};
}

void AddTag(std::string_view name)
{
    if (g_tagNames.find(name) != g_tagNames.end()) {
        ConsoleLog("Tag already exist.");
        return;
    }
    g_tags.emplace_back(name);
    g_tagNames.emplace(name);
}

void StdoutLine(std::string_view line) { std::cout << line << std::endl; }
void StderrLine(std::string_view line) { std::cerr << line << std::endl; }

}  // namespace ENGINE
