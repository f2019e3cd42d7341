#pragma once
// Whole-file reads and writes for the engine's text files. Paths are engine paths
// (either separator); they go through ToOsPath.
#include <string>
#include <string_view>

namespace platform {

bool ReadTextFile(std::string_view enginePath, std::string& out);
// Writes the text in one piece, replacing the file's content; false when the file
// cannot be opened or the write fails.
bool WriteTextFile(std::string_view enginePath, std::string_view text);
bool IsRegularFile(std::string_view enginePath);

}  // namespace platform
