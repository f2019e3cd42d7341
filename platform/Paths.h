#pragma once
// Path rules shared by the whole program. Engine strings, index keys and JSON
// values keep the Windows form ("Assets\Arts\VFX"); only the OS call sees '/'.
#include <string>
#include <string_view>

namespace platform {

// Engine path -> path for the OS: '\' becomes '/', and a path that starts with
// '\' (a drive root on Windows) resolves against the working directory, never the
// filesystem root. A path that starts with '/' is already an OS path.
std::string ToOsPath(std::string_view enginePath);

// Engine path with every '/' turned into '\' (the form index keys and files keep).
std::string ToEnginePath(std::string_view path);

// Replaces a leading "%APPDATA%" with the per-user base folder.
std::string ExpandAppData(std::string_view path);

// The per-user base folder: $APPDATA if set, else $XDG_DATA_HOME, else
// ~/.local/share; empty when none of these can be found.
std::string UserDataBase();

// The working directory as the OS names it, without a trailing separator.
std::string WorkingDirectory();

// True for a plain file or folder name: not empty, no separators, no "..",
// no ':', no control characters, not starting with a dot.
bool IsPlainName(std::string_view name);

// True for a relative path that stays inside the working directory: not empty,
// not absolute, no drive letter, no ".." component.
bool IsSafeRelativePath(std::string_view path);

}  // namespace platform
