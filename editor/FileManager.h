#pragma once
// The "FILEMANAGER" dock: the asset tree's current folder, its files and the
// drag and drop of scripts, scenes, prefabs and images.
#include "editor/Dock.h"

namespace ENGINE {

class FileManager final : public Dock {
public:
    // Makes "Assets" the file index's current folder: the editor's tag file is
    // looked for below it, and the dock starts there.
    FileManager();
    void Draw() override {}
};

}  // namespace ENGINE
