#pragma once
// Whole-file reads and writes for the engine's text files. Paths are engine paths
// (either separator); they go through ToOsPath.
#include <string>
#include <string_view>

namespace platform {

// False for anything but a readable regular file (a folder, a pipe, a device).
bool ReadTextFile(std::string_view enginePath, std::string& out);
// Replaces the file's content with the text, or creates the file. The text goes
// into a temporary file in the same folder, which is flushed to the disk and then
// renamed over the file, so a failed or interrupted write leaves the old content
// whole. The old file's permissions are kept. Inside the working directory's
// "Assets" a link is followed only to a file of that tree (any other link is
// replaced itself) and a folder that leads out of the tree is refused; stale
// temporary files of earlier, killed writes in the folder are removed. False
// when any step fails (the temporary file is removed then).
bool WriteTextFile(std::string_view enginePath, std::string_view text);
bool IsRegularFile(std::string_view enginePath);
bool IsDirectory(std::string_view enginePath);
// Whether anything (a file, a folder, a link) is at the path.
bool Exists(std::string_view enginePath);

}  // namespace platform
