#pragma once
// Whole-file reads and writes for the engine's text files. Paths are engine paths
// (either separator); they go through ToOsPath.
#include <string>
#include <string_view>

namespace platform {

bool ReadTextFile(std::string_view enginePath, std::string& out);
// Replaces the file's content with the text, or creates the file. The text goes
// into a temporary file in the same folder, which is flushed to the disk and then
// renamed over the file, so a failed or interrupted write leaves the old content
// whole. The old file's permissions are kept; a link is followed to the file it
// names. False when any step fails (the temporary file is removed then).
bool WriteTextFile(std::string_view enginePath, std::string_view text);
bool IsRegularFile(std::string_view enginePath);
bool IsDirectory(std::string_view enginePath);
// Whether anything (a file, a folder, a link) is at the path.
bool Exists(std::string_view enginePath);

}  // namespace platform
