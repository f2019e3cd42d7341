#include "engine/core/EngineLog.h"

#include <algorithm>
#include <iostream>

namespace ENGINE {

std::vector<std::string> EngineLog;

const std::vector<std::string> ErrorMessageTable = {
    "[Error 0] Default Error Message.", "[Error 1] 1 Error Message.", "[Error 2] 2 Error Message.",
    "[Error 3] 3 Error Message.",       "[Error 4] 4 Error Message.",
};

std::vector<std::string> TagList = {"", "Player"};

void ConsoleLog(std::string_view line) { EngineLog.emplace_back(line); }

void AddTag(std::string_view name)
{
    if (std::find(TagList.begin(), TagList.end(), name) != TagList.end()) {
        ConsoleLog("Tag already exist.");
        return;
    }
    TagList.emplace_back(name);
}

void StdoutLine(std::string_view line) { std::cout << line << std::endl; }

}  // namespace ENGINE
