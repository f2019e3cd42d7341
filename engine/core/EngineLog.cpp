/*
 * Holds the console log, the canned error texts and the tag list, and writes lines to the standard
 * streams. Each tag sits in a vector that keeps the order and in a hash set, so a change must
 * reach both.
 */
#include "engine/core/EngineLog.h"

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

void ConsoleLog(std::string_view line) { EngineLog.emplace_back(line); }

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
